#include "core/ui_show_string.h"

#include "core/logging.h"
#include "core/node_helpers.h"
#include "core/scene.h"
#include "core/ui.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/stage.h"
#include "engine/text_layout.h"

namespace zerov {
namespace {

constexpr char kToastPicture[] = "res/temp/toumingdu2.png";
constexpr char kBannerPicture[] = "res/temp/transparent1.png";
constexpr double kToastFontSize = 24;
constexpr double kBannerFontSize = 30;
constexpr double kToastWidening = 0.2;  ///< of the picture's own width
constexpr double kShowPad = 6;
constexpr double kShowOnlyPad = 10;
constexpr double kShowBelowTop = 15;
constexpr Insets kToastEnds{20, 20, 20, 20};
constexpr Seconds kFullView = 1.2;
constexpr Seconds kShowOnlyExtra = 0.5;
constexpr Seconds kFade = 1;
constexpr Seconds kSlide = 0.5;
constexpr Seconds kBannerStay = 2;
constexpr int kLeavingTag = 1;  ///< a reconnect banner that is sliding away

/// The widest that a toast's text may be, and its most lines: a text from a server may be of
/// any length, and the toast stays on the screen.
constexpr double kToastMostWidth = 1100;
constexpr int kToastMostLines = 4;
/// The banner's text keeps this far from the ends of its picture, which never grows.
constexpr double kBannerMargin = 40;

/// A line of text on the stretched picture, both centred on the node's origin. A text too wide
/// for the screen wraps, and one too long is cut with "..".
std::unique_ptr<Node> make_toast(const std::string& text, Color colour, double pad) {
  auto toast = std::make_unique<Node>();
  auto label = std::make_unique<Label>(
      text, TextStyle{.font = {.size = kToastFontSize}, .max_lines = kToastMostLines});
  if (label->size().width > kToastMostWidth) label->set_wrap_width(kToastMostWidth);
  label->set_color(colour);
  auto& picture = toast->emplace<Image>(kToastPicture);
  picture.set_slice(kToastEnds);  // keeps the pill's round ends round however far it stretches
  const Size own = picture.size();
  picture.set_size({label->size().width + kToastWidening * own.width, label->size().height + pad});
  toast->add(std::move(label));
  return toast;
}

/// `pin`: where on the parent a toast in its default place stays when the window is resized.
void put_toast(std::unique_ptr<Node> toast, const char* name, Node& parent, Vec2 place,
               Seconds full_view, std::optional<Vec2> pin) {
  parent.remove_child(name);
  toast->set_name(name);
  toast->set_position(place);
  if (pin) toast->set_pin(*pin);
  Node& added = parent.add(std::move(toast), kToastDepth);
  added.run(act::sequence({act::delay(full_view), act::fade_out(kFade), act::remove()}));
}

}  // namespace

std::string banner_name(std::string_view name) {
  constexpr double kNameWidth = 400;
  return cut_to_width(name, {.size = kBannerFontSize}, kNameWidth);
}

void UIShowString::show(const std::optional<std::string>& text, ToastOptions options) {
  if (!text) return;
  _log(*text);
  Node& parent = options.parent ? *options.parent : MainScene();
  auto toast = make_toast(*text, options.colour.value_or(kWhite), kShowPad);
  // Its top edge, not its centre, stands 15 below the screen's, so that no line is cut off.
  const double half_height = toast->children().front()->size().height / 2;
  const Vec2 place = options.position.value_or(
      Vec2{parent.size().width / 2, screenSize().height - kShowBelowTop - half_height});
  put_toast(std::move(toast), "tips", parent, place, kFullView + options.seconds,
            options.position ? std::nullopt : std::optional(Vec2{0.5, 1}));
}

void UIShowString::show_only(const std::optional<std::string>& text, ToastOptions options) {
  if (!text) return;
  Node& parent = options.parent ? *options.parent : MainScene();
  const Vec2 place = options.position.value_or(parent.size().centre());
  put_toast(make_toast(*text, options.colour.value_or(kWhite), kShowOnlyPad), "show_only", parent,
            place, kFullView + kShowOnlyExtra,
            options.position ? std::nullopt : std::optional(Vec2{0.5, 0.5}));
}

void UIShowString::show_game_tip(const std::string& text) {
  Scene& scene = MainScene();
  // The same tip again in the frame that put it up changes nothing that shows: many refusals
  // in one read make one banner.
  if (tip_ && tip_->parent() == &scene && tip_frame_ == stage().frame_number() &&
      tip_text_ == text) {
    return;
  }
  scene.remove_child(kGameTipName);
  auto banner = std::make_unique<Image>(kBannerPicture);
  banner->set_name(kGameTipName);
  // One line across the picture, cut with ".." where a player's name makes it longer.
  const TextStyle style{.font = {.size = kBannerFontSize},
                        .wrap_width = banner->size().width - 2 * kBannerMargin,
                        .max_lines = 1};
  banner->emplace<Label>(text, style).set_position(banner->size().centre());
  setCascadeOpacityAndChildEnabled(banner.get(), true);  // the text fades with its picture
  const Size screen = screenSize();
  const double half = banner->size().height / 2;
  banner->set_position({screen.width / 2, screen.height + half});
  banner->set_pin({0.5, 1});
  Node& added = scene.add(std::move(banner), kBannerDepth);
  added.run(act::sequence({act::move_to(kSlide, {screen.width / 2, screen.height - half}),
                           act::delay(kBannerStay), act::fade_out(kFade), act::remove()}));
  tip_ = &added;
  tip_frame_ = stage().frame_number();
  tip_text_ = text;
}

void UIShowString::hide_top_ui() {
  Node* banner = MainScene().get_child(kReconnectBannerName);
  if (!banner || banner->tag() == kLeavingTag) return;
  banner->set_tag(kLeavingTag);
  const Size screen = screenSize();
  banner->run(act::sequence(
      {act::move_to(kSlide, {screen.width / 2, screen.height + banner->size().height / 2}),
       act::remove()}));
}

}  // namespace zerov
