#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/goods.h"
#include "core/panel.h"
#include "net/request_guard.h"
#include "store/pending_purchases.h"

class RequestData;

namespace zerov {

/// The product ids that the host's billing registers, joined by ",": every chip pack's (the free
/// pack's empty one too), every VIP card's, and last the first-purchase pack's. The diamond cards
/// are not among them.
std::string registered_product_ids();

/// The purchase flow, from the tap to the server's confirmation, on both roads: the phone's
/// billing through the host, and the desktop's direct purchase (no host: the request goes out at
/// once with the placeholder purchase record "1"). Also the diamond card's confirmation dialog.
///
/// A paid purchase is kept on the device until the server has answered it with "SUCCESS" or
/// "REPEAT", and goes out again at the next lobby opening and the next purchase attempt, and on
/// its own while the server gives no answer, after a wait that doubles from 2 s to 60 s.
class PayDialog : public DialogPanel {
 public:
  PayDialog();

  // Starting a purchase

  /// The one way to start a purchase: row `id` of the table of `goods_type` (a `GoodsKind`; the
  /// first-purchase pack ignores the row). While a paid purchase of the player waits for the
  /// server, that one is sent again instead, and a toast tells the player why nothing is bought.
  void buy_shop(int id, int goods_type);

  /// The diamond card's dialog for `dbs_diamond` row `id` (`goods_type` 2). The layout
  /// "res/ui/store/dialog" holds the box "bg" with "title", "btn_close", "btn_pay",
  /// "num_now", "icon_now", "num_days", "icon_days", "days_text", "total", "price",
  /// "old_price" and its strike-through "old_price_line".
  void show(int id, int goods_type);

  // The host's callbacks and the lobby's resend

  /// The lobby, each time it opens its panel: registers the products with the billing once per
  /// login (`fistEnterApp` of `MenuScene`), takes over the purchases paid while nobody was signed
  /// in, then sends the player's waiting purchases in turn.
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
  /// The consumed callback and the host's report of a leftover purchase.
  void take_purchase(const std::string& text, bool wait_sign);
  /// Sends the player's waiting purchases one after another, unless a round is out already.
  void start_round();
  void send_next();
  void send(const PendingPurchase& purchase);
  void send_desktop(int goods_id);
  /// `sent` is the purchase that the request carried; none on the desktop road.
  void google_pay_result(const std::optional<PendingPurchase>& sent, const std::string& body);
  void google_pay_fails();
  /// Sends the waiting purchases again after a wait that doubles with each failure in a row.
  void schedule_resend();
  /// Asks for the own record again, and shows its balance and levels.
  void follow_balance();
  void credit(int goods_id, const RequestData& reply);
  void report_purchase(GoodsKind kind, int goods_id, int owned_before);
  static PendingPurchases pending();

  /// The purchases sent in the running round, which belongs to one signed-in player.
  std::vector<PendingPurchase> round_sent_;
  /// Held while the round has a request out.
  RequestGuard round_request_;
  std::int64_t round_session_ = 0;

  /// The wait before a purchase that got no answer goes out again on its own.
  static constexpr Seconds kFirstResendWait = 2;
  static constexpr Seconds kLongestResendWait = 60;
  Seconds resend_wait_ = kFirstResendWait;
  Timer resend_;
};

}  // namespace zerov
