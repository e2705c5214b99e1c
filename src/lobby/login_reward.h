#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/panel.h"
#include "engine/timer.h"

namespace zerov {

/// The daily sign-in reward: a seven-day calendar of chip rewards over the lobby, with the days
/// already claimed, today's day, and a button that claims today's chips once. The server counts
/// the days and decides what it credits; the calendar's amounts are the client's own table.
class LoginReward : public DialogPanel {
 public:
  static constexpr int kDays = 7;
  /// The chips shown for the days 1 to 7.
  static constexpr std::array<std::int64_t, kDays> BonusChip{1000, 1500, 2500, 2800,
                                                             3000, 3500, 3500};
  /// The amount of a day of the series, from 1, a day past the last paying as the last; none
  /// before the first.
  static std::optional<std::int64_t> bonus_of_day(int day);

  LoginReward();

  /// Shows the dialog for the sign-in day `day`; a day beyond the series counts as its last.
  void show(int day);
  /// Closes the dialog, which counts as closed for this login.
  void hide() override;
  /// The claim of today's chips; one request at a time.
  void getBonus();

  /// The day shown as today, from 1; 0 before the first showing.
  int day = 0;
  /// Whether the dialog has been closed since the last login; the login clears it.
  bool first_show = false;
  /// A claim request is outstanding.
  bool isHttp = false;

 protected:
  void ctor(Node& panel) override;

 private:
  void initdata();
  /// A calendar row, tagged with its day, as the day's state and a claim in this showing draw it.
  void draw_day(Node& row) const;
  void updateX();
  void draw_claimed_button();
  void claim_return(const std::string& body);

  Handle<> bgb;
  Running sheudle_updateX;
  /// Today's chips were claimed in this showing: today's row looks like a claimed day.
  bool claimed_here_ = false;
};

}  // namespace zerov
