#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/goods.h"
#include "core/panel.h"

class RequestData;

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
/// purchase data from the first "&googleData=" to the end. Nothing when the marker is missing or
/// one of the numbers is not one.
std::optional<PendingPurchase> parse_consumed_purchase(std::string_view text);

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

 private:
  std::optional<PendingPurchase> current(std::int64_t user_id) const;
  std::vector<int> queued_numbers(std::int64_t user_id) const;
  std::optional<PendingPurchase> queued(std::int64_t user_id, int number) const;
  void set_current(std::int64_t user_id, const std::optional<PendingPurchase>& purchase);
  void set_queue(std::int64_t user_id, const std::vector<int>& numbers);
  void commit();

  Store& store_;
};

/// The purchase flow, from the tap to the server's confirmation, on both roads: the phone's
/// billing through the host, and the desktop's direct purchase (no host: the request goes out at
/// once with the placeholder purchase record "1"). Also the diamond card's confirmation dialog.
///
/// A paid purchase is kept on the device until the server has answered it with "SUCCESS" or
/// "REPEAT", and goes out again at the next lobby opening and the next purchase attempt.
class PayDialog : public DialogPanel {
 public:
  PayDialog();

  // Starting a purchase

  /// The one way to start a purchase: row `id` of the table of `goods_type` (a `GoodsKind`; the
  /// first-purchase pack ignores the row). While a paid purchase of the player waits for the
  /// server, that one is sent again instead, and nothing is bought.
  void buy_shop(int id, int goods_type);

  /// The diamond card's dialog for `dbs_diamond` row `id` (`goods_type` 2). The layout
  /// "res/ui/store/dialog" holds the box "bg" with "title", "btn_close", "btn_pay",
  /// "num_now", "icon_now", "num_days", "icon_days", "days_text", "total", "price",
  /// "old_price" and its strike-through "old_price_line".
  void show(int id, int goods_type);

  // The host's callbacks and the lobby's resend

  /// The lobby, each time it opens its panel: registers the products with the billing once per
  /// login (`fistEnterApp` of `MenuScene`), then sends the player's waiting purchases in turn.
  void dealGoogleData();
  /// Registers the product ids with the host; the host then reports each leftover purchase.
  void getPurchaseID();
  /// A purchase that the host found paid but not consumed.
  void deal_unconsume_purchase(const std::string& text);

  // After a confirmed purchase

  /// The store's screens that a confirmed purchase redraws. Each is set by the module that owns
  /// the screen, and must do nothing while its screen is not shown.
  struct Screens {
    std::function<void()> initDaoju;        ///< the store's props tab, with its tab buttons
    std::function<void()> initVip;          ///< the store's VIP tab, with its tab buttons
    std::function<void()> hide_first_pay;   ///< closes the first-purchase offer if it is up
    std::function<void()> request_history;  ///< asks for page 1 of the purchase history
    std::function<void()> shop_return;      ///< the table's quick shop closes, and may sit down
  };
  Screens screens;

  /// The row and kind that the diamond dialog shows.
  int id = 0;
  int goods_type = 0;

 protected:
  void ctor(Node& panel) override;

 private:
  void on_consumed(const std::string& text, bool wait_sign);
  void send(const PendingPurchase& purchase);
  void send_desktop(int goods_id);
  /// Sends the player's next waiting purchase after `done`, or ends the round.
  void send_next_after(const PendingPurchase& done);
  void google_pay_result(const std::optional<PendingPurchase>& sent, const std::string& body);
  void google_pay_fails(const PendingPurchase& sent);
  void credit(int goods_id, const RequestData& reply);

  PendingPurchases pending();
};

}  // namespace zerov
