#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "account/user_info.h"
#include "core/panel.h"

namespace zerov {

class Label;
class TextField;

/// The percentage of hands won, with two decimals; "0%" before the first hand.
std::string win_percent(std::int64_t won, std::int64_t played);

/// One player's card and statistics over the current screen: the signed-in player's own, with
/// its name and sex editing, its bindings and its head change, or another player's, with the
/// watch and add-friend buttons. The statistics come in three tabs: hold'em, sit-and-go and
/// tournaments.
class PlayInfo : public DialogPanel {
 public:
  enum Who : int { MySelf = 0, Another = 1 };
  /// The bindings that the server still allows, as the player record's `binding_statu`.
  enum bingdingstatu : int {
    None_binding = 0,
    FaceBook_binding = 1,
    Account_binding = 2,
    All_binding = 3
  };
  /// What `updata_binding` is told has been bound.
  enum Completed : int { AccountBound = 1, SocialBound = 2 };

  PlayInfo() : DialogPanel({.ui_name = "PlayInfo", .layout = "res/ui/playinfo/playinfo_1"}) {}

  /// Opens the profile of `userID` (the last one when absent) unless one is open; an open one
  /// keeps its content. Either way the mode, the id, the pending sex and the time are stored.
  void show(Who who, std::optional<std::int64_t> userID = std::nullopt);
  /// Shrinks the box away, grows back the rankings behind it and reports the time spent.
  void hide() override;

  // The card and the statistics

  void updateUserInfo();
  void guanzhan(Node& sender);
  void addFriend(Node& sender);
  void addChip();

  // Editing and binding, in the own profile

  /// Starts an edit, or commits it.
  void changeMyInfo();
  void modifyMyInfo();
  void changeSex();
  void set_binding_statu();
  void updata_binding(int complete_type);
  void account_binding_touch();
  void facebook_binding_touch();
  void facebook_info(const std::string& profile);
  void binging_return(const std::string& body);
  void facebook_login_fail(const std::string& ignored);
  void updata_info();
  /// Draws the own head again, with the tap that changes it; only in the own profile.
  void updata_head();
  /// The head's tap in the own profile: the picker of a new picture.
  void btn_changeHeadimage(Node& sender);

  Who showWho = MySelf;
  std::int64_t userId = 0;
  /// The shown player's record, another's; the own profile shows `UserInfo()` itself.
  UserInfoTable user;
  /// The running request's number; 0 while none is awaited.
  std::int64_t curTime = 0;
  int sex = male;
  std::string localName;
  int localSex = male;
  /// True while the own profile is not being edited.
  bool edit_check_state = true;

  /// The mode of the panel that is up, which a later `show` does not change.
  std::optional<Who> shown_mode() const;

 protected:
  void ctor(Node& panel) override;

 private:
  UserInfoTable& shown() { return built_who_ == MySelf ? UserInfo() : user; }
  Node* child(std::string_view path) const;
  TextField* name_field() const;
  void initMySelf();
  void initAnother();
  /// Another player's card before its reply.
  void draw_empty_card();
  void request(Who who);
  void on_reply(std::int64_t asked, Who who, const std::string& body);
  void draw_vip(const UserInfoTable& record);
  void draw_head(std::int64_t id, const UserInfoTable& record, bool with_tap);
  void initcheck();
  void select_tab(std::string_view tab);
  void fill_sections();
  void show_section(std::string_view templ);
  void initChangeInfo();
  void fit_name();
  void show_name(const std::string& name, double width);
  void draw_sex(int value);
  void end_edit_look();
  /// A name and sex sent to be saved, numbered in the order they went out.
  struct NameSave {
    int number = 0;
    std::string name;
    int sex = 0;
  };
  /// A save's answer: confirmed by the server (`saved`), or refused or failed.
  void save_answered(const NameSave& save, bool saved);

  Who built_who_ = MySelf;
  std::int64_t requests_ = 0;
  /// The saves sent, those still on their way, and the newest one the server confirmed.
  int saves_sent_ = 0;
  std::set<int> saves_out_;
  int confirmed_save_ = 0;
  std::string tab_ = "normalCheck";
  Seconds start_time = 0;
  bool hiding_ = false;
};

}  // namespace zerov
