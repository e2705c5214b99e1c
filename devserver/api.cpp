/*
 * Answers the game client over HTTP on a thread of its own. The constructor registers the routes,
 * binds the port and starts the listening thread; from then on an API request goes through
 * `serve`, which parses the query, looks up the action in a table, checks the token and runs the
 * handler. Handlers turn query parameters into calls on the shared `Accounts` and pack the results
 * into a protobuf message. A handler that must not run leaves the reply absent, and the client
 * then gets the plain logout body instead. Pictures take a separate route that needs no token.
 */
#include "devserver/api.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <regex>

#include "core/goods.h"
#include "devserver/api_replies.h"
#include "devserver/listening.h"
#include "devserver/output.h"
#include "engine/files.h"

namespace zerov::devserver {
namespace {

// `address` spells the same "/Qelva/" prefix itself, and stored heads begin with "head/", so these
// two paths and `address` have to change together or the picture links in replies stop matching a
// route.
constexpr char kApiPath[] = "/Qelva/api.php";
constexpr char kPictures[] = "/Qelva/head/";
/// The body by which the client knows that its token is no longer good.
constexpr char kLogout[] = "logout";
// 4 << 20 is 4,194,304 bytes. Base64 turns 3 bytes into 4, so an uploaded picture can have a
// little under 3 MiB.
constexpr std::size_t kLargestBody = 4 << 20;

// `serve_picture` answers these two names from the resource folder instead of asking `Accounts`.
constexpr char kDefaultMan[] = "default_man.png";
constexpr char kDefaultWoman[] = "default_woman.png";

// The values of the `login_type` parameter that `login` accepts. The social network has none here
// because it comes in through its own action.
enum class ClientLoginKind { Guest = 1, Account = 5 };
/// Which parts of a player's record `Knockout` asks for, as bits.
enum KnockoutPart { kRecord = 1, kStatistics = 2 };

/// Bits of the bindings that are still open: 1 the social network, 2 an e-mail account.
int open_bindings(const User& user) {
  // A guest with nothing bound gives 1 + 2 = 3, a player with only an e-mail bound gives 1, and
  // one with both gives 0.
  return (user.social_bound ? 0 : 1) + (user.email_bound ? 0 : 2);
}

/// The statistics text, items joined by "|" in the client's order: 1, 6 and 7 unused; the
/// biggest pot, the best cards, the hands played and won; the best sit-and-go place (0 for none),
/// the sit-and-gos in the prizes and played; the tournaments' counts, of which none is held.
std::string statistics(const User& user) {
  // The items are known by position alone, so unused ones still need their "0". With a biggest win
  // of 500, no best cards, 4 of 10 hands won and no sit-and-go, the text is
  // "0|500||10|4|0|0|0|0|0|0|0|0|0". The commas inside the best cards do not clash with the "|".
  return fmt::format("0|{}|{}|{}|{}|0|0|{}|{}|{}|0|0|0|0", user.biggest_win, user.best_cards,
                     user.hands_played, user.hands_won, user.sng_best_place, user.sng_prizes,
                     user.sng_played);
}

/// Parameters that the client encodes with a "+" for a blank (and "%2B" for a "+").
bool blank_as_plus(std::string_view key) {
  // Under any other key a "+" stays as it is, so an e-mail name such as "a+b" keeps its plus.
  return key == "nick_name" || key == "nickName" || key == "body" || key == "search_id" ||
         key == "content";
}

}  // namespace

// Works on the raw target, so that each value can be decoded by the rule of its own key. Keys are
// taken as sent, without decoding; a target without "?" gives an empty query.
Query parse_query(const std::string& target) {
  Query query;
  const auto mark = target.find('?');
  if (mark == std::string::npos) return query;
  std::string_view rest = std::string_view(target).substr(mark + 1);
  while (!rest.empty()) {
    const std::string_view pair = rest.substr(0, rest.find('&'));
    // The extra 1 drops the "&", and the minimum covers the last pair, which has none: "a=1&b=2"
    // first loses 4 characters, then the remaining 3.
    rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
    const auto equals = pair.find('=');
    const std::string key(pair.substr(0, equals));
    // Only the first "=" splits, so "k=a=b" gives the value "a=b". A key without "=" gets an empty
    // value.
    const std::string value(equals == std::string_view::npos ? "" : pair.substr(equals + 1));
    // Decoding comes after the splitting; an encoded "&" or "=" inside a value therefore does not
    // cut it. Empty pairs, as from "&&", are skipped here.
    if (!key.empty()) query.emplace(key, httplib::detail::decode_url(value, blank_as_plus(key)));
  }
  return query;
}

Api::Api(Accounts& accounts, Options options, LoginListener on_login)
    : accounts_(accounts), options_(std::move(options)), on_login_(std::move(on_login)) {
  server_.set_payload_max_length(kLargestBody);
  // The library's default would also share the port with another server that holds it.
  server_.set_socket_options([](socket_t socket) {
    const int yes = 1;
    // Lets a restarted server bind its port again while old connections are still winding down.
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server_.Get(kApiPath, [this](const httplib::Request& request, httplib::Response& response) {
    // A GET has no body to hand on, so a picture upload sent this way is refused.
    serve(request, {}, response);
  });
  // The body read here, not by the library: it refuses a form body longer than 8 KiB, and the
  // head picture's upload is a form ("photo=" and the picture's Base64 text).
  server_.Post(kApiPath, [this](const httplib::Request& request, httplib::Response& response,
                                const httplib::ContentReader& read) {
    std::string body;
    const bool whole = read([&body](const char* bytes, std::size_t count) {
      body.append(bytes, count);
      // Returning false ends the reading, which keeps an oversized body from being collected in
      // full; the request is then answered with 413.
      return body.size() <= kLargestBody;
    });
    if (!whole) {
      response.status = 413;
      return;
    }
    serve(request, body, response);
  });
  // The first group is the whole file name with its extension. The pattern admits no slash and no
  // dot but the one before the extension.
  server_.Get(std::string(kPictures) + R"(([A-Za-z0-9_]{1,64}\.(png|jpg)))",
              [this](const httplib::Request& request, httplib::Response& response) {
                serve_picture(request.matches[1], response);
              });

  // Port 0 asks the system for any free port. Both ways of binding leave a value of 0 or less on
  // failure, so one test below covers them.
  port_ = options_.port;
  if (port_ == 0) {
    port_ = server_.bind_to_any_port(kLoopback);
  } else if (!server_.bind_to_port(kLoopback, port_)) {
    port_ = -1;
  }
  // Thrown before the thread starts: the destructor does not run for a constructor that throws,
  // and a running thread would have nobody to join it.
  if (port_ <= 0) throw PortInUse("HTTP API", options_.port);
  // Binding is already done, so `port_` is final before the first request can need it in
  // `address`.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
}

Api::~Api() {
  // Stopping makes the listening call return; joining first would wait for a loop that nobody
  // ends.
  server_.stop();
  thread_.join();
}

// Heads are kept as paths without host or port and completed only here, so they stay usable when
// the port differs in the next run. An empty path gives the bare prefix, which `change_profile`
// strips off again.
std::string Api::address(const std::string& path) const {
  return fmt::format("http://{}:{}/Qelva/{}", kLoopback, port_, path);
}

// `false` marks an action that runs without a current token. A handler that reads `call.caller`
// must not be given it, since the caller may then be empty.
const std::map<std::string, Api::Action>& Api::actions() {
  // Built once, on first use, and only read afterwards, so requests on several threads can share
  // it without a lock.
  static const std::map<std::string, Action> kActions{
      {"Login", {&Api::login, false}},
      {"FB_Login", {&Api::social_login, false}},
      {"GetImage", {&Api::default_heads}},
      {"TypeValue", {&Api::type_value}},
      {"GetGcmId", {&Api::push_id}},
      {"GetCode", {&Api::security_code, false}},
      {"Register", {&Api::register_account, false}},
      {"ChangePassword", {&Api::change_password, false}},
      {"BangDing", {&Api::bind_account}},
      {"ChangeUserinfo", {&Api::change_profile}},
      {"UploadImage", {&Api::upload_picture}},
      {"Knockout", {&Api::player_record}},
      {"FriendList", {&Api::friend_list}},
      {"AddFriend", {&Api::add_friend}},
      {"DelFriend", {&Api::delete_friend}},
      {"FriendsRecommend", {&Api::recommend_friends}},
      {"SearchFriend", {&Api::search_friend}},
      {"Logout", {&Api::logout}},
      {"EmailList", {&Api::mail_list}},
      {"EmailAction", {&Api::mail_action}},
      {"EmailSend", {&Api::mail_send}},
      {"backlist", {&Api::feedback_list}},
      {"Feedback", {&Api::send_feedback}},
      {"UserRank", {&Api::ranking}},
      {"GooglePay", {&Api::google_pay}},
      {"AdsReward", {&Api::ads_reward}},
      {"BrokeGet", {&Api::relief}},
      {"FirstReward", {&Api::tutorial_reward}},
      {"GetSignIn", {&Api::sign_in}},
      {"Buy_list", {&Api::purchase_list}},
      {"TaskList", {&Api::task_list}},
      {"GetReward", {&Api::task_reward}},
      {"If_Task", {&Api::task_check}},
  };
  return kActions;
}

void Api::serve(const httplib::Request& request, const std::string& body,
                httplib::Response& response) {
  const Query query = parse_query(request.target);
  const std::string name = text(query, "action");
  const auto action = actions().find(name);
  if (action == actions().end()) {
    // The name comes from the request, so the log takes at most its first 40 characters.
    warn(fmt::format("api: no answer yet for {:.40}", name));
    response.status = 404;
    return;
  }

  const std::optional<User> caller = accounts_.user_of_token(text(query, "token"));
  // A token speaks for its own player only.
  const auto id = number(query, "id");
  // With the token of player 7, a request passes with id 7 or without an id, and fails with id 8.
  // Actions open to everyone skip both checks.
  const bool allowed = !action->second.signed_in || (caller && (!id || *id == caller->id));
  Reply reply;
  if (allowed) reply = (this->*action->second.handler)({query, caller, body});
  trace(fmt::format("api: {}{}", name, reply ? "" : " refused: no current token"));
  if (reply) {
    response.set_content(reply->SerializeAsString(), "application/octet-stream");
  } else {
    // The refusal goes out with the normal status; the client tells it from a reply by the body.
    response.set_content(kLogout, "text/plain");
  }
}

void Api::serve_picture(const std::string& name, httplib::Response& response) {
  std::optional<std::string> bytes;
  if (name == kDefaultMan || name == kDefaultWoman) {
    const char* file = name == kDefaultMan ? "/temp/men_oneself.png" : "/temp/woman_oneself.png";
    bytes = read_file(options_.res_folder + file);
  } else {
    bytes = accounts_.picture(name);
  }
  if (!bytes) {
    response.status = 404;
    return;
  }
  // The route lets through only "png" and "jpg", so whatever is not the first is a JPEG.
  response.set_content(*bytes, name.ends_with(".png") ? "image/png" : "image/jpeg");
}

// Ends every successful login, whichever its kind. The message is a general one whose field names
// often do not fit: the sex travels in `randomfinish`, the open bindings in `taskfinish`, the
// cards in `taskid` and `winnum`.
RequestData Api::logged_in(const Login& login) {
  const User& user = login.user;
  RequestData reply = success();
  reply.set_sessionid(login.token);
  reply.set_userid(int32(user.id));
  reply.set_nickname(user.nickname);
  reply.set_goldcoin(int32(user.chips));
  reply.set_randomfinish(user.sex);
  reply.set_imagename(address(user.head));
  reply.set_score(user.tutorial_rewarded ? 1 : 0);
  reply.set_taskfinish(open_bindings(user));
  reply.set_reconnect(false);  // no adverts here
  // Reversed: 1 as long as the first-login profile is still to be saved.
  reply.set_gender(user.profile_done ? 0 : 1);
  // Has to come before the unread mails are counted, or the mail put in the box by this login
  // would be missing from the numbers.
  accounts_.daily_mail(user.id);
  const Cards cards = accounts_.cards(user.id);
  reply.set_achievementfinish(cards.first_pack ? 1 : 0);
  // Day and taken flag in one text: "3,0" is the third day with its reward still open.
  reply.set_feedbackcontent(fmt::format("{},{}", user.sign_day, user.signed_today ? 1 : 0));
  const auto [unread_personal, unread_system] = accounts_.unread_mails(user.id);
  reply.set_phone(fmt::format("{},{}", unread_personal, unread_system));
  reply.set_totalnum(int(user.kind));
  reply.set_taskid(cards.vip);
  reply.set_winnum(cards.diamond);
  reply.set_generalfinish(user.relief_left);
  // Whether a finished task waits to be claimed.
  reply.set_rankings(accounts_.has_unclaimed_task(user.id) ? 1 : 0);
  // Runs before the reply is sent, so the listener knows the token before the client can use it.
  on_login_(user.id, login.token);
  return reply;
}

Api::Reply Api::login(const Call& call) {
  const auto kind = number(call.query, "login_type");
  // A missing `login_type` equals neither kind and falls through to the last refusal.
  if (kind == std::int64_t(ClientLoginKind::Guest)) {
    const std::string machine_code = text(call.query, "machineCode");
    if (machine_code.empty()) return refusal("The machine code is missing!");
    return logged_in(accounts_.guest_login(machine_code));
  }
  if (kind == std::int64_t(ClientLoginKind::Account)) {
    const auto password = unwrap_password(text(call.query, "password"), options_.affixes.login);
    if (!password) return refusal("Email or password is wrong!");
    const auto login = accounts_.account_login(text(call.query, "email"), *password);
    if (!login.value) return refusal(login.refusal);
    return logged_in(*login.value);
  }
  return refusal("Unknown kind of login!");
}

Api::Reply Api::social_login(const Call& call) {
  const std::string id = text(call.query, "machineCode");
  if (id.empty()) return refusal("The social network id is missing!");
  // The picture address of the social network is not taken: heads come from this server only.
  const int sex = number(call.query, "sex") == 0 ? 0 : 1;
  return logged_in(accounts_.social_login(id, text(call.query, "nick_name"), sex));
}

Api::Reply Api::default_heads(const Call&) {
  RequestData reply;
  reply.set_sessionid(address(default_head(0)));
  reply.set_nickname(address(default_head(1)));
  return reply;
}

Api::Reply Api::type_value(const Call& call) {
  RequestData reply = success();
  reply.set_gender(call.caller->bought ? 1 : 0);
  return reply;
}

Api::Reply Api::push_id(const Call&) { return success(); }

Api::Reply Api::security_code(const Call& call) {
  const auto sent = accounts_.send_code(text(call.query, "email"));
  RequestData reply = sent.refusal.empty() ? success() : refusal(sent.refusal);
  // A refusal without a number of seconds is sent as 0.
  reply.set_bankernum(sent.value.value_or(0));
  return reply;
}

// The common path of registering, changing a password and binding an e-mail: `use` runs only when
// the password could be unwrapped, here with the registration affixes, while `login` has its own.
Api::Reply Api::with_form_password(const Call& call, const PasswordUse& use) {
  const auto password =
      unwrap_password(text(call.query, "password"), options_.affixes.registration);
  if (!password) return refusal("The password did not come through!");
  return outcome(use(text(call.query, "email"), text(call.query, "code"), *password));
}

Api::Reply Api::register_account(const Call& call) {
  return with_form_password(call,
                            [this](const auto& email, const auto& code, const auto& password) {
                              return accounts_.register_account(email, code, password);
                            });
}

Api::Reply Api::change_password(const Call& call) {
  return with_form_password(call,
                            [this](const auto& email, const auto& code, const auto& password) {
                              return accounts_.change_password(email, code, password);
                            });
}

Api::Reply Api::bind_account(const Call& call) {
  // The mere presence of the parameter decides, even with an empty value.
  if (call.query.contains("facebookid")) return bind_social(call);
  Reply reply =
      with_form_password(call, [&](const auto& email, const auto& code, const auto& password) {
        return accounts_.bind_email(call.caller->id, email, code, password);
      });
  if (reply->msg() != kSuccess) return reply;
  // These come from the caller as looked up before the binding.
  reply->set_nickname(call.caller->nickname);
  reply->set_imagename(address(call.caller->head));
  reply->set_randomfinish(call.caller->sex);
  return reply;
}

Api::Reply Api::bind_social(const Call& call) {
  const Refusal refused = accounts_.bind_social(call.caller->id, text(call.query, "facebookid"),
                                                text(call.query, "nick_name"),
                                                int(number(call.query, "sex").value_or(1)));
  if (!refused.empty()) return refusal(refused);
  // The network's picture is not taken: heads come from this server only.
  const auto user = accounts_.user(call.caller->id);
  if (!user) return refusal("Unknown player!");
  RequestData reply = success();
  reply.set_nickname(user->nickname);
  reply.set_imagename(address(user->head));
  reply.set_randomfinish(user->sex);
  return reply;
}

Api::Reply Api::change_profile(const Call& call) {
  std::optional<std::string> head;
  const std::string base = address("");
  // Only a picture address of this server is passed on, cut down to its stored form such as
  // "head/default_man.png"; with any other text `head` stays empty.
  if (const std::string photo = text(call.query, "photo"); photo.starts_with(base)) {
    head = photo.substr(base.size());
  }
  const auto sex = number(call.query, "gender");
  // A missing gender goes on as -1, which is neither sex.
  const Refusal refused = accounts_.change_profile(call.caller->id, text(call.query, "nickName"),
                                                   int(sex.value_or(-1)), head);
  if (!refused.empty()) warn("api: profile refused: " + refused);
  RequestData reply;
  reply.set_result(refused.empty());
  reply.set_msg(refused);
  return reply;
}

Api::Reply Api::upload_picture(const Call& call) {
  static constexpr std::string_view kField = "photo=";
  const std::string_view body = call.body;
  const auto bytes =
      body.starts_with(kField) ? from_base64(body.substr(kField.size())) : std::nullopt;
  if (!bytes) return refusal("Not a picture!");
  const auto stored = accounts_.store_picture(call.caller->id, *bytes);
  if (!stored.value) return refusal(stored.refusal);
  RequestData reply = success();
  reply.set_imagename(address(*stored.value));
  return reply;
}

Api::Reply Api::player_record(const Call& call) {
  const auto user = accounts_.user(number(call.query, "search_id").value_or(call.caller->id));
  RequestData reply;
  // An empty message, not an absent reply: the latter would reach the client as a logout.
  if (!user) return reply;
  // The parts combine as bits: 1 the record, 2 the statistics, 3 both. Without the parameter only
  // the record is sent.
  const std::int64_t parts = number(call.query, "type").value_or(kRecord);
  if (parts & kRecord) {
    reply.set_nickname(user->nickname);
    reply.set_goldcoin(int32(user->chips));
    // Here `gender` does carry the sex, unlike in the login reply.
    reply.set_gender(user->sex);
    reply.set_imagename(address(user->head));
    reply.set_gold(at_table(user->id) ? 1 : 0);
    reply.set_score(user->tutorial_rewarded ? 1 : 0);
    const Cards cards = accounts_.cards(user->id);
    reply.set_taskid(cards.vip);
    reply.set_winnum(cards.diamond);
    reply.set_generalfinish(user->relief_left);
    // The friends of the caller, not of the player shown: the flag tells whether the caller has
    // this player as a friend.
    const std::vector<User> friends = accounts_.friends(call.caller->id);
    reply.set_imgflag(
        std::ranges::any_of(friends, [&](const User& known) { return known.id == user->id; }) ? 1
                                                                                              : 0);
  }
  if (parts & kStatistics) reply.set_msg(statistics(*user));
  return reply;
}

Api::Reply Api::logout(const Call& call) {
  // The token ends here, so a later request that still carries it and needs a signed-in player
  // gets the logout body.
  accounts_.logout(call.caller->id);
  return success();
}

}  // namespace zerov::devserver
