#include "social/fankuidata.h"

#include <algorithm>
#include <charconv>

#include "account/user_info.h"
#include "core/services.h"
#include "core/text_records.h"
#include "core/text_util.h"
#include "core/user_records.h"
#include "net/http_util.h"
#include "platform/store.h"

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

Fankuistruct add_fankui_with_str(std::string_view record) {
  std::vector<std::string> fields = split(record, ",");
  const bool server = fields.size() > kLocalFields;
  // A player's text that holds "," is read whole: the fields after it are read from the back.
  const std::size_t count = server ? kServerFields : kLocalFields;
  if (fields.size() > count) fields = *fields_from_both_ends(record, count, 0);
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
    *same = std::move(entry);
  } else {
    Fankui_list.push_back(std::move(entry));
  }
}

void Fankuidata::sortList() {
  std::ranges::stable_sort(Fankui_list, std::ranges::greater(), &Fankuistruct::latest);
}

void Fankuidata::request_funkui_data(int page) {
  const std::int64_t asker = UserInfo().userId;
  ApiQuery query("backlist", "var");
  query.add("id", asker).add("page", page);
  the<HttpUtil>().php_send(query, {.on_reply = [this, asker](const std::string& body) {
                             // Another player's history never enters this one's store.
                             if (asker != user_id || asker != UserInfo().userId) return;
                             const auto reply = probufData(body);
                             if (!reply) return;
                             total_page = reply->totalnum();
                             total_num = reply->winnum();
                             for (const std::string& record : reply->arr())
                               add_fankui_data(add_fankui_with_str(record));
                             sortList();
                             save();
                             // The feedback history draws the entries here while it is shown.
                           }});
}

}  // namespace zerov
