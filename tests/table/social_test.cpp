/*
 * Checks what players say and see of each other at a table: chat lines, invitations, player cards
 * and muting. The text helpers come first and need no table. The tests after them run on a table
 * that the client watches from outside, with other players seated, and those that need the own
 * player in a seat bring in a sit-down reply first. Input arrives as server messages, HTTP answers
 * or taps on node paths, and the results are read from the sent messages, the scene and the
 * settings. Waits between the steps let frames and animations run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RequestData.pb.h"
#include "account/configuration.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "engine/text_field.h"
#include "table/table_fixture.h"
#include "table/ui_chat.h"
#include "table/ui_invite.h"
#include "table/ui_player.h"
#include "table/ui_player_brief_info.h"

namespace zerov::testing {
namespace {

// The first run of digits between two hash signs gives the number, wherever it stands in the line.
// In "#a#3#" the first sign is followed by a letter, so the second one opens the match and the
// result is 3. Leading zeros don't count towards the size: 22 digits that end in 12 still give 12.
TEST(ChatLine, EmoticonNumbers) {
  const std::pair<std::string_view, std::optional<int>> cases[] = {
      {"#7#", 7},
      {"well #5# played", 5},
      {"#007#", 7},
      {"#0#", 0},
      {"#99#", 99},
      {"#a#3#", 3},
      // Too long for any picture: plain text, never an overflow.
      {"#99999999999999999999999#", std::nullopt},
      {"#0000000000000000000012#", 12},
      {"##", std::nullopt},
      {"no face", std::nullopt},
  };
  for (const auto& [line, number] : cases) EXPECT_EQ(emoticon_number(line), number) << line;
  EXPECT_EQ(emoticon_line(7), "#7#");
  // The old mention is swapped only at the start of the line, so the second "@Bob" stays. With no
  // old mention the new one goes in front.
  EXPECT_EQ(with_mention("@Bob hi @Bob", "@Bob ", "@Cy "), "@Cy hi @Bob");
  EXPECT_EQ(with_mention("hi", "", "@Cy "), "@Cy hi");
}

// The invite list shows eight characters whole and cuts nine to seven and the dots, while the card
// still shows nine plain letters whole. The é takes two bytes, and both stand before the dots: a
// cut must never leave half a character.
TEST(SocialNames, CutAtWholeCharacters) {
  EXPECT_EQ(invite_name("12345678"), "12345678");
  EXPECT_EQ(invite_name("123456789"), "1234567...");
  EXPECT_EQ(card_name("123456789"), "123456789");
  EXPECT_EQ(card_name("12345678\xC3\xA9"), "12345678\xC3\xA9...");
  // 37 of 120 is 30.8 per cent and the fraction is dropped. No games at all must give 0% and not
  // divide by zero.
  EXPECT_EQ(win_rate(37, 120), "30%");
  EXPECT_EQ(win_rate(0, 0), "0%");
  // The fields are id, name, picture, sex, playing flag and chips. A chip count that is no number
  // reads as 0 and the record stays, but without a readable id there is no record.
  const auto record = parse_friend("42,Bo,http://x/h.png,0,1,abc");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->user_id, 42);
  EXPECT_EQ(record->sex, 0);
  EXPECT_TRUE(record->is_play);
  EXPECT_EQ(record->chips, 0);
  EXPECT_FALSE(parse_friend("x,Bo"));
}

// A table with Bob at seat 2 and Cy at seat 3, watched by the own player. If the table does not
// open, the assertion in SetUp keeps the test body from running.
class Social : public TableTest {
 protected:
  // Bob's user id, not his seat. Mutes, mentions and cards go by this id, while chat messages from
  // the server name the seat, 2.
  static constexpr std::int64_t kBob = 900;

  void SetUp() override {
    enter(room_state({record(2, kBob, "Bob"), record(3, 901, "Cy")}));
    ASSERT_TRUE(table().is_up());
  }

  // Brings in the server's reply that puts the own player, id 4711, on seat 6 with 2,000 chips.
  void seat_me() {
    game reply;
    reply.set_cmd(static_cast<int>(Cmd::SitDown));
    reply.set_is_success(true);
    reply.add_user_list("me.png,42000,x,6,4711,0,2,,,2000,,,");
    receive(reply);
    // Forgets what was sent so far, so that later checks count only messages sent from the seat.
    client.net().sent.clear();
  }

  // Goes straight through the hub, so a test can read the result without waiting for a frame.
  void chat_line(int seat, const std::string& text) {
    game line;
    line.set_cmd(static_cast<int>(Cmd::Chat));
    line.set_is_success(true);
    line.set_index(seat);
    line.set_msg(text);
    receive(line);
  }

  // Keeps the order of sending and leaves out other commands, so a test can compare the whole list
  // at once.
  std::vector<std::string> sent_lines() {
    std::vector<std::string> lines;
    for (const game& message : sent()) {
      if (message.cmd() == static_cast<int>(Cmd::Chat)) lines.push_back(message.msg());
    }
    return lines;
  }

  // A missing panel or list also counts as 0 rows, so only a count above zero proves that the
  // history is there.
  std::size_t history_rows() {
    Node* box = client.find("UIChat.bg");
    auto* list = box ? dynamic_cast<ListView*>(box->get_child("list_record")) : nullptr;
    return list ? list->item_count() : 0;
  }

  /// The speech bubble of a seat.
  Node* bubble(int seat) {
    // Searches depth first and returns the first match. The lambda calls itself, which is why it
    // is held in a std::function and names its return type.
    const std::function<Node*(Node&)> search = [&](Node& node) -> Node* {
      if (node.name() == "chat") return &node;
      for (const auto& child : node.children()) {
        if (Node* found = search(*child)) return found;
      }
      return nullptr;
    };
    Node* found = search(*table().sit_player_list.at(seat));
    // ASSERT_TRUE works only in functions that return void, so a missing bubble is recorded with
    // EXPECT_TRUE.
    EXPECT_TRUE(found);
    return found;
  }

  static std::string reply_body(const RequestData& reply) {
    std::string body;
    reply.SerializeToString(&body);
    return body;
  }
};

TEST_F(Social, ChatSendsPhrasesTextAndEmoticons) {
  // Standing: an emoticon goes, a text does not.
  table().btn_chat_touch();
  client.wait(0.5);
  client.tap("UIChat.bg.check_face");
  client.wait(0.1);
  // A tap on a face sends it at once and closes the panel, with no press of the send button.
  client.tap("UIChat.bg.face_grid.face7");
  client.wait(0.5);
  EXPECT_FALSE(the<UIChat>().is_up());
  the<UIChat>().show();
  // The own player is still standing, so this text must not show up among the sent lines.
  the<UIChat>().set_input_text("hello");
  the<UIChat>().btn_send_touch();
  EXPECT_EQ(sent_lines(), std::vector<std::string>{"#7#"});

  // Sitting down also clears the sent "#7#", so the list at the end starts with the phrase.
  seat_me();
  client.wait(0.5);
  the<UIChat>().show();
  client.wait(0.5);
  // Typed text reads light on the dark field, as in every other field.
  EXPECT_EQ(client.at("UIChat.bg.input").as<TextField>().options().text_color, kWhite);
  client.tap("UIChat.bg.btn_at");
  // The entries of the mention list are told apart by user id, here "at_item#900".
  client.tap("UIChat.bg.at_panel.list_at.at_item#" + std::to_string(kBob));
  the<UIChat>().btn_back_touch();
  client.wait(0.1);
  client.tap("UIChat.bg.list_common.phrase_item");
  the<UIChat>().btn_send_touch();
  client.wait(0.5);
  the<UIChat>().show();
  the<UIChat>().set_input_text("gl all");
  client.wait(0.4);
  client.driver().run("shot chat_typed.png");  // into the build folder, to look at
  the<UIChat>().btn_send_touch();
  const std::string phrase(String_table(Text::FirstChatPhrase));
  // The mention and the phrase go out as one line, and the line after it has no mention in front.
  EXPECT_EQ(sent_lines(), (std::vector<std::string>{"@Bob " + phrase, "gl all"}));
}

// Four lines come in and two become chat entries: the muted player's text and the number too long
// for a picture, which counts as text. "nice #5# hand" and "#3#" are emoticons and leave no entry,
// even with words around the number.
TEST_F(Social, IncomingChatHidesMutedPlayersAndKeepsUnknownEmoticonsAsText) {
  the<configuration>().add_masker(kBob);
  the<UIChat>().show();
  client.wait(0.5);
  chat_line(2, "from a muted player");
  chat_line(3, "#99999999999999999999#");
  chat_line(3, "nice #5# hand");
  chat_line(2, "#3#");
  ASSERT_EQ(table().chat_list.size(), 2u);
  EXPECT_EQ(table().chat_list[0].str, "from a muted player");
  EXPECT_EQ(table().chat_list[1].name, "Cy");
  EXPECT_EQ(history_rows(), 1u);  // the muted line is entered, not shown
  EXPECT_FALSE(bubble(2)->visible());
  EXPECT_TRUE(bubble(3)->visible());
  // The mute goes into the stored settings, so it is taken out again at the end.
  the<configuration>().del_masker(kBob);
}

TEST_F(Social, InviteListAndInvitations) {
  seat_me();
  // The invite button of a free seat opens the panel.
  client.tap("UIRoomScene.btn_invite");
  ASSERT_TRUE(the<UIInvite>().is_up());
  ASSERT_FALSE(client.http().pending().empty());
  // The request stays pending until the test answers it, so its address can be checked first. It
  // must carry the own user id.
  EXPECT_NE(client.http().pending().back().request.url.find(
                "?action=FriendList&ver=friends&pageIndex=-1&id=4711"),
            std::string::npos);
  RequestData reply;
  // The rows have the layout that parse_friend reads. The fifth field tells whether the friend is
  // at a table: 0 for Dee, who can be invited, and 1 for Eve.
  reply.add_arr("42,Dee,http://x/d.png,0,0,150000");
  reply.add_arr("43,Eve,http://x/e.png,1,1,10");
  client.http().answer("FriendList", {200, reply_body(reply)});
  client.wait(0.1);
  EXPECT_FALSE(client.find("UIInvite.bg.wait"));
  client.tap("UIInvite.bg.list.item.btn_invite#42");
  // The second tap must send nothing: the count below expects a single invitation for 42.
  client.tap("UIInvite.bg.list.item.btn_invite#42");
  // A friend at a table: the button takes no taps, and its handler sends nothing either.
  auto* list = dynamic_cast<ListView*>(client.find("UIInvite.bg.list"));
  ASSERT_TRUE(list && list->item_count() == 2);
  Node* playing = list->item(1).get_child("btn_invite");
  ASSERT_TRUE(playing);
  EXPECT_FALSE(playing->touch_enabled());
  // The male mark for sex 1 alone; any other sex, a missing one among them, shows the female.
  RequestData sexes;
  for (const char* row :
       {"50,Al,,1,0,1", "51,Bea,,0,0,1", "52,Cal,,x,0,1", "53,Dot,,,0,1", "54,Ed", "55,Flo,,2,0,1"})
    sexes.add_arr(row);
  table().back_touch();
  client.wait(3.5);
  client.tap("UIRoomScene.btn_invite");
  client.http().answer("FriendList", {200, reply_body(sexes)});
  client.wait(0.1);
  // Looked up again, because the earlier pointer belongs to the first opening of the panel.
  list = dynamic_cast<ListView*>(client.find("UIInvite.bg.list"));
  ASSERT_TRUE(list && list->item_count() == 6);
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(list->item(row).get_child("sex")->picture(),
              row == 0 ? "Invite_male.png" : "invite_female.png")
        << sexes.arr(row);
  }
  std::vector<game> invites;
  for (const game& message : sent()) {
    if (message.cmd() == static_cast<int>(Cmd::Invite)) invites.push_back(message);
  }
  // Sitting down cleared the sent messages, so this covers both openings of the panel and every
  // tap in them.
  ASSERT_EQ(invites.size(), 1u);
  EXPECT_EQ(invites[0].user_id(), 42);
  EXPECT_EQ(invites[0].token(), "t0ken");

  table().back_touch();
  client.wait(0.5);
  EXPECT_FALSE(the<UIInvite>().is_up());
}

TEST_F(Social, APlayerCardTakesOnlyTheProfileOfItsOwnPlayer) {
  the<UIPlayerBriefInfo>().show(kBob);
  the<UIPlayerBriefInfo>().hide();
  the<UIPlayerBriefInfo>().show(901);
  RequestData bob;
  bob.set_nickname("Bob");
  // The last two fields make the rate: 37 of 120 gives the "30%" checked below.
  bob.set_msg("|5000|1,2,3|120|37");
  // Bob's late reply reaches Cy's card and must not fill it.
  the<UIPlayerBriefInfo>().profile_reply(kBob, bob);
  auto* name = dynamic_cast<Label*>(client.find("UIPlayerBriefInfo.bg.name"));
  ASSERT_TRUE(name);
  EXPECT_NE(name->text(), "Bob");
  // Cy's reply differs from Bob's only in the name, so the user id passed with it is what decides
  // whether the card takes it.
  RequestData cy = bob;
  cy.set_nickname("Cy");
  the<UIPlayerBriefInfo>().profile_reply(901, cy);
  EXPECT_EQ(name->text(), "Cy");
  auto* rate = dynamic_cast<Label*>(client.find("UIPlayerBriefInfo.bg.rate"));
  ASSERT_TRUE(rate);
  EXPECT_EQ(rate->text(), "30%");
  client.driver().run("shot player_card.png");  // into the build folder, to look at
}

TEST_F(Social, MutingFromTheCardIsStoredAndFollowsTheMark) {
  the<UIPlayerBriefInfo>().show(kBob);
  Node* button = client.find("UIPlayerBriefInfo.bg.mask");
  ASSERT_TRUE(button);
  // The two pictures lie inside the button and take turns: one is visible while the other is
  // hidden.
  Node* mark = button->get_child("mask");
  Node* speaker = button->get_child("icon");
  ASSERT_TRUE(mark && speaker);
  EXPECT_FALSE(mark->visible());
  EXPECT_TRUE(speaker->visible());
  client.driver().run("shot player_card_heard.png");  // into the build folder, to look at
  client.tap("UIPlayerBriefInfo.bg.mask");
  // Muted, the button turns red and the struck speaker stands in place of the one that plays.
  EXPECT_TRUE(mark->visible());
  EXPECT_FALSE(speaker->visible());
  EXPECT_EQ(button->picture(), "res/common/btn_red.png");
  client.driver().run("shot player_card_muted.png");
  EXPECT_TRUE(the<configuration>().get_is_masker(kBob));
  // Loads the settings again. The mute must survive this, which shows that it was stored and not
  // just kept in memory.
  the<configuration>().init();
  EXPECT_TRUE(the<configuration>().get_is_masker(kBob));
  client.tap("UIPlayerBriefInfo.bg.mask");
  EXPECT_FALSE(mark->visible());
  EXPECT_TRUE(speaker->visible());
  EXPECT_EQ(button->picture(), "res/common/btn_blue.png");
  the<configuration>().init();
  EXPECT_FALSE(the<configuration>().get_is_masker(kBob));
  the<UIPlayerBriefInfo>().hide();
  the<UIPlayerBriefInfo>().show(kOwnId);
  Node* own_mask = client.find("UIPlayerBriefInfo.bg.mask");
  // Nobody can mute themselves: on the own card the button is either missing or hidden.
  EXPECT_TRUE(!own_mask || !own_mask->visible());
}

// The chat button while a chat is up, hidden by a touch on the felt or shrinking after the back
// key, once left a second panel and an entry that no panel answered: the back key went dead.
TEST_F(Social, EveryWayOfReopeningTheChatLeavesOneBackKeyEntry) {
  const auto back = [&] {
    client.app().stage().key(Key::Back);
    client.wait(0.05);
  };
  const auto felt = [&] { table().back_touch(); };
  const auto chat = [&] { table().btn_chat_touch(); };
  // Each case ends with the chat open, whatever state the button found it in. The short waits
  // between the steps make the next one fall in the middle of an animation.
  const std::pair<const char*, std::vector<std::function<void()>>> cases[] = {
      {"chat twice", {chat, chat}},
      {"hidden, then chat", {chat, felt, chat}},
      {"shrinking, then chat", {chat, back, chat}},
      {"growing, hidden, then chat", {chat, felt, chat, felt, chat}},
  };
  for (const auto& [name, steps] : cases) {
    for (const auto& step : steps) {
      step();
      client.wait(0.05);
    }
    client.wait(0.5);
    // One press must be enough. A second panel or a leftover entry would still be there after it.
    back();
    client.wait(0.5);
    EXPECT_FALSE(MainScene().panel_layer().get_child("UIChat")) << name;
    // The back key works through this list, so the panel's entry has to go together with the
    // panel.
    const auto& shown = MainScene().show_list();
    EXPECT_TRUE(std::ranges::none_of(shown, [](const auto& entry) {
      return entry.name == "UIChat";
    })) << name;
  }
  // A chat hidden while lines came shows them when it opens again.
  chat();
  client.wait(0.5);
  felt();
  chat_line(3, "while hidden");
  chat();
  client.wait(0.5);
  EXPECT_EQ(history_rows(), 1u);
}

// The chat button once rebuilt a chat that `back_touch` had hidden: it grew in again on the
// phrases tab, without the typed text and the mention.
TEST_F(Social, TheChatButtonShowsAHiddenChatAsItWas) {
  table().btn_chat_touch();
  client.wait(0.5);
  client.tap("UIChat.bg.btn_at");
  client.tap("UIChat.bg.at_panel.list_at.at_item#" + std::to_string(kBob));
  the<UIChat>().btn_back_touch();
  client.tap("UIChat.bg.check_record");
  // Setting the text replaces the whole field, so the mention is read back and put in front of the
  // new words.
  the<UIChat>().set_input_text(the<UIChat>().input_text() + "nice hand");
  // Kept to compare with the node found after reopening: the same pointer means that the panel was
  // not rebuilt.
  Node* panel = MainScene().panel_layer().get_child("UIChat");
  ASSERT_TRUE(panel);

  table().back_touch();
  ASSERT_FALSE(panel->visible());
  // Hidden is not closed: the panel can't be seen but still counts as up, and so it goes on taking
  // lines.
  EXPECT_TRUE(the<UIChat>().is_up());
  chat_line(3, "while hidden");
  chat_line(2, "and another");
  auto* record = dynamic_cast<ListView*>(panel->get_child("bg.list_record"));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->item_count(), 2u) << "lines reach the hidden panel";

  table().btn_chat_touch();
  EXPECT_EQ(MainScene().panel_layer().get_child("UIChat"), panel);
  EXPECT_TRUE(panel->visible());
  Node* box = panel->get_child("bg");
  ASSERT_TRUE(box);
  // Read with no wait after the button, when a panel that grows in would still be below full size.
  EXPECT_DOUBLE_EQ(box->scale().x, 1) << "no growth";
  auto* tab = dynamic_cast<CheckBox*>(panel->get_child("bg.check_record"));
  ASSERT_TRUE(tab);
  EXPECT_TRUE(tab->selected());
  EXPECT_TRUE(record->visible());
  EXPECT_EQ(the<UIChat>().input_text(), "@Bob nice hand");
  // The mention is held apart from the typed text as well, and both must come through the hiding.
  EXPECT_EQ(the<UIChat>().at_str, "@Bob ");
  EXPECT_EQ(history_rows(), 2u);
}

/// What a top seat says, and its emoticon, stay in the window when a resize takes room from its
/// top, where the same line said at the new size would stand.
TEST_F(TableTest, ATopSeatsBubbleAndEmoticonStayInTheWindowThroughAResize) {
  // Nobody sits down here, so the view is not turned and seats 1 and 7 stand at positions 1 and 7.
  enter(room_state({record(1, 10, "Lucy"), record(7, 11, "Bo")}));
  const auto said = [](int seat, const std::string& text) {
    game line = message(Cmd::Chat);
    line.set_is_success(true);
    line.set_index(seat);
    line.set_msg(text);
    return line;
  };
  const std::string words = "Well played, that was a very lucky river";
  arrive({said(1, words), said(7, "#3#")});
  Node& bubble = table().sit_player_list.at(1)->child("seat.chat");
  const auto face = [this]() -> Node* {
    // The emoticon is found by its picture among the parts of the seat, and null means that it is
    // not showing.
    for (const auto& part : table().sit_player_list.at(7)->child("seat").children())
      if (part->picture() == "res/face/f3.png") return part.get();
    return nullptr;
  };
  ASSERT_TRUE(bubble.visible() && face());
  // Only the height changes, from 720 to 640, which takes the room from above the top seats.
  client.display().resize(1280, 640);
  client.wait(0.1);
  const double top = stage().size().height;
  EXPECT_LE(bubble.screen_box().top(), top);
  EXPECT_LE(face()->screen_box().top(), top);
  const Rect resized = bubble.screen_box();
  // The same words said again lay the bubble out afresh at the new size. It must land where the
  // resize had moved the old one.
  arrive({said(1, words)});
  expect_same_places({resized}, {bubble.screen_box()});
}

}  // namespace
}  // namespace zerov::testing
