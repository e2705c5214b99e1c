/*
 * Turns a tap on one of two buttons into a request to the phone host and takes in the picture file
 * it answers with. Both choices end in changeimage, which marks the file as the player's pending
 * head, puts the upload off to a scheduled step and closes the box.
 */
#include "lobby/play_infochi.h"

#include "account/user_info.h"
#include "core/logging.h"
#include "core/node_helpers.h"
#include "core/services.h"
#include "core/texts.h"
#include "core/util.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/stage.h"
#include "lobby/menu_scene.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
/// What the host is told first; it means nothing to the client.
constexpr int kPickKind = 2;

}  // namespace

void PlayInfochi::show(Node& sender, int caller_scene) {
  (void)sender;
  // Stored ahead of the open check, because the next request to the host passes it on.
  scene = caller_scene;
  if (is_up()) return log_trace("PlayInfochi is already exsit!");
  open();
}

void PlayInfochi::ctor(Node& panel) {
  bind_box(panel);
  set_label_text(panel.get_child("bg.title"), String_table(Text::String_upload));
  set_label_text(panel.get_child("bg.btn1.camera_title"), String_table(Text::String_camera));
  set_label_text(panel.get_child("bg.btn2.photo_title"), String_table(Text::String_photo));
  set_label_text(panel.get_child("bg.label"), String_table(Text::Str_photo_label));
  // A tap beside the box closes, as the close button does; the box swallows its own taps.
  set_touch_end(&panel, [this] { hide(); });
  set_touch_end(panel.get_child("bg.close"), [this] { hide(); });
  set_touch_end(panel.get_child("bg.btn1"), [this] { changeHeandimage_bycamera(); });
  set_touch_end(panel.get_child("bg.btn2"), [this] { btn_changeHeadimage_bypohto(); });
}

void PlayInfochi::hide() {
  // Without an open box not even the click is played, so changeimage may call this after the
  // picker was closed.
  if (!is_up()) return;
  play_sound_effect(kClick);
  DialogPanel::hide();
}

void PlayInfochi::changeHeandimage_bycamera() {
  PhoneHost* host = services().host();
  if (!host) return;
  const auto answer = host->getImageByCamera(
      kPickKind, [this](const std::string& path) { changeimage(path); }, scene, UserInfo().userId);
  cclogtojava("getImageByCamera: %s", answer.value_or("the call failed"));
}

void PlayInfochi::btn_changeHeadimage_bypohto() {
  PhoneHost* host = services().host();
  if (!host) return;
  const auto answer = host->getImageByPhote(
      kPickKind, [this](const std::string& path) { changeimage(path); }, scene, UserInfo().userId);
  cclogtojava("getImageByPhote: %s", answer.value_or("the call failed"));
}

void PlayInfochi::changeimage(const std::string& path) {
  // The host may write every picture under the same path: the old one must not stay in view.
  stage().canvas().reload_picture(path);
  auto& players = the<UserInfoUtil>();
  const std::int64_t own = UserInfo().userId;
  if (auto entry = players.UserInfoList.find(own); entry != players.UserInfoList.end()) {
    // The pending file and an empty address go together: the old address no longer describes the
    // head. The other fields of an existing entry are kept.
    entry->second.temp_tex = path;
    entry->second.headImageUrl.clear();
  } else {
    players.UserInfoList[own] = {.headImageUrl = "", .sex = UserInfo().sex, .temp_tex = path};
  }
  // The step keeps its own copy of the path, since the reference ends with this call. Whether the
  // lobby is up is asked when the step runs, not now.
  stage().root().after(0, [path] {
    stage().canvas().reload_picture(path);
    if (the<MenuScene>().panel()) the<UserInfoUtil>().saveMyHeadImage(path);
  });
  hide();
}

}  // namespace zerov
