#pragma once

#include <optional>
#include <utility>

#include "core/game_data.h"
#include "core/panel.h"
#include "engine/node.h"

namespace zerov {

class Slider;

// The buy-in arithmetic: the slider moves in steps of the big blind from the minimum, and the
// amount never passes the maximum.

/// The slider's steps from `min` to `max` (rounded up to whole steps); none when the range is
/// empty or the step is not positive, and the slider keeps its own range.
std::optional<int> buy_in_steps(Chips min, Chips max, Chips big_blind);
/// The amount at step `step`. A seated top-up (minimum exactly 1) counts whole steps from 0.
Chips buy_in_amount(int step, Chips min, Chips max, Chips big_blind);
/// The sit-down's `value`: the chips above the table's minimum, which the server adds itself.
constexpr Chips sit_down_value(Chips amount, Chips min) { return amount > min ? amount - min : 0; }

/// What the top-up limits of a seated player depend on.
struct TopUpState {
  Chips balance = 0;   ///< the whole balance, the chips at the table included
  Chips max_chip = 0;  ///< the room's maximum buy-in; 0 no maximum
  Chips stack = 0;     ///< the chips on the table
  Chips bet = 0;       ///< put in during the running hand
};
/// Seated: from 1 up to what the room's maximum and the free balance allow, or 0 and 0 when
/// nothing is. The hand's bet lowers the free balance, not the distance to the maximum.
std::pair<Chips, Chips> top_up_limits(const TopUpState& state);
/// Standing: the room's minimum, and its maximum (the balance for none) capped at the balance.
std::pair<Chips, Chips> buy_in_limits(Chips balance, Chips min_chip, Chips max_chip);

/// The table's settings panel: the sound and vibration switches and, when buying is allowed, a
/// chip slider between the limits and a buy button. With a seat it sits the player down there
/// (cmd 22); without one it adds chips to the own stack (cmd 24). It slides down from the top
/// and closes at once; a tap outside the box closes it.
///
///     const auto [min, max] = the<UIRoomScene>().get_setting_args();
///     the<UISetting>().show(true, min, max, UserInfo().goldCoin, seat);
class UISetting : public Panel {
 public:
  UISetting() : Panel({.ui_name = "UISetting", .layout = "res/ui/RoomSetting/RoomSetting_1"}) {}

  /// `can_do` false shows only the switches. Only logs while the panel is up.
  void show(bool can_do, std::optional<Chips> min, std::optional<Chips> max, Chips cur_chip,
            std::optional<int> seat_id = std::nullopt);
  /// Closes at once with the click; only logs while the panel is not up.
  void hide() override;

  void close_touch() { hide(); }
  void btn_voice_touch();
  void btn_vibration_touch();
  void slider_event(Slider& slider);
  void btn_buy_touch();

  /// The step under the slider's thumb.
  int slider_step(const Slider& slider) const;
  /// The slider's steps.
  int slider_steps() const { return steps; }

  bool can_do = false;
  std::optional<Chips> min_chip, max_chip;
  Chips cur_chip = 0;
  std::optional<int> seat_id;
  Chips cur_take_chip = 0;
  double start_posx = 0, start_posy = 0;

  /// The steps when the limits leave no range.
  static constexpr int kLayoutSteps = 100;
  /// The box's slide from above the top edge to the centre.
  static constexpr Seconds kSlideIn = 0.3;

 protected:
  void ctor(Node& panel) override;

 private:
  void build_buying(Node& panel);
  void draw_switch(Node* knob, bool on);

  int steps = kLayoutSteps;
  Handle<> back;
  Handle<Slider> slider;
  Handle<> null_bk_;
};

}  // namespace zerov
