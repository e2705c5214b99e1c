/*
 * Drives the login from the first screen to the lobby against faked HTTP and socket sides. A tap
 * or a direct call sends a login request, the test answers it with a built reply, and a good one
 * either starts the socket at once or, for a new guest, opens the profile first. The scene changes
 * only when the socket is accepted. The fixture also collects log lines, so that an error line
 * fails a test and secrets can be searched for. Further tests cover the machine code, the name's
 * font size and the choice of server.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RequestData.pb.h"
#include "account/configuration.h"
#include "account/login_play_info.h"
#include "account/login_scene.h"
#include "account/ui_server_select.h"
#include "account/user_info.h"
#include "core/scene.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/text_field.h"
#include "lobby/menu_scene.h"
#include "net/socket_server.h"
#include "platform/machine_code.h"
#include "support/test_app.h"

namespace zerov {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr char kEmail[] = "ada@mail.test";
constexpr char kPassword[] = "s3cret-pass";
constexpr char kToken[] = "t0ken-of-42";

/// A client on the login screen, which answers login requests as the test says and keeps every
/// log line.
class LoginFlow : public ::testing::Test {
 protected:
  // The sink is set in the constructor body, when client and lines both exist, so what the client
  // logs while starting up is not collected. It captures this and belongs to the fixture's
  // lifetime.
  explicit LoginFlow(bool phone = false) : client({}, phone) {
    set_log_sink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) ADD_FAILURE() << "error line: " << line;
      lines.emplace_back(line);
    });
  }

  // Two fields carry something other than their names say: gender holds the first-login flag and
  // totalnum the kind of login. The defaults therefore describe a returning guest, and good(1) a
  // new one.
  static RequestData good(int first_login = 0, int kind = configuration::Guest_login) {
    RequestData reply;
    reply.set_msg("SUCCESS");
    reply.set_sessionid(kToken);
    reply.set_userid(42);
    reply.set_nickname("Ada");
    reply.set_gender(first_login);
    reply.set_totalnum(kind);
    return reply;
  }
  // A refusal arrives as a normal, decodable reply with status 200; just its msg differs from
  // SUCCESS.
  static RequestData refused() {
    RequestData reply;
    reply.set_msg("Wrong password");
    return reply;
  }
  // The wait after the answer gives the client time to act on it, so a test can check the outcome
  // on the next line.
  void answer(std::string_view action, const RequestData& reply) {
    ASSERT_TRUE(client.http().answer(action, {200, reply.SerializeAsString()})) << action;
    client.wait(0.05);
  }
  /// The addresses of the requests still waiting for an answer.
  std::vector<std::string> pending() {
    std::vector<std::string> urls;
    for (const auto& request : client.http().pending()) urls.push_back(request.request.url);
    return urls;
  }
  // Matches any part of an address. The text action=Login does not match action=FB_Login, so the
  // two kinds of request can be told apart.
  bool pending(std::string_view part) {
    for (const auto& url : pending()) {
      if (url.find(part) != std::string::npos) return true;
    }
    return false;
  }
  bool waiting() { return the<SocketServer>().waiting(); }
  void form_login(std::string email, std::string password) {
    the<LoginScene>().account_login({std::move(email), std::move(password)}, true);
    client.wait(0.05);
  }
  // Six seconds of client time between two guest or form logins on the same client; without them
  // the next attempt could be held back.
  void pass_throttle() { client.wait(6); }

  testing::TestApp client;
  LoginScene& login = the<LoginScene>();
  configuration& settings = the<configuration>();
  std::vector<std::string> lines;
};

TEST_F(LoginFlow, StartShowsTheLoginScreenAndSendsNothingForAGuest) {
  EXPECT_TRUE(login.is_up());
  client.driver().run("shot login_screen.png");  // into the build folder, to look at
  EXPECT_TRUE(client.http().pending().empty());
  EXPECT_FALSE(waiting());
}

TEST_F(LoginFlow, AGoodGuestLoginStartsTheSocketAndOpensANewSceneOnConnecting) {
  // The tap alone must already raise the wait indicator and store the kind of login as 1, before
  // any reply is in.
  client.tap("LoginScene.guest_login");
  EXPECT_TRUE(waiting());
  ASSERT_TRUE(pending("?action=Login&ver=var&machineCode=" + installation_code(client.data_dir()) +
                      "&login_type=1"));
  EXPECT_EQ(client.store().get_text("logintype"), "1");

  // With the first-login flag at 0 the client goes straight on: it asks for TypeValue, not for
  // GetImage, and opens the socket on port 7788.
  RequestData reply = good();
  reply.set_phone("25,0");
  answer("action=Login", reply);
  EXPECT_EQ(UserInfo().userId, 42);
  EXPECT_EQ(settings.get_login_type(), configuration::Guest_login);
  EXPECT_TRUE(pending("?action=TypeValue&ver=var&id=42"));
  EXPECT_FALSE(pending("GetImage"));
  EXPECT_EQ(client.net().port, 7788);
  EXPECT_TRUE(waiting()) << "until the socket connects";

  // Kept for comparison and never dereferenced, since the old scene may be gone once the socket is
  // accepted.
  Scene* before = &MainScene();
  client.net().accept();
  client.wait(0.05);
  EXPECT_NE(&MainScene(), before);
  EXPECT_FALSE(login.is_up());
  EXPECT_TRUE(the<MenuScene>().is_up());
}

TEST_F(LoginFlow, RepliesThatStartNothingLeaveTheLoginScreenUsable) {
  struct Case {
    const char* name;
    HttpResponse response;
  };
  // SUCCESS without a session id must not count as a login either.
  RequestData no_token = good();
  no_token.clear_sessionid();
  for (const auto& [name, response] :
       {Case{"refused", {200, refused().SerializeAsString()}},
        Case{"no token", {200, no_token.SerializeAsString()}},
        Case{"undecodable", {200, "\xff\x01 no message"}}, Case{"transport", {500, ""}}}) {
    // All four cases share one client, so each tap after the first also shows that the screen
    // still works after the failure before it. A port of 0 means that no socket was opened.
    client.tap("LoginScene.guest_login");
    ASSERT_TRUE(client.http().answer("action=Login", response)) << name;
    client.wait(0.05);
    EXPECT_FALSE(waiting()) << name;
    EXPECT_TRUE(login.is_up()) << name;
    EXPECT_EQ(client.net().port, 0) << name << ": no socket";
    EXPECT_NE(client.find("LoginScene.guest_login"), nullptr) << name;
    pass_throttle();
  }
}

// Only the login that came from the account form remembers its account, and only once it
// succeeded: a refused attempt and a later guest login leave the remembered one as it was.
TEST_F(LoginFlow, OnlyASuccessfulFormLoginRemembersItsAccount) {
  form_login(kEmail, kPassword);
  answer("action=Login", good(0, configuration::Account_login));
  EXPECT_EQ(settings.account_login_name(), kEmail);
  EXPECT_EQ(settings.account_login_password(), kPassword);
  pass_throttle();

  // The refused attempt uses another address and password, so remembering it too early, on sending
  // instead of on success, would show in the checks below. The guest login then succeeds and
  // changes the stored kind but not the account.
  form_login("eve@mail.test", "wrong-one");
  answer("action=Login", refused());
  pass_throttle();
  login.Guest_login("device-7");
  answer("action=Login", good(0, configuration::Guest_login));
  EXPECT_EQ(settings.account_login_name(), kEmail);
  EXPECT_EQ(settings.account_login_password(), kPassword);
  EXPECT_EQ(settings.get_login_type(), configuration::Guest_login);
}

TEST_F(LoginFlow, NoPasswordOrTokenReachesALogOrThePlainStore) {
  form_login(kEmail, kPassword);
  // The request address carries the wrapped password, so a log line quoting that address in full
  // fails the test as surely as one with the plain password.
  const std::string wrapped = login.wrap_login_password(kPassword);
  ASSERT_TRUE(pending("&email=ada@mail.test&password=" + wrapped + "&machineCode="));
  answer("action=Login", good(0, configuration::Account_login));
  client.wait(0.1);
  for (const std::string& line : lines) {
    for (const std::string& secret : {std::string(kPassword), wrapped, std::string(kToken)}) {
      EXPECT_THAT(line, Not(HasSubstr(secret)));
    }
  }
  client.store().commit();
  // The settings can still hand the password back, as the test before this one shows; here it must
  // not be readable as text under its key in the store, nor under the others.
  for (const char* key : {"account_login_password", "mac", "logintype", "_ip"}) {
    EXPECT_THAT(client.store().get_text(key), Not(HasSubstr(kPassword))) << key;
  }
}

TEST_F(LoginFlow, TheAutomaticLoginFollowsTheKindOfTheLastLogin) {
  struct Case {
    int kind;
    const char* password;
    bool sends;
  };
  // An account is logged in again from six password characters on: 12345 sends nothing, 123456
  // does. A guest is not logged in again, and the social kind needs the phone host, which this
  // client lacks.
  for (const auto& [kind, password, sends] :
       {Case{configuration::None_login, "", false}, Case{configuration::Guest_login, "", false},
        Case{configuration::Account_login, "12345", false},
        Case{configuration::Account_login, "123456", true},
        Case{configuration::FaceBook_login, "", false}}) {
    settings.set_login_type(kind);
    settings.set_account_login_name(kEmail);
    settings.set_account_login_password(password);
    the<UIServerSelect>().login();
    client.wait(0.05);
    EXPECT_EQ(pending("action=Login"), sends) << kind << " " << password;
    EXPECT_FALSE(waiting()) << "the automatic login shows no wait indicator";
    if (sends) {
      EXPECT_TRUE(pending("&login_type=5&email=ada@mail.test&password=" +
                          login.wrap_login_password(password)));
      // A login started by hand leaves traces in the store; the automatic one must leave mac
      // empty.
      EXPECT_TRUE(client.store().get_text("mac").empty()) << "it records no attempt";
      // The request has to be answered before the next case, or it would still be pending there
      // and be taken for that case's own.
      answer("action=Login", refused());
    }
  }
}

// The same fixture with the phone host switched on, which the social login depends on.
class PhoneLoginFlow : public LoginFlow {
 protected:
  PhoneLoginFlow() : LoginFlow(true) {}
};

TEST_F(PhoneLoginFlow, TheSocialLoginSendsTheProfileAndASecondOneTheSame) {
  std::vector<std::string> sent;
  for (int round = 0; round < 2; ++round) {
    client.tap("LoginScene.facebook_login");
    client.wait(0.05);
    ASSERT_TRUE(pending("action=FB_Login")) << round;
    // Collects the addresses before the answer takes the request off the list. Two entries after
    // two rounds mean one request per round, and their equality means that nothing from the first
    // round changed the second.
    for (const auto& url : pending()) {
      if (url.find("FB_Login") != std::string::npos) sent.push_back(url);
    }
    answer("action=FB_Login", refused());
  }
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], sent[1]);
  EXPECT_THAT(sent[0], HasSubstr("&nick_name=Robin+Vale&sex=0&photo="));
  EXPECT_EQ(client.store().get_text("logintype"), "6");
}

TEST_F(PhoneLoginFlow, AStoredSocialKindLogsInAgainThroughTheHost) {
  settings.set_login_type(configuration::FaceBook_login);
  the<UIServerSelect>().login();
  client.wait(0.05);
  EXPECT_TRUE(pending("action=FB_Login"));
}

TEST_F(PhoneLoginFlow, SocialProfilesWithoutTheirFieldsSendNothing) {
  // The profiles fail in different ways: empty, not JSON, no picture, no id, and an array where an
  // object is expected. None may send a request or leave the wait indicator up.
  for (const char* profile : {"", "not json", R"({"id":"7","name":"A"})",
                              R"({"name":"A","picture":{"data":{"url":"x"}}})", "[1]"}) {
    login.facebook_info(profile);
    EXPECT_FALSE(pending("FB_Login")) << profile;
    EXPECT_FALSE(waiting()) << profile;
  }
}

// A new guest fills in the profile before the socket starts; saving it goes on as a returning
// login does.
// One data folder is one guest, with or without the phone host; another folder is another.
TEST(MachineCode, IsTheInstallationsOwnUnlessTheOperatorGivesOne) {
  // Each call builds a client of its own and drops it on return. The code is cut out of the
  // address: machineCode= is 12 characters long, and the value runs up to the next ampersand.
  // Beside it comes the content of the machine_code file, or none if it can't be read.
  const auto guest_code = [](Settings settings, bool phone) {
    testing::TestApp client(std::move(settings), phone);
    client.tap("LoginScene.guest_login");
    const std::string url = client.http().pending().at(0).request.url;
    const std::size_t from = url.find("machineCode=") + 12;
    return std::pair(url.substr(from, url.find('&', from) - from),
                     read_file(client.data_dir() + "/machine_code").value_or("none"));
  };
  const auto [desktop, desktop_kept] = guest_code({}, false);
  EXPECT_EQ(desktop, desktop_kept);
  EXPECT_EQ(desktop.size(), 32u);
  const auto [phone, phone_kept] = guest_code({}, true);
  EXPECT_EQ(phone, phone_kept) << "the stand-in host's device id";
  EXPECT_NE(phone, desktop) << "another data folder";
  Settings operators;
  // A code set by the operator goes out as it is, in place of the 32-character one of the
  // installation.
  operators.desktop_machine_code = "desk-7";
  EXPECT_EQ(guest_code(operators, false).first, "desk-7");
}

TEST_F(LoginFlow, ANewGuestFillsInTheProfileFirst) {
  client.tap("LoginScene.guest_login");
  // The flag of 1 makes the client ask for the default heads and hold the socket back until the
  // profile is saved.
  answer("action=Login", good(1));
  EXPECT_EQ(client.net().port, 0) << "no socket before the profile";
  // This reply reuses two fields: sessionid is the woman's picture and nickname the man's. The
  // man's is taken first, as the profile opens with male chosen.
  RequestData heads;
  heads.set_sessionid("http://heads.test/woman.png");
  heads.set_nickname("http://heads.test/man.png");
  answer("action=GetImage", heads);
  auto& profile = the<LoginPlayInfo>();
  ASSERT_TRUE(profile.is_up());
  EXPECT_TRUE(login.is_up()) << "beneath the profile";
  EXPECT_EQ(UserInfo().headImageUrl, "http://heads.test/man.png");

  auto* name = dynamic_cast<TextField*>(client.find("LoginPlayInfo.name_box"));
  ASSERT_NE(name, nullptr);
  EXPECT_FALSE(name->value().empty()) << "a random nickname";
  client.wait(0.3);
  client.driver().run("shot login_profile.png");  // into the build folder, to look at
  client.tap("LoginPlayInfo.women_check");
  EXPECT_EQ(UserInfo().sex, female);
  EXPECT_EQ(UserInfo().headImageUrl, "http://heads.test/woman.png");
  // The boxes act as a pair: tapping the chosen one again must not clear it, or the player would
  // have no sex selected.
  client.tap("LoginPlayInfo.women_check");
  EXPECT_EQ(UserInfo().sex, female) << "the chosen box stays chosen";
  client.tap("LoginPlayInfo.men_check");
  EXPECT_EQ(UserInfo().sex, male);
  EXPECT_EQ(UserInfo().headImageUrl, "http://heads.test/man.png");

  name->set_value("");
  client.tap("LoginPlayInfo.finish");
  EXPECT_FALSE(pending("ChangeUserinfo")) << "an empty name is not sent";
  name->set_value("Zed");
  client.tap("LoginPlayInfo.finish");
  // Male goes out as gender 1. Only a reply with result true goes on to the socket.
  ASSERT_TRUE(pending("action=ChangeUserinfo&ver=var&nickName=Zed&gender=1&id=42"));
  RequestData saved;
  saved.set_result(true);
  answer("ChangeUserinfo", saved);
  EXPECT_EQ(client.net().port, 7788);
  EXPECT_TRUE(client.store().get_bool("fist"));

  client.net().accept();
  client.wait(0.05);
  EXPECT_FALSE(profile.is_up()) << "it goes with the old scene";
  EXPECT_TRUE(the<MenuScene>().is_up());
}

TEST_F(LoginFlow, ASocialFirstLoginGoesStraightToTheSocket) {
  // JSON allows a slash to be written with a backslash before it, and the raw string keeps both
  // characters, so the parser sees the escaped form. The first-login flag is set in the reply, yet
  // a social login skips the profile, since it brings a name and picture along.
  login.facebook_info(
      R"({"id":"77","name":"Robin","picture":{"data":{"url":"http:\/\/p\/r.png"}}})");
  answer("action=FB_Login", good(1, configuration::FaceBook_login));
  EXPECT_FALSE(pending("GetImage"));
  EXPECT_EQ(client.net().port, 7788);
}

TEST(LoginProfile, NameFontShrinksWithTheNamesWidth) {
  struct Case {
    double width, size;
  };
  // Each limit belongs to the larger font: above 470 the size is 14, above 380 up to 470 it is 15,
  // above 280 up to 380 it is 20, and from 280 down it is 25.
  for (const auto& [width, size] : {Case{471, 14}, Case{470, 15}, Case{381, 15}, Case{380, 20},
                                    Case{281, 20}, Case{280, 25}, Case{0, 25}}) {
    EXPECT_EQ(name_font_size(width), size) << width;
  }
}

TEST_F(LoginFlow, TheLocalTestServersUseTheirOwnPortAndAreStored) {
  auto& picker = the<UIServerSelect>();
  picker.btn_server_touch();
  EXPECT_EQ(the<SocketServer>()._port, 7789);
  EXPECT_EQ(client.store().get_text("_port"), "7789");
  picker.btn_zhengshi_touch();
  EXPECT_EQ(client.store().get_text("_port"), "7788");
  // A wrong port is put in first, so that the 7788 read back can only have come from the store.
  the<SocketServer>()._port = 1;
  picker.getSocketServer();
  EXPECT_EQ(the<SocketServer>()._port, 7788);
}

}  // namespace
}  // namespace zerov
