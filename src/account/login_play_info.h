#pragma once

#include <string>

#include "core/panel.h"
#include "engine/timer.h"

namespace zerov {

class Image;
class Label;
class TextField;

/// The font size of the profile's name box for a name of that width at size 25, in units: the
/// wider the name, the smaller the type, so that it fits.
double name_font_size(double width);

/// The profile that a player fills in once, at the first login not made through the social
/// network: a nickname offered at random and rolled again with the dice, and the sex, which also
/// picks the default head. Saving it goes on as every other login: the caches load, the socket
/// starts, and its connection opens the lobby.
class LoginPlayInfo : public Panel {
 public:
  /// The name box takes at most this many characters.
  static constexpr std::size_t kNameLength = 20;

  LoginPlayInfo();

  void show();
  void hide() override;
  void remove_fun() override;

  /// The save button.
  void finish();
  /// A roll of the dice: a new face and a new random nickname, whatever was typed.
  void changename(Node& dice);
  /// Writes the name's characters and "/20" into the counter.
  void updata_text();

 protected:
  void ctor(Node& panel) override;

 private:
  void initSexCheckBox();
  void setNameEditBox();
  void choose_sex(int sex);
  void draw_head();
  void fit_name_font();
  void drop_widgets();

  Handle<> bg;
  Handle<TextField> guestName;
  Handle<Label> measure_;  ///< the hidden label that measures the name
  Handle<Image> sprite;    ///< the rolling dice
  Running action;
};

}  // namespace zerov
