#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zerov {

class Store;

/// A paid purchase that the server has not confirmed yet.
struct PendingPurchase {
  std::int64_t user_id = 0;  ///< the buyer
  int goods_id = 0;
  int goods_kind = 0;  ///< a `GoodsKind`
  /// The platform's purchase record, from "&googleData=" on, handed to the server unread. Never
  /// written to a log.
  std::string data;

  /// "1234_3_1": the user id, the goods id and the goods kind joined by "_".
  std::string record() const;
  bool operator==(const PendingPurchase&) const = default;
};

/// The developer payload handed to the billing: "1234,3,1", the buyer, the goods id and the kind.
std::string developer_payload(std::int64_t user_id, int goods_id, int goods_kind);

/// Reads the host's consumed-purchase text: the payload's three numbers joined by "," and the
/// purchase data from the first "&googleData=" to the end. A buyer that is not a number is
/// `signed_in`. Nothing when the marker is missing or the goods id or the kind is not a number.
std::optional<PendingPurchase> parse_consumed_purchase(std::string_view text,
                                                       std::int64_t signed_in);

/// The paid purchases that wait for the server, per player, in the key-value store. The current
/// one is kept under two keys:
///
///   "googleData_userid" + user id  ->  the record text, "1234_3_1" ("" for none)
///   the record text                ->  the purchase data
///
/// Further ones, of the same goods too, wait in turn under keys of their own: "googleData_queue"
/// + user id holds their numbers joined by ",", and "googleData_queue" + user id + "_" + number
/// holds the record text followed by the purchase data. Every change is one transaction, on disk
/// before the call returns.
class PendingPurchases {
 public:
  explicit PendingPurchases(Store& store) : store_(store) {}

  /// The buyer of a purchase whose payload names none, consumed while nobody was signed in: it is
  /// kept under this id until a player signs in, who then takes it over.
  static constexpr std::int64_t kNoBuyer = -1;

  static std::string pointer_key(std::int64_t user_id);
  static std::string queue_key(std::int64_t user_id);

  /// The player's purchases in the order they go out, the current one first. A pointer without
  /// its data, or one that names no purchase of this player, is cleared first, so that it cannot
  /// block buying.
  std::vector<PendingPurchase> of(std::int64_t user_id);
  /// Whether a purchase of the player waits: buying is refused meanwhile.
  bool any(std::int64_t user_id) { return !of(user_id).empty(); }
  /// Keeps a purchase unless the same one is kept already: current when none is, else in turn.
  /// False when it was kept already.
  bool add(const PendingPurchase& purchase);
  /// Drops exactly this purchase; when it was the current one, the next in turn takes its place.
  void clear(const PendingPurchase& purchase);
  /// Gives every purchase of `from` to `to`, each kept for `to` before it leaves `from`, so that
  /// an interruption sends one twice at worst (the server answers the second "REPEAT").
  void hand_over(std::int64_t from, std::int64_t to);

 private:
  std::optional<PendingPurchase> current(std::int64_t user_id) const;
  std::vector<int> queued_numbers(std::int64_t user_id) const;
  std::optional<PendingPurchase> queued(std::int64_t user_id, int number) const;
  void set_current(std::int64_t user_id, const std::optional<PendingPurchase>& purchase);
  void set_queue(std::int64_t user_id, const std::vector<int>& numbers);
  void commit();

  Store& store_;
};

}  // namespace zerov
