#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "account/configuration.h"
#include "account/user_info.h"
#include "core/texts.h"
#include "e2e/programs.h"
#include "engine/assets.h"
#include "engine/image.h"
#include "platform/folders.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"

// Two players at one table of the real local server, each a whole client driven by taps: Ann, a
// client in a child process, and Bo, the client in this process. Ann chats; Bo sees her lines,
// mutes and unmutes her on her card; they ask each other to be friends; Bo goes back to the lobby
// and Ann invites him to her table, where he lands.

namespace zerov::e2e {
namespace {

/// The server's clock runs slow, so that nobody's turn runs out twice, standing the player up,
/// while the two talk.
constexpr char kServerSpeed[] = "0.25";
constexpr char kBeginnersRoom[] = "UIRoomList.back#111";
/// The second client logs in as a guest of another machine.
constexpr char kAnnsMachine[] = "zerov-desktop-ann";

/// Ann: the whole client in a child process, one driver command at a time. Her answers are
/// awaited while Bo's client runs its frames, so that his side of the table goes on meanwhile.
class Peer {
 public:
  Peer(const LocalServer& server, const std::string& folder)
      : program_(ZEROV_DRIVE_PROGRAM,
                 {"--data-dir", folder + "/ann", "--settings", settings_file(folder), "--api",
                  server.api_url(), "--game", server.game_address(), "--speed", "4"}) {}

  /// Runs a command; its answer, none when it got none.
  std::optional<std::string> answer(LiveClient& bo, const std::string& command) {
    program_.write_line(command);
    const int index = answers_++;
    std::optional<std::string> answer;
    bo.until(
        [&] {
          answer = program_.line_with("\"ok\":", 0, index);
          return answer.has_value();
        },
        2 * kPatience);
    return answer;
  }
  /// Runs a command; false when it failed or got no answer.
  bool run(LiveClient& bo, const std::string& command) {
    const auto answered = answer(bo, command);
    const bool ok = answered && answered->find("\"ok\":true") != std::string::npos;
    EXPECT_TRUE(ok) << command << ": " << answered.value_or("no answer");
    return ok;
  }
  bool run(LiveClient& bo, const std::vector<std::string>& commands) {
    for (const std::string& command : commands) {
      if (!run(bo, command)) return false;
    }
    return true;
  }

 private:
  /// The shipped settings with another machine code.
  static std::string settings_file(const std::string& folder) {
    const auto shipped = Assets(package_folder()).read("res/settings.json");
    nlohmann::json settings = nlohmann::json::parse(shipped.value_or("{}"));
    settings["desktop_machine_code"] = kAnnsMachine;
    const std::string file = folder + "/ann-settings.json";
    std::ofstream(file) << settings.dump(2);
    return file;
  }

  Program program_;
  int answers_ = 0;
};

/// The commands that take a new guest from the login screen to a seat in the beginners' room.
std::vector<std::string> guest_to_a_seat() {
  return {"until LoginScene.guest_login 30", "tap LoginScene.guest_login",
          "until LoginPlayInfo.finish 30", "wait 0.5", "tap LoginPlayInfo.finish",
          "until UIGuide.skip 30", "tap UIGuide.skip", "until LoginReward.bg.close 30", "wait 0.3",
          "tap LoginReward.bg.close", "until UIFirstpay.back.btn_close 30", "wait 0.3",
          "tap UIFirstpay.back.btn_close", "wait 0.5", "tap MenuScene.Panel_btn.gameCenter",
          std::string("until ") + kBeginnersRoom + " 30", "wait 0.5",
          std::string("tap ") + kBeginnersRoom, "until UIRoomScene.btn_down 30",
          "tap UIRoomScene.btn_down", "until UISetting.btn_buy 30", "wait 0.5",
          "tap UISetting.btn_buy",
          // Seated with free seats beside her, she has invite buttons on them.
          "until UIRoomScene.btn_invite 30"};
}

/// A chat line typed into the panel and sent.
std::vector<std::string> say(const std::string& line) {
  return {"tap UIRoomScene.btn_chat",
          "until UIChat.bg.input 30",
          "wait 0.4",
          "tap UIChat.bg.input",
          "type " + line,
          "tap UIChat.bg.btn_send",
          "wait 0.5"};
}

UIRoomScene& table() { return the<UIRoomScene>(); }

/// The seat of a user on this client's table; null when the user sits nowhere.
UIPlayer* seat_of(std::int64_t user_id) {
  for (const auto& [seat, player] : table().sit_player_list) {
    if (player && player->get_useid() == user_id) return player.get();
  }
  return nullptr;
}

/// The path of a seated user's head picture, on either client: seats carry the server's numbers.
std::string head_of(std::int64_t user_id) {
  for (const auto& [seat, player] : table().sit_player_list) {
    if (player && player->get_useid() == user_id) {
      return "UIPlayer#" + std::to_string(seat) + ".head";
    }
  }
  return "(nobody)";
}

bool any_below(const Node& node, const std::function<bool(const Node&)>& test) {
  if (test(node)) return true;
  for (const auto& child : node.children()) {
    if (child->visible() && any_below(*child, test)) return true;
  }
  return false;
}

/// Whether the seat's speech bubble shows the line.
bool says(const UIPlayer& player, const std::string& line) {
  const Node* bubble = player.seat().get_child("chat");
  return bubble && bubble->visible_in_tree() &&
         any_below(*bubble, [&](const Node& node) { return node.text() == line; });
}

/// Whether the seat shows the emoticon's picture.
bool shows_face(const UIPlayer& player, int number) {
  const std::string picture = "res/face/f" + std::to_string(number) + ".png";
  return any_below(player.seat(), [&](const Node& node) {
    const auto* image = dynamic_cast<const Image*>(&node);
    return image && image->picture() == picture;
  });
}

bool in_chat_list(const std::string& line) {
  for (const ChatEntry& entry : table().chat_list) {
    if (entry.str == line) return true;
  }
  return false;
}

TEST(TableSocialTest, TwoPlayersChatMuteBefriendAndInviteByTaps) {
  LocalServer server({"--speed", kServerSpeed});
  ScratchFolder data;
  // Ann first: her account comes after the house players', and before Bo's.
  Peer ann(server, data.path());
  LiveClient bo(server, data / "bo");
  ASSERT_TRUE(ann.run(bo, guest_to_a_seat()));

  ASSERT_TRUE(bo.new_guest());
  ASSERT_TRUE(bo.until("MenuScene.Panel_btn.gameCenter"));
  ASSERT_TRUE(bo.close_lobby_popups());
  bo.run("wait 0.5");
  bo.run("tap MenuScene.Panel_btn.gameCenter");
  ASSERT_TRUE(bo.until(kBeginnersRoom));
  bo.run("wait 0.5");
  bo.run(std::string("tap ") + kBeginnersRoom);
  // The room's table with people at it: Ann's, the newest account there.
  ASSERT_TRUE(bo.until("UIRoomScene.btn_down"));
  std::int64_t ann_id = 0;
  for (const auto& [seat, player] : table().sit_player_list) {
    if (player) ann_id = std::max(ann_id, player->get_useid());
  }
  ASSERT_GT(ann_id, 0);
  bo.run("tap UIRoomScene.btn_down");
  ASSERT_TRUE(bo.until("UISetting.btn_buy"));
  bo.run("wait 0.5");
  bo.run("tap UISetting.btn_buy");
  ASSERT_TRUE(bo.until([] { return table().seat_id.has_value(); }));
  const auto ann_seat = [&] { return seat_of(ann_id); };
  ASSERT_TRUE(ann_seat());
  const std::string ann_head = head_of(ann_id);
  const std::string bo_head = head_of(UserInfo().userId);

  // A quick phrase and an emoticon from Ann reach Bo's table.
  const std::string phrase(String_table(Text::FirstChatPhrase));
  ASSERT_TRUE(ann.run(
      bo, {"tap UIRoomScene.btn_chat", "until UIChat.bg.list_common.phrase_item 30", "wait 0.4",
           "tap UIChat.bg.list_common.phrase_item", "tap UIChat.bg.btn_send", "wait 0.5"}));
  EXPECT_TRUE(bo.until([&] { return ann_seat() && says(*ann_seat(), phrase); }));
  bo.shot("table_social_phrase");
  ASSERT_TRUE(
      ann.run(bo, {"tap UIRoomScene.btn_chat", "until UIChat.bg.check_face 30", "wait 0.4",
                   "tap UIChat.bg.check_face", "tap UIChat.bg.face_grid.face3", "wait 0.5"}));
  EXPECT_TRUE(bo.until([&] { return ann_seat() && shows_face(*ann_seat(), 3); }));
  bo.shot("table_social_emoticon");

  // Bo opens Ann's card, asks her to be a friend and mutes her.
  bo.run("tap " + ann_head);
  ASSERT_TRUE(bo.until("UIPlayerBriefInfo.bg.mask"));
  bo.run("wait 0.5");
  bo.run("tap UIPlayerBriefInfo.bg.add_freind");
  bo.run("tap UIPlayerBriefInfo.bg.mask");
  EXPECT_TRUE(bo.find("UIPlayerBriefInfo.bg.mask.mask"));
  bo.shot("table_social_card_muted");
  bo.run("tap UIPlayerBriefInfo.bg.close");
  ASSERT_TRUE(bo.gone("UIPlayerBriefInfo"));
  EXPECT_TRUE(the<configuration>().get_is_masker(ann_id));

  // Her next line arrives, and Bo's table keeps it, but shows it nowhere.
  const std::string muted = "Anyone for a bigger pot";
  ASSERT_TRUE(ann.run(bo, say(muted)));
  ASSERT_TRUE(bo.until([&] { return in_chat_list(muted); }));
  bo.run("wait 0.5");
  EXPECT_FALSE(ann_seat() && says(*ann_seat(), muted));

  // Unmuted on her card, she speaks again; the history that Bo opens holds the muted line too.
  bo.run("tap " + ann_head);
  ASSERT_TRUE(bo.until("UIPlayerBriefInfo.bg.mask.mask"));
  bo.run("wait 0.5");
  bo.run("tap UIPlayerBriefInfo.bg.mask");
  EXPECT_FALSE(bo.find("UIPlayerBriefInfo.bg.mask.mask"));
  bo.run("tap UIPlayerBriefInfo.bg.close");
  ASSERT_TRUE(bo.gone("UIPlayerBriefInfo"));
  EXPECT_FALSE(the<configuration>().get_is_masker(ann_id));
  const std::string heard = "Good luck everyone";
  ASSERT_TRUE(ann.run(bo, say(heard)));
  EXPECT_TRUE(bo.until([&] { return ann_seat() && says(*ann_seat(), heard); }));
  bo.run("tap UIRoomScene.btn_chat");
  ASSERT_TRUE(bo.until("UIChat.bg.check_record"));
  bo.run("wait 0.4");
  bo.run("tap UIChat.bg.check_record");
  EXPECT_TRUE(bo.until("UIChat.bg.list_record.record_item"));
  for (const std::string& line : {phrase, muted, heard}) {
    EXPECT_TRUE(bo.find("UIChat.bg.list_record") &&
                any_below(*bo.find("UIChat.bg.list_record"),
                          [&](const Node& node) { return node.text().ends_with(line); }))
        << line;
  }
  bo.shot("table_social_history");
  bo.run("back");
  ASSERT_TRUE(bo.gone("UIChat"));

  // Ann asks Bo back from his card: now they are friends.
  ASSERT_TRUE(ann.run(
      bo, {"tap " + bo_head, "until UIPlayerBriefInfo.bg.add_freind 30", "wait 0.5",
           "tap UIPlayerBriefInfo.bg.add_freind", "wait 0.5", "tap UIPlayerBriefInfo.bg.close"}));

  // Bo goes back to the lobby, confirming when his chips are in a hand.
  bo.run("tap UIRoomScene.btn_unfold");
  bo.run("wait 0.4");
  bo.run("tap UIRoomScene.btn_backmain1");
  if (bo.until("UICommon.btn_shop", 1)) bo.run("tap UICommon.btn_shop");
  // Back where he came from: the room picker over the lobby.
  ASSERT_TRUE(bo.until([] { return !table().is_up(); }));
  ASSERT_TRUE(bo.until(kBeginnersRoom));

  // Ann invites him from the panel of a free seat; he accepts and lands at her table. Her client
  // runs only while it is driven: first it hears that Bo left, and rebuilds its invite buttons.
  ASSERT_TRUE(ann.run(
      bo, {"wait 1", "until UIRoomScene.btn_invite 30", "tap UIRoomScene.btn_invite",
           "until UIInvite.bg.list.item.btn_invite 30", "tap UIInvite.bg.list.item.btn_invite"}));
  ASSERT_TRUE(bo.until("UICommon.btn_shop"));
  bo.run("wait 0.4");
  bo.shot("table_social_invitation");
  bo.run("tap UICommon.btn_shop");
  ASSERT_TRUE(bo.until([&] { return table().is_up() && ann_seat() != nullptr; }));
  bo.run("wait 1");
  bo.shot("table_social_invited_to_the_table");
}

}  // namespace
}  // namespace zerov::e2e
