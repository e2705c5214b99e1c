/*
 * Runs a real DevServer on loopback and drives it from outside, over its HTTP API and its game
 * socket, checking what it answers. The fixture starts a server on a scratch database for each
 * test, catches the mailed codes and turns API queries into parsed RequestData; GameLink plays a
 * client on the game socket. A typical test logs in over HTTP, passes the user id and session id
 * it got to further calls or to a heartbeat, and then compares replies and pushed messages. A
 * later login replaces the earlier session, so a test must go on with the newest one. Calling
 * start() again reopens the same database, which is how the restart tests work.
 */
#include "devserver/devserver.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <sstream>

#include "devserver/accounts.h"
#include "devserver/table.h"
#include "platform/crypto.h"
#include "platform/net_client.h"
#include "platform/polling.h"
#include "platform/scratch_folder.h"
#include "support/pictures.h"

namespace zerov::devserver {
namespace {

constexpr char kEmail[] = "ada@example.org";
constexpr char kPassword[] = "lovelace1815";
/// The game clock runs fast, so that a hand starts within the wait of a loopback exchange.
constexpr double kSpeed = 20;

/// What the client sends for a password: the affixes around it, in Base64.
std::string wrapped(const std::string& password, const Affixes& affixes) {
  // The affixes go around the password before the encoding, so the same password gives different
  // text for a login and for a registration. A test has to pick the pair that fits the action it
  // calls.
  return ToBase64(affixes.prefix + password + affixes.suffix);
}

/// One connection of the client's own transport, with what has come in.
struct GameLink {
  // The callbacks capture this, so a link must stay at one address for its whole life. Code that
  // keeps several links holds them by unique_ptr, since a vector that grew would otherwise move
  // them away from under the callbacks.
  explicit GameLink(int port) : client(make_tcp_client()) {
    // Both callbacks are set before connect, so that no state change or early message is missed.
    // The parameter of on_state hides the member of the same name, which is why the assignment
    // goes through this.
    client->listen({.on_message =
                        [this](const NetStream& stream) {
                          game message;
                          EXPECT_TRUE(message.ParseFromString(stream.getReadData()));
                          received.push_back(message);
                        },
                    .on_state = [this](NetClientState state) { this->state = state; }});
    client->connect("127.0.0.1", port);
    // A test starts with a link that is ready to send. If the connection fails, this marks the
    // test as failed but does not stop it, since a constructor cannot abandon the test body.
    EXPECT_TRUE(wait([&] { return state == NetClientState::Connected; }));
  }

  // The message travels as the user data of one NetStream, the counterpart of getReadData in the
  // receiving callback.
  void send(const game& message) {
    NetStream stream;
    stream.writeUserData(message.SerializeAsString());
    client->send(stream);
  }
  /// The first heartbeat of a connection, which says who is there.
  void announce(std::int64_t user_id, const std::string& token) {
    // The server takes the player from this message alone, so it must come before any table
    // command; a command sent earlier is answered with NoToken. The token is the session id of the
    // player's latest login.
    game heartbeat;
    heartbeat.set_cmd(int(Cmd::Heartbeat));
    heartbeat.set_user_id(int(user_id));
    heartbeat.set_token(token);
    send(heartbeat);
  }
  // Polls the client until the condition holds, on the test's own thread. Returns false when
  // poll_until gives up first, so callers have to check the result. A condition may read received
  // and state.
  bool wait(const std::function<bool()>& done) {
    return poll_until([&] { client->poll(); }, done);
  }
  /// The next message, after those already taken.
  std::optional<game> next() {
    // Compares with taken rather than testing for an empty list, because messages stay in received
    // after they are handed out. With three received and two taken, the third is returned at once
    // and taken becomes 3. Without a new message within the wait the result is nullopt.
    if (!wait([&] { return received.size() > taken; })) return std::nullopt;
    return received[taken++];
  }
  /// The next message of a command, passing over the others.
  std::optional<game> next_of(int cmd, const std::function<bool(const game&)>& also = {}) {
    // Messages passed over count as taken and cannot be asked for later, so a test must ask in the
    // order in which the server sends. The optional second condition narrows the match, for
    // example to a hand that deals certain seats. The loop ends with nullopt once no further
    // message arrives in time.
    for (auto message = next(); message; message = next()) {
      if (message->cmd() == cmd && (!also || also(*message))) return message;
    }
    return std::nullopt;
  }

  std::unique_ptr<NetClient> client;
  NetClientState state = NetClientState::Disconnect;
  std::vector<game> received;
  std::size_t taken = 0;
};

class DevServerTest : public ::testing::Test {
 protected:
  // Runs after all members are initialised, which start() needs: it uses the folder for the
  // database path, and its mailer writes to the map under the mutex.
  DevServerTest() { start(); }

  // Also serves as a restart in the middle of a test. The database path stays the same, so stored
  // data is found again, while port 0 lets the system choose free ports anew. Ports must therefore
  // be read from the server after each start, and links to the old one are of no more use.
  void start() {
    server.reset();  // the old one lets go of the file first
    server = std::make_unique<DevServer>(
        DevServerOptions{.api_port = 0,
                         .game_port = 0,
                         .database = folder / "devserver.sqlite",
                         .speed = kSpeed,
                         .mailer = [this](const std::string& email, const std::string& code) {
                           // The server calls the mailer while it handles a request, and the test
                           // reads the map from its own thread, so both sides take the lock.
                           const std::lock_guard lock(mutex);
                           mailed[email] = code;
                         }});
  }

  /// The raw body of an API action: `query` follows "?action=".
  httplib::Result call(const std::string& query, const std::string& token = "") {
    // Returns the answer undecoded, for tests that expect the plain word "logout" instead of a
    // message. Since the query is sent as written, a test must percent-encode its own text, as in
    // "Robin%20Vale". An empty token leaves the parameter out altogether.
    httplib::Client http("127.0.0.1", server->api_port());
    http.set_url_encode(false);  // the query goes as written, as the client's transport sends it
    return http.Get("/Qelva/api.php?action=" + query + (token.empty() ? "" : "&token=" + token));
  }
  // Expects status 200 and a body that parses as RequestData. The checks are EXPECT because ASSERT
  // returns without a value and cannot be used in a function that returns one. After a failure the
  // caller goes on with an empty or partly filled message.
  RequestData reply(const std::string& query, const std::string& token = "") {
    const auto result = call(query, token);
    RequestData data;
    EXPECT_TRUE(result && result->status == 200);
    EXPECT_TRUE(result && data.ParseFromString(result->body)) << (result ? result->body : "");
    return data;
  }

  // The machine code is the guest's only credential. Each call opens a new session, so calling it
  // again for the same code makes the session id of the earlier result worthless.
  RequestData guest_login(const std::string& machine_code) {
    return reply("Login&ver=var&machineCode=" + machine_code + "&login_type=1");
  }
  RequestData account_login(const std::string& email, const std::string& password) {
    return reply("Login&ver=var&login_type=5&email=" + email +
                 "&password=" + wrapped(password, affixes.login) + "&machineCode=desk");
  }
  // Relies on the mailer having run by the time GetCode answers. If nothing was mailed, the map
  // yields an empty string, which the registration would then carry as its code. A second call for
  // the same address within Accounts::kCodeInterval fails the check here, because the server makes
  // it wait.
  std::string code_for(const std::string& email) {
    EXPECT_EQ(reply("GetCode&ver=var&email=" + email).msg(), "SUCCESS");
    const std::lock_guard lock(mutex);
    return mailed[email];
  }
  RequestData register_account(const std::string& email, const std::string& code,
                               const std::string& password) {
    return reply("Register&ver=var&email=" + email + "&code=" + code +
                 "&password=" + wrapped(password, affixes.registration));
  }

  // The order of the members matters at the end of a test. They are destroyed from the last to the
  // first, so the server goes first, while the map and mutex that its mailer uses and the folder
  // with its open database still exist.
  ScratchFolder folder;
  PasswordAffixes affixes;
  std::mutex mutex;
  std::map<std::string, std::string> mailed;
  std::unique_ptr<DevServer> server;
};

// The same machine code leads to the same user id but to a new session id, and another code to
// another player. The nickname is built from the user id, so user 123 would be called Guest123.
TEST_F(DevServerTest, AMachineCodeGetsItsGuestBack) {
  const RequestData first = guest_login("machine-a");
  const RequestData again = guest_login("machine-a");
  const RequestData other = guest_login("machine-b");
  EXPECT_EQ(first.msg(), "SUCCESS");
  EXPECT_EQ(again.userid(), first.userid());
  EXPECT_NE(again.sessionid(), first.sessionid());
  EXPECT_NE(other.userid(), first.userid());
  EXPECT_EQ(first.nickname(), "Guest" + std::to_string(first.userid()));
  EXPECT_EQ(first.goldcoin(), kStartingChips);
  EXPECT_EQ(first.totalnum(), int(LoginKind::Guest));
  EXPECT_EQ(first.gender(), 1) << "a new guest fills in the first-login profile";
}

TEST_F(DevServerTest, TheTutorialRewardIsPaidOnceAPlayer) {
  const RequestData guest = guest_login("machine-tutorial");
  // The login's score tells whether the tutorial reward is settled: 0 before the claim and 1 after
  // it.
  EXPECT_EQ(guest.score(), 0);
  const std::string claim = "FirstReward&ver=var&id=" + std::to_string(guest.userid());
  const RequestData paid = reply(claim + "&complete_type=1", guest.sessionid());
  EXPECT_EQ(paid.msg(), "SUCCESS");
  // Presence is tested apart from the amount, because an absent number reads as 0 and could be
  // taken for an empty balance. The refusal below must leave the field out, so that a client does
  // not overwrite the balance it shows.
  ASSERT_TRUE(paid.has_goldcoin());
  EXPECT_GT(paid.goldcoin(), kStartingChips);
  // Skipped afterwards, or claimed again: refused, without a balance, and nothing changes.
  const RequestData again = reply(claim + "&complete_type=0", guest.sessionid());
  EXPECT_NE(again.msg(), "SUCCESS");
  EXPECT_FALSE(again.has_goldcoin());
  // Logging in again reads the stored balance, which shows that the refused claim changed nothing
  // on the server, and not merely that its reply said so.
  const RequestData back = guest_login("machine-tutorial");
  EXPECT_EQ(back.goldcoin(), paid.goldcoin());
  EXPECT_EQ(back.score(), 1);
}

TEST_F(DevServerTest, ARegisteredAccountLogsInWithItsPasswordOnly) {
  // Runs before any code has been mailed, so the refusal comes from the missing code and not from
  // an account that exists already.
  EXPECT_NE(register_account(kEmail, "000000", kPassword).msg(), "SUCCESS") << "no code asked";
  const std::string code = code_for(kEmail);
  ASSERT_EQ(code.size(), 6u);
  // A busy machine may let a second or two of the wait pass between the two requests.
  EXPECT_NEAR(reply(std::string("GetCode&ver=var&email=") + kEmail).bankernum(),
              Accounts::kCodeInterval, 2)
      << "a second code waits";
  // The code still works after the refused second request, so asking too early does not cancel the
  // code already mailed.
  EXPECT_EQ(register_account(kEmail, code, kPassword).msg(), "SUCCESS");
  EXPECT_NE(register_account(kEmail, code, kPassword).msg(), "SUCCESS") << "registered already";

  const RequestData login = account_login(kEmail, kPassword);
  EXPECT_EQ(login.msg(), "SUCCESS");
  EXPECT_EQ(login.totalnum(), int(LoginKind::Email));
  EXPECT_FALSE(login.sessionid().empty());
  // One password differs in its last digit, and the other login uses an address that was never
  // registered. Both must get the same words, so the reply does not tell which part was wrong. The
  // pairs hold plain character pointers, which gives both elements one type although the texts
  // differ in length.
  for (const auto& [email, password] :
       {std::pair{kEmail, "lovelace1816"}, std::pair{"bob@example.org", kPassword}}) {
    const RequestData refused = account_login(email, password);
    EXPECT_EQ(refused.msg(), "Email or password is wrong!") << email << " " << password;
    EXPECT_TRUE(refused.sessionid().empty());
  }
  // Here the password is right but stands in the registration's affixes. The login must refuse it,
  // which shows that the server checks the affixes and does not just look for the password inside
  // the text.
  const std::string wrong_affixes = "Login&ver=var&login_type=5&email=" + std::string(kEmail) +
                                    "&password=" + wrapped(kPassword, affixes.registration) +
                                    "&machineCode=desk";
  EXPECT_NE(reply(wrong_affixes).msg(), "SUCCESS");
}

TEST_F(DevServerTest, ABoundGuestBecomesAnAccountThatItsMachineCodeNoLongerOpens) {
  const RequestData guest = guest_login("machine-a");
  // The field works as a set of bits for the bindings still open: 1 for the social network and 2
  // for the e-mail. A new guest has 1 + 2 = 3. Binding the e-mail leaves 1, and binding the
  // network leaves 2, as the next test shows.
  EXPECT_EQ(guest.taskfinish(), 3) << "both bindings open";
  const std::string bind = "BangDing&ver=var&email=" + std::string(kEmail) +
                           "&code=" + code_for(kEmail) +
                           "&password=" + wrapped(kPassword, affixes.registration) +
                           "&id=" + std::to_string(guest.userid());
  EXPECT_EQ(reply(bind, guest.sessionid()).msg(), "SUCCESS");
  EXPECT_NE(reply(bind, guest.sessionid()).msg(), "SUCCESS") << "bound already";

  const RequestData account = account_login(kEmail, kPassword);
  EXPECT_EQ(account.userid(), guest.userid());
  EXPECT_EQ(account.taskfinish(), 1) << "the social network is left";
  EXPECT_EQ(account.totalnum(), int(LoginKind::Email));
  // The machine code now belongs to no player, so this login creates a fresh guest. The bound
  // player can be reached through the e-mail only.
  EXPECT_NE(guest_login("machine-a").userid(), guest.userid());
}

TEST_F(DevServerTest, ASocialBindingTakesTheNetworksNameAndSexAndLogsInThroughIt) {
  const RequestData guest = guest_login("machine-a");
  // A network id in the query in place of an e-mail, code and password makes this a social
  // binding. The name is percent-encoded, and the sex sent here, 0, comes back in randomfinish.
  const std::string bind = "BangDing&ver=var&facebookid=fb-1&id=" + std::to_string(guest.userid()) +
                           "&nick_name=Robin%20Vale&sex=0&photo=";
  const RequestData bound = reply(bind, guest.sessionid());
  EXPECT_EQ(bound.msg(), "SUCCESS");
  EXPECT_EQ(bound.nickname(), "Robin Vale");
  EXPECT_EQ(bound.randomfinish(), 0);
  EXPECT_NE(reply(bind, guest.sessionid()).msg(), "SUCCESS") << "bound already";
  const RequestData other = guest_login("machine-b");
  EXPECT_NE(reply("BangDing&ver=var&facebookid=fb-1&id=" + std::to_string(other.userid()) +
                      "&nick_name=X&sex=1&photo=",
                  other.sessionid())
                .msg(),
            "SUCCESS")
      << "the network id belongs to the first player";

  // The network id travels in the machineCode parameter of this action. The login finds the player
  // by that id and ignores neither the binding made above nor its owner: the user id is that of
  // the first guest.
  const RequestData social = reply("FB_Login&ver=var&machineCode=fb-1&nick_name=Y&sex=1");
  EXPECT_EQ(social.userid(), guest.userid());
  EXPECT_EQ(social.taskfinish(), 2) << "the e-mail binding is left";
  EXPECT_NE(guest_login("machine-a").userid(), guest.userid());
}

TEST_F(DevServerTest, TheWorldRankingsRunToThreePagesAndTheFriendsOnesHoldFriendsOnly) {
  const RequestData login = guest_login("machine-a");
  const RequestData other = guest_login("machine-b");
  guest_login("machine-c");
  const std::string query = "UserRank&ver=var&id=" + std::to_string(login.userid());
  const RequestData world = reply(query + "&type=1&pageIndex=1", login.sessionid());
  // Pages hold ten rows. The 24 house players and three guests make 27 rows, so totalnum gives 3
  // pages and winnum the 27 rows, and page 3 of the weekly list holds the remaining 7. Its last
  // entry, index 6, is the 27th row.
  ASSERT_EQ(world.arr_size(), 10);
  EXPECT_EQ(world.totalnum(), 3);
  EXPECT_EQ(world.winnum(), 27) << "24 house players and the three guests";
  EXPECT_TRUE(world.arr(0).starts_with("10001,Mira,http://127.0.0.1:")) << world.arr(0);
  EXPECT_TRUE(world.arr(0).ends_with(",0,486000")) << world.arr(0);
  const RequestData wins = reply(query + "&type=3&pageIndex=3", login.sessionid());
  EXPECT_EQ(wins.totalnum(), 3);
  EXPECT_EQ(wins.arr_size(), 7);
  EXPECT_TRUE(wins.arr(6).ends_with(",0,0")) << "a guest has won no hand this week";

  // Without friends, the friends' lists hold the player alone; a friend joins them.
  const std::string guest = std::to_string(login.userid()) + ",";
  // Types 0 and 2 are the friends' versions of the two rankings; types 1 and 3, used above, cover
  // the whole world.
  for (const int type : {0, 2}) {
    const RequestData alone =
        reply(query + "&type=" + std::to_string(type) + "&pageIndex=1", login.sessionid());
    EXPECT_EQ(alone.winnum(), 1) << type;
    ASSERT_EQ(alone.arr_size(), 1) << type;
    EXPECT_TRUE(alone.arr(0).starts_with(guest)) << type;
  }
  const std::string a = std::to_string(login.userid()), b = std::to_string(other.userid());
  // One request only asks. The friendship exists once the other side has asked too, so both calls
  // are needed, each with the session of the player who asks.
  reply("AddFriend&ver=friends&id=" + a + "&friends_id=" + b, login.sessionid());
  reply("AddFriend&ver=friends&id=" + b + "&friends_id=" + a, other.sessionid());
  const RequestData friends = reply(query + "&type=0&pageIndex=1", login.sessionid());
  EXPECT_EQ(friends.winnum(), 2);
  EXPECT_EQ(friends.totalnum(), 1);
}

TEST_F(DevServerTest, FriendsAskEachOtherAreFoundRecommendedAndDeleted) {
  const RequestData a = guest_login("machine-a");
  const RequestData b = guest_login("machine-b");
  const std::string a_id = std::to_string(a.userid());
  const std::string b_id = std::to_string(b.userid());
  const auto friends_of = [&](const RequestData& who) {
    return reply("FriendList&ver=friends&pageIndex=1&id=" + std::to_string(who.userid()),
                 who.sessionid());
  };
  // One request may go to several players; a house player never asks back.
  EXPECT_TRUE(
      reply("AddFriend&ver=friends&id=" + a_id + "&friends_id=" + b_id + ",10001", a.sessionid())
          .result());
  EXPECT_FALSE(
      reply("AddFriend&ver=friends&id=" + a_id + "&friends_id=" + a_id, a.sessionid()).result());
  // A has asked B and a house player, but nobody has asked back, so the list is still empty. B's
  // request a few lines on completes the pair, and only B appears.
  EXPECT_EQ(friends_of(a).arr_size(), 0);
  EXPECT_TRUE(
      reply("AddFriend&ver=friends&id=" + b_id + "&friends_id=" + a_id, b.sessionid()).result());
  const RequestData list = friends_of(a);
  ASSERT_EQ(list.arr_size(), 1);
  EXPECT_TRUE(list.arr(0).starts_with(b_id + ",")) << list.arr(0);
  EXPECT_EQ(list.totalnum(), 1);

  // Searches by id or by a piece of the name, a blank as "+".
  const std::string search = "SearchFriend&ver=friends&id=" + a_id + "&search_id=";
  // A number finds the player with that id. Text matches a piece of the name whatever its case, so
  // "mir" finds Mira.
  ASSERT_EQ(reply(search + "10001", a.sessionid()).arr_size(), 1);
  EXPECT_TRUE(reply(search + "10001", a.sessionid()).arr(0).starts_with("10001,Mira,"));
  EXPECT_GE(reply(search + "mir", a.sessionid()).arr_size(), 1);
  EXPECT_EQ(reply(search + "no+such", a.sessionid()).arr_size(), 0);
  // The query carries %25, which decodes to a single percent sign. In an SQL LIKE pattern that
  // sign matches everything, so a search that passed it on unescaped would return players here
  // instead of none.
  EXPECT_EQ(reply(search + "%25", a.sessionid()).arr_size(), 0) << "a plain percent sign";

  // Two batches of four house players, not the same.
  const std::string recommend = "FriendsRecommend&ver=friends&id=" + a_id;
  // The two calls are identical, so the server has to move on by itself between them. Comparing
  // the first entries is enough to tell the batches apart.
  const RequestData first = reply(recommend, a.sessionid());
  const RequestData second = reply(recommend, a.sessionid());
  ASSERT_EQ(first.arr_size(), 4);
  EXPECT_NE(first.arr(0), second.arr(0));

  const std::string del = "DelFriend&ver=friends&friends_id=" + b_id + "&id=" + a_id;
  EXPECT_TRUE(reply(del, a.sessionid()).result());
  EXPECT_FALSE(reply(del, a.sessionid()).result()) << "no longer friends";
  // The deletion was A's, but the friendship ends for both, so B's list is empty as well.
  EXPECT_EQ(friends_of(b).arr_size(), 0);
}

TEST_F(DevServerTest, TheWholeFriendListShowsWhoIsAtATableAndTheCardKnowsAFriend) {
  const RequestData ann = guest_login("machine-ann");
  const std::string ann_id = std::to_string(ann.userid());
  // Takes the whole login and not just the id, because the second request has to be made in the
  // other player's session. Ann must not log in again during this test, or the session used by
  // these lambdas would be replaced.
  const auto befriend = [&](const RequestData& other) {
    const std::string other_id = std::to_string(other.userid());
    EXPECT_TRUE(
        reply("AddFriend&ver=friends&id=" + ann_id + "&friends_id=" + other_id, ann.sessionid())
            .result());
    EXPECT_TRUE(
        reply("AddFriend&ver=friends&id=" + other_id + "&friends_id=" + ann_id, other.sessionid())
            .result());
  };
  const RequestData bo = guest_login("machine-bo");
  befriend(bo);
  // Ten more friends on top of Bo make 11, one more than a page holds. That is what makes page 1,
  // with 10 entries, differ from page -1, with all 11.
  for (int more = 0; more < 10; ++more) befriend(guest_login("machine-" + std::to_string(more)));
  const auto friends = [&](const std::string& page) {
    return reply("FriendList&ver=friends&pageIndex=" + page + "&id=" + ann_id, ann.sessionid());
  };
  EXPECT_EQ(friends("1").arr_size(), 10);
  EXPECT_EQ(friends("-1").arr_size(), 11) << "page -1 is the whole list";
  // In the card, imgflag says whether the player looked up is a friend of the one asking, and gold
  // whether that player is at a table.
  const auto card = [&](std::int64_t of) {
    return reply("Knockout&ver=var&id=" + ann_id + "&type=3&search_id=" + std::to_string(of),
                 ann.sessionid());
  };
  EXPECT_EQ(card(bo.userid()).imgflag(), 1);
  EXPECT_EQ(card(10001).imgflag(), 0) << "a house player is no friend";
  EXPECT_EQ(card(bo.userid()).gold(), 0);

  // Bo joins a table: the list and the card say so, and Ann cannot invite Bo there.
  const auto bo_record = [&] {
    // The list is kept in a variable because the loop refers to the records inside it; looping
    // over the result of the call directly would leave those references dangling. The list is
    // fetched anew on each call, so the same lambda shows the state before and after the join.
    const RequestData list = friends("-1");
    for (const std::string& record : list.arr()) {
      if (!record.starts_with(std::to_string(bo.userid()) + ",")) continue;
      std::vector<std::string> fields;
      std::istringstream text(record);
      // Splitting with getline yields nothing for an empty piece after the last comma, so the
      // expected six fields also mean that the record does not end in an empty one.
      for (std::string field; std::getline(text, field, ',');) fields.push_back(field);
      return fields;
    }
    return std::vector<std::string>{};
  };
  // Stops the test unless there are six fields, since the next check reads index 4, the flag for
  // sitting at a table. A friend who was not found gives an empty vector and is caught here too.
  ASSERT_EQ(bo_record().size(), 6u);
  EXPECT_EQ(bo_record()[4], "0");
  GameLink link(server->game_port());
  link.announce(bo.userid(), bo.sessionid());
  game join;
  join.set_cmd(int(TableCmd::QuickStart));
  link.send(join);
  // Waiting for RoomInfo ensures that the server has put Bo at the table before the list is
  // fetched over HTTP, which is a separate connection.
  ASSERT_TRUE(link.next_of(int(TableCmd::RoomInfo)));
  EXPECT_EQ(bo_record()[4], "1");
  EXPECT_EQ(card(bo.userid()).gold(), 1);
}

TEST_F(DevServerTest, FeedbackIsKeptAndListedNewestFirstInPagesOfFive) {
  const RequestData a = guest_login("machine-a");
  const std::string id = std::to_string(a.userid());
  // Six entries are one more than a page of five, so the second page holds exactly one. The text
  // contains an encoded comma, which must survive in a record that itself uses commas between its
  // fields.
  for (int at = 1; at <= 6; ++at) {
    const RequestData sent =
        reply("Feedback&ver=var&content=Hi%20" + std::to_string(at) + "%2C%20you&id=" + id,
              a.sessionid());
    EXPECT_TRUE(sent.result());
    EXPECT_EQ(sent.feedbackcontent(), "Hi " + std::to_string(at) + ", you");
  }
  EXPECT_FALSE(reply("Feedback&ver=var&content=&id=" + id, a.sessionid()).result());
  const RequestData first = reply("backlist&ver=var&id=" + id + "&page=1", a.sessionid());
  ASSERT_EQ(first.arr_size(), 5);
  EXPECT_TRUE(first.arr(0).starts_with("Hi 6, you,")) << first.arr(0);
  // As in the rankings, totalnum counts the pages and winnum the entries: 6 entries at 5 a page
  // make 2 pages.
  EXPECT_EQ(first.totalnum(), 2);
  EXPECT_EQ(first.winnum(), 6);
  EXPECT_EQ(reply("backlist&ver=var&id=" + id + "&page=2", a.sessionid()).arr_size(), 1);
}

TEST_F(DevServerTest, ATokenSpeaksOnlyForItsOwnCurrentLogin) {
  const RequestData first = guest_login("machine-a");
  const RequestData other = guest_login("machine-b");
  // A request names its player in id, and the token must be that player's current one. The cases
  // are a missing token, a valid token of someone else, a made-up one, one replaced by a later
  // login, and one ended by Logout. Each of them gets the bare word "logout", hence call instead
  // of reply.
  const std::string own = "TypeValue&ver=var&id=" + std::to_string(first.userid());
  EXPECT_EQ(reply(own, first.sessionid()).msg(), "SUCCESS");
  EXPECT_EQ(call(own)->body, "logout");
  EXPECT_EQ(call(own, other.sessionid())->body, "logout") << "another player's token";
  EXPECT_EQ(call(own, "0123")->body, "logout");

  const RequestData later = guest_login("machine-a");
  EXPECT_EQ(call(own, first.sessionid())->body, "logout") << "replaced by the later login";
  EXPECT_EQ(reply(own, later.sessionid()).msg(), "SUCCESS");
  reply("Logout&ver=var&id=" + std::to_string(later.userid()), later.sessionid());
  EXPECT_EQ(call(own, later.sessionid())->body, "logout");
}

TEST_F(DevServerTest, ReliefGrantsGiveTheirChipsUntilNoneIsLeft) {
  const RequestData login = guest_login("machine-relief");
  const std::string relief = "BrokeGet&ver=var&id=" + std::to_string(login.userid());
  std::int64_t balance = login.goldcoin();
  // Counts down the grants that remain after each one. If kReliefGrants were 3, the answers would
  // say 2, 1 and 0, and the request after the loop would be the refused fourth. The balance is
  // carried along, so each step is checked on its own.
  for (int left = kReliefGrants - 1; left >= 0; --left) {
    const RequestData granted = reply(relief, login.sessionid());
    ASSERT_EQ(granted.msg(), "SUCCESS");
    EXPECT_EQ(granted.goldcoin(), balance + kReliefChips);
    EXPECT_EQ(granted.generalfinish(), left);
    balance = granted.goldcoin();
  }
  const RequestData refused = reply(relief, login.sessionid());
  EXPECT_NE(refused.msg(), "SUCCESS");
  // Reads the balance back through another action, so the check does not depend on what the
  // refusal itself contained.
  const RequestData record =
      reply("Knockout&ver=var&id=" + std::to_string(login.userid()), login.sessionid());
  EXPECT_EQ(record.goldcoin(), balance) << "a refusal gives nothing";
  EXPECT_EQ(record.generalfinish(), 0);
  EXPECT_EQ(call(relief)->body, "logout") << "only for the signed-in player";
}

TEST_F(DevServerTest, TheSignInRewardIsTheServersDayAndOnceADay) {
  const RequestData login = guest_login("machine-sign-in");
  // The text holds the day of the sign-in series and whether its reward is taken. It goes from
  // "1,0" to "1,1" after the claim below.
  EXPECT_EQ(login.feedbackcontent(), "1,0") << "a new player stands on day 1, not taken";
  // The client's day claims nothing: a new player gets day 1's chips.
  const std::string sign_in =
      "GetSignIn&ver=var&id=" + std::to_string(login.userid()) + "&continue_login_days=7";
  const RequestData credited = reply(sign_in, login.sessionid());
  ASSERT_EQ(credited.msg(), "SUCCESS");
  EXPECT_EQ(credited.goldcoin(), login.goldcoin() + 1000);
  const RequestData again = reply(sign_in, login.sessionid());
  EXPECT_NE(again.msg(), "SUCCESS");
  EXPECT_EQ(guest_login("machine-sign-in").feedbackcontent(), "1,1");
  EXPECT_EQ(call(sign_in)->body, "logout") << "only for the signed-in player";
}

TEST_F(DevServerTest, TheFirstHeartbeatSaysWhoIsThereAndEveryOneIsAnswered) {
  const RequestData login = guest_login("machine-a");
  GameLink link(server->game_port());
  game before;
  before.set_cmd(17);  // a quick start, before the heartbeat
  link.send(before);
  // The refusal leaves the connection open: the same link introduces itself next and is then
  // answered normally.
  const auto refused = link.next();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->return_code(), int(ReturnCode::NoToken));

  link.announce(login.userid(), login.sessionid());
  // The first answer belongs to the introduction and the other two to heartbeats sent in this loop
  // without an id or token. The connection itself now stands for the player. next_of is used
  // because other messages may arrive in between.
  for (int beat = 0; beat < 3; ++beat) {
    const auto answer = link.next_of(int(Cmd::Heartbeat));
    ASSERT_TRUE(answer);
    game later;
    later.set_cmd(int(Cmd::Heartbeat));
    link.send(later);
  }

  GameLink stranger(server->game_port());
  stranger.announce(login.userid(), "not-a-token");
  // A wrong token gets a forced logout instead of an answer, and the server closes the connection
  // afterwards. The push comes first, so a client can learn the reason before the connection
  // drops.
  const auto pushed = stranger.next();
  ASSERT_TRUE(pushed);
  EXPECT_EQ(pushed->msgid(), int(PushKind::ForcedLogout));
  EXPECT_TRUE(stranger.wait([&] { return stranger.state == NetClientState::Disconnect; }));
}

TEST_F(DevServerTest, ALoginElsewherePushesTheOlderConnectionOut) {
  const RequestData first = guest_login("machine-a");
  GameLink older(server->game_port());
  older.announce(first.userid(), first.sessionid());
  // This answer must be read before the second login. It proves that the server has tied the
  // connection to the player; without it, the login could come first and find no connection to
  // push out.
  ASSERT_TRUE(older.next());  // the heartbeat's answer

  const RequestData second = guest_login("machine-a");
  const auto pushed = older.next_of(int(Cmd::Push));
  ASSERT_TRUE(pushed);
  EXPECT_EQ(pushed->cmd(), int(Cmd::Push));
  EXPECT_EQ(pushed->msgid(), int(PushKind::ForcedLogout));
  EXPECT_TRUE(older.wait([&] { return older.state == NetClientState::Disconnect; }));

  GameLink newer(server->game_port());
  newer.announce(second.userid(), second.sessionid());
  const auto answer = newer.next();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->cmd(), int(Cmd::Heartbeat));
}

TEST_F(DevServerTest, NewMailAndAFeedbackReplyAreNoticedOnTheGameSocket) {
  const RequestData ann = guest_login("machine-a");
  const RequestData bo = guest_login("machine-b");
  GameLink link(server->game_port());
  link.announce(bo.userid(), bo.sessionid());
  ASSERT_TRUE(link.next());  // the heartbeat's answer
  const std::string bo_id = std::to_string(bo.userid());
  const std::string ann_id = std::to_string(ann.userid());
  // One request and the notices it must cause, in order. The query and the session are kept apart
  // because some requests come from the other player and some from the one who is listening.
  struct Case {
    std::string what, query, session;
    std::vector<Notice> notices;
  };
  // The order counts. The two purchases are the same request, but only the first completes the
  // daily task, so only it brings TaskFinished. The cases share one link, so a notice too many in
  // one case would turn up as the first notice of the next and fail there.
  const std::vector<Case> cases{
      {"a letter",
       "EmailSend&ver=email&to=" + bo_id + "&title=hello&body=Hi&id=" + ann_id,
       ann.sessionid(),
       {Notice::PersonalMail}},
      {"a friend request",
       "AddFriend&ver=friends&id=" + ann_id + "&friends_id=" + bo_id,
       ann.sessionid(),
       {Notice::PersonalMail}},
      {"a receipt and the purchase's daily task",
       "GooglePay&ver=var&goodsId=14&googleData=1&id=" + bo_id,
       bo.sessionid(),
       {Notice::SystemMail, Notice::TaskFinished}},
      {"a second purchase, whose task is complete already",
       "GooglePay&ver=var&goodsId=14&googleData=1&id=" + bo_id,
       bo.sessionid(),
       {Notice::SystemMail}},
      {"a feedback reply",
       "Feedback&ver=var&content=Hi&id=" + bo_id,
       bo.sessionid(),
       {Notice::FeedbackReply}},
  };
  for (const Case& test : cases) {
    reply(test.query, test.session);
    for (const Notice notice : test.notices) {
      const auto pushed = link.next_of(int(Cmd::Push));
      ASSERT_TRUE(pushed) << test.what;
      // A push carries its notice as the single entry of indexs, and reading that entry is valid
      // only once the count is known.
      ASSERT_EQ(pushed->indexs_size(), 1) << test.what;
      EXPECT_EQ(pushed->indexs(0), int(notice)) << test.what;
    }
  }
}

TEST_F(DevServerTest, TwoPlayersAtOneTableSeeTheSameHand) {
  std::vector<std::unique_ptr<GameLink>> links;
  std::vector<std::int64_t> ids;
  for (const char* machine : {"machine-a", "machine-b"}) {
    const RequestData login = guest_login(machine);
    links.push_back(std::make_unique<GameLink>(server->game_port()));
    links.back()->announce(login.userid(), login.sessionid());
    ids.push_back(login.userid());
    // The room list comes without being asked for, once the heartbeat is accepted. Three tables
    // with three values each make the nine values checked below.
    const auto rooms = links.back()->next_of(int(TableCmd::RoomList));
    ASSERT_TRUE(rooms);
    EXPECT_EQ(rooms->room(), 11);
    EXPECT_EQ(rooms->values_size(), 3 * 3) << "room id, players and type of each table";
  }
  game join;
  join.set_cmd(int(TableCmd::JoinByLevel));
  join.set_room(111);
  std::vector<game> entered;
  // The second link joins after the first has its state, so entered[1] is the newer picture of the
  // table, and the seats are chosen from it.
  for (auto& link : links) {
    link->send(join);
    const auto state = link->next_of(int(TableCmd::RoomInfo));
    ASSERT_TRUE(state);
    entered.push_back(*state);
  }
  EXPECT_EQ(entered[0].desk(), entered[1].desk());
  EXPECT_EQ(entered[1].values(0), 200) << "the least buy-in";

  // Each sits on a free seat; both see both sit down, then the same hand start.
  const auto free_seat = [](const game& state) {
    std::set<int> taken;
    for (const std::string& record : state.user_list()) {
      std::size_t at = 0;
      for (int field = 1; field < 4; ++field) at = record.find(',', at) + 1;
      taken.insert(std::stoi(record.substr(at)));  // the fourth field is the seat
    }
    int seat = 1;
    while (taken.contains(seat)) ++seat;
    return seat;
  };
  game sit;
  sit.set_cmd(int(TableCmd::SitDown));
  sit.set_index(free_seat(entered[1]));
  links[0]->send(sit);
  // Both links must see the first player seated before the second one sits down. This also takes
  // that message off each queue, so the next wait for SitDown finds the second player's.
  for (auto& link : links) {
    const auto seated = link->next_of(int(TableCmd::SitDown));
    ASSERT_TRUE(seated && seated->is_success());
  }
  // Adds the first player's seat to a copy of the state, as a record with only its fourth field
  // filled. Otherwise free_seat would pick the same seat again for the second player.
  game second = entered[1];
  second.add_user_list(",,," + std::to_string(sit.index()) + ",");
  sit.set_index(free_seat(second));
  links[1]->send(sit);
  for (auto& link : links) ASSERT_TRUE(link->next_of(int(TableCmd::SitDown)));

  // The house may be in a hand already; the first hand that deals both players counts.
  const std::set<int> both{free_seat(entered[1]), sit.index()};
  const auto deals_both = [&](const game& start) {
    // The seats are put into a set because includes needs both ranges sorted, and the message may
    // list them in any order.
    const std::set<int> dealt(start.indexs().begin(), start.indexs().end());
    return std::ranges::includes(dealt, both);
  };
  std::vector<game> starts;
  for (auto& link : links) {
    const auto start = link->next_of(int(TableCmd::StartGame), deals_both);
    ASSERT_TRUE(start);
    starts.push_back(*start);
    const auto cards = link->next_of(int(TableCmd::SendCard));
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->back_card_size(), 2) << "each player's own cards";
  }
  // Comparing the serialised messages covers every field of the hand's start at once. Cards are
  // left out of this comparison, as each link receives its own.
  EXPECT_EQ(starts[0].SerializeAsString(), starts[1].SerializeAsString());
}

TEST_F(DevServerTest, AccountsProfilesAndPicturesOutliveARestart) {
  register_account(kEmail, code_for(kEmail), kPassword);
  const RequestData account = account_login(kEmail, kPassword);
  const RequestData guest = guest_login("machine-a");
  const std::string id = std::to_string(account.userid());
  const RequestData saved =
      reply("ChangeUserinfo&ver=var&nickName=Ada%20L&gender=0&id=" + id, account.sessionid());
  EXPECT_TRUE(saved.result());

  // Returns only the message text, which is enough to tell an accepted picture from each kind of
  // refusal. The Base64 goes into the form body without percent-encoding, so the server must keep
  // a plus in it as a plus.
  const auto upload = [&](const std::string& bytes) {
    httplib::Client http("127.0.0.1", server->api_port());
    const auto uploaded =
        http.Post("/Qelva/api.php?action=UploadImage&ver=var&id=" + id +
                      "&suffix=png&token=" + account.sessionid(),
                  "photo=" + ToBase64(bytes), "application/x-www-form-urlencoded");
    RequestData picture;
    EXPECT_TRUE(uploaded && picture.ParseFromString(uploaded->body));
    return picture.msg();
  };
  // Far longer than the 8 KiB to which the HTTP library holds a form body.
  const std::string jpeg = testing::jpeg_header_bytes(640, 480) + std::string(60000, 'p');
  EXPECT_EQ(upload(jpeg), "SUCCESS");
  // Every client would decode this one as 12,000 by 12,000 pixels.
  EXPECT_EQ(upload(testing::behind_a_false_frame(testing::jpeg_header_bytes(12000, 12000))),
            "The picture is too large!");
  // The right PNG signature followed by filler must still be refused, so the signature alone does
  // not make a picture.
  EXPECT_EQ(upload(std::string("\x89PNG\r\n\x1a\n", 8) + std::string(600, 'p')), "Not a picture!");

  // From here on nothing is left in memory from the first server, so what the logins below return
  // was read from the database.
  start();
  const RequestData again = account_login(kEmail, kPassword);
  EXPECT_EQ(again.userid(), account.userid());
  EXPECT_EQ(again.nickname(), "Ada L");
  EXPECT_EQ(again.randomfinish(), 0) << "the sex";
  EXPECT_EQ(again.gender(), 0) << "the profile is done";
  EXPECT_EQ(guest_login("machine-a").userid(), guest.userid());

  const std::string address = again.imagename();
  const std::string base = "http://127.0.0.1:" + std::to_string(server->api_port());
  // The picture's address has to name the port of the server now running, which may differ from
  // the port at the time of the upload.
  ASSERT_TRUE(address.starts_with(base + "/Qelva/head/")) << address;
  httplib::Client pictures("127.0.0.1", server->api_port());
  const auto download = pictures.Get(address.substr(base.size()));
  ASSERT_TRUE(download);
  // The picture on the server is still the accepted one, although two uploads followed it.
  // EXPECT_TRUE on the comparison keeps a failure from printing two bodies of over 60,000 bytes.
  EXPECT_TRUE(download->body == jpeg) << "the refused ones are not kept";
  // The encoded slash turns the name into a path one folder up, where it would reach the database.
  // The picture route must answer as if no such file existed.
  EXPECT_EQ(pictures.Get("/Qelva/head/..%2Fdevserver.sqlite")->status, 404);
}

}  // namespace
// The fixture lives in the unnamed namespace closed just above, but it stays visible to the rest
// of this file, so the tests from here on can use it as before.
TEST_F(DevServerTest, MailGoesBetweenPlayersAndAFriendRequestIsMailedAndAnswered) {
  const RequestData ann = guest_login("machine-a");
  const RequestData bo = guest_login("machine-b");
  const std::string ann_id = std::to_string(ann.userid());
  const std::string bo_id = std::to_string(bo.userid());
  // Type 0 is the personal mail and type 1 the system mail. Records come newest first and begin
  // with the mail's id, its kind and the sender's id.
  const auto list = [&](const RequestData& who, int type) {
    return reply("EmailList&ver=email&id=" + std::to_string(who.userid()) +
                     "&type=" + std::to_string(type) + "&pageIndex=1",
                 who.sessionid());
  };
  const auto act = [&](const RequestData& who, const std::string& mail, int action) {
    return reply("EmailAction&ver=email&email_id=" + mail + "&actionid=" + std::to_string(action) +
                     "&id=" + std::to_string(who.userid()),
                 who.sessionid());
  };
  const auto mail_id = [](const std::string& record) { return record.substr(0, record.find(',')); };

  EXPECT_TRUE(
      reply("EmailSend&ver=email&to=" + bo_id + "&title=hello&body=Hi+there%21&id=" + ann_id,
            ann.sessionid())
          .result());
  EXPECT_FALSE(reply("EmailSend&ver=email&to=" + ann_id + "&title=hello&body=x&id=" + ann_id,
                     ann.sessionid())
                   .result())
      << "not to oneself";
  EXPECT_EQ(
      reply("AddFriend&ver=var&id=" + ann_id + "&friends_id=" + bo_id, ann.sessionid()).result(),
      true);
  // The counts are the personal and the system mails, in that order. Each of these two logins
  // replaces the session before it, so from here on only the one in again may act for Bo.
  EXPECT_EQ(guest_login("machine-b").phone(), "2,1") << "two personal mails and the welcome";
  const RequestData again = guest_login("machine-b");

  const RequestData personal = list(again, 0);
  ASSERT_EQ(personal.arr_size(), 2);
  EXPECT_EQ(personal.totalnum(), 1);
  ASSERT_EQ(list(again, 1).arr_size(), 1);
  EXPECT_TRUE(list(again, 1).arr(0).starts_with(mail_id(list(again, 1).arr(0)) + ",1,0,Zerov,"));
  // The friend request was sent after the letter, so it comes first. Its kind is 20, while a plain
  // letter has kind 0.
  const std::string request = personal.arr(0);
  const std::string letter = personal.arr(1);
  EXPECT_TRUE(request.starts_with(mail_id(request) + ",20," + ann_id + ",")) << request;
  EXPECT_TRUE(letter.starts_with(mail_id(letter) + ",0," + ann_id + ",")) << letter;
  EXPECT_EQ(act(ann, mail_id(letter), 1).result(), false) << "another player's mail";

  // Action 1 reads a mail and returns its text in imgversion, with the plus decoded to a blank and
  // %21 to an exclamation mark. Action 10 collects, which a letter has nothing for, and action 2
  // deletes, leaving one personal mail.
  const RequestData read = act(again, mail_id(letter), 1);
  EXPECT_TRUE(read.result());
  EXPECT_EQ(read.imgversion(), "Hi there!");
  EXPECT_TRUE(read.msg().ends_with(",1,1,0")) << read.msg();
  EXPECT_EQ(act(again, mail_id(letter), 10).result(), false) << "nothing to collect";
  EXPECT_TRUE(act(again, mail_id(letter), 2).result());
  EXPECT_EQ(list(again, 0).arr_size(), 1);

  // Action 20 accepts the request and makes the two players friends at once, without a request in
  // the other direction. Any further answer is refused, but the mail itself stays in the list, as
  // the last check shows.
  EXPECT_TRUE(act(again, mail_id(request), 20).result());
  EXPECT_FALSE(act(again, mail_id(request), 21).result()) << "answered already";
  const RequestData friends =
      reply("FriendList&ver=var&id=" + ann_id + "&pageIndex=-1", ann.sessionid());
  ASSERT_EQ(friends.arr_size(), 1);
  EXPECT_TRUE(friends.arr(0).starts_with(bo_id + ",")) << friends.arr(0);
  EXPECT_TRUE(list(again, 0).arr(0).starts_with(mail_id(request) + ",20," + ann_id + ","));
}

TEST_F(DevServerTest, ACardMailsItsReceiptAndDailyChipsThatAreCollectedOnce) {
  const RequestData ann = guest_login("machine-a");
  const std::string id = std::to_string(ann.userid());
  const RequestData paid =
      reply("GooglePay&ver=var&goodsId=14&googleData=1&id=" + id, ann.sessionid());
  ASSERT_EQ(paid.msg(), "SUCCESS");
  // Two logins follow the purchase, yet only three system mails exist afterwards, so the second
  // login mailed no further allowance. Both also replace the session used for the purchase, hence
  // the later calls use the last login's.
  guest_login("machine-a");
  const RequestData login = guest_login("machine-a");
  EXPECT_EQ(login.phone(), "0,3") << "welcome, receipt, allowance; once a day";
  const RequestData system =
      reply("EmailList&ver=email&id=" + id + "&type=1&pageIndex=1", login.sessionid());
  ASSERT_EQ(system.arr_size(), 3);
  // Newest first, the allowance mailed at login comes before the receipt from the purchase, and
  // the welcome is last. Kind 10 can be collected and kind 30 is a receipt.
  const std::string allowance = system.arr(0);
  const std::string receipt = system.arr(1);
  EXPECT_TRUE(allowance.find(",10,0,Zerov,") != std::string::npos) << allowance;
  EXPECT_TRUE(receipt.find(",30,0,Zerov,") != std::string::npos) << receipt;
  const auto act = [&](const std::string& record, int action) {
    return reply("EmailAction&ver=email&email_id=" + record.substr(0, record.find(',')) +
                     "&actionid=" + std::to_string(action) + "&id=" + id,
                 login.sessionid());
  };
  EXPECT_EQ(act(receipt, 1).imgversion(), "14");
  EXPECT_EQ(act(allowance, 1).imgversion(), "14");
  EXPECT_FALSE(act(receipt, 10).result()) << "a receipt pays nothing";
  const RequestData collected = act(allowance, 10);
  ASSERT_TRUE(collected.result());
  // The comparison starts from the balance after the purchase, so the chips that came with the
  // card itself are not counted again.
  EXPECT_EQ(collected.goldcoin(), paid.goldcoin() + 8000);
  EXPECT_FALSE(act(allowance, 10).result()) << "collected once";
  // A collected mail can still be read, and its record now shows that it was collected.
  EXPECT_TRUE(act(allowance, 1).msg().find(",10,1,0") != std::string::npos);
}

TEST_F(DevServerTest, TheSignInAPurchaseTheVipChipsAndABindingAreTasksThatOutliveARestart) {
  const RequestData guest = guest_login("machine-a");
  const std::string id = std::to_string(guest.userid());
  // The steps up to the restart complete four tasks: the sign-in, the purchase, collecting the
  // day's chips and binding the account. They run in this order because the chips are mailed only
  // at a login after the purchase.
  ASSERT_EQ(reply("GetSignIn&ver=var&id=" + id, guest.sessionid()).msg(), "SUCCESS");
  ASSERT_EQ(reply("GooglePay&ver=var&goodsId=14&googleData=1&id=" + id, guest.sessionid()).msg(),
            "SUCCESS");
  const RequestData again = guest_login("machine-a");  // the day's VIP chips are mailed
  const std::string allowance =
      reply("EmailList&ver=email&id=" + id + "&type=1&pageIndex=1", again.sessionid()).arr(0);
  ASSERT_TRUE(reply("EmailAction&ver=email&email_id=" + allowance.substr(0, allowance.find(',')) +
                        "&actionid=10&id=" + id,
                    again.sessionid())
                  .result());
  ASSERT_EQ(reply("BangDing&ver=var&email=" + std::string(kEmail) + "&code=" + code_for(kEmail) +
                      "&password=" + wrapped(kPassword, affixes.registration) + "&id=" + id,
                  again.sessionid())
                .msg(),
            "SUCCESS");

  start();
  // Not const, because each restart is followed by a new login. The lambdas capture it by
  // reference and so use the newest session without being defined again.
  std::string token = account_login(kEmail, kPassword).sessionid();
  const auto tasks = [&] {
    const RequestData list = reply("TaskList&ver=task&taskType=4&id=" + id, token);
    return std::vector<std::string>(list.arr().begin(), list.arr().end());
  };
  const auto claim = [&](int task) {
    return reply("GetReward&ver=task&taskId=" + std::to_string(task) + "&id=" + id, token);
  };
  // A record holds the task, whether it is complete and whether its reward is paid. "97,1,1" and
  // "98,1,1" were paid elsewhere, "99,0,0" is not complete, and "100,1,0" and "108,1,0" wait to be
  // claimed.
  for (const char* record : {"97,1,1", "98,1,1", "99,0,0", "100,1,0", "108,1,0"}) {
    EXPECT_EQ(std::ranges::count(tasks(), record), 1) << record;
  }
  EXPECT_EQ(reply("If_Task&ver=var&id=" + id, token).gold(), 1);
  EXPECT_FALSE(claim(97).result()) << "paid on the sign-in panel";
  EXPECT_FALSE(claim(98).result()) << "paid from the mailbox";
  // The first claim's balance serves as the starting point, so the second check sees the reward of
  // task 108 alone. With both claimed, the badge asked for by If_Task goes from 1 to 0.
  const std::int64_t before = claim(100).goldcoin();
  EXPECT_EQ(claim(108).goldcoin(), before + find_task(108)->gold);
  EXPECT_EQ(reply("If_Task&ver=var&id=" + id, token).gold(), 0);

  // The second restart shows that the claims are stored too, and not only the completed tasks.
  start();
  token = account_login(kEmail, kPassword).sessionid();
  EXPECT_EQ(std::ranges::count(tasks(), "100,1,1"), 1);
  EXPECT_EQ(std::ranges::count(tasks(), "108,1,1"), 1);
  EXPECT_EQ(reply("If_Task&ver=var&id=" + id, token).gold(), 0) << "the badge stays dark";
}

TEST_F(DevServerTest, FeedbackHasTheFixedReply) {
  const RequestData a = guest_login("machine-a");
  const std::string id = std::to_string(a.userid());
  reply("Feedback&ver=var&content=A%2C%20b%7Cc&id=" + id, a.sessionid());
  const RequestData page = reply("backlist&ver=var&id=" + id + "&page=1", a.sessionid());
  ASSERT_EQ(page.arr_size(), 1);
  // The comma and the bar in the text come back unchanged, and the reply follows in the same
  // record after a comma.
  EXPECT_TRUE(page.arr(0).starts_with("A, b|c,")) << page.arr(0);
  EXPECT_NE(page.arr(0).find(",Thank you for writing to us!"), std::string::npos) << page.arr(0);
}

// Needs no server, so it is a plain TEST on the parser. In "Ann+Lee%2B" the plus must become a
// blank before %2B is decoded; the other way round, the decoded plus would be lost as well. The
// photo keeps its plus, which is a Base64 digit, and also its closing equals sign, although that
// sign otherwise separates a name from its value.
TEST(DevServerQuery, NamesReadAPlusAsABlankAndBase64KeepsIt) {
  const Query query =
      parse_query("/Qelva/api.php?nick_name=Ann+Lee%2B&nickName=a+b&photo=aB+c=&body=a+b%2B");
  EXPECT_EQ(query.at("nick_name"), "Ann Lee+");
  EXPECT_EQ(query.at("nickName"), "a b");
  EXPECT_EQ(query.at("body"), "a b+");
  EXPECT_EQ(query.at("photo"), "aB+c=");
}

}  // namespace zerov::devserver
