#include "devserver/api.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <regex>

#include "core/goods.h"
#include "devserver/listening.h"
#include "engine/files.h"

namespace zerov::devserver {
namespace {

constexpr char kApiPath[] = "/Qelva/api.php";
constexpr char kPictures[] = "/Qelva/head/";
constexpr char kSuccess[] = "SUCCESS";
/// The body by which the client knows that its token is no longer good.
constexpr char kLogout[] = "logout";
constexpr std::size_t kLargestBody = 4 << 20;
constexpr int kRankPage = 10;
constexpr int kMailPage = 10;

/// The "actionid" of EmailAction.
enum class MailAction : int { Read = 1, Delete = 2, Collect = 10, Agree = 20, Refuse = 21 };
constexpr char kDefaultMan[] = "default_man.png";
constexpr char kDefaultWoman[] = "default_woman.png";
constexpr char kRepeat[] = "REPEAT";
constexpr char kFeedbackReply[] =
    "Thank you for writing to us! We read every message, and we will look into it.";
/// The purchase record of the desktop, which has no billing: each request is a purchase.
constexpr char kDesktopPurchase[] = "1";
/// The chips that the tutorial gives, once a player.
constexpr std::int64_t kTutorialReward = 2000;
constexpr int kPurchasePage = 10;
/// The task type of the daily tasks; the server keeps no other.
constexpr int kDailyTaskType = 4;
constexpr int kFeedbackPage = 5;
constexpr std::int64_t kFriendsPage = 10;
/// The page that asks for every friend at once.
constexpr std::int64_t kWholeList = -1;
/// The players of one batch of recommendations, and the most a search finds.
constexpr std::size_t kRecommended = 4;

enum class ClientLoginKind { Guest = 1, Account = 5 };
enum class RankList { FriendsChips = 0, WorldChips = 1, FriendsWins = 2, WorldWins = 3 };
/// Which parts of a player's record `Knockout` asks for, as bits.
enum KnockoutPart { kRecord = 1, kStatistics = 2 };

std::int32_t int32(std::int64_t value) {
  return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

/// A whole number, or nothing when the text holds anything else.
std::optional<std::int64_t> parse_number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  try {
    const std::int64_t value = std::stoll(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

/// A number parameter, or nothing when it is absent or holds anything else.
std::optional<std::int64_t> number(const Query& query, const std::string& key) {
  const auto found = query.find(key);
  return found == query.end() ? std::nullopt : parse_number(found->second);
}

/// The pieces of a list joined by ",".
std::vector<std::string> split_ids(const std::string& list) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  while (from <= list.size() && !list.empty()) {
    const std::size_t comma = std::min(list.find(',', from), list.size());
    pieces.push_back(list.substr(from, comma - from));
    from = comma + 1;
  }
  return pieces;
}

std::string text(const Query& query, const std::string& key) {
  const auto found = query.find(key);
  return found == query.end() ? "" : found->second;
}

RequestData success() {
  RequestData reply;
  reply.set_msg(kSuccess);
  return reply;
}

RequestData refusal(const std::string& why) {
  RequestData reply;
  reply.set_msg(why);
  return reply;
}

RequestData outcome(const Refusal& refused) {
  return refused.empty() ? success() : refusal(refused);
}

/// Bits of the bindings that are still open: 1 the social network, 2 an e-mail account.
int open_bindings(const User& user) {
  return (user.social_bound ? 0 : 1) + (user.email_bound ? 0 : 2);
}

/// The statistics text: items joined by "|", two of them unused, in the client's order.
std::string statistics(const User& user) {
  return fmt::format("0|{}|{}|{}|{}|0|0|1|0|0|0|0|0|0", std::max<std::int64_t>(user.biggest_win, 1),
                     user.best_cards, user.hands_played, user.hands_won);
}

/// What a purchase of a goods id gives and costs: the row whose product id the billing named,
/// else the first row of the goods id. Nothing for goods that are not sold.
struct Sale {
  std::string_view product_id;
  std::int64_t chips = 0;
  std::int64_t price_cents = 0;
};

std::optional<Sale> sale_of(int goods_id, std::string_view product_id) {
  std::vector<Sale> rows;
  for (const ChipPack& pack : dbs_chip()) {
    if (pack.shop_id == goods_id) rows.push_back({pack.google_id, pack.chips, pack.price.cents});
  }
  for (const DiamondCard& card : dbs_diamond()) {
    if (card.shop_id == goods_id) {
      rows.push_back({card.google_id, card.get_now, card.off_price.cents});
    }
  }
  for (const VipCard& card : dbs_vip()) {
    if (card.shop_id == goods_id) rows.push_back({card.google_id, card.chips, card.price.cents});
  }
  if (goods_id == kFirstPurchaseGoodsId) {
    rows.push_back({kFirstPurchaseProductId, kFirstPurchaseChips, kFirstPurchasePrice.cents});
  }
  std::erase_if(rows, [](const Sale& sale) { return sale.product_id.empty(); });
  if (rows.empty()) return std::nullopt;
  if (product_id.empty()) return rows.front();
  const auto named = std::ranges::find(rows, product_id, &Sale::product_id);
  if (named == rows.end()) return std::nullopt;
  return *named;
}

/// The desktop names no product. For a diamond card it buys the row that the store offers over
/// the card owned: the upgrade from it, with the upgrade's price and chips.
std::string desktop_product(int goods_id, int owned_diamond) {
  for (const int row : diamond_tab_rows(owned_diamond)) {
    const DiamondCard* card = find_diamond_row(row);
    if (card && card->shop_id == goods_id) return std::string(card->google_id);
  }
  return {};
}

/// Parameters that the client encodes with a "+" for a blank (and "%2B" for a "+").
bool blank_as_plus(std::string_view key) {
  return key == "nick_name" || key == "nickName" || key == "body" || key == "search_id" ||
         key == "content";
}

}  // namespace

Query parse_query(const std::string& target) {
  Query query;
  const auto mark = target.find('?');
  if (mark == std::string::npos) return query;
  std::string_view rest = std::string_view(target).substr(mark + 1);
  while (!rest.empty()) {
    const std::string_view pair = rest.substr(0, rest.find('&'));
    rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
    const auto equals = pair.find('=');
    const std::string key(pair.substr(0, equals));
    const std::string value(equals == std::string_view::npos ? "" : pair.substr(equals + 1));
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
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    serve(request, response);
  };
  server_.Get(kApiPath, handler);
  server_.Post(kApiPath, handler);
  server_.Get(std::string(kPictures) + R"(([A-Za-z0-9_]{1,64}\.(png|jpg)))",
              [this](const httplib::Request& request, httplib::Response& response) {
                serve_picture(request.matches[1], response);
              });

  port_ = options_.port;
  if (port_ == 0) {
    port_ = server_.bind_to_any_port(kLoopback);
  } else if (!server_.bind_to_port(kLoopback, port_)) {
    port_ = -1;
  }
  if (port_ <= 0) throw PortInUse("HTTP API", options_.port);
  thread_ = std::thread([this] { server_.listen_after_bind(); });
}

Api::~Api() {
  server_.stop();
  thread_.join();
}

std::string Api::address(const std::string& path) const {
  return fmt::format("http://{}:{}/Qelva/{}", kLoopback, port_, path);
}

const std::map<std::string, Api::Action>& Api::actions() {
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

void Api::serve(const httplib::Request& request, httplib::Response& response) {
  const Query query = parse_query(request.target);
  const std::string name = text(query, "action");
  const auto action = actions().find(name);
  if (action == actions().end()) {
    fmt::print(stderr, "api: no answer yet for {:.40}\n", name);
    response.status = 404;
    return;
  }

  const std::optional<User> caller = accounts_.user_of_token(text(query, "token"));
  // A token speaks for its own player only.
  const auto id = number(query, "id");
  const bool allowed = !action->second.signed_in || (caller && (!id || *id == caller->id));
  Reply reply;
  if (allowed) reply = (this->*action->second.handler)({query, caller, request.body});
  fmt::print(stderr, "api: {}{}\n", name, reply ? "" : " refused: no current token");
  if (reply) {
    response.set_content(reply->SerializeAsString(), "application/octet-stream");
  } else {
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
  response.set_content(*bytes, name.ends_with(".png") ? "image/png" : "image/jpeg");
}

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
  reply.set_gender(user.profile_done ? 0 : 1);
  accounts_.daily_mail(user.id);
  const Cards cards = accounts_.cards(user.id);
  reply.set_achievementfinish(cards.first_pack ? 1 : 0);
  reply.set_feedbackcontent(fmt::format("{},{}", user.sign_day, user.signed_today ? 1 : 0));
  const auto [unread_personal, unread_system] = accounts_.unread_mails(user.id);
  reply.set_phone(fmt::format("{},{}", unread_personal, unread_system));
  reply.set_totalnum(int(user.kind));
  reply.set_taskid(cards.vip);
  reply.set_winnum(cards.diamond);
  reply.set_generalfinish(user.relief_left);
  // Whether a finished task waits to be claimed.
  reply.set_rankings(accounts_.daily_tasks().has_unclaimed(user.id) ? 1 : 0);
  on_login_(user.id, login.token);
  return reply;
}

Api::Reply Api::login(const Call& call) {
  const auto kind = number(call.query, "login_type");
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
  reply.set_bankernum(sent.value.value_or(0));
  return reply;
}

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
  if (call.query.contains("facebookid")) return bind_social(call);
  Reply reply =
      with_form_password(call, [&](const auto& email, const auto& code, const auto& password) {
        return accounts_.bind_email(call.caller->id, email, code, password);
      });
  if (reply->msg() != kSuccess) return reply;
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
  if (const std::string photo = text(call.query, "photo"); photo.starts_with(base)) {
    head = photo.substr(base.size());
  }
  const auto sex = number(call.query, "gender");
  const Refusal refused = accounts_.change_profile(call.caller->id, text(call.query, "nickName"),
                                                   int(sex.value_or(-1)), head);
  if (!refused.empty()) fmt::print(stderr, "api: profile refused: {}\n", refused);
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
  if (!user) return reply;
  const std::int64_t parts = number(call.query, "type").value_or(kRecord);
  if (parts & kRecord) {
    reply.set_nickname(user->nickname);
    reply.set_goldcoin(int32(user->chips));
    reply.set_gender(user->sex);
    reply.set_imagename(address(user->head));
    reply.set_gold(at_table(user->id) ? 1 : 0);
    reply.set_score(user->tutorial_rewarded ? 1 : 0);
    const Cards cards = accounts_.cards(user->id);
    reply.set_taskid(cards.vip);
    reply.set_winnum(cards.diamond);
    reply.set_generalfinish(user->relief_left);
    const std::vector<User> friends = accounts_.friends(call.caller->id);
    reply.set_imgflag(
        std::ranges::any_of(friends, [&](const User& known) { return known.id == user->id; }) ? 1
                                                                                              : 0);
  }
  if (parts & kStatistics) reply.set_msg(statistics(*user));
  return reply;
}

bool Api::at_table(std::int64_t user_id) const {
  return options_.at_table && options_.at_table(user_id);
}

Api::Reply Api::friend_list(const Call& call) {
  const std::vector<User> friends = accounts_.friends(call.caller->id);
  const auto total = std::int64_t(friends.size());
  // Page -1 is the whole list, as the table's invitation panel asks for it.
  const std::int64_t asked = number(call.query, "pageIndex").value_or(1);
  const std::int64_t page = std::max<std::int64_t>(asked, 1);
  const std::int64_t first = asked == kWholeList ? 0 : (page - 1) * kFriendsPage;
  const std::int64_t end = asked == kWholeList ? total : std::min(total, page * kFriendsPage);
  RequestData reply = success();
  for (std::int64_t at = first; at < end; ++at) {
    const User& user = friends[std::size_t(at)];
    reply.add_arr(fmt::format("{},{},{},{},{},{}", user.id, user.nickname, address(user.head),
                              user.sex, at_table(user.id) ? 1 : 0, user.chips));
  }
  reply.set_totalnum(int32((total + kFriendsPage - 1) / kFriendsPage));
  return reply;
}

Api::Reply Api::add_friend(const Call& call) {
  // One request may go to several players, their ids joined by ",".
  bool sent = false;
  for (const std::string& piece : split_ids(text(call.query, "friends_id"))) {
    const auto other = parse_number(piece);
    if (!other || !accounts_.request_friend(call.caller->id, *other)) return RequestData{};
    sent = true;
  }
  RequestData reply;
  reply.set_result(sent);
  return reply;
}

Api::Reply Api::delete_friend(const Call& call) {
  const auto other = number(call.query, "friends_id");
  RequestData reply;
  reply.set_result(other && accounts_.unfriend(call.caller->id, *other));
  return reply;
}

std::string Api::player_record(const User& user) const {
  return fmt::format("{},{},{},{}", user.id, user.nickname, address(user.head), user.sex);
}

Api::Reply Api::recommend_friends(const Call& call) {
  // A batch of house players who are not friends yet, a different batch each time.
  std::vector<User> strangers;
  const auto friends = accounts_.friends(call.caller->id);
  for (User& user : accounts_.house_players()) {
    if (std::ranges::none_of(friends, [&](const User& known) { return known.id == user.id; })) {
      strangers.push_back(std::move(user));
    }
  }
  RequestData reply = success();
  if (strangers.empty()) return reply;
  const std::size_t start = recommended_++ * kRecommended;
  for (std::size_t i = 0; i < std::min(kRecommended, strangers.size()); ++i) {
    reply.add_arr(player_record(strangers[(start + i) % strangers.size()]));
  }
  return reply;
}

Api::Reply Api::search_friend(const Call& call) {
  RequestData reply = success();
  const std::string wanted = text(call.query, "search_id");
  if (wanted.empty()) return reply;
  for (const User& user : accounts_.search(wanted, int(kRecommended))) {
    reply.add_arr(player_record(user));
  }
  return reply;
}

Api::Reply Api::logout(const Call& call) {
  accounts_.logout(call.caller->id);
  return success();
}

namespace {

/// The list record: id, type, sender id, sender name, time text, status, time stamp.
std::string mail_record(const Mail& mail) {
  const std::time_t sent = mail.sent_at;
  std::tm local{};
  localtime_r(&sent, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  return fmt::format("{},{},{},{},{},{},{}", mail.id, int(mail.type), mail.sender_id,
                     mail.sender_name, when, int(mail.status), mail.sent_at);
}

}  // namespace

Api::Reply Api::mail_list(const Call& call) {
  const auto list = MailList(number(call.query, "type").value_or(0) == 1 ? 1 : 0);
  const int page = int(std::max<std::int64_t>(number(call.query, "pageIndex").value_or(1), 1));
  const auto [mails, total] =
      accounts_.mails(call.caller->id, list, (page - 1) * kMailPage, kMailPage);
  RequestData reply = success();
  for (const Mail& mail : mails) reply.add_arr(mail_record(mail));
  reply.set_totalnum((total + kMailPage - 1) / kMailPage);
  return reply;
}

Api::Reply Api::mail_action(const Call& call) {
  const std::int64_t owner = call.caller->id;
  const auto mail = accounts_.mail(owner, number(call.query, "email_id").value_or(0));
  RequestData reply;
  reply.set_result(false);
  if (!mail) return reply;
  switch (MailAction(number(call.query, "actionid").value_or(0))) {
    case MailAction::Read: {
      Mail read = *mail;
      if (read.status == MailStatus::Unread) {
        read.status = MailStatus::Read;
        accounts_.set_mail_status(owner, read.id, read.status);
      }
      // The list record with its stamp replaced by the read and collectable flags.
      const std::string record = mail_record(read);
      reply.set_msg(record.substr(0, record.rfind(',')) + ",1,0");
      reply.set_imgversion(read.body);
      reply.set_result(true);
      break;
    }
    case MailAction::Delete: reply.set_result(accounts_.delete_mail(owner, mail->id)); break;
    case MailAction::Agree: reply.set_result(accounts_.agree_friend(owner, mail->id)); break;
    case MailAction::Refuse:
      reply.set_result(mail->type == MailType::FriendRequest &&
                       mail->status != MailStatus::Agreed &&
                       accounts_.set_mail_status(owner, mail->id, MailStatus::Refused));
      break;
    case MailAction::Collect: {
      const auto goods = find_goods(int(parse_number(mail->body).value_or(0)));
      const std::int64_t chips = !goods           ? 0
                                 : goods->vip     ? goods->vip->get_day
                                 : goods->diamond ? goods->diamond->get_days
                                                  : 0;
      const auto balance = mail->type == MailType::Allowance && chips > 0
                               ? accounts_.collect_allowance(owner, mail->id, chips)
                               : std::nullopt;
      reply.set_result(balance.has_value());
      if (balance) reply.set_goldcoin(int32(*balance));
      break;
    }
    default: break;
  }
  return reply;
}

Api::Reply Api::mail_send(const Call& call) {
  const auto to = number(call.query, "to");
  RequestData reply;
  reply.set_result(to && accounts_.send_mail(call.caller->id, *to, text(call.query, "body")));
  return reply;
}

Api::Reply Api::send_feedback(const Call& call) {
  const std::string content = text(call.query, "content");
  RequestData reply;
  if (content.empty()) return reply;
  const FeedbackRecord kept = accounts_.add_feedback(call.caller->id, content);
  reply.set_result(true);
  reply.set_gender(int32(kept.id));
  reply.set_feedbackcontent(kept.content);
  return reply;
}

Api::Reply Api::feedback_list(const Call& call) {
  const int page = int(std::max<std::int64_t>(number(call.query, "page").value_or(1), 1));
  const auto [entries, total] =
      accounts_.feedback(call.caller->id, (page - 1) * kFeedbackPage, kFeedbackPage);
  RequestData reply = success();
  for (const FeedbackRecord& entry : entries) {
    // Every text has the one fixed reply, written when the text came in.
    const auto when = fmt::localtime(std::time_t(entry.sent_at));
    reply.add_arr(fmt::format("{},{:%Y-%m-%d %H:%M:%S},{},{:%Y-%m-%d %H:%M:%S},{},{},{}",
                              entry.content, when, kFeedbackReply, when, entry.id, entry.sent_at,
                              entry.sent_at));
  }
  reply.set_totalnum((total + kFeedbackPage - 1) / kFeedbackPage);
  reply.set_winnum(total);
  return reply;
}

Api::Reply Api::ranking(const Call& call) {
  const auto list = RankList(number(call.query, "type").value_or(0));
  const bool by_chips = list == RankList::FriendsChips || list == RankList::WorldChips;
  const int page = int(std::max<std::int64_t>(number(call.query, "pageIndex").value_or(1), 1));
  const bool world = list == RankList::WorldChips || list == RankList::WorldWins;
  const auto [users, total] =
      accounts_.ranking(by_chips ? RankOrder::Chips : RankOrder::HandsWon, (page - 1) * kRankPage,
                        kRankPage, world ? std::nullopt : std::optional(call.caller->id));
  RequestData reply;
  for (const User& user : users) {
    const std::int64_t value = by_chips ? user.chips : user.hands_won;
    reply.add_arr(fmt::format("{},{},{},0,{}", user.id, user.nickname, address(user.head), value));
  }
  reply.set_totalnum((total + kRankPage - 1) / kRankPage);
  reply.set_winnum(total);
  return reply;
}

}  // namespace zerov::devserver

namespace zerov::devserver {

Api::Reply Api::google_pay(const Call& call) {
  const int goods_id = int(number(call.query, "goodsId").value_or(0));
  const std::string data = text(call.query, "googleData");
  // The desktop has no purchase record: every request is a purchase of its own.
  const bool desktop = data == kDesktopPurchase;
  const std::string order_id = desktop ? "desktop-" + new_token() : data;
  const std::string product =
      desktop ? desktop_product(goods_id, accounts_.cards(call.caller->id).diamond)
              : text(call.query, "productId");
  const auto sale = sale_of(goods_id, product);
  RequestData reply;
  reply.set_gender(goods_id);
  if (!sale || order_id.empty()) {
    reply.set_msg(sale ? "The purchase record is missing!" : "These goods are not sold!");
    return reply;
  }
  const auto credit = accounts_.credit_purchase(call.caller->id, order_id, goods_id, sale->chips,
                                                sale->price_cents);
  if (!credit.value) {
    reply.set_msg(credit.refusal);
    return reply;
  }
  reply.set_msg(credit.value->repeat ? kRepeat : kSuccess);
  reply.set_score(int32(credit.value->chips));
  reply.set_goldcoin(int32(credit.value->balance));
  fmt::print(stderr, "api: purchase of goods {} {}\n", goods_id,
             credit.value->repeat ? "seen before" : "credited");
  return reply;
}

Api::Reply Api::ads_reward(const Call& call) {
  const ChipPack* free_pack = find_chip_pack(1);
  RequestData reply = success();
  reply.set_goldcoin(int32(accounts_.add_chips(call.caller->id, free_pack ? free_pack->chips : 0)));
  return reply;
}

Api::Reply Api::relief(const Call& call) {
  const std::optional<User> user = accounts_.take_relief(call.caller->id);
  if (!user) return refusal("No relief chips are left!");
  RequestData reply = success();
  reply.set_goldcoin(int32(user->chips));
  reply.set_generalfinish(user->relief_left);
  return reply;
}

Api::Reply Api::tutorial_reward(const Call& call) {
  // Skipped, left or finished, the tutorial pays once; a second claim is refused and carries no
  // balance, so that the client keeps its own.
  const auto balance = accounts_.reward_tutorial(call.caller->id, kTutorialReward);
  if (!balance) return refusal("The tutorial reward was taken already!");
  RequestData reply = success();
  reply.set_goldcoin(int32(*balance));
  reply.set_score(1);
  return reply;
}

Api::Reply Api::sign_in(const Call& call) {
  const std::optional<SignIn> credited = accounts_.sign_in(call.caller->id);
  if (!credited) return refusal("Today's reward is already collected!");
  RequestData reply = success();
  reply.set_goldcoin(int32(credited->balance));
  return reply;
}

Api::Reply Api::purchase_list(const Call& call) {
  const int page = int(std::max<std::int64_t>(number(call.query, "page").value_or(1), 1));
  const auto [records, total] =
      accounts_.purchases(call.caller->id, (page - 1) * kPurchasePage, kPurchasePage);
  RequestData reply;
  for (const PurchaseRecord& record : records) {
    reply.add_arr(fmt::format("{},{},{},{}", record.goods_id, record.bought_at,
                              Usd{record.price_cents}.text(), record.id));
  }
  reply.set_totalnum((total + kPurchasePage - 1) / kPurchasePage);
  reply.set_winnum(total);
  return reply;
}

Api::Reply Api::task_list(const Call& call) {
  RequestData reply = success();
  if (number(call.query, "taskType") != kDailyTaskType) return reply;
  for (const std::string& record : accounts_.daily_tasks().records(call.caller->id)) {
    reply.add_arr(record);
  }
  return reply;
}

Api::Reply Api::task_reward(const Call& call) {
  const auto task_id = number(call.query, "taskId");
  const auto chips =
      task_id ? accounts_.daily_tasks().claim(call.caller->id, int(*task_id)) : std::nullopt;
  RequestData reply;
  reply.set_result(chips.has_value());
  if (!chips) return reply;
  reply.set_msg(kSuccess);
  reply.set_goldcoin(int32(accounts_.add_chips(call.caller->id, *chips)));
  return reply;
}

Api::Reply Api::task_check(const Call& call) {
  RequestData reply = success();
  reply.set_gold(accounts_.daily_tasks().has_unclaimed(call.caller->id) ? 1 : 0);
  return reply;
}

}  // namespace zerov::devserver
