/*
 * Runs the store panel: chip and prop tiles take turns in one list, VIP cards have a panel of
 * their own, and the purchase history slides in as a box from above. ctor() binds the controls and
 * starts on the chip tab; tab touches then redraw the content, and hide() reports the times and
 * brings back what stood below. Purchases go to PayDialog, which redraws through the hooks set in
 * the constructor. bgb marks a showing: ctor() sets it and hide() clears it, so replies and videos
 * that end later test it before they use a node. prop_flag holds the tile tab drawn last, and
 * paylist_flag tells whether the history box is open.
 */
#include "store/market_scene.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <vector>

#include "account/user_info.h"
#include "core/node_helpers.h"
#include "core/scene.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_common.h"
#include "core/ui_show_string.h"
#include "core/util.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "lobby/menu_scene.h"
#include "lobby/ui_room_list.h"
#include "lobby/ui_sng_game_list.h"
#include "net/http_util.h"
#include "store/pay_dialog.h"
#include "store/shopdata.h"
#include "table/ui_room_scene.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr char kBackground[] = "res/menu/storebg.jpg";
constexpr char kHeader[] = "res/store/background_store2.jpg";
constexpr char kVipPicture[] = "res/menu/vip_detail.png";
constexpr char kHistoryBox[] = "res/menu/store_purchase_history_box.png";
constexpr char kUpgradeBadge[] = "res/store/store_upgrade.png";
constexpr char kAdsFreeLine[] = "All the purchase user can get an ads free version.";
constexpr char kVideo[] = "video";
constexpr char kVideoWatched[] = "succeed";

constexpr std::size_t kTilesPerRow = 3;
// The chip tab stops after this many packs; at three tiles a row they fill rows of 3, 3 and 2.
constexpr std::size_t kStoreChipRows = 8;
/// The strike-through picture is this wide; it is stretched to the list price's width.
constexpr double kStrikeWidth = 75;
constexpr double kPropIconScale = 0.9;
constexpr double kPropIconRaise = 10;
constexpr Seconds kRewardShowerDelay = 1;
constexpr Seconds kVideoTipDelay = 0.1;
constexpr Seconds kHelpFade = 0.2;
constexpr Seconds kHelpStays = 3;
constexpr Seconds kHistorySlide = 0.3;
/// A pull of the history list past its end that loads the next page, and the rest it needs
/// to come back to before the next one.
constexpr double kLoadMorePull = 80;
constexpr double kLoadMoreRearm = 20;

// Indexed by the three constants below, so the order of the paths and those numbers must change
// together.
constexpr std::array kTabPaths = {"rail.tab_chip", "rail.tab_prop", "rail.tab_vip"};
constexpr int kChipTab = 0;
constexpr int kPropTab = 1;
constexpr int kVipTab = 2;

std::string dollar_text(Usd price) { return "$" + price.text(); }

Seconds now() { return services().clock().now(); }

/// The time of a purchase as local time; the text as it came when it is not a number.
std::string local_time(const std::string& seconds) {
  std::time_t value = 0;
  const auto [end, error] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
  // The whole text has to be a number: "12a" parses as 12 but stops before the end, and an empty
  // text is an error, so both come back unchanged.
  if (error != std::errc() || end != seconds.data() + seconds.size()) return seconds;
  return fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(value));
}

/// The goods' name in the history: a pack's amount and "Chips", a card's name, the offer's.
std::string goods_name(int goods_id) {
  // An id that no goods carry gives an empty name, and its history row is still drawn.
  const auto goods = find_goods(goods_id);
  if (!goods) return {};
  switch (goods->kind) {
    case GoodsKind::Chips: return chip_pack_name(*goods->chip);
    case GoodsKind::Diamond: return std::string(String_table(goods->diamond->name_id));
    case GoodsKind::Vip: return std::string(String_table(goods->vip->name_id));
    case GoodsKind::FirstPurchase: return std::string(String_table(Text::FirstPurchaseName));
  }
  return {};
}

/// The panels standing under the store, hidden by it or not: the sit-and-go list first.
std::vector<Node*> covered_panels() {
  // The order matters to hide(), which shows only the front panel again. A panel object can exist
  // without a node, so nulls are taken out before callers dereference the entries.
  std::vector<Node*> panels;
  if (has<UISNGGameList>()) panels.push_back(the<UISNGGameList>().panel());
  if (has<UIRoomList>()) panels.push_back(the<UIRoomList>().panel());
  std::erase(panels, nullptr);
  return panels;
}

/// Whether a video advert is ready; off the phone, and when the host cannot tell, it is not.
bool video_ready() {
  PhoneHost* host = services().host();
  return host && host->isAdReady(kVideo).value_or(false);
}

}  // namespace

MarketScene::MarketScene()
    : DialogPanel({.ui_name = "MarketScene", .layout = "res/ui/store/store"}) {
  // A confirmed purchase redraws the store's tab of its kind and the purchase history.
  PayDialog::Screens& screens = the<PayDialog>().screens;
  // The hooks are set once, not for each showing, so a purchase can be confirmed while the store
  // is closed; initDaoju() and initVip() then return before touching a node.
  screens.initDaoju = [this] { initDaoju(); };
  screens.initVip = [this] { initVip(); };
  screens.request_history = [] { the<Shopdata>().request_shop_data(1); };
}

// Opening and closing

void MarketScene::show() {
  // A repeated call keeps the open panel, but the steps after this still run: the covered panels
  // are hidden again and the store's time counts from the latest call.
  if (is_up()) {
    log_trace("MarketScene is already exist!");
  } else {
    open();
  }
  // The sit-and-go list and the room picker step aside while the store is open.
  for (Node* covered : covered_panels()) covered->set_visible(false);
  start_time = now();
}

void MarketScene::ctor(Node& panel) {
  // Needed before the first drawing: initChip() returns at once without bgb, and add_tile() clones
  // its templates from it.
  bgb = panel;
  // A first-page request left from an earlier showing must not take down a loading sign put up in
  // this one.
  history_page_.drop();
  bind_box(panel);
  set_image_picture(store_child("bgimage"), kBackground);
  set_image_picture(store_child("header"), kHeader);
  set_image_picture(store_child("vippanel"), kVipPicture);
  set_image_picture(store_child("paylist"), kHistoryBox);
  set_touch_end(store_child("header.btn_close"), [this] { hide(); });
  set_touch_end(store_child("rail.btn_history"), [this] { getPayList(); });
  set_label_text(store_child("rail.btn_history.label"), String_table(Text::Str_store_purchase));

  set_label_text(store_child("rail.tab_chip.label"), String_table(Text::Str_store_chip));
  set_label_text(store_child("rail.tab_prop.label"), String_table(Text::Str_store_prop));
  set_label_text(store_child("rail.tab_vip.label"), String_table(Text::Str_store_vip));
  bind_tabs();
  paylist_flag = false;
  getMorePurchase = false;
  select_tab_buttons(kChipTab);
  // initChip() does not start the clock of its tab, so this and tab_touch() do; initDaoju() starts
  // its own.
  chip_starttime = now();
  // Also sets prop_flag back to the chips, so a store closed on the props tab reopens with tabs
  // and tiles in agreement.
  initChip();

  draw_balance();
  set_visible(store_child("vippanel"), false);
  // Decided once a showing: a first purchase during it leaves the line in place.
  if (UserInfo().has_pay == 0) {
    set_label_text(store_child("header.adsline"), kAdsFreeLine);
    set_visible(store_child("header.adsline"), true);
  }
}

void MarketScene::hide() {
  if (!is_up() || !_panel || !bgb) return;
  // The box goes down with the panel without its slide; the flag is cleared here so that the next
  // showing does not take it for open.
  paylist_flag = false;
  DialogPanel::hide();
  bgb = nullptr;
  uMengUser_time("store_time", "store_time", now() - start_time);
  // The props' time would otherwise be reported only on a change to the chip tab.
  if (prop_flag == Tiles::Props) {
    uMengUser_time("store_prop_time", "store_propScene_time", now() - prop_starttime);
  }
  play_sound_effect(kClick);
  // The sit-and-go list, else the room picker, comes back before the lobby does.
  const std::vector<Node*> covered = covered_panels();
  if (!covered.empty()) {
    // With both panels present only the sit-and-go list returns; the room picker stays hidden
    // under it.
    covered.front()->set_visible(true);
  } else if (has<MenuScene>()) {
    the<MenuScene>().show_again();
  }
  UIRoomScene& table = the<UIRoomScene>();
  // sit_after_purchase() is tried only with a table up; the question is asked when it returns
  // false.
  if (table.is_up() && !table.sit_after_purchase()) offer_quick_start();
}

void MarketScene::offer_quick_start() {
  const auto text = [](Text id) { return std::string(String_table(id)); };
  the<UICommon>().show(text(Text::StoreNotEnoughChipsQuestion), text(Text::WatchWord),
                       text(Text::ChangeTableWord), {}, [] {
                         // A quick game from a new scene, as the lobby's quick start.
                         Scene::create(SceneType::Normal);
                         the<UIWaitPanel>().show();
                       });
}

// Does nothing with the store closed; the next showing reads the balance afresh in ctor().
void MarketScene::updata_gold() {
  if (is_up() && bgb) draw_balance();
}

void MarketScene::draw_balance() {
  set_label_text(store_child("header.chipbg.chipnum"), NumToString(UserInfo().goldCoin));
}

// Paths start at the box bg. The tile and row templates are looked up from bgb instead, while the
// history's row template is found through here.
Node* MarketScene::store_child(std::string_view path) const {
  return bg ? bg->get_child(path) : nullptr;
}

// Null when the node is missing or is no ListView; initChip() and initDaoju() check this before
// they add tiles.
ListView* MarketScene::tiles() const { return dynamic_cast<ListView*>(store_child("tilearea")); }

// Tabs

void MarketScene::bind_tabs() {
  set_touch_end(store_child(kTabPaths[kChipTab]), [this] { tab_touch(Tiles::Chips); });
  set_touch_end(store_child(kTabPaths[kPropTab]), [this] { tab_touch(Tiles::Props); });
  set_touch_end(store_child(kTabPaths[kVipTab]), [this] { vip_tab_touch(); });
}

void MarketScene::select_tab_buttons(int tab) {
  // Every box is set, not just the chosen one, so that the tab left behind loses its mark.
  for (int index = 0; index < static_cast<int>(kTabPaths.size()); ++index) {
    if (auto* box = dynamic_cast<CheckBox*>(store_child(kTabPaths[index]))) {
      box->set_selected(index == tab);
    }
  }
}

void MarketScene::show_tiles(bool visible) {
  set_visible(store_child("tilearea"), visible);
  set_visible(store_child("vippanel"), !visible);
}

void MarketScene::tab_touch(Tiles tab) {
  // Kept before drawing, because initChip() and initDaoju() overwrite prop_flag.
  const Tiles previous = prop_flag;
  play_sound_effect(kClick);
  closePayList();
  select_tab_buttons(tab == Tiles::Chips ? kChipTab : kPropTab);
  show_tiles(true);
  // Coming back from the VIP panel to the tile tab drawn last needs no redraw: its tiles were only
  // hidden, and show_tiles() has uncovered them.
  if (tab != prop_flag) {
    if (tab == Tiles::Chips) {
      initChip();
      chip_starttime = now();
      uMengUser("store_chipnum");
    } else {
      initDaoju();
      uMengUser("store_prop_num");
    }
  }
  // Runs after the drawing, when prop_flag tells whether the tab really changed. The start time of
  // the tab left is still intact, since only the new tab's was set.
  report_tiles_left(previous);
}

void MarketScene::vip_tab_touch() {
  play_sound_effect(kClick);
  closePayList();
  // prop_flag stays as it was, so a visit from chips to VIP and on to props counts as chip time
  // until the props are drawn.
  initVip();
  uMengUser("store_vipnum");
}

void MarketScene::report_tiles_left(Tiles previous) {
  if (prop_flag == previous) return;
  if (previous == Tiles::Chips) {
    uMengUser_time("store_chiptime", "store_chipScene_time", now() - chip_starttime);
  } else {
    uMengUser_time("store_prop_time", "store_propScene_time", now() - prop_starttime);
  }
}

// Tiles

Node& MarketScene::add_tile(std::string_view name) {
  // The caller must have checked the list and bgb: neither the list nor the templates are tested
  // here.
  ListView* list = tiles();
  const Node* tile_template = bgb ? bgb->get_child("tile") : nullptr;
  const Node* row_template = bgb ? bgb->get_child("tilerow") : nullptr;
  const std::size_t count = list->item_count();
  // A row is added for the first tile and whenever the last row is full, so tiles 1 to 3 share a
  // row and tile 4 opens the next.
  if (count == 0 || list->item(count - 1).children().size() >= kTilesPerRow) {
    std::unique_ptr<Node> row = row_template->clone();
    row->set_visible(true);
    list->add(std::move(row));
  }
  Node& row = list->item(list->item_count() - 1);
  std::unique_ptr<Node> tile = tile_template->clone();
  tile->set_name(std::string(name));
  tile->set_visible(true);
  // The children already in the row pick the slot: in a row 600 wide a slot is 200, and the tiles
  // stand at x 100, 300 and 500. The row template must have no children of its own, as they would
  // count as tiles.
  const double slot = row.size().width / kTilesPerRow;
  tile->set_position(
      {slot * (static_cast<double>(row.children().size()) + 0.5), row.size().height / 2});
  // The row owns the tile; the reference returned holds only until the list is cleared for the
  // next drawing.
  return row.add(std::move(tile));
}

// `price` is the list price and `off_price` the one asked. When they differ, the list price is
// shown struck through and the badge follows `off_icon`; when they are equal, the badge is left as
// the caller set it.
void MarketScene::draw_prices(Node& tile, Usd price, Usd off_price, std::string_view off_icon) {
  Node* old_price = tile.get_child("oldprice");
  if (off_price != price) {
    set_image_picture(tile.get_child("badge"), off_icon);
    set_visible(tile.get_child("badge"), !off_icon.empty());
    set_label_text(tile.get_child("pricebg.price"), dollar_text(off_price));
    set_label_text(old_price, dollar_text(price));
    set_visible(old_price, true);
    if (Node* strike = tile.get_child("oldprice.strike")) {
      // Reads the label's width, so the price text has to be set first: a label 150 wide stretches
      // the strike to twice its width.
      strike->set_scale({old_price->size().width / kStrikeWidth, 1});
    }
    return;
  }
  set_visible(old_price, false);
  set_label_text(tile.get_child("pricebg.price"),
                 price.cents == 0 ? std::string(String_table(Text::FreeChipsDescription))
                                  : dollar_text(price));
}

void MarketScene::initChip() {
  ListView* list = tiles();
  if (!list || !bgb) return;
  list->remove_children();
  // Asked once for each drawing; the cover on the first tile keeps this answer until the tab is
  // drawn again.
  const bool ready = video_ready();
  std::size_t shown = 0;
  for (const ChipPack& pack : dbs_chip()) {
    // The count is compared before it is raised, so the ninth pack ends the loop, and within the
    // body `shown` is 1 for the first tile.
    if (shown++ == kStoreChipRows) break;
    Node& tile = add_tile(std::to_string(pack.id));
    set_label_text(tile.get_child("title"), chip_pack_name(pack));
    set_visible(tile.get_child("badge"), false);
    // A free pack without a reduced price gets its badge here, because draw_prices() touches the
    // badge only when the two prices differ.
    if (pack.price.cents == 0 && !pack.off_icon.empty()) {
      set_image_picture(tile.get_child("badge"), pack.off_icon);
      set_visible(tile.get_child("badge"), true);
    }
    if (shown == 1) set_visible(tile.get_child("Image_72"), !ready);
    draw_prices(tile, pack.price, pack.off_price, pack.off_icon);
    set_image_picture(tile.get_child("icon"), pack.icon);
    // The handler keeps a reference into the pack table, which therefore has to outlive the tiles.
    set_touch_end(&tile, [this, &pack](Node& tapped) { chip_touch(pack, tapped); });
  }
  list->jump_to_start();
  prop_flag = Tiles::Chips;
}

void MarketScene::chip_touch(const ChipPack& pack, const Node& tile) {
  // A pack that is not for sale is taken as the free one and leads to the video instead of the
  // payment.
  if (!for_sale(pack.shop_id, pack.google_id)) return free_chips_touch(tile);
  the<PayDialog>().buy_shop(pack.id, static_cast<int>(GoodsKind::Chips));
  uMengUser(fmt::format("store_chip{}num", pack.shop_id));
}

void MarketScene::initDaoju() {
  ListView* list = tiles();
  if (!is_up() || !list || !bgb) return;
  // Redrawn by a purchase while another tab is up: the props tab comes forward with its button.
  select_tab_buttons(kPropTab);
  show_tiles(true);
  list->remove_children();
  const int owned = diamond_or_none(UserInfo().diamond);
  // When diamond_or_none() answers with something other than the account's own value, no row finds
  // a card and the tab stays empty.
  const bool known = owned == UserInfo().diamond;
  for (const int id : diamond_tab_rows(owned)) {
    const DiamondCard* card = known ? find_diamond_row(id) : nullptr;
    if (!card) continue;
    Node& tile = add_tile(std::to_string(card->id));
    set_label_text(tile.get_child("title"), String_table(card->name_id));
    if (Node* icon = tile.get_child("icon")) {
      set_image_picture(icon, card->icon);
      icon->set_scale(kPropIconScale);
      // Added to the position from the template; each tile is a fresh clone, so a redraw does not
      // raise the icon further.
      icon->set_y(icon->position().y + kPropIconRaise);
    }
    tile.remove_child("prechip");
    draw_prices(tile, card->price, card->off_price, card->off_icon);
    // Comes after draw_prices(), so the upgrade picture replaces a discount badge. With card 2
    // owned, card 3 gets the upgrade badge while cards 1 and 2 are covered as sold out; with none
    // owned, no tile is an upgrade.
    if (owned != 0 && owned < card->shop_id)
      set_image_picture(tile.get_child("badge"), kUpgradeBadge);
    set_visible(tile.get_child("soldout"), owned >= card->shop_id);
    set_touch_end(&tile, [this, card] { prop_touch(*card); });
  }
  list->jump_to_start();
  // Every drawing restarts the clock, including the redraw after a purchase.
  prop_starttime = now();
  prop_flag = Tiles::Props;
}

void MarketScene::prop_touch(const DiamondCard& card) {
  // Props open the dialog on the card first, whereas chips and VIP cards go straight to
  // buy_shop().
  the<PayDialog>().show(card.id, static_cast<int>(GoodsKind::Diamond));
  uMengUser(fmt::format("store_prop{}num", card.shop_id));
  uMengUser(card.youmeng_name);
}

void MarketScene::initVip() {
  if (!is_up() || !bgb) return;
  select_tab_buttons(kVipTab);
  show_tiles(false);
  const int owned = vip_or_none(UserInfo().vip);
  for (const VipCard& card : dbs_vip()) {
    auto* button = dynamic_cast<Button*>(store_child("vippanel.vipbtn" + std::to_string(card.id)));
    if (!button) continue;
    // The cards below the one owned are not sold; the owned one can be bought again.
    const bool buyable = card.shop_id >= owned;
    // Set in both directions, since this also runs on buttons drawn before: with VIP 2 owned, card
    // 1 turns grey while 2 and 3 can be bought.
    button->set_enabled(buyable);
    button->set_grey(!buyable);
    set_label_text(button->get_child("label"), String_table(Text::Str_pay_buy));
    set_touch_end(button, [this, &card] { vip_buy_touch(card); });
  }
  Node* help = store_child("vippanel.helptext");
  // The handler holds a Handle and tests it, as the text node may be gone by the time of a tap.
  set_touch_end(store_child("vippanel.btn_help"), [help = Handle<>(help)] {
    if (!help) return;
    // A second tap starts over: the running fade is stopped and the text made invisible, or two
    // sequences would drive its opacity at once. One full run takes 0.2 + 3 + 0.2 seconds.
    help->stop_actions();
    help->set_opacity(0);
    help->run(
        act::sequence({act::fade_in(kHelpFade), act::delay(kHelpStays), act::fade_out(kHelpFade)}));
  });
}

void MarketScene::vip_buy_touch(const VipCard& card) {
  the<PayDialog>().buy_shop(card.id, static_cast<int>(GoodsKind::Vip));
  uMengUser(card.youmeng_name);
}

// The video reward

void MarketScene::free_chips_touch(const Node& tile) {
  // The cover that initChip() put on the tile decides, not a new question to the host; a tile
  // without such a node goes on to the video.
  const Node* cover = tile.get_child("Image_72");
  PhoneHost* host = services().host();
  if (!host || (cover && cover->visible())) {
    return the<UIShowString>().show_game_tip(std::string(String_table(Text::VideoNotReady)));
  }
  // The callbacks keep the pointer, not a copy of the text, so pass string literals only.
  const auto note = [](const char* what) { return [what] { log_trace(what); }; };
  // Only `finished` has an effect beyond the log. It can come after the store has closed, which
  // video_finished() allows for.
  host->startvideo(kVideo,
                   {.loaded = note("video loaded"),
                    .failed = note("video failed"),
                    .closed = note("video closed"),
                    .clicked = note("video clicked"),
                    .cached = note("video cached"),
                    .finished = [this](const std::string& result) { video_finished(result); }});
  uMengUser("store_adfreechips");
}

void MarketScene::video_finished(const std::string& result) {
  if (result != kVideoWatched) {
    if (bgb) {
      // Run on the panel's node, so the tip belongs to this showing; with the store closed no tip
      // is given.
      bgb->after(kVideoTipDelay, [] {
        the<UIShowString>().show_game_tip(std::string(String_table(Text::VideoNotFinished)));
      });
    }
    return;
  }
  ApiQuery query("AdsReward", "var");
  query.add("id", UserInfo().userId);
  the<HttpUtil>().php_send(query, {.on_reply = [this](const std::string& body) {
                             const auto reply = probufData(body);
                             if (!reply || reply->msg() != "SUCCESS") return;
                             // Must be worked out before the balance is updated: with 1000 chips
                             // held and 1500 in the reply the gain is 500, while afterwards the
                             // difference would be 0.
                             const std::int64_t gain = reply->goldcoin() - UserInfo().goldCoin;
                             // Done whether or not the store is still open; only the shower needs
                             // the panel.
                             the<UserInfoUtil>().updata_goldcoin(reply->goldcoin());
                             // A store closed meanwhile drops the shower.
                             if (!bgb) return;
                             bgb->after(kRewardShowerDelay, [gain] { BonusAnimalScene(gain); });
                           }});
}

// The purchase history

void MarketScene::getPayList() {
  play_sound_effect(kClick);
  if (paylist_flag) return closePayList();
  Node* box = store_child("paylist");
  Node* layer = store_child("paylayer");
  auto* list = dynamic_cast<ListView*>(store_child("paylist.list"));
  // Checked before paylist_flag is raised, so a box that cannot be shown does not count as open.
  if (!box || !layer || !list) return;
  paylist_flag = true;
  getMorePurchase = false;
  set_label_text(store_child("paylist.title"), String_table(Text::Str_store_purchase));
  list->on_scroll([this](ScrollView&) { ScrollViewEventListener(); });
  layer->set_visible(true);
  set_touch_end(layer, [this] { closePayList(); });
  // The box takes the taps that land on it; otherwise they would reach the layer behind, which
  // closes the history.
  box->set_touch_enabled(true);
  box->set_swallows_touches(true);
  set_touch_end(store_child("paylist.btn_close"), [this] { closePayList(); });
  const Vec2 centre{bg->size().width / 2, bg->size().height / 2};
  // A closing slide may still be running, and its last step would clear the list and hide the box
  // just reopened.
  box->stop_actions();
  // Starts right above the top edge: with a panel 640 high and a box 400 high, its centre moves
  // from y 840 down to 320.
  box->set_position({centre.x, bg->size().height + box->size().height / 2});
  box->set_visible(true);
  box->run(act::move_to(kHistorySlide, centre, Ease::Out));
  set_visible(store_child("paylist.empty"), false);

  auto& history = the<Shopdata>();
  // Records already loaded are shown at once, without the loading sign or a new request.
  if (history.get_cur_Num() > 0) return showShopList(history.getShopList());
  ask_first_page();
}

void MarketScene::ask_first_page() {
  showLoading(store_child("paylist"));
  const int request = history_page_.start();
  the<Shopdata>().request_shop_data(1, [this, request] {
    // Only the request still current takes the sign down, and only in an open store; an older one
    // ending late changes nothing.
    if (history_page_.end(request) && is_up() && bgb) deleteLoading(store_child("paylist"));
  });
}

void MarketScene::closePayList() {
  if (!paylist_flag) return;
  // Lowered before the slide starts, so showShopList() ignores records that arrive meanwhile and a
  // second tap does not start another slide.
  paylist_flag = false;
  Node* box = store_child("paylist");
  if (!box) return;
  box->stop_actions();
  const Vec2 away{box->position().x, bg->size().height + box->size().height / 2};
  // The rows and the layer go only when the box is out of sight, so it does not empty before the
  // player's eyes.
  box->run(act::sequence({act::move_to(kHistorySlide, away, Ease::In), act::call([this] {
                            if (auto* list = dynamic_cast<ListView*>(store_child("paylist.list")))
                              list->remove_children();
                            set_visible(store_child("paylayer"), false);
                            set_visible(store_child("paylist"), false);
                          })}));
}

void MarketScene::showShopList(std::span<const Shopstruct> list) {
  if (!is_up() || !bgb) return;
  auto* view = dynamic_cast<ListView*>(store_child("paylist.list"));
  const Node* item_template = store_child("payitem");
  // Records may arrive with the box closed or closing; they are not drawn then, and the next
  // opening takes them from Shopdata.
  if (!paylist_flag || !view || !item_template) return;
  // Taken before the rows are removed: it tells a first filling, which stays at the top, from an
  // addition, which needs a jump.
  const std::size_t held = view->item_count();
  // Rows carry the purchase id as their tag, so an entry without a row is new. When nothing is
  // new, the rows and the scroll position stay untouched.
  const auto first_added = std::ranges::find_if(list, [view](const Shopstruct& entry) {
    return !view->get_child_by_tag(static_cast<int>(entry.id));
  });
  if (first_added != list.end()) {
    // A new purchase joins at the head: every row is numbered and placed as a reopening has it.
    view->remove_children();
    for (std::size_t index = 0; index < list.size(); ++index) {
      const Shopstruct& entry = list[index];
      std::unique_ptr<Node> item = item_template->clone();
      item->set_visible(true);
      item->set_tag(static_cast<int>(entry.id));
      set_label_text(item->get_child("num"), std::to_string(index + 1));
      set_label_text(item->get_child("name"), goods_name(entry.shop_id));
      set_label_text(item->get_child("price"), dollar_text(entry.shop_price));
      set_label_text(item->get_child("time"), local_time(entry.time_str));
      view->add(std::move(item));
    }
    // Brings the first new entry into view: a second page after 10 rows jumps to index 10, a new
    // purchase at the head to index 0.
    if (held > 0) view->jump_to_item(static_cast<std::size_t>(first_added - list.begin()), 0, 0);
  }
  const bool empty = view->item_count() == 0;
  set_visible(store_child("paylist.empty"), empty);
  set_label_text(store_child("paylist.empty.label"), String_table(Text::Str_store_purchasenull));
  view->set_visible(!empty);
}

void MarketScene::ScrollViewEventListener() {
  auto* view = dynamic_cast<ListView*>(store_child("paylist.list"));
  if (!view) return;
  const double pull = view->pull();
  auto& history = the<Shopdata>();
  // One pull asks for one page: with 10 of 25 purchases loaded, a pull of 90 sends the request and
  // sets the flag. Between 20 and 80 nothing changes, so a trembling finger cannot ask twice; at
  // 20 or less the next pull counts again.
  if (pull > kLoadMorePull && !getMorePurchase &&
      history.getShopNum() > static_cast<std::int64_t>(history.get_cur_Num())) {
    getMorePurchase = true;
    getMorePayList();
  } else if (pull <= kLoadMoreRearm) {
    getMorePurchase = false;
  }
}

void MarketScene::getMorePayList() {
  auto& history = the<Shopdata>();
  if (history.getShopNum() <= static_cast<std::int64_t>(history.get_cur_Num())) return;
  // The page number comes from Shopdata, which keeps track of the pages; the store holds no
  // counter of its own.
  history.request_shop_data(history.get_cur_request_page());
}

}  // namespace zerov
