#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "platform/phone_host.h"

// The side effects that every screen shares: sounds that obey the player's sound setting, the
// chip shower, the busy sign, and the calls into the phone host, which the desktop skips.

namespace zerov {

class Label;
class Node;

// Sound. Until the settings are loaded, nothing plays.

/// Plays a short effect under "res/sound/" once; nothing with the sound off.
std::optional<SoundId> play_sound_effect(const std::string& path);
void stop_sound_effect(SoundId id);
/// Starts the background music, which always loops; nothing with the sound off.
void play_bk_sound(const std::string& path);
/// Stops the music whatever the setting, so that switching the sound off silences it.
void stop_bk_sound();

// Looks

inline constexpr char kEnglishFont[] = "res/fonts/mangal.ttf";

/// The English font on a device set to English, the system font otherwise.
std::string custom_font();
/// Gives the label the English font on a device set to English; nothing for a null label, nor
/// on another device, where the label keeps its own font.
void set_custom_font(Label* label);
/// Sets the text of a label and gives it that font; nothing when the node is missing or no label.
void set_text_in_custom_font(Node* node, std::string_view text);
/// Scales the node down, never up, so that it is at most `width` wide.
void updateScale(Node& node, double width);

// Effects

/// Chips raining over the running scene, with their sound, and "+" and the short amount when
/// `amount` is above 0. It does not take touches, and ends by itself.
void BonusAnimalScene(std::optional<std::int64_t> amount = std::nullopt);

inline constexpr char kLoadingSign[] = "loading";

/// Shows the child `name` of `node` and turns it, for a list that waits for its reply. Another
/// call turns it faster. Nothing when there is no such child.
void showLoading(Node* node, std::string_view name = kLoadingSign);
/// Stops and hides the sign.
void deleteLoading(Node* node, std::string_view name = kLoadingSign);

/// Where effects go: the running scene, over its panels and under its banners and toasts.
Node& effect_layer_parent();

// The phone host. Off the phone, each of these does nothing.

/// One usage event, such as "lobby_num"; nothing for an empty id.
void uMengUser(std::string_view event);
/// A usage event with the whole seconds spent, cut toward zero.
void uMengUser_time(std::string_view event, std::string_view name, double seconds);
/// A vibration, when the player allows it.
void mVibrator(const PhoneHost::Vibration& pattern = {});
/// A full-screen advert, when the last login allowed them (`show_adv` of the player record).
void showFullscreenAdv(bool show_adv);

}  // namespace zerov
