#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/goods.h"
#include "core/panel.h"
#include "core/pending_request.h"
#include "engine/timer.h"

namespace zerov {

class ListView;
struct Shopstruct;

/// The store: the chips, props (diamond cards) and VIP tabs, the player's balance, free chips
/// for a watched video advert, and the purchase history. It opens over the lobby, the room
/// picker, the sit-and-go screens or a table, and shows again what it covered when it closes.
///
/// Every purchase tap hands over to `PayDialog`.
class MarketScene : public DialogPanel {
 public:
  /// The goods kinds, as the purchase flow, the mailbox and the tasks know them.
  using shop_type = GoodsKind;
  /// What the tile area holds; the VIP tab lies over it and leaves it as it was.
  enum class Tiles : int { Chips = 1, Props = 2 };

  MarketScene();

  /// Opens the store unless it is open, which only logs; either way hides the sit-and-go list
  /// and the room picker and stamps the time from now.
  void show();
  /// Shrinks the store away, reports the time spent, and shows again what it covered.
  void hide() override;

  /// Writes the balance, while the store is open.
  void updata_gold();
  /// The goods of a goods id and its kind; nothing for an id that names none.
  static std::optional<Goods> get_Market_item(int goods_id) { return find_goods(goods_id); }

  // The tabs. A redraw from the purchase flow selects its tab's button too.

  void tab_touch(Tiles tab);
  void vip_tab_touch();
  /// The props tiles for the player's diamond level; nothing while the store is closed.
  void initDaoju();
  /// The VIP panel over the tile area, with the cards below the owned one greyed.
  void initVip();

  // The video reward

  /// A tap on the free pack's tile, which shows its not-ready cover while no video is ready.
  void free_chips_touch(const Node& tile);
  /// The host's last word on the video: "succeed" when it was watched to the end.
  void video_finished(const std::string& result);

  // The purchase history panel

  /// The history button: opens the panel, or closes it when it is open.
  void getPayList();
  void closePayList();
  /// Adds the entries that the panel lacks, while it is open.
  void showShopList(std::span<const Shopstruct> list);
  /// The panel's list was scrolled: a pull past its end loads the next page.
  void ScrollViewEventListener();

  Tiles prop_flag = Tiles::Chips;
  bool paylist_flag = false;
  bool getMorePurchase = false;

 protected:
  void ctor(Node& panel) override;

 private:
  /// Over a table, for a balance still short of its minimum: watch, or a quick game elsewhere.
  void offer_quick_start();
  void draw_balance();
  void bind_tabs();
  void select_tab_buttons(int tab);
  void show_tiles(bool visible);
  void initChip();
  void chip_touch(const ChipPack& pack, const Node& tile);
  void prop_touch(const DiamondCard& card);
  void vip_buy_touch(const VipCard& card);
  void report_tiles_left(Tiles previous);
  ListView* tiles() const;
  Node* store_child(std::string_view path) const;
  Node& add_tile(std::string_view name);
  void draw_prices(Node& tile, Usd price, Usd off_price, std::string_view off_icon);
  void getMorePayList();
  /// Asks for page 1 with the panel's spinner up, until this request ends.
  void ask_first_page();

  Handle<> bgb;
  Seconds start_time = 0;
  Seconds chip_starttime = 0;
  Seconds prop_starttime = 0;
  /// The history request that the panel's spinner waits for.
  PendingRequest history_page_;
};

}  // namespace zerov
