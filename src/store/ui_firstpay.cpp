/*
 * Runs the first-purchase offer as a dialog over a dim layer, from `show` through the buttons
 * bound in `ctor` to `hide`. The buy button hands the purchase to the pay dialog, which can close
 * the offer through the hook set in the constructor.
 */
#include "store/ui_firstpay.h"

#include "core/node_helpers.h"
#include "core/null_bk.h"
#include "core/util.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "store/market_scene.h"
#include "store/pay_dialog.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr char kPicture[] = "res/temp/shouchongjie.png";
constexpr double kDimBackdrop = 128;

}  // namespace

UIFirstpay::UIFirstpay()
    : DialogPanel({.ui_name = "UIFirstpay", .layout = "res/ui/UIFirstPay/UIFirstPay_1"}) {
  // Every confirmed purchase closes the offer.
  the<PayDialog>().screens.hide_first_pay = [this] { hide(); };
}

void UIFirstpay::show(std::optional<bool> automatic) {
  if (is_up()) {
    log_trace("UIFirstpay is already exist!");
    return;
  }
  auto_show = automatic.value_or(false);
  // Comes after the `is_up` check, so a second call cannot overwrite the handle of the layer in
  // use.
  null_bk = the<zerov::null_bk>().show({}, 1, kDimBackdrop);
  open();
}

void UIFirstpay::ctor(Node& panel) {
  bind_box(panel, "back");
  if (auto* picture = dynamic_cast<Image*>(panel.get_child("back"))) {
    picture->set_picture(kPicture);
  }
  if (auto* label = dynamic_cast<Label*>(panel.get_child("back.btn_buy.label"))) {
    label->set_text(String_table(Text::BuyWord));
  }
  set_touch_end(panel.get_child("back.btn_buy"), [](Node&) {
    the<PayDialog>().buy_shop(0, static_cast<int>(GoodsKind::FirstPurchase));
  });
  set_touch_end(panel.get_child("back.btn_close"), [this](Node&) { close_touch(); });
}

void UIFirstpay::hide() {
  if (!is_up() || !_panel) {
    log_trace("UIFirstpay is already hide!");
    return;
  }
  // Set past the guard, so a purchase confirmed while the offer is down does not mark it as
  // closed.
  first_show = true;
  play_sound_effect(kClick);
  if (null_bk) the<zerov::null_bk>().hide(null_bk.get());
  DialogPanel::hide();
}

void UIFirstpay::close_touch() {
  // Copied first, so the choice rests on how this showing was opened, whatever closing sets off.
  const bool automatic = auto_show;
  hide();
  if (!automatic) the<MarketScene>().show();
}

}  // namespace zerov
