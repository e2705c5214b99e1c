/*
 * Turns comma-separated purchase records into entries, keeps them in one list sorted by descending
 * time text, and mirrors that list to the key-value store. Records arrive from the stored copy in
 * `init` and from server replies in `take_page`, and both ways go through `parse_purchase` and
 * `merge`. `init` has to run first after a login, since it sets the `user_id` that names the
 * storage keys and that replies are checked against.
 */
#include "store/shopdata.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "account/user_info.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/user_records.h"
#include "engine/log.h"
#include "net/http_util.h"
#include "platform/store.h"
#include "store/market_scene.h"

namespace zerov {
namespace {

constexpr char kListKey[] = "_shop_data";
constexpr char kPagesKey[] = "_shop_total_page";
constexpr char kTotalKey[] = "_shop_tatal_num";
constexpr std::size_t kRecordFields = 4;
constexpr double kCentsPerDollar = 100;

// The whole text must be the number: "12" reads as 12, while "", "12x" and a value outside the
// type's range give nothing.
template <class Number>
std::optional<Number> number(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Rounds to the nearest cent, as a product such as 19.99 * 100 may land just off 1999. "nan" and
// "inf" do read as doubles, hence the finite check.
std::optional<Usd> dollars(std::string_view text) {
  const auto value = number<double>(text);
  if (!value || !std::isfinite(*value) || *value < 0) return std::nullopt;
  return Usd{static_cast<std::int64_t>(std::llround(*value * kCentsPerDollar))};
}

}  // namespace

std::optional<Shopstruct> parse_purchase(std::string_view record) {
  const std::vector<std::string> fields = split(record, ",");
  // Each step runs only if the one before gave a value, so `id` alone tells whether all succeeded,
  // and a short record is never indexed.
  const auto goods = fields.size() >= kRecordFields ? number<int>(fields[0]) : std::nullopt;
  const auto price = goods ? dollars(fields[2]) : std::nullopt;
  const auto id = price ? number<std::int64_t>(fields[3]) : std::nullopt;
  if (!id) {
    log_warning("purchase history: a record that does not read");
    return std::nullopt;
  }
  return Shopstruct{.shop_id = *goods,
                    .time_str = fields[1],
                    .shop_price = *price,
                    .id = *id,
                    .original_str = std::string(record)};
}

void Shopdata::init() {
  user_id = UserInfo().userId;
  Shop_list.clear();
  const Store& store = services().store();
  for (const std::string& record : read_records(store, user_key(user_id, kListKey))) {
    if (auto entry = parse_purchase(record)) merge(std::move(*entry));
  }
  total_page = store.get_int(user_key(user_id, kPagesKey));
  tatal_num = store.get_int(user_key(user_id, kTotalKey));
}

void Shopdata::save() const {
  std::vector<std::string> records;
  records.reserve(Shop_list.size());
  // Written back as received, so `init` can read them with the same parser.
  for (const Shopstruct& entry : Shop_list) records.push_back(entry.original_str);
  Store& store = services().store();
  write_records(store, user_key(user_id, kListKey), records);
  store.set_int(user_key(user_id, kPagesKey), total_page);
  store.set_int(user_key(user_id, kTotalKey), tatal_num);
}

// Counts the full pages held: 0 to 9 entries give page 1, 10 give page 2, 25 give page 3. A partly
// filled page is asked for again, and `merge` replaces the records already held.
int Shopdata::get_cur_request_page() const {
  return static_cast<int>(Shop_list.size() / kPageSize) + 1;
}

void Shopdata::request_shop_data(int page, std::function<void()> on_end) {
  const std::int64_t asker = UserInfo().userId;
  ApiQuery query("Buy_list", "var");
  query.add("page", page).add("id", asker);
  the<HttpUtil>().php_send(
      query, {.on_reply = [this, asker](const std::string& body) { take_page(asker, body); },
              .on_end = std::move(on_end)});
}

void Shopdata::take_page(std::int64_t asker, const std::string& body) {
  // Another player's history never enters this one's cache.
  if (asker != user_id || asker != UserInfo().userId) return;
  const auto reply = probufData(body);
  if (!reply) return;
  total_page = reply->totalnum();
  tatal_num = reply->winnum();
  for (const std::string& record : reply->arr()) {
    if (auto entry = parse_purchase(record)) merge(std::move(*entry));
  }
  save();
  the<MarketScene>().showShopList(Shop_list);
}

void Shopdata::merge(Shopstruct entry) {
  const auto same = std::ranges::find(Shop_list, entry.id, &Shopstruct::id);
  if (same != Shop_list.end()) {
    *same = std::move(entry);
  } else {
    Shop_list.push_back(std::move(entry));
  }
  // Needed after a replacement too, whose time may differ from the old entry's.
  sort();
}

void Shopdata::sort() {
  // Times of equal length compare as text in the order of time.
  std::ranges::stable_sort(Shop_list, std::ranges::greater(), &Shopstruct::time_str);
}

}  // namespace zerov
