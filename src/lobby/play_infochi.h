#pragma once

#include <string>

#include "core/panel.h"

namespace zerov {

/// The head picker over the own profile: the camera or the album, both through the phone host,
/// which hands back the path of a picture file. That file becomes the player's pending head,
/// uploaded while the lobby is shown. Off the phone both choices do nothing.
class PlayInfochi : public DialogPanel {
 public:
  PlayInfochi()
      : DialogPanel({.ui_name = "PlayInfochi",
                     .layout = "res/ui/changeheadimage/changeheadimage",
                     .already_up_word = "exsit"}) {}

  /// Opens the picker for the caller `caller_scene` (1: the own profile) unless it is open; an
  /// open one only takes the caller.
  void show(Node& sender, int caller_scene);
  /// Plays the click and shrinks the box away.
  void hide() override;

  void changeHeandimage_bycamera();
  void btn_changeHeadimage_bypohto();
  /// The host's answer: the path of the picked picture.
  void changeimage(const std::string& path);

  int scene = 1;

 protected:
  void ctor(Node& panel) override;
};

}  // namespace zerov
