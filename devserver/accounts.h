#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/daily_tasks.h"
#include "devserver/database.h"

// The players, their logins and their pictures, kept in the database file. Safe to call from any
// thread.

namespace zerov::devserver {

/// The values are the client's login kinds; house players never log in.
enum class LoginKind { House = 0, Guest = 1, Email = 5, Social = 6 };

/// What a new player starts with; chips are never made anywhere else.
inline constexpr std::int64_t kStartingChips = 20000;
inline constexpr int kReliefGrants = 3;
/// A sign-in reward credited.
struct SignIn {
  int day = 1;  ///< of the series, from 1
  std::int64_t chips = 0;
  std::int64_t balance = 0;
};

/// What one relief grant gives.
inline constexpr std::int64_t kReliefChips = 800;

struct User {
  std::int64_t id = 0;
  LoginKind kind = LoginKind::Guest;
  std::string nickname;
  int sex = 1;  ///< 1 male, 0 female
  /// Below the picture folder, such as "head/default_man.png".
  std::string head;
  std::int64_t chips = 0;
  bool tutorial_rewarded = false;
  /// False until the first-login profile has been saved.
  bool profile_done = false;
  bool bought = false;
  int relief_left = 0;
  /// The day of the sign-in series that today's reward belongs to, from 1.
  int sign_day = 1;
  bool signed_today = false;
  bool email_bound = false;
  bool social_bound = false;
  // The statistics, of the cash tables and of the sit-and-gos.
  int hands_played = 0;
  int hands_won = 0;
  int week_won = 0;              ///< hands won this week, from Monday
  std::int64_t biggest_win = 0;  ///< the most taken from the pots of one hand
  std::string best_cards;        ///< the best five cards made, their codes joined by ","
  int sng_played = 0;
  int sng_prizes = 0;      ///< finishes in the prizes
  int sng_best_place = 0;  ///< 0 before the first finish
};

struct Login {
  User user;
  std::string token;
};

/// Either a value or the reason, in words for the player, why there is none.
template <class T>
struct Outcome {
  std::optional<T> value;
  std::string refusal;
};

/// Empty when the request went through.
using Refusal = std::string;

enum class RankOrder { Chips, HandsWon };

/// What a purchase gave, or gave before.
struct PurchaseCredit {
  bool repeat = false;  ///< the order was credited before, and nothing changed now
  std::int64_t chips = 0;
  std::int64_t balance = 0;
};

/// A purchase as the history lists it.
struct PurchaseRecord {
  std::int64_t id = 0;  ///< unique per purchase
  int goods_id = 0;
  std::int64_t bought_at = 0;  ///< seconds since the epoch
  std::int64_t price_cents = 0;
};

/// The two mail lists, and the kinds and states of a mail, as the client numbers them.
enum class MailList : int { Personal = 0, System = 1 };
enum class MailType : int {
  General = 0,
  System = 1,
  Allowance = 10,  ///< a card's daily chips; the body is the card's goods id
  FriendRequest = 20,
  Receipt = 30,  ///< a purchase; the body is the goods id
};
enum class MailStatus : int {
  Unread = 0,
  Read = 1,
  Collected = 10,
  Expired = 11,  ///< an allowance of an earlier day, never collected
  Agreed = 20,
  Refused = 21,
};
/// The notices of the game socket's push (`indexs`) that a mailbox or a feedback changed.
enum class Notice : int {
  TaskFinished = 13,
  FeedbackReply = 14,
  PersonalMail = 15,
  SystemMail = 16
};

/// A mail in a player's mailbox.
struct Mail {
  std::int64_t id = 0;
  MailType type = MailType::General;
  std::int64_t sender_id = 0;
  std::string sender_name;
  std::int64_t sent_at = 0;  ///< seconds since the epoch
  MailStatus status = MailStatus::Unread;
  std::string body;
};

/// A text that a player sent to the operator, which is answered at once with one fixed reply.
struct FeedbackRecord {
  std::int64_t id = 0;
  std::string content;
  std::int64_t sent_at = 0;  ///< seconds since the epoch
};

/// The cards that a player's purchases hold: the highest of each, 0 for none.
struct Cards {
  int vip = 0;
  int diamond = 0;
  bool first_pack = false;
};

class Accounts {
 public:
  /// Would mail a security code.
  using Mailer = std::function<void(const std::string& email, const std::string& code)>;

  /// A code counts down this long in the client before another may be asked for.
  static constexpr int kCodeInterval = 60;

  /// Creates the schema and the house players on a new file. `code_interval` seconds pass
  /// between two codes for one address.
  Accounts(const std::string& database_file, Mailer mailer, int code_interval = kCodeInterval);

  /// A returning machine code gets its guest back, a new one a new guest.
  Login guest_login(const std::string& machine_code);
  Outcome<Login> account_login(const std::string& email, const std::string& password);
  /// The social network vouches for the id; a new id gets a new player.
  Login social_login(const std::string& social_id, const std::string& nickname, int sex);
  /// Ends the token.
  void logout(std::int64_t user_id);

  std::optional<User> user(std::int64_t id);
  /// The player whose current token this is.
  std::optional<User> user_of_token(const std::string& token);
  /// Every house player, by id.
  std::vector<User> house_players();
  /// Takes chips off a balance for a table; nothing when the balance is short. Gives the balance
  /// left. Until they come back, the file counts them as the player's at the tables.
  std::optional<std::int64_t> take_chips(std::int64_t user_id, std::int64_t chips);
  /// Gives chips back from a table, which then holds that many fewer of the player's (none
  /// below none); gives the new balance.
  std::int64_t give_chips(std::int64_t user_id, std::int64_t chips);
  /// What the tables hold of each of these players now, as the lobby counts it (0: nothing). A
  /// server that stops without closing its tables gives it back at its next start.
  void keep_at_tables(const std::map<std::int64_t, std::int64_t>& held);

  /// The whole order, house players too, or the friends of a player and the player: the page
  /// from `offset`, and the number of players in the order.
  std::pair<std::vector<User>, int> ranking(RankOrder order, int offset, int count,
                                            std::optional<std::int64_t> friends_of = {});

  /// Mails a code unless one went out less than the code interval ago: then the seconds left.
  Outcome<int> send_code(const std::string& email);
  Refusal register_account(const std::string& email, const std::string& code,
                           const std::string& password);
  Refusal change_password(const std::string& email, const std::string& code,
                          const std::string& password);
  /// Makes a guest an e-mail account; its machine code no longer opens it.
  Refusal bind_email(std::int64_t user_id, const std::string& email, const std::string& code,
                     const std::string& password);
  /// Makes a player a social-network one, which takes the network's name (when valid) and sex;
  /// the machine code no longer opens it. An id held by another player is refused.
  Refusal bind_social(std::int64_t user_id, const std::string& social_id,
                      const std::string& nickname, int sex);

  /// Credits a purchase once, by its order id: an order seen before changes nothing and is a
  /// repeat; one of another player is refused.
  Outcome<PurchaseCredit> credit_purchase(std::int64_t user_id, const std::string& order_id,
                                          int goods_id, std::int64_t chips,
                                          std::int64_t price_cents);
  /// Adds a reward's chips; gives the new balance.
  std::int64_t add_chips(std::int64_t user_id, std::int64_t chips);
  /// Spends one relief grant for its chips, both in one step; nothing when none is left.
  std::optional<User> take_relief(std::int64_t user_id);
  /// Credits the tutorial's reward once a player and gives the new balance; none when it was
  /// credited before, and then nothing changes.
  std::optional<std::int64_t> reward_tutorial(std::int64_t user_id, std::int64_t chips);
  /// Credits today's sign-in reward for the series' day, once a day; nothing when it is taken.
  std::optional<SignIn> sign_in(std::int64_t user_id);
  Cards cards(std::int64_t user_id);
  /// Keeps a feedback text; gives its record.
  FeedbackRecord add_feedback(std::int64_t user_id, const std::string& content);
  /// The player's feedback newest first, the page from `offset`, and their number.
  std::pair<std::vector<FeedbackRecord>, int> feedback(std::int64_t user_id, int offset, int count);
  /// Records a friend request to another existing player; false for oneself or nobody. A new
  /// request is mailed to the player asked.
  bool request_friend(std::int64_t from, std::int64_t to);

  /// From any thread, and called from any thread: a player's mailbox or feedback changed.
  using Notifier = std::function<void(std::int64_t user_id, Notice notice)>;
  void set_notifier(Notifier notifier) { notifier_ = std::move(notifier); }
  /// The mail of a player who logs in: the welcome notice once ever, and each card's daily chips
  /// once a day, the allowances of earlier days left uncollected expiring.
  void daily_mail(std::int64_t user_id);
  /// Credits an allowance mail's chips once and marks it collected: the new balance, or nothing
  /// for another mail, or one collected or expired.
  std::optional<std::int64_t> collect_allowance(std::int64_t owner, std::int64_t mail_id,
                                                std::int64_t chips);
  /// Mails a text from one player to another existing one; false for oneself or nobody.
  bool send_mail(std::int64_t from, std::int64_t to, const std::string& body);
  /// A page of a player's list, newest first, from `offset`, and the mails in the list.
  std::pair<std::vector<Mail>, int> mails(std::int64_t owner, MailList list, int offset, int count);
  /// The unread mails of a player's personal and system lists.
  std::pair<int, int> unread_mails(std::int64_t owner);
  /// One of the player's own mails.
  std::optional<Mail> mail(std::int64_t owner, std::int64_t id);
  /// Sets the status of one of the player's own mails; false when there is no such mail.
  bool set_mail_status(std::int64_t owner, std::int64_t id, MailStatus status);
  /// Deletes one of the player's own mails; false when there is no such mail.
  bool delete_mail(std::int64_t owner, std::int64_t id);
  /// Agrees to a friend request mailed to the player: the two are friends from now on. False
  /// for any other mail, or one answered already.
  bool agree_friend(std::int64_t owner, std::int64_t mail_id);
  /// The players who asked this one and were asked back, by id.
  std::vector<User> friends(std::int64_t user_id);
  /// Forgets both players' requests to each other; false when they were not friends.
  bool unfriend(std::int64_t user_id, std::int64_t other);
  /// The players whose id is `text`, then those whose nickname holds it, house players too, by
  /// id, at most `count`.
  std::vector<User> search(const std::string& text, int count);
  /// The player's purchases newest first, the page from `offset`, and their number.
  std::pair<std::vector<PurchaseRecord>, int> purchases(std::int64_t user_id, int offset,
                                                        int count);

  /// Saves the profile; `head` must be a default head or one of the player's own pictures.
  Refusal change_profile(std::int64_t user_id, const std::string& nickname, int sex,
                         const std::optional<std::string>& head);
  /// Stores a PNG or JPEG as the player's head; gives its path below the picture folder.
  Outcome<std::string> store_picture(std::int64_t user_id, const std::string& bytes);
  /// The bytes of a stored picture, by its file name.
  std::optional<std::string> picture(const std::string& name);

  /// Counts a finished hand in the player's statistics and, for a person, in the daily tasks;
  /// true when it completed a task.
  bool record_hand(const HandResult& hand);
  /// Counts a finished sit-and-go, as a hand.
  bool record_sng(std::int64_t user_id, int place, bool prize);
  /// The player's daily tasks as "id,progress,claimed", in id order.
  std::vector<std::string> task_records(std::int64_t user_id);
  /// Claims a complete task's reward: the new balance, or nothing.
  std::optional<std::int64_t> claim_task(std::int64_t user_id, int task_id);
  /// Whether a complete task waits to be claimed.
  bool has_unclaimed_task(std::int64_t user_id);

 private:
  void create_schema();
  /// The chips that a run which ended without closing its tables left on them go back.
  void return_table_chips();
  /// With the lock held: the bindings of a player, for the tasks.
  Bindings bindings(std::int64_t user_id);
  Login start_session(const User& user);
  std::optional<User> find(const char* where, const Value& value);
  Refusal use_code(const std::string& email, const std::string& code);
  /// With the lock held.
  void put_mail(std::int64_t owner, MailList list, MailType type, const User& sender,
                const std::string& body);

  std::mutex mutex_;
  Database db_;
  Mailer mailer_;
  Notifier notifier_;
  int code_interval_;
  DailyTasks daily_tasks_;
};

/// The path of the default head of a sex, below the picture folder.
std::string default_head(int sex);

}  // namespace zerov::devserver
