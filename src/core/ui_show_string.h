#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/module.h"
#include "engine/node.h"

namespace zerov {

struct ToastOptions {
  std::optional<Color> colour;   ///< white when none
  Node* parent = nullptr;        ///< the running scene when none
  std::optional<Vec2> position;  ///< in the parent's space
  Seconds seconds = 2;           ///< `show` only: how much longer it stays in full view
};

/// Short messages that need no answer and remove themselves: two toasts and a top banner. None
/// is a panel: the back key never reaches them, taps pass through them, and they stand on the
/// running scene above every panel. A newer message of a kind replaces the older at once.
class UIShowString : public Module {
 public:
  /// A toast near the top edge, logged. No text: nothing happens.
  void show(const std::optional<std::string>& text, ToastOptions options = {});
  /// A toast in the middle of the parent, 2.7 seconds in all.
  void show_only(const std::optional<std::string>& text, ToastOptions options = {});
  /// A banner that slides down from behind the top edge.
  void show_game_tip(const std::string& text);
  /// Slides away the reconnect banner, if it is up.
  void hide_top_ui();

 private:
  Handle<> tip_;  ///< the banner of `show_game_tip`, and the frame that put it up
  std::uint64_t tip_frame_ = 0;
  std::string tip_text_;
};

/// A player's name as a banner's sentence holds it: cut with ".." to half the banner, so that the
/// rest of the sentence still shows however long a name the server sends.
std::string banner_name(std::string_view name);

/// Depths on the running scene itself, whose first child, the panel layer, stands at 0: reward
/// effects go in front of the panels, banners in front of the effects, toasts in front of all.
inline constexpr int kEffectDepth = 0;
inline constexpr int kBannerDepth = 1;
inline constexpr int kToastDepth = 999;

/// The name of the reconnect banner on the running scene, shared with the socket's wait signs.
inline constexpr char kReconnectBannerName[] = "net_sprite";
/// The name of the banner of `show_game_tip`, on the scene while it shows.
inline constexpr char kGameTipName[] = "game_tips";

}  // namespace zerov
