/*
 * Checks how API requests are built, throttled, sent and answered. Two plain tests compare query
 * text and throttle keys as strings, and one covers decoding a reply body. The Http fixture runs
 * the rest on a TestApp whose HTTP client keeps requests pending until a test answers them by a
 * part of their address. After answering, the tests let client.wait pass before they look at what
 * the callbacks recorded.
 */
#include "net/http_util.h"

#include <gtest/gtest.h>

#include "account/user_info.h"
#include "core/scene.h"
#include "core/texts.h"
#include "engine/label.h"
#include "net/socket_server.h"
#include "support/log_lines.h"
#include "support/test_app.h"

namespace zerov {
namespace {

using testing::LogLines;
using testing::TestApp;

constexpr char kApi[] = "http://127.0.0.1:8780/Qelva/api.php";

TEST(ApiQuery, EachWayKeepsOrdinaryValuesAndGuardsTheRequest) {
  struct Case {
    std::string value, as_typed, uri;
  };
  const Case cases[] = {
      {"ann.lee-1_x@y.com", "ann.lee-1_x@y.com", "ann.lee-1%5Fx%40y.com"},
      {"a&id=7@x.com", "a%26id=7@x.com", "a%26id%3D7%40x.com"},
      {"a b+c#d%e", "a%20b%2Bc%23d%25e", "a+b%2Bc%23d%25e"},
      {"\xC3\xA9\n\x7F", "%C3%A9%0A%7F", "%C3%A9%0A%7F"},
      {"aGk=/+", "aGk=/%2B", "aGk%3D%2F%2B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApiQuery("Register", "var").add("email", c.value).text(),
              "?action=Register&ver=var&email=" + c.as_typed);
    EXPECT_EQ(ApiQuery("Feedback", "var").add_uri("content", c.value).text(),
              "?action=Feedback&ver=var&content=" + c.uri);
    EXPECT_EQ(ApiQuery("FB_Login", "var").add_raw("photo", c.value).text(),
              "?action=FB_Login&ver=var&photo=" + c.value);
  }
  EXPECT_EQ(ApiQuery("Knockout", "var").add("id", 7).add("type", -1).text(),
            "?action=Knockout&ver=var&id=7&type=-1");
}

// The key runs from the question mark through the first ampersand, so differing later parameters
// share one window. An empty name, a name with an underscore, or an action that no ampersand
// follows gives no key.
TEST(ApiQuery, ThrottleKeys) {
  struct Case {
    const char* address;
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {"http://h/api.php?action=GetCode&ver=var&email=a", "?action=GetCode&"},
      {"http://h/api.php?action=FB_Login&ver=var", std::nullopt},
      {"http://h/api.php?action=If_Task&ver=var", std::nullopt},
      {"http://h/api.php?action=Login", std::nullopt},
      {"http://h/api.php?action=&ver=var", std::nullopt},
      {"http://h/Qelva/head/7.png", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(throttle_key(c.address), c.key) << c.address;
}

class Http : public ::testing::Test {
 protected:
  HttpUtil& http() { return the<HttpUtil>(); }
  std::size_t pending() const { return client.http().pending().size(); }
  // Needs at least one pending request, since back() on an empty container is undefined.
  const std::string& last_url() const { return client.http().pending().back().request.url; }
  /// The text of the toast at the top edge.
  std::string toast() {
    const Node* tips = client.find("tips");
    return tips ? tips->children().back()->text() : std::string();
  }
  // A window of nullopt leaves the throttle out, while 0 still takes part in it. The result tells
  // whether the request was let through.
  bool send(const char* action, std::optional<Seconds> window) {
    return http().php_send(ApiQuery(action, "var"), {.delay_time = window});
  }

  // Mutable so that the const helpers above can use it as a non-const object.
  mutable TestApp client;
};

TEST_F(Http, AddressesAndTheToken) {
  EXPECT_EQ(http().php_URL(), kApi);
  EXPECT_EQ(http().photo_URL(), "http://127.0.0.1:8780/Qelva/");

  ASSERT_TRUE(send("Login", 3));
  // Login goes out with no token parameter at all, whereas the upload below carries one even while
  // it is empty.
  EXPECT_EQ(last_url(), std::string(kApi) + "?action=Login&ver=var");
  EXPECT_EQ(client.http().pending().back().request.timeout, 20);
  http().post(ApiQuery("UploadImage", "var").add("id", 7), "photo=aGk+", {});
  EXPECT_EQ(last_url(), std::string(kApi) + "?action=UploadImage&ver=var&id=7&token=");
  EXPECT_EQ(client.http().pending().back().request.body, "photo=aGk+");

  // The token is read when a request is sent: the upload that had an empty one above now ends in
  // tok1.
  UserInfo().sessionId = "tok1";
  send("TypeValue", std::nullopt);
  EXPECT_EQ(last_url(), std::string(kApi) + "?action=TypeValue&ver=var&token=tok1");
  http().post(ApiQuery("UploadImage", "var"), "", {});
  EXPECT_EQ(last_url(), std::string(kApi) + "?action=UploadImage&ver=var&token=tok1");

  // photo_URL follows php_URL with the last path part cut off, so setting one moves both.
  http().set_php_URL("https://example.org/x/Qelva/api.php");
  EXPECT_EQ(http().photo_URL(), "https://example.org/x/Qelva/");
}

TEST_F(Http, ThrottleWindows) {
  ASSERT_TRUE(send("GetCode", 10));
  client.wait(9.5);
  // Refused in the window's last second: nothing goes out, a tip shows, the window stays.
  EXPECT_FALSE(send("GetCode", 10));
  EXPECT_EQ(pending(), 1u);
  EXPECT_EQ(toast(), String_table(Text::RequestTooSoon));
  // A call without a window neither asks nor changes the throttle.
  EXPECT_TRUE(send("GetCode", std::nullopt));
  // This makes 10.1 seconds since the first send. Had the refusal at 9.5 or the call without a
  // window started a new one, the next send would be refused.
  client.wait(0.6);
  EXPECT_TRUE(send("GetCode", 10));

  // One key for an action, whatever its window: a delete (0) inside a collect's 3 seconds.
  ASSERT_TRUE(send("EmailAction", 3));
  EXPECT_FALSE(send("EmailAction", 0));
  client.wait(3.1);
  ASSERT_TRUE(send("EmailAction", 0));
  EXPECT_FALSE(send("EmailAction", 0));
  // A window of 0 refuses a repeat only until the clock moves on.
  client.wait(0.05);
  EXPECT_TRUE(send("EmailAction", 0));

  // Names without a key are never refused.
  for (const char* action : {"FB_Login", "If_Task", "Buy_list"}) {
    EXPECT_TRUE(send(action, 3));
    EXPECT_TRUE(send(action, 3));
  }
  // GetCode's window is about 3 seconds old and EmailAction's has just begun; the names without a
  // key left no entry, hence two.
  EXPECT_TRUE(http().schedule_list().contains("?action=GetCode&"));
  EXPECT_EQ(http().schedule_list().size(), 2u);

  // A scene change ends every window.
  Scene::create();
  EXPECT_TRUE(http().schedule_list().empty());
  // Far less than 10 seconds have passed since the last GetCode, so only the scene change can let
  // this one through.
  EXPECT_TRUE(send("GetCode", 10));
}

// A refused request gets no reply that could take the indicator down, so the refusal itself has
// to.
TEST_F(Http, RefusalHidesTheWaitIndicator) {
  ASSERT_TRUE(send("Register", 5));
  the<SocketServer>().showWait();
  EXPECT_FALSE(send("Register", 5));
  EXPECT_FALSE(the<SocketServer>().waiting());
}

TEST_F(Http, RepliesAndFailures) {
  std::vector<std::string> got;
  int ends = 0;
  const HttpUtil::Call call{.on_reply = [&](const std::string& body) { got.push_back(body); },
                            .on_failure = [&] { got.push_back("failed"); },
                            .on_end = [&] { ++ends; }};
  LogLines log;
  for (const char* action : {"A", "B", "C", "D"}) http().php_send(ApiQuery(action, "var"), call);
  http().httpSend("http://127.0.0.1:8780/Qelva/head/7.png", call);
  // Five requests went out but four lines were logged: httpSend, given a whole address, writes no
  // such line.
  EXPECT_EQ(log.count("请求Api："), 4u);
  EXPECT_EQ(log.count("请求Api：?action=A&"), 1u);

  client.http().answer("action=A", {200, "logout"});
  client.http().answer("action=B", {200, "logout "});
  client.http().answer("action=C", {500, "oops"});
  client.http().answer("action=D", {0, ""});
  client.http().answer("7.png", {200, "\x89PNG"});
  client.wait(0.05);
  // The body "logout" reaches neither callback, but one trailing space makes it an ordinary reply.
  // Status 0 fails just as 500 does.
  EXPECT_EQ(got, (std::vector<std::string>{"logout ", "failed", "failed", "\x89PNG"}));
  EXPECT_EQ(ends, 5) << "every request ends, the one answered \"logout\" too";
  // Every whole answer is logged, the picture's and the "logout" one too, but never its body.
  EXPECT_EQ(log.count("Api返回"), 3u);
  EXPECT_EQ(log.count("PNG"), 0u);
}

TEST_F(Http, AReplyForAnEarlierPlayerNeverReachesTheNext) {
  int calls = 0;
  int ends = 0;
  const HttpUtil::Call call{.on_reply = [&](const std::string&) { ++calls; },
                            .on_failure = [&] { ++calls; },
                            .on_end = [&] { ++ends; }};
  http().php_send(ApiQuery("Knockout", "var"), call);
  http().php_send(ApiQuery("EmailList", "email"), call);
  http().post(
      ApiQuery("UploadImage", "var"), "photo=", [&](const std::string&) { ++calls; },
      [&] { ++calls; });
  // The three requests above now belong to the earlier session; only TypeValue, sent after this,
  // may still call back.
  the<UserInfoUtil>().new_session();
  http().php_send(ApiQuery("TypeValue", "var"), call);
  client.http().answer("Knockout", {200, ""});
  client.http().answer("EmailList", {500, ""});
  client.http().answer("UploadImage", {200, ""});
  client.http().answer("TypeValue", {200, ""});
  client.wait(0.05);
  EXPECT_EQ(calls, 1);
  // Knockout, EmailList and TypeValue make three; the upload was given no on_end.
  EXPECT_EQ(ends, 3) << "what waits on a dropped reply ends all the same";
}

TEST(ProbufData, DecodesOrGivesNothing) {
  RequestData sent;
  sent.set_msg("SUCCESS");
  sent.add_arr("1,Ann,,");
  const auto reply = probufData(sent.SerializeAsString());
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->msg(), "SUCCESS");
  EXPECT_EQ(reply->arr_size(), 1);

  // In protobuf, no bytes at all are a valid message with every field at its default, so this is
  // not a failure.
  const auto empty = probufData("");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->msg(), "");
  EXPECT_FALSE(empty->result());
  EXPECT_EQ(empty->arr_size(), 0);

  LogLines log;
  // Each byte has its top bit set, so the varint of the first field tag never ends.
  EXPECT_FALSE(probufData("\xff\xff\xff"));
  EXPECT_EQ(log.count("does not decode"), 1u);
}

}  // namespace
}  // namespace zerov
