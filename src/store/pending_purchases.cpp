/*
 * Keeps each buyer's paid but unconfirmed purchases in the key-value store, in the order they
 * came. One is current: a pointer key holds its record, and that record is in turn the key of its
 * purchase data. Later ones wait in numbered entries listed by a queue key, and clearing the
 * current one moves the first readable entry up. `add` and `clear` flush their changes with a
 * closing `commit`, and `of` repairs a broken current purchase before it lists anything.
 */
#include "store/pending_purchases.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/text_util.h"
#include "engine/log.h"
#include "platform/store.h"

namespace zerov {
namespace {

// Stays at the front of the stored data, so `PayDialog::send` can append that data to its query as
// it is, parameter name included.
constexpr std::string_view kDataMark = "&googleData=";
constexpr std::size_t kPayloadFields = 3;

/// "1234_3_1" read back, without its data; nothing unless it is three numbers.
std::optional<PendingPurchase> read_record(std::string_view record) {
  const auto numbers = split(record, "_", as_numbers);
  if (numbers.size() != kPayloadFields || !numbers[0] || !numbers[1] || !numbers[2]) {
    return std::nullopt;
  }
  return PendingPurchase{.user_id = *numbers[0],
                         .goods_id = static_cast<int>(*numbers[1]),
                         .goods_kind = static_cast<int>(*numbers[2])};
}

bool is_purchase_data(std::string_view data) { return data.starts_with(kDataMark); }

std::string entry_key(std::int64_t user_id, int number) {
  return fmt::format("{}_{}", PendingPurchases::queue_key(user_id), number);
}

}  // namespace

// Two purchases of the same goods by one buyer give the same record; the numbered entry keys keep
// their data apart.
std::string PendingPurchase::record() const {
  return fmt::format("{}_{}_{}", user_id, goods_id, goods_kind);
}

std::string developer_payload(std::int64_t user_id, int goods_id, int goods_kind) {
  return fmt::format("{},{},{}", user_id, goods_id, goods_kind);
}

std::optional<PendingPurchase> parse_consumed_purchase(std::string_view text,
                                                       std::int64_t signed_in) {
  const auto mark = text.find(kDataMark);
  if (mark == std::string_view::npos) return std::nullopt;
  // The payload's numbers stand before the data, which may hold commas of its own.
  const auto numbers = split(text.substr(0, mark), ",", as_numbers);
  // Fields past the third are let through: "1234,3,1" gives buyer 1234, goods 3 and kind 1.
  if (numbers.size() < kPayloadFields || !numbers[1] || !numbers[2]) return std::nullopt;
  // The purchase is paid and consumed by now: a buyer that does not read never loses it.
  return PendingPurchase{.user_id = numbers[0].value_or(signed_in),
                         .goods_id = static_cast<int>(*numbers[1]),
                         .goods_kind = static_cast<int>(*numbers[2]),
                         .data = std::string(text.substr(mark))};
}

std::string PendingPurchases::pointer_key(std::int64_t user_id) {
  return fmt::format("googleData_userid{}", user_id);
}

std::string PendingPurchases::queue_key(std::int64_t user_id) {
  return fmt::format("googleData_queue{}", user_id);
}

std::optional<PendingPurchase> PendingPurchases::current(std::int64_t user_id) const {
  const std::string record = store_.get_text(pointer_key(user_id));
  if (record.empty()) return std::nullopt;
  auto purchase = read_record(record);
  // A record that names another buyer leaves the data empty, so the check below refuses it.
  if (purchase && purchase->user_id == user_id) purchase->data = store_.get_text(record);
  if (purchase && is_purchase_data(purchase->data)) return purchase;
  // Written halfway, or not by this client: it would block buying for good.
  log_warning("a pending purchase without its purchase data is dropped");
  // Empty data tells `of` to clear the pointer, which this const method does not do itself.
  return PendingPurchase{.user_id = user_id};
}

std::vector<int> PendingPurchases::queued_numbers(std::int64_t user_id) const {
  std::vector<int> numbers;
  for (const auto& number : split(store_.get_text(queue_key(user_id)), ",", as_numbers)) {
    if (number) numbers.push_back(static_cast<int>(*number));
  }
  return numbers;
}

std::optional<PendingPurchase> PendingPurchases::queued(std::int64_t user_id, int number) const {
  const std::string entry = store_.get_text(entry_key(user_id, number));
  const auto mark = entry.find(kDataMark);
  // Without a mark the whole entry is read as a record, and the next line refuses it.
  auto purchase = read_record(std::string_view(entry).substr(0, mark));
  if (mark == std::string::npos || !purchase || purchase->user_id != user_id) return std::nullopt;
  purchase->data = entry.substr(mark);
  return purchase;
}

std::vector<PendingPurchase> PendingPurchases::of(std::int64_t user_id) {
  std::vector<PendingPurchase> list;
  auto head = current(user_id);
  if (head && head->data.empty()) {
    set_current(user_id, std::nullopt);
    commit();
    // Clearing may have moved a waiting purchase up; without this second read the list would lack
    // it.
    head = current(user_id);
  }
  if (head) list.push_back(*head);
  for (const int number : queued_numbers(user_id)) {
    if (auto purchase = queued(user_id, number)) list.push_back(std::move(*purchase));
  }
  return list;
}

bool PendingPurchases::add(const PendingPurchase& purchase) {
  // `of` also clears a broken pointer, so `current` below gives a whole purchase or nothing.
  const auto held = of(purchase.user_id);
  if (std::ranges::any_of(held, [&](const auto& kept) { return kept.data == purchase.data; })) {
    return false;
  }
  if (!current(purchase.user_id)) {
    set_current(purchase.user_id, purchase);
  } else {
    std::vector<int> numbers = queued_numbers(purchase.user_id);
    // One above the highest number in use, so a queue of 2 and 5 gives 6 and no waiting entry is
    // overwritten.
    const int number = numbers.empty() ? 1 : std::ranges::max(numbers) + 1;
    store_.set_text(entry_key(purchase.user_id, number), purchase.record() + purchase.data);
    numbers.push_back(number);
    set_queue(purchase.user_id, numbers);
  }
  commit();
  return true;
}

void PendingPurchases::clear(const PendingPurchase& purchase) {
  const std::int64_t user_id = purchase.user_id;
  std::vector<int> numbers = queued_numbers(user_id);
  if (current(user_id) == purchase) {
    set_current(user_id, std::nullopt);
  } else {
    const auto found = std::ranges::find_if(
        numbers, [&](int number) { return queued(user_id, number) == purchase; });
    if (found == numbers.end()) return;
    store_.remove(entry_key(user_id, *found));
    numbers.erase(found);
    set_queue(user_id, numbers);
  }
  commit();
}

void PendingPurchases::hand_over(std::int64_t from, std::int64_t to) {
  // Without this, `add` would refuse each purchase as a duplicate and `clear` would then delete
  // the only copy.
  if (from == to) return;
  for (const PendingPurchase& purchase : of(from)) {
    PendingPurchase taken = purchase;
    taken.user_id = to;
    // Added before it is cleared: a stop in between leaves the purchase with both buyers, not with
    // neither.
    add(taken);
    clear(purchase);
  }
}

void PendingPurchases::set_current(std::int64_t user_id,
                                   const std::optional<PendingPurchase>& purchase) {
  if (purchase) {
    store_.set_text(pointer_key(user_id), purchase->record());
    store_.set_text(purchase->record(), purchase->data);
    return;
  }
  // Cleared as the keys have always been cleared: both hold "".
  const std::string record = store_.get_text(pointer_key(user_id));
  // Only a record of this buyer is blanked, so a damaged pointer cannot wipe another key.
  if (const auto old = read_record(record); old && old->user_id == user_id) {
    store_.set_text(record, "");
  }
  store_.set_text(pointer_key(user_id), "");
  // The next in turn becomes the current one.
  std::vector<int> numbers = queued_numbers(user_id);
  while (!numbers.empty()) {
    const int number = numbers.front();
    numbers.erase(numbers.begin());
    const auto next = queued(user_id, number);
    // Removed whether it reads or not: if entry 2 is unreadable and 3 is good, 3 becomes current
    // and the queue ends empty.
    store_.remove(entry_key(user_id, number));
    if (!next) continue;
    // The inner call takes the early return above, so it goes one level deep.
    set_current(user_id, next);
    break;
  }
  set_queue(user_id, numbers);
}

void PendingPurchases::set_queue(std::int64_t user_id, const std::vector<int>& numbers) {
  std::string text;
  for (const int number : numbers) text += (text.empty() ? "" : ",") + std::to_string(number);
  store_.set_text(queue_key(user_id), text);
}

// A failed flush is only logged: `add` still returns true and the purchase is still sent.
void PendingPurchases::commit() {
  if (!store_.flush()) log_warning("a pending purchase could not be made durable");
}

}  // namespace zerov
