/*
 * Checks the player profile, for oneself and for others, by opening it in a simulated app,
 * answering its pending requests and reading back the nodes, the shared user record and the drawn
 * picture. Opening a profile sends a statistics request, of type 2 for oneself and type 3 for
 * another player, and its reply fills the card. Edits, bindings and picked pictures go the other
 * way, from a tap or call into the record and, where one is due, a request. Much of the code
 * concerns replies that come late, fail or arrive out of order, so the tests choose when each
 * request is answered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RequestData.pb.h"
#include "account/configuration.h"
#include "account/user_info.h"
#include "core/scene.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/text_field.h"
#include "lobby/play_info.h"
#include "lobby/play_infochi.h"
#include "platform/display.h"
#include "support/found.h"
#include "support/test_app.h"

namespace zerov {
namespace {

constexpr std::int64_t kPlayer = 4711;
constexpr std::int64_t kOther = 77;
// A statistics reply is split at the bars: 900 is the largest win, the comma list the best hand,
// and the 3 and 2 after it the rounds played and won. The letters stand where a number or card
// would be, so parsing has to get past them.
constexpr char kStatistics[] = "x|900|51,x,13|3|2|a|b|4|5|6|1|2|3|4";

// No rounds played gives "0%" without a division. Otherwise the share is rounded to two decimals,
// which are kept even when zero: 1 of 8 is "12.50%".
TEST(ProfileStatistics, WinRateHasTwoDecimals) {
  struct Case {
    std::int64_t won, played;
    const char* shown;
  };
  for (const Case& test : {Case{0, 0, "0%"}, Case{2, 3, "66.67%"}, Case{1, 8, "12.50%"}}) {
    EXPECT_EQ(win_percent(test.won, test.played), test.shown) << test.won << "/" << test.played;
  }
}

class Profile : public ::testing::Test {
 protected:
  // Writes through a reference to the shared record, so whatever an earlier test left in these
  // fields is replaced before a profile reads them.
  Profile() {
    Scene::create();
    UserInfoTable& own = UserInfo();
    own.userId = kPlayer;
    own.sessionId = "t0ken";
    own.userName = "Ann";
    own.goldCoin = 5000;
    own.sex = male;
    the<UserInfoUtil>().new_session();
  }

  /// Answers the oldest Knockout request of `type`.
  void answer(int type, const RequestData& reply) {
    // Names the asking player as well as the type, so the text matches a request of this player
    // only.
    const std::string part =
        "action=Knockout&ver=var&id=" + std::to_string(kPlayer) + "&type=" + std::to_string(type);
    // A failed ASSERT leaves only this helper, not the test that called it; the test runs on and
    // its own checks fail in turn.
    ASSERT_TRUE(client.http().answer(part, {200, reply.SerializeAsString()})) << part;
    client.wait(0.05);
  }
  static RequestData other_reply() {
    RequestData reply;
    reply.set_nickname("Otto");
    reply.set_goldcoin(123);
    reply.set_gender(0);
    reply.set_gold(0);
    reply.set_imgflag(1);
    reply.set_msg(kStatistics);
    return reply;
  }
  /// Closes the profile, then opens it for `id`, grown.
  void reopen(PlayInfo::Who who, std::int64_t id) {
    // The closing is given 0.3 s to finish before the next showing starts. Requests of the closed
    // showing stay pending and can still be answered.
    profile.hide();
    client.wait(0.3);
    profile.show(who, id);
    client.wait(0.3);
  }
  // A missing node, or one that is no label, gives "(none)", so a comparison fails with a readable
  // value instead of following a null pointer.
  std::string text(std::string_view path) {
    auto* label = dynamic_cast<Label*>(client.find(path));
    return label ? label->text() : "(none)";
  }
  // Looks the field up on each call, because a reopened profile is built again and a kept
  // reference would point into the old one.
  TextField& name() {
    return testing::found(dynamic_cast<TextField*>(client.find("PlayInfo.infobg.changename")),
                          "name");
  }
  // Copies the URLs, so the result stays valid when an answer changes the pending list. Answered
  // requests are not in it.
  std::vector<std::string> asked(std::string_view action) {
    std::vector<std::string> urls;
    for (const auto& pending : client.http().pending()) {
      if (pending.request.url.find(action) != std::string::npos)
        urls.push_back(pending.request.url);
    }
    return urls;
  }
  // Declared before profile, and therefore constructed first: the app is up when the profile
  // singleton is fetched.
  testing::TestApp client;
  PlayInfo& profile = the<PlayInfo>();
};

TEST_F(Profile, OwnProfileReadsItsStatisticsIntoTheRecordAndTheTabs) {
  profile.show(PlayInfo::MySelf, kPlayer);
  client.wait(0.3);
  EXPECT_EQ(text("PlayInfo.infobg.idname"), "ID:4711");
  EXPECT_EQ(name().value(), "Ann");
  ASSERT_EQ(asked("action=Knockout").size(), 1u);
  EXPECT_NE(asked("action=Knockout")[0].find("type=2&search_id=4711"), std::string::npos);
  RequestData reply;
  reply.set_msg(kStatistics);
  answer(2, reply);
  EXPECT_EQ(UserInfo().maxWinGold, 900);
  // The record's win count is a sum over several pieces, 7 here, and is not what the rate is made
  // of: that uses 2 wins in 3 rounds, 66.67%.
  EXPECT_EQ(UserInfo().jb_winNum, 1 + 2 + 4);
  EXPECT_EQ(UserInfo().jb_playNum, 3);
  EXPECT_EQ(text("PlayInfo.infobg.info.normalinfo.winp"), "Win Rate: 66.67%");
  // 51, a piece that is no card and 13: two cards.
  Node* cards = client.find("PlayInfo.infobg.info.normalinfo.bestcards.cards");
  ASSERT_NE(cards, nullptr);
  EXPECT_EQ(cards->children().size(), 2u);
  // The second tab is filled from the same reply; the tap sends nothing that would need an answer.
  client.tap("PlayInfo.infobg.ttCheck");
  EXPECT_EQ(text("PlayInfo.infobg.info.taotaiinfo.maxwin"), "4");
  EXPECT_EQ(text("PlayInfo.infobg.info.taotaiinfo.playNum"), "Rounds Played: 6");
}

TEST_F(Profile, AFiveCardBestHandLiesWithinTheBox) {
  profile.show(PlayInfo::MySelf, kPlayer);
  client.wait(0.3);
  RequestData reply;
  reply.set_msg("0|78|35,10,13,38,21|12|7|0|0|0|0|0|0|0|0|0");
  answer(2, reply);
  client.wait(0.3);
  Node* cards = client.find("PlayInfo.infobg.info.normalinfo.bestcards.cards");
  ASSERT_NE(cards, nullptr);
  ASSERT_EQ(cards->children().size(), 5u);
  // Five cards are the widest hand. Each must end at least 20 units before the box's right edge
  // and start to the right of the win rate text, which is the room left for them.
  const Rect box = client.find("PlayInfo.infobg")->screen_box();
  const Rect stats = client.find("PlayInfo.infobg.info.normalinfo.winp")->screen_box();
  for (const auto& card : cards->children()) {
    const Rect at = card->screen_box();
    EXPECT_LE(at.right(), box.right() - 20);
    EXPECT_GT(at.origin.x, stats.right());
  }
}

TEST_F(Profile, AnotherPlayersReplyFillsOnlyTheShowingThatAskedForIt) {
  profile.show(PlayInfo::Another, kOther);
  client.wait(0.3);
  // The account section and the edit button belong to one's own profile and are not built for
  // another player.
  EXPECT_EQ(client.find("PlayInfo.infobg.ucid"), nullptr);
  EXPECT_EQ(client.find("PlayInfo.infobg.edit_check"), nullptr);
  reopen(PlayInfo::MySelf, kPlayer);
  // The late reply of the closed showing comes while the own profile is up.
  answer(3, other_reply());
  EXPECT_EQ(UserInfo().userName, "Ann");
  EXPECT_EQ(UserInfo().goldCoin, 5000);
  EXPECT_EQ(name().value(), "Ann");

  reopen(PlayInfo::Another, kOther);
  // The first type 3 request was used up by the late reply above, so this answers the one sent by
  // the new showing.
  answer(3, other_reply());
  EXPECT_EQ(name().value(), "Otto");
  // The shown player's sex is in profile.user and comes from gender 0 in the reply. profile.sex is
  // the own player's choice, which is why it is still male at the end.
  EXPECT_EQ(profile.user.sex, female);
  auto* watch = dynamic_cast<Button*>(client.find("PlayInfo.infobg.guanzhanbtn"));
  auto* add = dynamic_cast<Button*>(client.find("PlayInfo.infobg.addfriendbtn"));
  ASSERT_TRUE(watch && add);
  EXPECT_FALSE(watch->enabled()) << "not at a table";
  EXPECT_FALSE(add->enabled()) << "a friend already";
  EXPECT_EQ(client.find("PlayInfo.infobg.addchip"), nullptr);
  // Its sex icon never flips, however the own profile was left.
  profile.changeSex();
  EXPECT_EQ(profile.sex, male);
}

TEST_F(Profile, AnotherPlayersCardClaimsNothingBeforeItsReplyNorAfterAFailure) {
  // Run both before the reply and after the failure: the card may show the id it was opened with,
  // but no sex, coins or chip button that it would have to make up.
  const auto empty_card = [&] {
    EXPECT_EQ(text("PlayInfo.infobg.idname"), "ID:77") << "the one thing known";
    for (const char* part : {"sex_image", "chipicon", "coinnum", "addchip"}) {
      EXPECT_EQ(client.find(std::string("PlayInfo.infobg.") + part), nullptr) << part;
    }
  };
  // A list drew this player before: the head it knows is true already.
  the<UserInfoUtil>().UserInfoList[kOther] = {.headImageUrl = "", .sex = female};
  profile.show(PlayInfo::Another, kOther);
  client.wait(0.3);
  empty_card();
  // The list entry has no picture address, so the head falls back to the default for its sex,
  // while the sex icon still waits for the reply.
  EXPECT_EQ(client.at("PlayInfo.infobg.clipnode.headimage").picture(),
            "res/temp/woman_oneself.png");
  // A failed request must also take down the loading sign, or the card would seem to wait for
  // ever.
  ASSERT_TRUE(client.http().answer("type=3", {500, ""}));
  client.wait(0.05);
  empty_card();
  EXPECT_EQ(client.find("PlayInfo.infobg.loading"), nullptr);

  reopen(PlayInfo::Another, kOther);
  answer(3, other_reply());
  EXPECT_EQ(client.at("PlayInfo.infobg.sex_image").picture(), "res/zavqres/invite_sex_women.png");
  EXPECT_EQ(text("PlayInfo.infobg.coinnum"), "123");
  EXPECT_EQ(client.find("PlayInfo.infobg.addchip"), nullptr) << "never in another's card";
}

// Follows one edit through its three ends: an empty name that is not sent, a changed name and sex
// that the server refuses, and a commit without changes.
TEST_F(Profile, AnEditSavesTheNameOnceAndAFailedSaveGoesBack) {
  profile.show(PlayInfo::MySelf, kPlayer);
  client.wait(0.3);
  client.tap("PlayInfo.infobg.edit_check");
  ASSERT_NE(client.find("PlayInfo.infobg.edit_checked"), nullptr);

  // An empty name keeps the edit open, sends nothing and puts the saved name back.
  name().set_value("");
  client.tap("PlayInfo.infobg.edit_checked");
  // edit_check_state is false while the edit is open and true once it has been committed.
  EXPECT_FALSE(profile.edit_check_state);
  ASSERT_NE(client.find("PlayInfo.infobg.edit_checked"), nullptr);
  EXPECT_TRUE(client.at("PlayInfo.infobg.sex_image_bg").visible());
  EXPECT_EQ(name().value(), "Ann");
  EXPECT_TRUE(asked("ChangeUserinfo").empty());

  name().set_value("Jo Ann & Co");
  client.tap("PlayInfo.infobg.sex_image");
  client.tap("PlayInfo.infobg.edit_checked");
  EXPECT_TRUE(profile.edit_check_state);
  ASSERT_EQ(asked("ChangeUserinfo").size(), 1u);
  // The name is form-encoded: spaces become + and the ampersand %26, which unescaped would end the
  // nickName value early. Gender 0 is the female chosen by the tap on the icon.
  EXPECT_NE(asked("ChangeUserinfo")[0].find("nickName=Jo+Ann+%26+Co&gender=0&id=4711"),
            std::string::npos);
  RequestData refused;
  refused.set_result(false);
  ASSERT_TRUE(client.http().answer("ChangeUserinfo", {200, refused.SerializeAsString()}));
  client.wait(0.05);
  // The refusal restores name and sex together, in the record as well as in the profile.
  EXPECT_EQ(UserInfo().userName, "Ann");
  EXPECT_EQ(UserInfo().sex, male);
  EXPECT_EQ(profile.sex, male);
  // Committing again without taps sends nothing.
  client.tap("PlayInfo.infobg.edit_check");
  client.tap("PlayInfo.infobg.edit_checked");
  EXPECT_TRUE(asked("ChangeUserinfo").empty());
}

// Two saves on their way, the second refused: in either order of the answers the name that the
// server confirmed comes back, in the record, the profile and a reopened profile.
TEST_F(Profile, ARefusalAfterAnotherSavePutsBackTheConfirmedName) {
  RequestData saved;
  saved.set_result(true);
  RequestData refused;
  refused.set_result(false);
  for (const bool first_answered_first : {true, false}) {
    SCOPED_TRACE(first_answered_first);
    // The previous round ends with the first typed name confirmed, so the starting name is set
    // again.
    UserInfo().userName = "Ann";
    profile.show(PlayInfo::MySelf, kPlayer);
    client.wait(0.3);
    // Both edits are committed before either is answered, which leaves two saves pending at once.
    for (const char* typed : {"Bea", "Cleo"}) {
      client.tap("PlayInfo.infobg.edit_check");
      name().set_value(typed);
      client.tap("PlayInfo.infobg.edit_checked");
    }
    ASSERT_EQ(asked("ChangeUserinfo").size(), 2u);
    // A profile built again meanwhile keeps the name last confirmed as the one to go back to.
    reopen(PlayInfo::MySelf, kPlayer);
    // Both requests have the same action, so the typed name picks the one to answer. That is what
    // allows the second to be answered first.
    const auto answer_save = [this](const char* name, const RequestData& reply) {
      ASSERT_TRUE(
          client.http().answer(std::string("nickName=") + name, {200, reply.SerializeAsString()}));
      client.wait(0.05);
    };
    if (first_answered_first) answer_save("Bea", saved);
    // When this refusal comes first, nothing newer than the starting name is confirmed yet; the
    // later success of the first save must then still bring its name into the record and the
    // field.
    answer_save("Cleo", refused);
    if (!first_answered_first) answer_save("Bea", saved);
    EXPECT_EQ(UserInfo().userName, "Bea");
    EXPECT_EQ(profile.localName, "Bea");
    EXPECT_EQ(name().value(), "Bea");
    profile.hide();
    client.wait(0.3);
  }
}

TEST_F(Profile, ARefusedSaveShowsTheLongSavedNameFromItsStart) {
  const std::string saved = "Bartholomew Montgomery";  // far wider than the field
  UserInfo().userName = saved;
  profile.show(PlayInfo::MySelf, kPlayer);
  client.wait(0.3);
  client.tap("PlayInfo.infobg.edit_check");
  name().set_value("Bart");
  client.tap("PlayInfo.infobg.edit_checked");
  RequestData refused;
  refused.set_result(false);
  ASSERT_TRUE(client.http().answer("ChangeUserinfo", {200, refused.SerializeAsString()}));
  client.wait(0.05);
  EXPECT_EQ(UserInfo().userName, saved);
  // The field's value may be shorter than the saved name, so only its beginning is checked, and
  // the search below looks for the value as the field holds it.
  ASSERT_TRUE(name().value().starts_with("Bartholo")) << name().value();
  std::optional<double> drawn_at;
  // Looks through the frame's draw commands for the text run of the name and takes the screen x of
  // its origin. If none matches, drawn_at stays empty and the ASSERT stops the test before it is
  // read.
  for (const DrawCommand& command : client.app().stage().finish_frame()) {
    const auto* run = std::get_if<TextRun>(&command.what);
    if (run && run->text == name().value()) drawn_at = command.transform.apply({0, 0}).x;
  }
  ASSERT_TRUE(drawn_at);
  // Text that starts one padding inside the field is not scrolled. A scroll position kept from the
  // edit would draw it further left and hide its first letters.
  EXPECT_NEAR(*drawn_at, name().to_screen({name().options().padding, 0}).x, 0.01);
}

TEST_F(Profile, BindingsLeaveTheStateOnlyByTheirOwnCompletion) {
  struct Case {
    int state, completed, after;
  };
  UserInfo().binding_statu = 3;
  profile.show(PlayInfo::MySelf, kPlayer);
  client.wait(0.3);
  // In these rows the new state is the bits that state and completed share: 3 with 1 leaves 1, 2
  // with 2 stays 2, and 2 with 1 leaves 0. Repeating a completion therefore changes nothing.
  for (const Case& test :
       {Case{3, 1, 1}, Case{1, 1, 1}, Case{3, 2, 2}, Case{2, 2, 2}, Case{2, 1, 0}, Case{1, 2, 0}}) {
    UserInfo().binding_statu = test.state;
    profile.updata_binding(test.completed);
    EXPECT_EQ(UserInfo().binding_statu, test.after) << test.state << " " << test.completed;
    // The sign at the account binding is missing as long as bit 2 is set in the state, and present
    // for 0 and 1.
    const bool account = test.after == 2 || test.after == 3;
    EXPECT_EQ(client.find("PlayInfo.infobg.ucid.account_binding.sign") == nullptr, account);
  }
}

TEST(ProfileOnThePhone, ASocialBindingTakesTheNetworksNameAndLeavesTheEmailBinding) {
  // Builds its own app instead of using the fixture, whose app is made with default arguments, and
  // so has to set the scene and the record itself.
  testing::TestApp client({}, true);
  Scene::create();
  UserInfo().userId = kPlayer;
  UserInfo().userName = "Ann";
  UserInfo().binding_statu = PlayInfo::All_binding;
  the<PlayInfo>().show(PlayInfo::MySelf, kPlayer);
  client.wait(0.3);
  client.tap("PlayInfo.infobg.ucid.Button_48");
  client.wait(0.1);
  const auto& pending = client.http().pending();
  // The iterator points into the live pending list, so it is read before the answer below changes
  // that list.
  const auto bind = std::ranges::find_if(pending, [](const auto& request) {
    return request.request.url.find("action=BangDing") != std::string::npos;
  });
  ASSERT_NE(bind, pending.end());
  // The stand-in's profile is a woman's, with an escaped picture address.
  EXPECT_NE(bind->request.url.find("&id=4711&nick_name=Robin+Vale&sex=0&photo="), std::string::npos)
      << bind->request.url;
  RequestData reply;
  reply.set_msg("SUCCESS");
  reply.set_nickname("Robin Vale");
  reply.set_randomfinish(0);
  reply.set_imagename("http://127.0.0.1/head/robin.png");
  ASSERT_TRUE(client.http().answer("action=BangDing", {200, reply.SerializeAsString()}));
  client.wait(0.05);
  EXPECT_EQ(UserInfo().userName, "Robin Vale");
  EXPECT_EQ(UserInfo().sex, female);
  // Of the two open bindings only the account one is left: its sign stays away while the social
  // button gets one. The login type switches to the network as well.
  EXPECT_EQ(UserInfo().binding_statu, PlayInfo::Account_binding);
  EXPECT_EQ(the<PlayInfo>().localName, "Robin Vale");
  EXPECT_EQ(the<configuration>().get_login_type(), configuration::FaceBook_login);
  EXPECT_EQ(client.find("PlayInfo.infobg.ucid.account_binding.sign"), nullptr);
  EXPECT_NE(client.find("PlayInfo.infobg.ucid.Button_48.sign"), nullptr);
}

TEST_F(Profile, APickedPictureBecomesThePendingHeadWithoutAnUploadOffTheLobby) {
  auto& players = the<UserInfoUtil>();
  // Without an entry changeimage() has to make one, taking the sex from the record. If it made
  // none, at() would throw and fail the test.
  players.UserInfoList.erase(kPlayer);
  UserInfo().sex = female;
  the<PlayInfochi>().changeimage("/tmp/picked.png");
  const BriefInfo& entry = players.UserInfoList.at(kPlayer);
  EXPECT_EQ(entry.temp_tex, "/tmp/picked.png");
  EXPECT_EQ(entry.headImageUrl, "");
  EXPECT_EQ(entry.sex, female);
  // Gives an upload time to show up among the requests, so that the empty list means none was
  // sent.
  client.wait(0.1);
  EXPECT_TRUE(asked("UploadImage").empty());
}

// The host may write every picture under one path: a picture picked again is read again.
TEST_F(Profile, APicturePickedAgainUnderTheSamePathShowsItsNewContent) {
  namespace fs = std::filesystem;
  const std::string path = client.data_dir() + "/picked.png";
  const auto pick = [&](const char* picture) {
    // Replaces the file's content under the same name. Without an error code argument copy_file()
    // throws on failure, so a picture that is missing cannot go unnoticed.
    fs::copy_file(picture, path, fs::copy_options::overwrite_existing);
  };
  const auto place = [&](const std::string& picture, Vec2 corner) {
    auto image = std::make_unique<Image>(picture);
    image->set_anchor({0, 0});
    image->set_size({124, 124});  // a file of its own has no packaged density
    image->set_position(corner);
    client.app().stage().scene()->add(std::move(image));
  };
  constexpr Vec2 kPicked{100, 100};
  constexpr Vec2 kBeside{300, 100};
  // An offset from the picture's corner: near the left edge and half way down its 124 units.
  constexpr Vec2 kEdge{12, 62};  // the background by the edge of the disc
  pick("res/temp/men_oneself.png");
  place(path, kPicked);
  place("res/temp/woman_oneself.png", kBeside);
  client.wait(0.05);
  const Color woman = client.display().color_at(kBeside + kEdge);
  // The two pictures must differ at this spot, or the last check would hold even if the file were
  // never read again.
  ASSERT_NE(client.display().color_at(kPicked + kEdge), woman);

  pick("res/temp/woman_oneself.png");
  // Called after the file has changed, because this is what makes the path be read anew. The image
  // already in the scene is not replaced, yet must show the new content.
  the<PlayInfochi>().changeimage(path);
  client.wait(0.05);
  EXPECT_EQ(client.display().color_at(kPicked + kEdge), woman);
}

}  // namespace
}  // namespace zerov
