/*
 * Keeps the player's mail lists in step between server pages, memory and the key-value store.
 * `init` must come first, since it sets the owner whose id is in every key and loads what was
 * stored. Replies are handed to the mailbox, and `merge_reply` turns a page into mails, merges
 * them by id, cuts the list to its bound and saves it. A list is stored as text records without
 * bodies; each body has a key of its own, and `stored_bodies_` tells `save` which of those need no
 * writing.
 */
#include "social/emaildata.h"

#include <fmt/core.h>

#include <algorithm>

#include "account/user_info.h"
#include "core/services.h"
#include "core/text_records.h"
#include "core/text_util.h"
#include "core/user_records.h"
#include "engine/log.h"
#include "net/http_util.h"
#include "social/email.h"

namespace zerov {
namespace {

/// The fields of a mail record; the sender's name is the one that may hold ",".
enum RecordField : std::size_t { Id, Type, SenderId, SenderName, Time, Status, Stamp, FieldCount };

constexpr char kActorKey[] = "_actor_emaildata";
constexpr char kSystemKey[] = "_system_emaildata";

// Mail 42 has its body under `user_key(owner, "_42")`.
std::string body_key(std::int64_t owner, std::int64_t id) {
  return user_key(owner, "_" + std::to_string(id));
}

}  // namespace

// An unchanged status leaves the record exactly as it arrived.
void Emailstruct::set_email_statu(int status) {
  if (email_statu == status) return;
  email_statu = status;
  updata_original_str();
}

// The name goes in unescaped. Id 7, type 0, sender 12, name "A,B", time "10:00", status 1 and
// stamp 500 give "7,0,12,A,B,10:00,1,500". `save` writes this string and not the fields, so it
// must be rebuilt after a field changes.
void Emailstruct::updata_original_str() {
  email_original_str = std::to_string(email_id) + "," + std::to_string(email_type) + "," +
                       std::to_string(email_sender_id) + "," + email_sender_name + "," +
                       email_time + "," + std::to_string(email_statu) + "," +
                       std::to_string(email_t_time);
}

std::optional<Emailstruct> parse_email(std::string_view record) {
  // Fields are taken from both ends because the name may hold commas. In "7,0,12,A,B,10:00,1,500"
  // three come from the front and three from the back, and what is left, "A,B", is the name.
  const auto fields = fields_from_both_ends(record, FieldCount, SenderName);
  if (!fields) return std::nullopt;
  const auto id = whole_number((*fields)[Id]);
  const auto type = whole_number((*fields)[Type]);
  const auto sender = whole_number((*fields)[SenderId]);
  const auto status = whole_number((*fields)[Status]);
  const auto stamp = whole_number((*fields)[Stamp]);
  // This tests whether a number was read, not its value: a type, status or sender of 0 passes.
  if (!id || !type || !sender || !status || !stamp) return std::nullopt;
  return Emailstruct{.email_id = *id,
                     .email_type = static_cast<int>(*type),
                     .email_sender_id = *sender,
                     .email_sender_name = (*fields)[SenderName],
                     .email_time = (*fields)[Time],
                     .email_statu = static_cast<int>(*status),
                     .email_t_time = *stamp,
                     .email_original_str = std::string(record)};
}

void sort_emails(std::vector<Emailstruct>& list) {
  // Unread stamps 5 and 8 with a read 9 give 8, 5, 9. Mails equal in both respects may come out in
  // either order, as `std::sort` is not stable.
  std::sort(list.begin(), list.end(), [](const Emailstruct& a, const Emailstruct& b) {
    const bool a_unread = a.email_statu == EmailCodes::None;
    const bool b_unread = b.email_statu == EmailCodes::None;
    if (a_unread != b_unread) return a_unread;
    return a.email_t_time > b.email_t_time;
  });
}

int email_pages(std::size_t held) {
  // Adding 9 before the division rounds up: 11 held give 20 / 10 = 2, and 0 held give 9 / 10 = 0.
  return static_cast<int>((held + pre_page_email - 1) / pre_page_email);
}

std::vector<int> login_pages(bool list_empty, int unread) {
  // A negative count is raised to 0 before the cast, which would otherwise turn -1 into a huge
  // number of pages.
  const int unread_pages =
      std::min(email_pages(static_cast<std::size_t>(std::max(unread, 0))), kLoginPagesAtMost);
  std::vector<int> pages;
  if (list_empty) pages.push_back(1);
  // Starts at 2 when page 1 is in already, so that it is not asked for twice. With 23 unread both
  // cases give 1, 2, 3; with none, an empty list gives 1 and a filled one nothing; 80 unread stop
  // at page 5.
  for (int page = list_empty ? 2 : 1; page <= unread_pages; ++page) pages.push_back(page);
  return pages;
}

// Life cycle

void Emaildata::init() {
  // The owner is set before loading because both list keys and body keys are made from it.
  owner_ = UserInfo().userId;
  // Ids left from another player would make `save` skip bodies that are not yet under this owner's
  // keys.
  stored_bodies_.clear();
  actor_email_list.clear();
  system_email_list.clear();
  load(system_type);
  load(actor_type);
}

void Emaildata::load(EmailKind kind) {
  const Store& store = services().store();
  const std::vector<std::string> records =
      read_records(store, user_key(owner_, kind == actor_type ? kActorKey : kSystemKey));
  // Built once for all records, so that each costs one lookup instead of a search through both
  // lists. It covers the other list too: an id already held there is merged in its place, not
  // added here.
  Places held_places = places();
  for (const std::string& record : records) {
    // A list stored before it had a bound: its first mails, and the list is stored so cut.
    if (list(kind).size() == kMostMailsEachList) {
      log_warning(fmt::format("a stored mail list of {} records keeps its first {}", records.size(),
                              kMostMailsEachList));
      // Reached only when a record is left over after the list is full; exactly 1,000 stored mails
      // load without it.
      save(kind);
      break;
    }
    auto mail = parse_email(record);
    if (!mail) {
      log_warning("a stored mail record does not read; it is skipped");
      continue;
    }
    Emailstruct& held = add_email(kind, std::move(*mail), held_places);
    // The record has no body, so it is read from its own key. Memory and store then agree, and the
    // id is marked so that the next `save` does not write it back.
    held.email_context = store.get_text(body_key(owner_, held.email_id));
    stored_bodies_.insert(held.email_id);
  }
}

void Emaildata::request_login_pages(int unread_actor, int unread_system) {
  for (const int page : login_pages(actor_email_list.empty(), unread_actor))
    request_actor_data(page);
  for (const int page : login_pages(system_email_list.empty(), unread_system))
    request_system_data(page);
}

// Requests

void Emaildata::request_actor_data(int page, std::function<void()> on_end) {
  request(actor_type, page, std::move(on_end));
}

void Emaildata::request_system_data(int page, std::function<void()> on_end) {
  request(system_type, page, std::move(on_end));
}

void Emaildata::request(EmailKind kind, int page, std::function<void()> on_end) {
  ApiQuery query("EmailList", "email");
  query.add("id", UserInfo().userId).add("type", kind).add("pageIndex", page);
  // Kept from the time of asking: if `init` has run for another player before the reply comes,
  // `owner_` no longer matches.
  const std::int64_t asker = UserInfo().userId;
  the<HttpUtil>().php_send(query, {.on_reply =
                                       [this, kind, asker](const std::string& body) {
                                         // Another player's page never enters these lists.
                                         if (asker != owner_) return;
                                         auto& mailbox = the<Email>();
                                         if (kind == actor_type) {
                                           mailbox.actor_email_return(body);
                                         } else {
                                           mailbox.system_email_return(body);
                                         }
                                       },
                                   .on_end = std::move(on_end)});
}

bool Emaildata::merge_reply(EmailKind kind, const std::string& body) {
  const auto reply = probufData(body);
  // A body that cannot be decoded changes nothing, not even the page total.
  if (!reply) return false;
  (kind == actor_type ? total_actor_page : total_system_page) = reply->totalnum();
  const int taken = std::min(reply->arr_size(), kMostMailsAReply);
  if (taken < reply->arr_size()) {
    log_warning(fmt::format("a mail page of {} records is read up to its first {}",
                            reply->arr_size(), taken));
  }
  // The places stay right through the loop because additions go to the end and merges move
  // nothing. `cut` sorts and erases, so it must wait until the loop is over.
  Places held_places = places();
  for (int n = 0; n < taken; ++n) {
    const std::string& record = reply->arr(n);
    // An empty record ends the page: what came before stays in memory, unsaved.
    if (record.empty()) {
      // The bound on the list holds on this way out too.
      cut(kind);
      return false;
    }
    auto mail = parse_email(record);
    // Unlike an empty record, an unreadable one costs only itself; the rest of the page is still
    // taken.
    if (!mail) {
      log_warning("a mail record does not read; it is skipped");
      continue;
    }
    add_email(kind, std::move(*mail), held_places);
  }
  // Cut first, so that the stored list never exceeds the bound.
  cut(kind);
  save(kind);
  return true;
}

// Queries

std::optional<Emaildata::Found> Emaildata::get_email(std::int64_t id) {
  // The result refers to the mail inside its vector: adding to, sorting or erasing from that list
  // can leave it dangling or on another mail.
  for (const EmailKind kind : {actor_type, system_type}) {
    for (Emailstruct& mail : list(kind)) {
      if (mail.email_id == id) return Found{mail, kind};
    }
  }
  return std::nullopt;
}

std::optional<int> Emaildata::get_page(int kind) const {
  // Checked before the cast, because `list` takes every number but 0 for the system list.
  if (kind != actor_type && kind != system_type) return std::nullopt;
  return email_pages(list(static_cast<EmailKind>(kind)).size());
}

bool Emaildata::need_refresh(const Emailstruct& mail) const {
  // An unread mail needs a refresh even with its body held; a read one only while its body is
  // empty. Friend requests are excepted: once agreed, one with no body gives false.
  return mail.email_statu == None ||
         (mail.email_type != FriendsApply && mail.email_context.empty());
}

bool Emaildata::need_refresh_byid(std::int64_t id) {
  const auto found = get_email(id);
  return found && need_refresh(found->mail);
}

bool Emaildata::unread_actor_email() const {
  return std::ranges::any_of(actor_email_list,
                             [](const Emailstruct& m) { return m.email_statu == None; });
}

bool Emaildata::unread_system_email() const {
  return std::ranges::any_of(system_email_list,
                             [](const Emailstruct& m) { return m.email_statu == None; });
}

// Changes

Emailstruct& Emaildata::add_email(EmailKind kind, Emailstruct mail) {
  // Searches both lists, so a mail held in the other one is updated there and `kind` is ignored.
  // Only memory changes here; `save` writes it.
  if (const auto found = get_email(mail.email_id)) {
    updata_email_data(found->mail, std::move(mail));
    return found->mail;
  }
  return list(kind).emplace_back(std::move(mail));
}

Emaildata::Places Emaildata::places() const {
  Places found;
  // The personal list last, so that it wins where both hold an id, as `get_email` searches it
  // first.
  for (const EmailKind kind : {system_type, actor_type}) {
    const auto& held = list(kind);
    for (std::size_t place = 0; place < held.size(); ++place) {
      // Overwrites on purpose: a plain insert would keep the system list's place, which is visited
      // first.
      found.insert_or_assign(held[place].email_id, std::pair{kind, place});
    }
  }
  return found;
}

Emailstruct& Emaildata::add_email(EmailKind kind, Emailstruct mail, Places& held_places) {
  if (const auto found = held_places.find(mail.email_id); found != held_places.end()) {
    Emailstruct& held = list(found->second.first)[found->second.second];
    updata_email_data(held, std::move(mail));
    return held;
  }
  auto& into = list(kind);
  // The size before the append is the new mail's index: with 12 held it is 12. Noting it lets a
  // second record of the same id in one page merge instead of being added twice.
  held_places.emplace(mail.email_id, std::pair{kind, into.size()});
  return into.emplace_back(std::move(mail));
}

bool Emaildata::cut(EmailKind kind) {
  auto& held = list(kind);
  if (held.size() <= kMostMailsEachList) return false;
  log_warning(fmt::format("a mail list of {} keeps its first {} in the mailbox's order",
                          held.size(), kMostMailsEachList));
  // Sorting puts the oldest read mails last, so with 1,003 held the last three in that order go. A
  // list within the bound keeps its order.
  sort_emails(held);
  const auto first_gone = held.begin() + static_cast<std::ptrdiff_t>(kMostMailsEachList);
  for (auto gone = first_gone; gone != held.end(); ++gone) {
    services().store().remove(body_key(owner_, gone->email_id));
    // Goes together with the stored body: if the id stayed marked, the same mail coming back later
    // would never have its body written by `save`.
    stored_bodies_.erase(gone->email_id);
  }
  held.erase(first_gone, held.end());
  return true;
}

void Emaildata::updata_email_data(Emailstruct& held, Emailstruct arrived) {
  held.email_type = arrived.email_type;
  held.email_sender_id = arrived.email_sender_id;
  held.email_sender_name = std::move(arrived.email_sender_name);
  held.email_time = std::move(arrived.email_time);
  held.email_statu = arrived.email_statu;
  held.email_t_time = arrived.email_t_time;
  // The record moves along with the fields, or the next `save` would write the old values. A
  // status set locally gives way to the arrived one.
  held.email_original_str = std::move(arrived.email_original_str);
}

void Emaildata::set_email_statu(std::int64_t id, int status) {
  const auto found = get_email(id);
  if (!found) return;
  found->mail.set_email_statu(status);
  save(system_type);
  save(actor_type);
}

void Emaildata::set_email_context(std::int64_t id, std::string body) {
  const auto found = get_email(id);
  if (!found || found->mail.email_context == body) return;
  found->mail.set_email_context(std::move(body));
  // Written directly, because `save` would skip a body whose id is already marked as stored.
  save_email_content(found->mail);
}

void Emaildata::remove_email(std::int64_t id) {
  const auto found = get_email(id);
  if (!found) return;
  // The body key stays: nothing removes one.
  auto& held = list(found->kind);
  // This ends the life of `found->mail`; only `found->kind`, a copy, may be used afterwards.
  std::erase_if(held, [id](const Emailstruct& mail) { return mail.email_id == id; });
  save(found->kind);
}

void Emaildata::save(EmailKind kind) {
  std::vector<std::string> records;
  for (const Emailstruct& mail : list(kind)) records.push_back(mail.email_original_str);
  write_records(services().store(), user_key(owner_, kind == actor_type ? kActorKey : kSystemKey),
                records);
  // A body key that holds the body already is not written again: with thousands of mails held,
  // a status change would otherwise rewrite every one of them.
  for (const Emailstruct& mail : list(kind)) {
    // A new mail without a body gets its key written too, as empty text; the real body comes later
    // through `set_email_context`.
    if (!stored_bodies_.contains(mail.email_id)) save_email_content(mail);
  }
}

void Emaildata::save_email_content(const Emailstruct& mail) {
  services().store().set_text(body_key(owner_, mail.email_id), mail.email_context);
  stored_bodies_.insert(mail.email_id);
}

}  // namespace zerov
