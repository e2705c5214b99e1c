// Incoming chat lines.

#include "account/configuration.h"
#include "account/user_info.h"
#include "table/ui_chat.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"

namespace zerov {

void UIRoomScene::chat(int index, const std::string& msg) {
  if (!is_up() || msg.empty()) return;
  const auto found = sit_player_list.find(index);
  if (found == sit_player_list.end() || !found->second) return;
  UIPlayer& player = *found->second;
  // An emoticon is the whole line, muted or not; a number without a picture is only text.
  if (const auto face = emoticon_number(msg); face && player.show_face(*face)) return;
  const std::int64_t user_id = player.get_useid();
  if (!the<configuration>().get_is_masker(user_id)) player.talk(msg);
  const std::string& name = user_id == UserInfo().userId ? UserInfo().userName : player.get_name();
  chat_list.push_back({name, user_id, msg});
  if (the<UIChat>().is_up()) the<UIChat>().add_msg(msg, name, chat_list.size(), user_id);
}

}  // namespace zerov
