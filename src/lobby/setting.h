#pragma once

#include <string>

#include "core/panel.h"

namespace zerov {

/// The lobby's settings: the player's head, name, id and VIP mark, the app's version, the sound
/// and vibration switches, the tutorial and about entries, and the logout.
class Setting : public DialogPanel {
 public:
  Setting()
      : DialogPanel({.ui_name = "Setting",
                     .layout = "res/ui/setting/setting",
                     .already_up_word = "exsit"}) {}

  /// Opens the panel unless it is open; either way stamps the time spent in it from now.
  void show();
  /// Plays the click, shrinks the box away and reports the seconds spent.
  void hide() override;
  /// Draws the own head, while the panel is open.
  void updata_head();

  /// Each switch flips its setting, which is saved at once, and takes effect at once.
  void setVoice();
  void setvibration();
  void tutorial();
  /// Shrinks the box under the about dialog; `grow_back` when the dialog closes.
  void about();
  void grow_back();
  /// The host app's version; off the phone a fixed one.
  std::string getVersion() const;

  /// Ends the login: tells the server, forgets the player, and opens the login screen on a new
  /// scene with the game connection closed. Also the end of a forced logout.
  void logout();

 protected:
  void ctor(Node& panel) override;

 private:
  void draw_switch(std::string_view path, bool on);

  Seconds start_time = 0;
  std::string version;
};

}  // namespace zerov
