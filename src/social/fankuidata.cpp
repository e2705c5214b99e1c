#include "social/fankuidata.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "account/user_info.h"
#include "core/services.h"
#include "core/text_records.h"
#include "core/text_util.h"
#include "core/user_records.h"
#include "net/http_util.h"
#include "platform/store.h"
#include "social/fankui_list.h"

namespace zerov {
namespace {

constexpr char kListKey[] = "fankui_data";
constexpr char kPagesKey[] = "fankui_total_page";
constexpr char kTotalKey[] = "fankui_tatal_num";
constexpr std::size_t kServerFields = 7;
constexpr std::size_t kLocalFields = 4;

template <class T>
void read_number(const std::vector<std::string>& fields, std::size_t at, T& into) {
  if (at >= fields.size()) return;
  const std::string& text = fields[at];
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc{} && end == text.data() + text.size() && !text.empty()) into = value;
}

void read_text(const std::vector<std::string>& fields, std::size_t at, std::string& into) {
  if (at < fields.size()) into = fields[at];
}

}  // namespace

namespace {

/// A time text such as "2026-12-29 10:00:00": digits with "-", ":", "/", "." or blanks, never a
/// letter. It tells where a text that may hold "," ends.
bool looks_like_time(std::string_view field) {
  if (field.empty() || !std::isdigit(static_cast<unsigned char>(field.front()))) return false;
  bool marked = false;
  for (const char c : field) {
    if (c == '-' || c == ':') marked = true;
    if (!std::isdigit(static_cast<unsigned char>(c)) && !std::strchr("-:/. ", c)) return false;
  }
  return marked;
}

std::string joined(const std::vector<std::string>& fields, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) text += (i == from ? "" : ",") + fields[i];
  return text;
}

/// The fields in their places: the player's text runs up to the first time text, and a reply's
/// text up to the reply's time, the fourth field from the end.
std::vector<std::string> placed_fields(std::string_view record) {
  std::vector<std::string> fields = split(record, ",");
  const auto time =
      std::find_if(fields.begin() + std::min<std::size_t>(1, fields.size()), fields.end(),
                   [](const std::string& f) { return looks_like_time(f); });
  if (time == fields.end()) {
    // No time to go by: only the player's text is taken to hold ",".
    const std::size_t count = fields.size() > kLocalFields ? kServerFields : kLocalFields;
    if (fields.size() > count) fields = *fields_from_both_ends(record, count, 0);
    return fields;
  }
  const auto at = static_cast<std::size_t>(time - fields.begin());
  std::vector<std::string> placed{joined(fields, 0, at), fields[at]};
  const std::size_t rest = fields.size() - at - 1;
  const std::size_t tail = kServerFields - 3;  // the reply's time and the three numbers
  if (rest + 2 <= kLocalFields || rest <= tail) {
    placed.insert(placed.end(), fields.begin() + static_cast<std::ptrdiff_t>(at) + 1, fields.end());
    return placed;
  }
  const std::size_t reply_end = fields.size() - tail;
  placed.push_back(joined(fields, at + 1, reply_end));
  placed.insert(placed.end(), fields.begin() + static_cast<std::ptrdiff_t>(reply_end),
                fields.end());
  return placed;
}

}  // namespace

Fankuistruct add_fankui_with_str(std::string_view record) {
  const std::vector<std::string> fields = placed_fields(record);
  const bool server = fields.size() > kLocalFields;
  Fankuistruct entry;
  read_text(fields, 0, entry.actor_fankui_context);
  read_text(fields, 1, entry.actor_fankui_time);
  if (server) {
    read_text(fields, 2, entry.system_fankui_context);
    read_text(fields, 3, entry.system_fankui_time);
    read_number(fields, 4, entry.fankui_id);
    read_number(fields, 5, entry.actor_t_time);
    read_number(fields, 6, entry.system_t_time);
  } else {
    read_number(fields, 2, entry.fankui_id);
    read_number(fields, 3, entry.actor_t_time);
  }
  entry.original_str = std::string(record);
  return entry;
}

void Fankuidata::init() {
  user_id = UserInfo().userId;
  Fankui_list.clear();
  const Store& store = services().store();
  for (const std::string& record : read_records(store, user_key(user_id, kListKey))) {
    Fankui_list.push_back(add_fankui_with_str(record));
  }
  sortList();
  total_page = store.get_int(user_key(user_id, kPagesKey));
  total_num = store.get_int(user_key(user_id, kTotalKey));
}

void Fankuidata::save() const {
  std::vector<std::string> records;
  records.reserve(Fankui_list.size());
  for (const Fankuistruct& entry : Fankui_list) records.push_back(entry.original_str);
  Store& store = services().store();
  write_records(store, user_key(user_id, kListKey), records);
  store.set_int(user_key(user_id, kPagesKey), total_page);
  store.set_int(user_key(user_id, kTotalKey), total_num);
}

int Fankuidata::get_cur_request_page() const {
  return static_cast<int>(Fankui_list.size() / kPageSize) + 1;
}

void Fankuidata::add_fankui_data(Fankuistruct entry) {
  const auto same = std::ranges::find(Fankui_list, entry.fankui_id, &Fankuistruct::fankui_id);
  if (same != Fankui_list.end()) {
    // It keeps its place until the next sort.
    same->set_actor_context(std::move(entry.actor_fankui_context));
    same->set_actor_time_str(std::move(entry.actor_fankui_time));
    same->set_actor_time(entry.actor_t_time);
    same->set_system_context(std::move(entry.system_fankui_context));
    same->set_system_time_str(std::move(entry.system_fankui_time));
    same->set_system_time(entry.system_t_time);
    same->set_original_str(std::move(entry.original_str));
  } else {
    Fankui_list.push_back(std::move(entry));
  }
}

void Fankuidata::sortList() {
  std::ranges::stable_sort(Fankui_list, std::ranges::greater(), &Fankuistruct::latest);
}

void Fankuidata::request_funkui_data(int page, std::function<void()> on_end) {
  const std::int64_t asker = UserInfo().userId;
  ApiQuery query("backlist", "var");
  query.add("id", asker).add("page", page);
  the<HttpUtil>().php_send(
      query, {.on_reply = [this, asker](const std::string& body) { take_page(asker, body); },
              .on_end = std::move(on_end)});
}

void Fankuidata::take_page(std::int64_t asker, const std::string& body) {
  // Another player's history never enters this one's store.
  if (asker != user_id || asker != UserInfo().userId) return;
  const auto reply = probufData(body);
  if (!reply) return;
  total_page = reply->totalnum();
  total_num = reply->winnum();
  for (const std::string& record : reply->arr()) add_fankui_data(add_fankui_with_str(record));
  sortList();
  save();
  the<FankuiList>().setFankuiList(Fankui_list);
}

}  // namespace zerov
