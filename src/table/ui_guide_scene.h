#pragma once

#include <functional>
#include <map>
#include <string_view>

#include "core/game_data.h"
#include "core/module.h"
#include "engine/node.h"
#include "net/request_guard.h"
#include "table/guide_reward.h"

namespace zerov {

/// The tutorial: one demonstration deal and one practice hand against the robot "Lucy", played on
/// the real table in tutorial mode (`is_guide` of `UIRoomScene`). The table's operations are fed
/// records shaped like the server's messages, and the action bar hands the player's presses to
/// the answers below; nothing goes over the game socket. The only traffic is the reward request.
///
/// A script of fifteen steps drives it. `cur_id` names the step that the next touch anywhere
/// runs; 0 means none is due (an animation, the robot or a pause runs, or the player must press
/// an action button) and -1 the same, but the touch does not close the table's overlays either.
/// Everything lives on the table's scene and goes with it.
class UIGuideScene : public Module {
 public:
  /// One entry of the script.
  struct Step {
    int id = 0;
    int str = 0;      ///< the dealer's text id; 0 for none
    int next_id = 0;  ///< what `cur_id` becomes when the step runs
    void (UIGuideScene::*func)() = nullptr;
  };

  UIGuideScene();

  /// Starts the tutorial from step 1 on a new scene; step 1 runs at once.
  void start_guide();
  /// Puts the touch layer on the scene, above everything; it never swallows a touch.
  void add_click_layer();
  /// The dealer says the text in the hint bubble; nothing for an empty text.
  void talk(std::string_view str);
  /// Runs the step that `cur_id` names, if any.
  void do_action();

  // Step actions
  void add_player();
  void add_hander_card();
  void add_Flop();
  void add_Rurn();
  void add_River();
  void show_paterren();
  void reset();
  void start_game();
  void catch_card();
  void delay();
  void game_over();
  void show_end();

  /// Asks for the reward from the tutorial table. `then` runs after the reply was applied, only
  /// while the table that asked is still up; while one claim is out, another sends nothing.
  void claim_reward(GuideEnd end, std::function<void()> then);

  // The player's presses, from the action bar
  void receiveCall(int seat);
  void receiveCheck(int seat);
  void receiveRaise(int seat, Chips chips);
  void receiveAllIn(int seat, Chips chips);

  /// The action bar's code of the button that the tutorial waits for on a street; 0 for none.
  static int expected_button(int street);

  const std::map<int, Step>& speak_list() const { return speak_list_; }

  int my_id = 4;
  int robet_id = 2;
  int cur_id = 0;
  Chips small_blind = 10;
  Handle<> speak_node;
  Handle<> temp_back;
  Handle<> tips;

 private:
  /// A board stage of the demonstration: its cards, its bracket and label, the next step.
  void board_stage(int step, std::string_view bracket, int text, double x, bool first);
  /// The robot's answer to the player's action, 3 s later.
  void answer(int own_action, Chips own_chips, int robot_action, Chips robot_chips);
  /// Places the dealer's bubble round its text: right of the dealer, inside the window, clear of
  /// the board's stage labels.
  void place_bubble();
  /// Shows the tap hint and makes the step due.
  void due(int step);
  void set_tips(bool shown);

  std::map<int, Step> speak_list_;
  /// The street on which the player's press is awaited; 0 while none is.
  int awaited_street_ = 0;
  RequestGuard reward_claim_;
};

}  // namespace zerov
