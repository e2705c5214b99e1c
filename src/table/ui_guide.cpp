/*
 * Puts up the tutorial offer as a panel over a black layer and wires its two buttons. Showing
 * brings up the layer first and then the panel, and hiding takes down both, with the stored layer
 * handle linking the two calls. Start hands control to the guide scene, while skip claims the
 * reward and closes the offer.
 */
#include "table/ui_guide.h"

#include "core/node_helpers.h"
#include "core/null_bk.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/util.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "table/guide_reward.h"
#include "table/ui_guide_scene.h"

namespace zerov {
namespace {

constexpr int kOfferOrder = 10;
constexpr double kBlackLayer = 222;
/// A second skip inside this window is refused with a tip.
constexpr Seconds kSkipThrottle = 3;
constexpr char kBox[] = "res/temp/newbie_guide_box1.png";
constexpr char kDealer[] = "res/menu/role_home_page.png";

// A path that finds no node, or one that is not a Label, is passed over silently, so that text
// stays as the layout has it.
void set_label(Node& panel, std::string_view path, Text text) {
  if (auto* label = dynamic_cast<Label*>(panel.get_child(path))) {
    label->set_text(String_table(text));
  }
}

}  // namespace

UIGuide::UIGuide()
    : Panel({.ui_name = "UIGuide",
             .layout = "res/ui/UIGuide/UIGuide_1",
             .hiding = Hiding::WithModule,
             .order = kOfferOrder}) {}

void UIGuide::show() {
  if (is_up()) {
    log_trace("UIGuide is already exist!");
    return;
  }
  // Inside the class the member `null_bk` hides the type of that name, hence the `zerov::`
  // qualifier.
  null_bk = the<zerov::null_bk>().show({}, kOfferOrder, kBlackLayer);
  open();
}

void UIGuide::ctor(Node& panel) {
  back = panel.get_child("back");
  if (auto* box = dynamic_cast<Image*>(back.get())) box->set_picture(kBox);
  moveCenter(back.get());
  if (auto* dealer = dynamic_cast<Image*>(panel.get_child("back.Image_3"))) {
    dealer->set_picture(kDealer);
  }
  set_label(panel, "back.Label_11", Text::GuideOfferTitle);
  set_label(panel, "back.Label_6", Text::GuideOfferText);
  set_label(panel, "back.Label_12", Text::GuideOfferReward);
  set_label(panel, "back.btn_start.label", Text::GuideStart);
  set_label(panel, "back.skip.label", Text::GuideSkip);
  // Both handlers capture a bare `this`, so the UIGuide must outlive these buttons.
  set_touch_end(panel.get_child("back.btn_start"), [this](Node&) { btn_start_touch(); });
  set_touch_end(panel.get_child("back.skip"), [this](Node&) { skip_touch(); });
}

void UIGuide::hide() {
  if (!is_up() || !_panel) {
    log_trace("UIGuide is already hide!");
    return;
  }
  if (null_bk) the<zerov::null_bk>().hide(null_bk.get());
  null_bk = nullptr;
  close();
}

void UIGuide::btn_start_touch() { the<UIGuideScene>().start_guide(); }

void UIGuide::skip_touch() {
  // `hide` does not depend on the claim's outcome: a skip refused by the throttle still closes the
  // offer.
  claim_first_reward(GuideEnd::SkippedOrLeft, {.throttle = kSkipThrottle});
  hide();
}

}  // namespace zerov
