#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/module.h"

namespace zerov {

/// The codes of the mail lists, as the server numbers them; the mailbox and the store share them.
struct EmailCodes {
  /// What a mail is.
  enum email_type_enum : int {
    General = 0,          ///< from another player; it can be answered
    System = 1,           ///< a notice
    MallDiamond = 10,     ///< the daily chips of a VIP or diamond card, to be collected
    FriendsApply = 20,    ///< a friend request, to be agreed or refused
    BuyGoodsSucess = 30,  ///< the receipt of a purchase
  };
  /// Where a mail stands; only `None` is unread.
  enum email_statu_enum : int {
    None = 0,
    Read = 1,
    Received = 10,  ///< its chips collected
    Pastdue = 11,   ///< expired; its chips can no longer be collected
    Agreed = 20,
    Rejected = 21,
  };
  /// The two lists; the number is also the `type` of the "EmailList" action.
  enum EmailKind : int { actor_type = 0, system_type = 1 };
};
using EmailKind = EmailCodes::EmailKind;

/// Mails a page, on the server and in the store's own page count.
inline constexpr int pre_page_email = 10;

/// One mail. Its text record is "id,type,sender id,sender name,time text,status,stamp"; only the
/// sender's name may hold ",".
struct Emailstruct {
  std::int64_t email_id = 0;  ///< unique across both lists
  int email_type = EmailCodes::General;
  std::int64_t email_sender_id = 0;
  std::string email_sender_name;
  std::string email_time;  ///< as the server formats it; never parsed
  int email_statu = EmailCodes::None;
  std::int64_t email_t_time = 0;  ///< the sending stamp; only the order reads it
  std::string email_context;      ///< the body; "" until a read reply brings it
  std::string email_original_str;

  /// Changes the status; a real change rebuilds the text record.
  void set_email_statu(int status);
  void set_email_context(std::string body) { email_context = std::move(body); }
  /// The record from the fields, numbers in decimal.
  void updata_original_str();
};

/// Reads a text record; nothing, with no fields taken, when a number is none or fields are
/// missing.
std::optional<Emailstruct> parse_email(std::string_view record);
/// Unread first, then the larger stamp first.
void sort_emails(std::vector<Emailstruct>& list);
/// Pages of 10 held: 0 for none, 1 for 10, 2 for 11.
int email_pages(std::size_t held);
/// The most pages of a list that a login asks for at once: the unread mail of an ordinary day in
/// full, and never a flood; the mailbox asks for the rest as the player scrolls.
inline constexpr int kLoginPagesAtMost = 5;
/// The pages the login asks for a list: page 1 when the list is empty, then up to the unread
/// count's pages, at most `kLoginPagesAtMost` in all.
std::vector<int> login_pages(bool list_empty, int unread);

/// The mails a list holds at most: the mailbox opens 1,000 a list within its time (the speed
/// check holds that many). Past it a list keeps its first mails in the mailbox's order, unread
/// and newest first; the others leave the store with their bodies.
inline constexpr std::size_t kMostMailsEachList = 1000;
/// The records of one page reply that are read: ten pages' worth, where a page holds 10. It
/// bounds what one reply costs, its saving included, to about a millisecond.
inline constexpr int kMostMailsAReply = 100;

/// The signed-in player's two mail lists, in memory and in the key-value store under keys that
/// begin with the player's id. Pages come from "EmailList" and are merged by mail id; the mailbox
/// reads, sorts and changes them.
class Emaildata : public Module, public EmailCodes {
 public:
  /// The held mail and its list.
  struct Found {
    Emailstruct& mail;
    EmailKind kind;
  };

  // Life cycle

  /// At every login: the stored lists of the player who signed in. The totals stay.
  void init();
  /// At login, after `init`: the pages that the login reply's unread counts call for.
  void request_login_pages(int unread_actor, int unread_system);

  // Requests: one page (from 1); no throttle, no retry, every reply merged. `on_end` runs when
  // the request ends, after its reply was taken in or on its failure.

  void request_actor_data(int page, std::function<void()> on_end = {});
  void request_system_data(int page, std::function<void()> on_end = {});
  void request(EmailKind kind, int page, std::function<void()> on_end = {});

  // Queries

  std::vector<Emailstruct>& list(EmailKind kind) {
    return kind == actor_type ? actor_email_list : system_email_list;
  }
  const std::vector<Emailstruct>& list(EmailKind kind) const {
    return kind == actor_type ? actor_email_list : system_email_list;
  }
  std::optional<Found> get_email(std::int64_t id);
  std::size_t get_email_num() const { return actor_email_list.size() + system_email_list.size(); }
  std::optional<int> get_page(int kind) const;
  /// The server's pages of a list from its latest reply; -1 before any.
  int total_page(EmailKind kind) const {
    return kind == actor_type ? total_actor_page : total_system_page;
  }
  bool need_refresh(const Emailstruct& mail) const;
  bool need_refresh_byid(std::int64_t id);
  bool unread_actor_email() const;
  bool unread_system_email() const;
  bool has_no_read_email() const { return unread_actor_email() || unread_system_email(); }

  // Changes, each saved at once

  /// Adds a record to a list, or merges it into the held mail of its id in either list.
  Emailstruct& add_email(EmailKind kind, Emailstruct mail);
  Emailstruct& add_actor_email(Emailstruct mail) { return add_email(actor_type, std::move(mail)); }
  Emailstruct& add_system_email(Emailstruct mail) {
    return add_email(system_type, std::move(mail));
  }
  /// The held mail takes the arrived one's fields and record; it keeps its body, list and place.
  static void updata_email_data(Emailstruct& held, Emailstruct arrived);
  /// Merges one page, up to `kMostMailsAReply` records, each found by its id at once; an empty
  /// record ends it unsaved. False when it ended so.
  bool merge_reply(EmailKind kind, const std::string& body);
  void set_email_statu(std::int64_t id, int status);
  void set_email_context(std::int64_t id, std::string body);
  void remove_email(std::int64_t id);
  void sort_actor_emial() { sort_emails(actor_email_list); }
  void sort_system_emial() { sort_emails(system_email_list); }
  void save(EmailKind kind);
  void save_actor_email() { save(actor_type); }
  void save_system_email() { save(system_type); }
  void save_email_content(const Emailstruct& mail);

 private:
  /// Where each held mail stands, by id: for many additions at once.
  using Places = std::unordered_map<std::int64_t, std::pair<EmailKind, std::size_t>>;

  void load(EmailKind kind);
  Places places() const;
  Emailstruct& add_email(EmailKind kind, Emailstruct mail, Places& places);
  /// Cuts a list to `kMostMailsEachList`; true when it held more.
  bool cut(EmailKind kind);

  std::vector<Emailstruct> actor_email_list;
  std::vector<Emailstruct> system_email_list;
  int total_actor_page = -1;
  int total_system_page = -1;
  /// The player whose lists these are, and under whose id they are saved.
  std::int64_t owner_ = -1;
  /// The mails whose body key holds their body as it stands in memory.
  std::unordered_set<std::int64_t> stored_bodies_;
};

}  // namespace zerov
