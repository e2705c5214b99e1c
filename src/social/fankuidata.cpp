/*
 * Parses comma-joined feedback records and keeps the signed-in player's history in step with the
 * server and the key-value store. A page asked for in `request_funkui_data` comes back to
 * `take_page`, which parses the records, merges them by id, sorts, saves and hands the list to the
 * history panel. The raw record text stays with its entry, so `save` writes that text and `init`
 * puts it through the same parse again. `init` has to run after a login before pages can be taken
 * in, because replies are matched against the `user_id` it sets.
 */
#include "social/fankuidata.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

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

// The whole field has to be a number: "12a", an empty field or an index past the end leaves `into`
// as it was, which keeps the entry's default.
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

/// "%Y-%m-%d %H:%M:%S", as the client writes the time of a text just sent.
constexpr std::size_t kStampLength = 19;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerMinute = 60;

std::optional<double> number_of(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool is_number(std::string_view text) { return number_of(text).has_value(); }

/// The form of a time text: a run of digits as one "9", every other byte as it is. Both times
/// of a server record share it ("2026-12-29 10:00:00" gives "9-9-9 9:9:9").
std::string shape_of(std::string_view text) {
  std::string shape;
  for (const char c : text) {
    // The cast matters for text beyond ASCII: `isdigit` is undefined for the negative values that
    // such bytes can have as plain `char`.
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (!digit || shape.empty() || shape.back() != '9') shape += digit ? '9' : c;
  }
  return shape;
}

/// The seconds that a "%Y-%m-%d %H:%M:%S" text names, counted as if it were UTC; none for a
/// text of another form.
std::optional<std::int64_t> stamp_seconds(std::string_view text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  // Catches a character left over after the seconds. "2026-1-02 10:00:00x" has the right length of
  // 19, but fills `tail`, so `sscanf` returns 7 and the text is refused.
  char tail = 0;
  // `sscanf` needs a terminated string, which a `string_view` does not promise.
  const std::string copy(text);
  if (copy.size() != kStampLength || std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo,
                                                 &d, &h, &mi, &sec, &tail) != 6) {
    return std::nullopt;
  }
  const std::chrono::year_month_day day{std::chrono::year(y), std::chrono::month(mo),
                                        std::chrono::day(d)};
  // Refuses days that the calendar lacks, such as 30 February, before they are turned into a day
  // count.
  if (!day.ok()) return std::nullopt;
  return std::chrono::sys_days(day).time_since_epoch() / std::chrono::seconds(1) +
         h * kSecondsPerHour + mi * kSecondsPerMinute + sec;
}

std::string joined(const std::vector<std::string>& fields, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) text += (i == from ? "" : ",") + fields[i];
  return text;
}

/// Where the player's time stands in a server record of `fields` (at least 7): between the
/// player's text and the reply's, which both may hold ",". See `add_fankui_with_str`.
std::size_t player_time_at(const std::vector<std::string>& fields) {
  const std::size_t n = fields.size();
  // With the 7 fields that the caller ensures this is 1, so the search below has at least one
  // field to look at and field 0 stays with the player's text.
  const std::size_t last = n - 6;  // a reply's text of one field follows it
  const std::string& reply_time = fields[n - 4];
  if (reply_time.empty()) return last;
  std::vector<std::size_t> candidates;
  for (std::size_t at = 1; at <= last; ++at) {
    if (shape_of(fields[at]) == shape_of(reply_time)) candidates.push_back(at);
  }
  if (candidates.empty()) return last;
  // The server writes both times in its own zone: each text lies as far from its number.
  const auto reply_stamp = stamp_seconds(reply_time);
  const auto sent = number_of(fields[n - 2]);
  const auto answered = number_of(fields[n - 1]);
  if (reply_stamp && sent && answered) {
    // Reply time "1970-01-01 08:00:10" with the number 10.7 gives 28810 - 10 = 28800. The player's
    // time "1970-01-01 08:00:05" with 5.2 gives 28800 too and is chosen; a time typed into the
    // text would normally differ.
    const std::int64_t zone = *reply_stamp - static_cast<std::int64_t>(std::floor(*answered));
    for (const std::size_t at : candidates) {
      const auto stamp = stamp_seconds(fields[at]);
      if (stamp && *stamp - static_cast<std::int64_t>(std::floor(*sent)) == zone) return at;
    }
  }
  // A time that the player typed stands before the real one.
  return candidates.back();
}

/// The fields in their places, see `add_fankui_with_str`.
std::vector<std::string> placed_fields(std::string_view record) {
  std::vector<std::string> fields = split(record, ",");
  const std::size_t n = fields.size();
  if (n <= kLocalFields) return fields;
  // Tested before the server form, because commas in the text can bring a text just sent to 7
  // fields or more. "a,b,2026-12-29 10:00:00,5,1700" has 5 fields and comes out as 4, with the
  // text "a,b".
  const bool local = is_number(fields[n - 1]) && is_number(fields[n - 2]) &&
                     !is_number(fields[n - 3]) && stamp_seconds(fields[n - 3]);
  if (local) {
    return {joined(fields, 0, n - 3), fields[n - 3], fields[n - 2], fields[n - 1]};
  }
  if (n < kServerFields) return fields;
  const std::size_t time_at = player_time_at(fields);
  // In "a,b,T1,c,d,T2,7,100,200", with T1 and T2 as times of one form, n is 9 and `time_at` is 2.
  // The text becomes "a,b", the reply "c,d" from fields 3 and 4, and the last four fields follow,
  // 7 in all.
  std::vector<std::string> placed{joined(fields, 0, time_at), fields[time_at],
                                  joined(fields, time_at + 1, n - 4)};
  placed.insert(placed.end(), fields.end() - 4, fields.end());
  return placed;
}

}  // namespace

Fankuistruct add_fankui_with_str(std::string_view record) {
  const std::vector<std::string> fields = placed_fields(record);
  // A record of 5 or 6 fields that is not a text just sent takes the server branch too; the fields
  // it lacks keep their defaults.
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
  // Set before anything is read, since the store keys below are built from it.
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

// The keys come from `user_id`, the player the list was loaded for, and not from whoever is signed
// in at the time of the call.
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
  // No entries give page 1 and 5 give page 2. With 7 entries 7 / 5 + 1 is 2 again: a page held in
  // part is asked for once more, and the merge by id absorbs the repeats.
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
  // Stable, so entries with equal times keep their order from one sort to the next.
  std::ranges::stable_sort(Fankui_list, std::ranges::greater(), &Fankuistruct::latest);
}

void Fankuidata::request_funkui_data(int page, std::function<void()> on_end) {
  // Remembered now, because another player may be signed in by the time the reply comes.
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
  // Mind the names: `totalnum` carries the number of pages and `winnum` the number of entries.
  total_page = reply->totalnum();
  total_num = reply->winnum();
  for (const std::string& record : reply->arr()) add_fankui_data(add_fankui_with_str(record));
  // Sorted before saving and drawing, so that the store and the panel get the same order. The
  // panel ignores the list unless it is up.
  sortList();
  save();
  the<FankuiList>().setFankuiList(Fankui_list);
}

}  // namespace zerov
