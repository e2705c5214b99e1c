// The quick shop over the table.

#include "table/ui_sigle_shop.h"

#include "core/goods.h"
#include "core/node_helpers.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/util.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "store/market_scene.h"
#include "store/pay_dialog.h"
#include "table/ui_room_scene.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
/// The gaps of the line "need at least", the amount, "chips".
constexpr double kAmountGap = 5;
constexpr double kUnitGap = 10;
constexpr double kStrikeScale = 1.2;

std::string dollar_text(Usd price) { return "$" + price.text(); }

// No chosen row gives null, so the callers have one pointer to test instead of an optional and a
// lookup result.
const ChipPack* offered_pack(std::optional<int> row) {
  return row ? find_chip_pack(*row) : nullptr;
}

}  // namespace

UISigleShop::UISigleShop()
    : DimPanel({.ui_name = "UISigleShop", .layout = "res/ui/UISigleShop/UISigleShop_1"}) {
  // The callback holds `this`, so the shop has to live as long as the dialog can call it. It may
  // fire for purchases made elsewhere, which shop_return drops by its own is_up test.
  the<PayDialog>().screens.shop_return = [this] { shop_return(); };
}

void UISigleShop::show(std::optional<Chips> small_bring_) {
  if (is_up()) {
    log_trace("UISigleShop is already exist!");
    return;
  }
  // Both fields are set before the panel opens, because ctor reads them to fill it. The pack is
  // chosen once here, so the pack drawn and the pack bought are the same row.
  small_bring = small_bring_;
  chip_id = get_type();
  open_dimmed();
}

// A missing amount is looked up as 0; lay_need_line tests the optional itself and so can still
// tell the two apart.
int UISigleShop::get_type() const { return quick_shop_pack(small_bring.value_or(0)); }

void UISigleShop::ctor(Node& panel) {
  moveCenter(panel.get_child("back"));
  set_text_in_custom_font(panel.get_child("back.des"), String_table(Text::QuickShopNeedAtLeast));
  set_text_in_custom_font(panel.get_child("back.Label_10"), String_table(Text::QuickShopTitle));
  set_text_in_custom_font(panel.get_child("back.Label_11"), String_table(Text::ChipsAfterAmount));
  const ChipPack* pack = offered_pack(chip_id);
  set_visible(panel.get_child("back.btn_buy"), pack != nullptr);
  // draw_prices dereferences the pack without a test of its own, so this return must stay ahead of
  // it.
  if (!pack) return;
  set_text_in_custom_font(panel.get_child("back.chip"), conventNumToStingWith2(pack->chips).text);
  if (auto* icon = dynamic_cast<Image*>(panel.get_child("back.icon"))) {
    icon->set_picture(std::string(pack->icon));
  }
  draw_prices(panel);
  lay_need_line(panel);
  set_touch_end(panel.get_child("back.btn_buy"), [this](Node&) { btn_buy_touch(); });
  set_touch_end(panel.get_child("back.btn_close"), [this](Node&) { btn_close_touch(); });
}

// The button shows off_price with or without a discount. A non-empty off_icon is what marks a
// discount: it brings up the badge, the full price and the strike-through together, and without it
// the single price moves to the middle of the button.
void UISigleShop::draw_prices(Node& panel) {
  const ChipPack& pack = *offered_pack(chip_id);
  Node* offer = panel.get_child("back.btn_buy.pride");
  Node* full = panel.get_child("back.btn_buy.pride1");
  set_text_in_custom_font(offer, dollar_text(pack.off_price));
  set_text_in_custom_font(full, dollar_text(pack.price));
  const bool discounted = !pack.off_icon.empty();
  set_visible(panel.get_child("back.Image_12"), discounted);
  set_visible(full, discounted);
  set_visible(panel.get_child("back.btn_buy.Image_13"), discounted);
  if (discounted) {
    if (auto* badge = dynamic_cast<Image*>(panel.get_child("back.Image_12"))) {
      badge->set_picture(std::string(pack.off_icon));
    }
    if (Node* strike = panel.get_child("back.btn_buy.Image_13"); strike && full) {
      // The strike-through and the full price are both children of the button, so the position can
      // be copied without converting it.
      strike->set_position(full->position());
      strike->set_scale(kStrikeScale);
    }
  } else if (Node* button = panel.get_child("back.btn_buy"); button && offer) {
    // The position is relative to the button: one of 200 by 80 puts the price at (100, 40).
    offer->set_position(button->size().at({0.5, 0.5}));
  }
}

// Runs once for a freshly built panel. It takes the x of "des" as the centre of the line and then
// moves "des" to the left end, so a second run on the same nodes would start from the wrong
// centre.
void UISigleShop::lay_need_line(Node& panel) {
  Node* des = panel.get_child("back.des");
  Node* money = panel.get_child("back.money");
  Node* unit = panel.get_child("back.Label_11");
  if (!des || !money || !unit) return;
  // Without a table's minimum there is nothing to say about it.
  const bool known = small_bring.has_value();
  for (Node* node : {des, money, unit}) node->set_visible(known);
  if (!known) return;
  // The amount is written before the widths are added up, since its text decides how wide "money"
  // is.
  set_text_in_custom_font(money, conventNumToStingWith2(*small_bring).text);
  // One line, centred where "des" was put: text 301, the amount, text 303.
  const double width =
      des->size().width + kAmountGap + money->size().width + kUnitGap + unit->size().width;
  // With "des" at x 300 and widths of 120, 60 and 50, the line is 120 + 5 + 60 + 10 + 50 = 245
  // wide and starts at 177.5. The amount then goes to 302.5 and the unit to 372.5, which ends the
  // line at 422.5, as far from 300 as its start.
  const double left = des->position().x - width / 2;
  // An anchor at the left edge makes each x set below the place where that text begins.
  for (Node* node : {des, money, unit}) node->set_anchor({0, 0.5});
  des->set_x(left);
  money->set_x(left + des->size().width + kAmountGap);
  unit->set_x(money->position().x + money->size().width + kUnitGap);
}

void UISigleShop::btn_buy_touch() {
  if (!chip_id || !_panel) return;
  auto* button = dynamic_cast<Button*>(_panel->get_child("back.btn_buy"));
  // A further tap on the same offer ends here, before the sound and before another purchase is
  // started.
  if (button && !button->enabled()) return;
  play_sound_effect(kClick);
  // Once an offer: a second purchase of it waits for a new showing.
  if (button) button->set_enabled(false);
  the<PayDialog>().buy_shop(*chip_id, static_cast<int>(MarketScene::shop_type::Chips));
}

void UISigleShop::btn_close_touch() {
  hide();
  the<MarketScene>().show();
}

void UISigleShop::shop_return() {
  if (!is_up()) return;
  hide();
  UIRoomScene& table = the<UIRoomScene>();
  // Away from the table a purchase just closes the offer. The balance is not compared here; the
  // call is made whenever the table is up.
  if (table.is_up()) table.sit_after_purchase();
}

}  // namespace zerov
