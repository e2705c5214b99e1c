/*
 * Carries out effects that screens share, each behind a test of what it depends on: starting a
 * sound and vibrating ask the configuration, host calls ask for a phone host. The chip shower is a
 * layer that owns its label and animations and goes away with the last animation. The busy sign
 * has no state here; its visibility and its running timer are kept by the node.
 */
#include "core/util.h"

#include <cmath>

#include "account/configuration.h"
#include "core/node_helpers.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/ui_show_string.h"
#include "engine/label.h"
#include "engine/layout.h"
#include "engine/skeleton.h"
#include "engine/stage.h"
#include "platform/locale.h"

namespace zerov {
namespace {

// Presence is tested first, so the setting is read only once there is a configuration.
bool sound_on() { return has<configuration>() && the<configuration>().sound(); }

PhoneHost* host() { return has<Services>() ? services().host() : nullptr; }

// The chip shower

constexpr char kChipRewardSound[] = "res/sound/chip_reward.ogg";
constexpr char kShowerAnimation[] = "jinbidiaoluo";
constexpr char kShowerAnimationFile[] = "res/effect/jinbidiaoluo/jinbidiaoluo";
constexpr char kShowerMovement[] = "chipAnimal";
constexpr Color kShowerShade{0, 0, 0, 50};
constexpr Vec2 kShowerCentre{640, 360};
constexpr Color kAmountColor{255, 255, 0};
constexpr double kAmountFontSize = 60;
constexpr double kAmountBelowTop = 120;
constexpr Seconds kAmountShown = 1.5;
constexpr Seconds kAmountFade = 0.2;
// Must be shorter than one run of the animation. Otherwise the first would end with just the label
// beside it, and take the layer away before the second begins.
constexpr Seconds kSecondShower = 0.7;
/// The label, and one animation besides the one that ends.
constexpr std::size_t kLastShowerChildren = 2;

// Adds one animation to the layer. When the first of two ends, the layer has three children (label
// and both animations), so only that animation goes; when the second ends there are two, and the
// layer goes.
void start_shower(Node& layer) {
  Skeleton& shower = layer.add(stage().layouts().skeleton(kShowerAnimation));
  shower.set_position(kShowerCentre);
  shower.play(kShowerMovement, {.on_complete = [&layer, ended = Handle<>(shower)] {
                // The last animation takes the layer with it.
                if (layer.children().size() > kLastShowerChildren) {
                  ended.remove();
                } else {
                  layer.remove();
                }
              }});
}

// The busy sign

constexpr Seconds kLoadingTurnEvery = 0.1;
// In degrees: 30 every 0.1 seconds makes a full turn in 1.2 seconds.
constexpr double kLoadingTurn = 30;

}  // namespace

std::optional<SoundId> play_sound_effect(const std::string& path) {
  if (!sound_on()) return std::nullopt;
  return services().audio().play_effect(path);
}

void stop_sound_effect(SoundId id) { services().audio().stop_effect(id); }

void play_bk_sound(const std::string& path) {
  if (sound_on()) services().audio().play_music(path);
}

void stop_bk_sound() { services().audio().stop_music(); }

std::string custom_font() { return device_language_is_english() ? kEnglishFont : kSystemFont; }

void set_custom_font(Label* label) {
  if (label && device_language_is_english()) label->set_font(kEnglishFont);
}

void set_text_in_custom_font(Node* node, std::string_view text) {
  set_label_text(node, text);
  set_custom_font(dynamic_cast<Label*>(node));
}

void updateScale(Node& node, double width) {
  const double own = node.size().width;
  // A node 250 wide with a limit of 200 gets the scale 0.8. One that fits keeps the scale it has;
  // it is not set back to 1.
  if (own > width) node.set_scale(width / own);
}

Node& effect_layer_parent() {
  // The running scene: effects stand above every panel, at `kEffectDepth`.
  Node* scene = stage().scene();
  // Before a scene runs, the stage's root takes the effects.
  return scene ? *scene : stage().root();
}

void BonusAnimalScene(std::optional<std::int64_t> amount) {
  play_sound_effect(kChipRewardSound);
  // Has to come before `start_shower`, which asks for the skeleton by name.
  stage().layouts().register_skeleton(kShowerAnimationFile);

  auto made = std::make_unique<Node>();
  cover_screen(*made);
  made->set_background(kShowerShade);
  Node& layer = *made;

  Label& label = layer.emplace<Label>("", kAmountFontSize);
  label.set_color(kAmountColor);
  label.set_position({kShowerCentre.x, stage().size().height - kAmountBelowTop});
  label.set_pin({0, 1});
  // Without an amount above 0 the label stays empty, but it is still added, because
  // `kLastShowerChildren` counts it.
  if (amount && *amount > 0) label.set_text("+" + conventNumToStingWith2(*amount).text);
  // Fading leaves the label in the layer, so the child count holds.
  label.run(act::sequence({act::delay(kAmountShown), act::fade_out(kAmountFade)}));

  start_shower(layer);
  // The move hands over ownership but leaves the node at its address, so `layer` stays valid here
  // and in the callbacks.
  effect_layer_parent().add(std::move(made), kEffectDepth);
  layer.after(kSecondShower, [&layer] { start_shower(layer); });
}

void showLoading(Node* node, std::string_view name) {
  Node* sign = node ? node->get_child(name) : nullptr;
  if (!sign) return;
  sign->set_visible(true);
  // Each call adds a timer of its own, so two calls turn the sign 60 degrees per interval.
  sign->every(kLoadingTurnEvery, [sign] { sign->set_rotation(sign->rotation() + kLoadingTurn); });
}

void deleteLoading(Node* node, std::string_view name) {
  Node* sign = node ? node->get_child(name) : nullptr;
  if (!sign) return;
  // Stops the sign's actions as a whole rather than one timer. The angle stays, and the next
  // `showLoading` turns on from there.
  sign->stop_actions();
  sign->set_visible(false);
}

void uMengUser(std::string_view event) {
  if (PhoneHost* phone = host(); phone && !event.empty()) phone->uMengUser(std::string(event));
}

void uMengUser_time(std::string_view event, std::string_view name, double seconds) {
  PhoneHost* phone = host();
  if (!phone || event.empty()) return;
  // 12.9 seconds are reported as 12.
  phone->uMeneguser_time(std::string(event), std::string(name),
                         static_cast<int>(std::trunc(seconds)));
}

void mVibrator(const PhoneHost::Vibration& pattern) {
  PhoneHost* phone = host();
  if (phone && has<configuration>() && the<configuration>().vibration()) phone->mVibrator1(pattern);
}

void showFullscreenAdv(bool show_adv) {
  if (PhoneHost* phone = host(); phone && show_adv) phone->_showfullScreenAdv();
}

}  // namespace zerov
