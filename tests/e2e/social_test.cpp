#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "account/user_info.h"
#include "core/texts.h"
#include "e2e/programs.h"
#include "engine/scroll_view.h"
#include "lobby/menu_scene.h"
#include "social/emaildata.h"
#include "social/fankuidata.h"
#include "social/friend_system.h"
#include "store/pay_dialog.h"
#include "support/log_lines.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"

// Two players on the real local server, one client at a time: they find each other, become
// friends by mail, write and answer, one watches the other's table, and they part again; a
// card's daily chips are collected and feedback is answered; a restart of everything keeps it.

namespace zerov::e2e {
namespace {

constexpr char kLobby[] = "MenuScene.btnlist.settingbtn";
/// What stands over a fresh lobby, in the order it comes, and the button that closes each.
constexpr const char* kPopups[] = {"LoginPlayInfo.finish", "UIGuide.skip", "LoginReward.bg.close",
                                   "UIFirstpay.back.btn_close"};
/// The lobby is free once no popup has come for this many frames.
constexpr int kQuietFrames = 60;
constexpr char kFeedback[] = "Cards, chips | and more, please";
constexpr char kLetter[] = "Hi Bo, good game | see you";
constexpr char kAnswer[] = "Thanks, Ann!";
/// The first VIP card: its goods id, its row and its daily chips.
constexpr int kVipGoods = 14;
constexpr int kVipRow = 1;
constexpr std::int64_t kVipDaily = 8000;

class SocialTest : public ::testing::Test {
 protected:
  testing::LogLines log;
  LocalServer server;
  ScratchFolder ann_data;
  ScratchFolder bo_data;

  /// The client of one player: its own data folder, and a machine code that makes it its own
  /// guest.
  std::unique_ptr<LiveClient> start(ScratchFolder& data, const std::string& machine) {
    const std::string settings = data.path() + "/settings.json";
    std::ofstream(settings) << R"({"desktop_machine_code": ")" << machine << R"("})";
    return std::make_unique<LiveClient>(server, data.path(), false, "", Size{1280, 720}, settings);
  }

  /// From the login screen to a lobby free of its popups.
  static bool enter(LiveClient& client) {
    if (!client.until("LoginScene.guest_login")) return false;
    client.run("tap LoginScene.guest_login");
    const auto shown = [&] {
      return client.find(kLobby) || client.find(kPopups[0]) || client.find(kPopups[1]);
    };
    if (!client.until(shown)) return false;
    for (int quiet = 0; quiet < kQuietFrames; ++quiet) {
      // One at a time, the top one first: the next may already stand beneath it.
      for (const char* popup : kPopups) {
        if (!client.find(popup)) continue;
        client.run("wait 0.4");  // the panel grows in
        client.run(std::string("tap ") + popup);
        client.gone(std::string(popup).substr(0, std::string(popup).find('.')));
        quiet = 0;
        break;
      }
      if (!client.find(kLobby)) quiet = 0;
      client.run("wait 0.05");
    }
    return client.find(kLobby) != nullptr;
  }

  static std::string toast(LiveClient& client) {
    const Node* shown = client.find("show_only");
    return shown ? shown->children().back()->text() : std::string();
  }

  static bool toast_shows(LiveClient& client, Text text) {
    return client.until([&] { return toast(client) == String_table(text); });
  }

  /// The first held mail of a kind and type.
  static const Emailstruct* mail_of(EmailKind kind, int type) {
    for (const Emailstruct& mail : the<Emaildata>().list(kind)) {
      if (mail.email_type == type) return &mail;
    }
    return nullptr;
  }

  static void open_mailbox(LiveClient& client) {
    client.run("tap MenuScene.btnlist.emailbtn");
    ASSERT_TRUE(client.until("Email.close"));
    client.run("wait 0.4");
  }

  static void close_panel(LiveClient& client, const std::string& close) {
    client.run("wait 0.4");  // a box that still grows would move the button under the finger
    client.run("tap " + close);
    ASSERT_TRUE(client.gone(close.substr(0, close.find('.')))) << close;
  }

  /// Opens a mail of the list shown and waits for its view.
  static void read(LiveClient& client, const Emailstruct& mail) {
    client.run("tap Email.email" + std::to_string(mail.email_id));
    ASSERT_TRUE(client.until("Email.emailInfo.btn2"));
  }

  /// Types into the open compose panel and sends; the panel closes on success.
  static void write(LiveClient& client, const std::string& text) {
    ASSERT_TRUE(client.until("EmailSend.msg"));
    client.fill("EmailSend.msg", text);
    client.run("tap EmailSend.sendbtn");
    EXPECT_TRUE(toast_shows(client, Text::Str_email_sendscu));
    ASSERT_TRUE(client.gone("EmailSend"));
  }

  /// Whether the table on the screen seats the player.
  static bool seated(std::int64_t user_id) {
    const auto& seats = the<UIRoomScene>().sit_player_list;
    return std::ranges::any_of(seats, [&](const auto& seat) {
      return seat.second && seat.second->get_useid() == user_id;
    });
  }

  static void open_friends(LiveClient& client, const std::string& then) {
    client.run("tap MenuScene.btnlist.friendbtn");
    ASSERT_TRUE(client.until(then));
    client.run("wait 0.3");
  }
};

TEST_F(SocialTest, TwoPlayersBefriendWriteWatchAndPartAndItAllOutlivesARestart) {
  std::int64_t ann = 0;
  std::int64_t bo = 0;
  // Ann comes first, and holds a VIP card.
  {
    auto client = start(ann_data, "machine-ann");
    ASSERT_TRUE(enter(*client));
    ann = UserInfo().userId;
    the<PayDialog>().buy_shop(kVipRow, int(GoodsKind::Vip));
    ASSERT_TRUE(client->until([] { return UserInfo().vip != 0; }));
  }

  // Bo finds Ann by her id and asks her to be friends, and writes to the house.
  {
    auto client = start(bo_data, "machine-bo");
    ASSERT_TRUE(enter(*client));
    bo = UserInfo().userId;
    open_friends(*client, "FriendSystem.addfriend");
    client->run("tap FriendSystem.addfriend");
    ASSERT_TRUE(client->until("FriendSystem.seachbg.inputid"));
    client->fill("FriendSystem.seachbg.inputid", std::to_string(ann));
    client->run("tap FriendSystem.seachbtn");
    ASSERT_TRUE(client->until("FriendSystem.player#" + std::to_string(ann)));
    client->shot("friends_found");
    client->run("tap FriendSystem.addFriendBtn");
    EXPECT_TRUE(toast_shows(*client, Text::Str_friend_request));
    close_panel(*client, "FriendSystem.close");

    client->run("tap MenuScene.btnlist.fankuibtn");
    ASSERT_TRUE(client->until("Fankui.content"));
    client->fill("Fankui.content", kFeedback);
    client->run("tap Fankui.send");
    EXPECT_TRUE(toast_shows(*client, Text::FeedbackSent));
    // The house answers at once: its notice lights the badge, and the history shows the reply.
    ASSERT_TRUE(client->until("Fankui.feedbacklist.new"));
    client->run("tap Fankui.feedbacklist");
    ASSERT_TRUE(client->until([&] {
      const auto* list = dynamic_cast<ListView*>(client->find("FankuiList.feedbackList"));
      return list && list->item_count() == 2;
    }));
    EXPECT_TRUE(client->shows(kFeedback));
    client->shot("feedback_answered");
    close_panel(*client, "FankuiList.close");
    close_panel(*client, "Fankui.goback");
  }

  // Ann agrees by mail, collects her card's chips, writes to Bo, and sits down at a table.
  {
    auto client = start(ann_data, "machine-ann");
    ASSERT_TRUE(enter(*client));
    ASSERT_TRUE(client->until("MenuScene.btnlist.emailbtn.new")) << "the badge of unread mail";
    open_mailbox(*client);
    const Emailstruct* request = mail_of(EmailCodes::actor_type, EmailCodes::FriendsApply);
    ASSERT_TRUE(request);
    read(*client, *request);
    client->shot("mail_friend_request");
    client->run("tap Email.emailInfo.btn1");
    EXPECT_TRUE(toast_shows(*client, Text::Str_email_addfriendSuce));

    client->run("tap Email.system");
    const Emailstruct* allowance = mail_of(EmailCodes::system_type, EmailCodes::MallDiamond);
    ASSERT_TRUE(allowance);
    read(*client, *allowance);
    const std::int64_t before = UserInfo().goldCoin;
    client->run("tap Email.emailInfo.btn2");
    ASSERT_TRUE(client->until([&] { return UserInfo().goldCoin == before + kVipDaily; }));
    EXPECT_TRUE(client->until([&] { return allowance->email_statu == EmailCodes::Received; }));
    EXPECT_TRUE(mail_of(EmailCodes::system_type, EmailCodes::BuyGoodsSucess)) << "the receipt";
    close_panel(*client, "Email.close");

    open_friends(*client, "FriendSystem.friendpanel#" + std::to_string(bo));
    client->run("tap FriendSystem.friendpanel#" + std::to_string(bo) + ".email");
    write(*client, kLetter);
    client->run("wait 0.3");
    EXPECT_DOUBLE_EQ(the<FriendSystem>().box()->scale().x, 1) << "the friends box grew back";
    close_panel(*client, "FriendSystem.close");

    client->run("tap MenuScene.Panel_btn.gameCenter");
    ASSERT_TRUE(client->until("UIRoomList.back#111"));
    client->run("wait 0.5");
    client->run("tap UIRoomList.back#111");
    ASSERT_TRUE(client->until("UIRoomScene.btn_down"));
    client->run("tap UIRoomScene.btn_down");
    ASSERT_TRUE(client->until("UISetting.btn_buy"));
    client->run("wait 0.5");
    client->run("tap UISetting.btn_buy");
    ASSERT_TRUE(client->until([&] { return seated(ann); }));
    // The client goes; the seat stays, as after a network fault.
  }

  // Bo reads and answers Ann's letter, then watches her table.
  {
    auto client = start(bo_data, "machine-bo");
    ASSERT_TRUE(enter(*client));
    open_mailbox(*client);
    const Emailstruct* letter = mail_of(EmailCodes::actor_type, EmailCodes::General);
    ASSERT_TRUE(letter);
    read(*client, *letter);
    EXPECT_TRUE(client->shows(kLetter));
    client->shot("mail_letter");
    client->run("tap Email.emailInfo.btn1");
    write(*client, kAnswer);
    close_panel(*client, "Email.close");

    const std::string row = "FriendSystem.friendpanel#" + std::to_string(ann);
    open_friends(*client, row);
    client->shot("friends_list");
    client->run("tap " + row + ".guanzhan");
    ASSERT_TRUE(client->until([&] { return seated(ann); })) << "Ann's table, watched";
    client->shot("watching_a_friend");
  }

  // Ann reads the answer and parts from Bo.
  {
    auto client = start(ann_data, "machine-ann");
    ASSERT_TRUE(enter(*client));
    ASSERT_TRUE(client->until([] { return mail_of(EmailCodes::actor_type, EmailCodes::General); }));
    const std::string row = "FriendSystem.friendpanel#" + std::to_string(bo);
    open_friends(*client, row);
    client->run("tap " + row + ".delete");
    ASSERT_TRUE(client->until("UICommon.back.btn_look"));
    client->run("tap UICommon.back.btn_look");
    EXPECT_TRUE(toast_shows(*client, Text::Str_friend_delSuccess));
    EXPECT_TRUE(client->gone(row));
  }

  // Everything again, after a restart of the server and of both clients.
  server.restart();
  {
    auto client = start(ann_data, "machine-ann");
    ASSERT_TRUE(enter(*client));
    EXPECT_EQ(UserInfo().userId, ann);
    const Emailstruct* request = mail_of(EmailCodes::actor_type, EmailCodes::FriendsApply);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->email_statu, EmailCodes::Agreed);
    const Emailstruct* answer = mail_of(EmailCodes::actor_type, EmailCodes::General);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->email_sender_id, bo);
    const Emailstruct* allowance = mail_of(EmailCodes::system_type, EmailCodes::MallDiamond);
    ASSERT_TRUE(allowance);
    EXPECT_EQ(allowance->email_statu, EmailCodes::Received);
    open_friends(*client, "FriendSystem.msg");
    EXPECT_TRUE(client->shows(std::string(String_table(Text::Str_friend_friendnil))));
  }
  {
    auto client = start(bo_data, "machine-bo");
    ASSERT_TRUE(enter(*client));
    const auto& entries = the<Fankuidata>().getdata();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].actor_fankui_context, kFeedback);
    EXPECT_FALSE(entries[0].system_fankui_context.empty());
    open_mailbox(*client);
    const Emailstruct* letter = mail_of(EmailCodes::actor_type, EmailCodes::General);
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->email_context, kLetter) << "the body read before the restart";
  }
}

}  // namespace
}  // namespace zerov::e2e
