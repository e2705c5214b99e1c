#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/panel.h"
#include "engine/node.h"
#include "lobby/rankdata.h"
#include "net/request_guard.h"

namespace zerov {

class ListView;

/// The lobby: the signed-in player's name, chips, head and VIP mark, a preview of the chip
/// rankings, the game buttons and the row of small buttons with their badges. It is always
/// shown on a fresh scene, and lives until the next scene change.
///
/// The badge hooks may be called while the lobby is not shown: they then keep the state, and the
/// lobby draws it when it is next shown.
class MenuScene : public Panel {
 public:
  /// The rankings preview's tabs, as `temp` holds them.
  enum RankTab : int { WorldTab = 1, FriendsTab = 2 };

  MenuScene();

  // Showing

  /// Shows the lobby unless it is shown already, which changes nothing. True (and absent) first
  /// asks for the player's record again; false draws from the record at hand.
  void show(std::optional<bool> refresh = std::nullopt);
  /// Closes the lobby, its music and its tick. Nothing calls it: the lobby goes with its scene.
  void hide() override;
  /// The quit question.
  void key_back() override;
  /// At the scene change: the music stops, the tick ends.
  void remove_fun() override;

  // The player area

  void getUserinfo(bool refresh);
  /// Writes the name and the balance.
  void initUserInfo();
  /// Writes the balance, while the lobby is shown.
  void updateMyChip();
  /// Draws the own head picture, while the lobby is shown.
  void updata_head();
  void updata_name_and_head();
  /// Shows the VIP mark, while the lobby is shown and the record holds a VIP card.
  void updateUserVip();

  // The rankings preview

  /// Names the tabs and draws the world tab.
  void getMoneyRank();
  /// Draws the first ten of `list` into the preview, when `tab` is the selected tab.
  void setRank(std::span<const Rankstruct> list, int tab);
  /// The selected tab.
  int temp = WorldTab;

  // Badges and the hooks of the rest of the client

  /// The lobby's tick, every frame while its panel exists, hidden or not.
  void updata_some_statu();
  /// The sign-in reward is due: not closed in this login, the tutorial reward taken (`score`),
  /// today's reward not.
  bool sign_need_show() const;
  /// The first-purchase offer is due: not bought, not closed in this login, and the sign-in
  /// reward taken today or closed in this login.
  bool firstpay_need_show() const;
  /// A mail notice: `kind` 0 personal mail, 1 system mail. Asks for page 1 of that list, unless
  /// a notice's request of it is out: then once more after that one ends.
  void newEmail(int kind);
  void newTaskFinish();
  void stopNewTask();
  /// The task badge from `newTaskFinish_data`.
  void getNewTask();
  /// Asks the server whether a finished task waits, and sets the badge by its answer.
  void httpGetNewTask();
  /// A feedback reply arrived: page 1 of the history is asked for as a mail notice asks.
  void newfeedback();
  /// Shows or hides the feedback badge; absent hides it.
  void set_fankui_statu(std::optional<bool> value);
  /// Hides the first-purchase button once the pack is bought.
  void updata_firstpaywidget();

  // Under the store

  /// The store has opened over the lobby: the lobby's panel steps aside a second later, if the
  /// store is still up then.
  void hide_under_store();
  /// The store has closed: the lobby shows again, within that second too, and its task badge
  /// follows.
  void show_again();
  /// Registers the products with the billing once per login, and sends again the purchases that
  /// the server has not confirmed.
  void dealGoogleData();

  /// 1 while the server reports a finished daily task.
  int newTaskFinish_data = 0;
  /// Whether the task badge is wanted.
  bool newTask_flag = false;
  /// A feedback reply that the player has not looked at yet.
  std::optional<bool> has_new_fankui;
  /// The product ids are to be registered with the host's billing at the next lobby entry.
  bool fistEnterApp = true;

  // The buttons

  void btn_unfold_touch(const Touch& touch);
  void btn_gamecenter_touch(const Touch& touch);
  void btn_taotai_touch(const Touch& touch);
  void btn_chengjiubtn_touch(const Touch& touch);
  void btn_goMarket();
  void addchips();
  void btn_rank_touch();
  void Fankui();
  void Setting();
  void btn_friend_touch();
  void Email();
  void btn_first_reward_touch();
  void btn_headimage_touch();
  /// A head picture of the preview; its tag is the player's id.
  void btn_playinfo(Node& sender);
  void gotoAddFriend();

  /// The lobby's root while it is shown.
  Node* panel() const { return _panel.get(); }

 protected:
  void ctor(Node& panel) override;

 private:
  void bind_buttons();
  void bind_tabs();
  void select_tab(int tab);
  void fill_player_area();
  void initBtnAnimal();
  void initBtnLobbyAnimal();
  void initBtnSngAnimal();
  void reStartBtnAnimal();
  void start_first_reward_glow();
  void show_task_badge(bool visible);
  Node* lobby_child(std::string_view path) const;

  Handle<> bgb;
  Handle<> bg;
  Handle<ListView> ranking;
  Vec2 panel_btn_place;  ///< `x` and `y`: where the layout put the game buttons
  bool need_updata = true;
  Seconds httptime = 0;
  Running sheudle;
  Running store_hides;  ///< the delay after which the store hides the lobby
  /// What the notices ask for, one request of each kind at a time however many notices come.
  CoalescedRequest personal_mail_notice_;
  CoalescedRequest system_mail_notice_;
  CoalescedRequest feedback_notice_;
};

}  // namespace zerov
