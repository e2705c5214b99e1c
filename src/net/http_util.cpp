/*
 * Builds API addresses, sends them and hands the replies back, with a throttle per action and a
 * filter against replies meant for an earlier player. `ApiQuery` collects the text; `php_send`
 * adds the address and token, and both it and `httpSend` go through `send`, which asks `admit`
 * before anything leaves. `post` bypasses that path and has no throttle. A request remembers the
 * session it was sent in, and its reply and failure callbacks run only while that session is
 * current.
 */
#include "net/http_util.h"

#include <fmt/core.h>

#include "account/user_info.h"
#include "core/logging.h"
#include "core/scene.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui_show_string.h"
#include "engine/log.h"
#include "net/socket_server.h"

namespace zerov {
namespace {

/// A reply that means "not for this client any more", whatever the action.
constexpr char kLogoutBody[] = "logout";
constexpr std::string_view kActionMark = "?action=";

bool is_ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/// The bytes that would end a value, start a fragment or change how the server reads it.
bool changes_request(unsigned char c) {
  return c == '&' || c == '#' || c == '%' || c == '+' || c == ' ' || c < 0x20 || c >= 0x7f;
}

// Encodes byte by byte, so `a&b` becomes `a%26b` and a two-byte UTF-8 letter becomes two escapes.
std::string percent_encoded(std::string_view value) {
  std::string encoded;
  encoded.reserve(value.size());
  for (const char c : value) {
    // `char` may be signed: without the cast a byte such as 0xE9 would be negative and print as a
    // signed number, not as `E9`.
    const auto byte = static_cast<unsigned char>(c);
    if (changes_request(byte)) {
      encoded += fmt::format("%{:02X}", byte);
    } else {
      encoded += c;
    }
  }
  return encoded;
}

/// The folder of the API address, with its "/".
std::string folder_of(const std::string& address) {
  // `a/b/api.php` gives `a/b/`; an address without a slash gives an empty folder.
  const auto slash = address.rfind('/');
  return slash == std::string::npos ? std::string() : address.substr(0, slash + 1);
}

/// Whether replies to a request sent now still belong to the signed-in player.
std::function<bool()> same_player() {
  // The session is read now, at sending, and compared when the reply comes. Without a
  // `UserInfoUtil` at sending, every reply counts as current.
  if (!has<UserInfoUtil>()) return [] { return true; };
  return [sent = the<UserInfoUtil>().session()] {
    return has<UserInfoUtil>() && the<UserInfoUtil>().session() == sent;
  };
}

const std::string& token() {
  // Gives the returned reference something that outlives the call when there is no player record.
  static const std::string none;
  return has<UserInfoUtil>() ? UserInfo().sessionId : none;
}

}  // namespace

std::optional<std::string> throttle_key(std::string_view address) {
  const auto start = address.find(kActionMark);
  if (start == std::string_view::npos) return std::nullopt;
  std::size_t end = start + kActionMark.size();
  while (end < address.size() && is_ascii_alnum(address[end])) ++end;
  // `?action=getList&ver=1` gives `?action=getList&`, whatever parameters follow, so calls that
  // differ only in those share a key. An empty name, a name that ends the address and `get_list`,
  // where the scan stops at the underscore, give no key.
  if (end == start + kActionMark.size() || end == address.size() || address[end] != '&') {
    return std::nullopt;
  }
  return std::string(address.substr(start, end + 1 - start));
}

ApiQuery::ApiQuery(std::string_view action, std::string_view group)
    : text_(fmt::format("?action={}&ver={}", action, group)) {}

ApiQuery& ApiQuery::add(std::string_view key, std::string_view value) {
  return add_raw(key, percent_encoded(value));
}

ApiQuery& ApiQuery::add(std::string_view key, std::int64_t value) {
  return add_raw(key, std::to_string(value));
}

ApiQuery& ApiQuery::add_uri(std::string_view key, std::string_view value) {
  return add_raw(key, encodeURI(value));
}

ApiQuery& ApiQuery::add_raw(std::string_view key, std::string_view value) {
  text_ += fmt::format("&{}={}", key, value);
  return *this;
}

ApiQuery& ApiQuery::append_raw(std::string_view text) {
  text_ += text;
  return *this;
}

HttpUtil::HttpUtil() {
  set_php_URL(services().settings().api_url);
  // The windows' timers belong to the scene that was running when they began.
  the<Scenes>().on_change([this] { schedule_list_.clear(); });
}

void HttpUtil::set_php_URL(std::string address) {
  // Taken before the move below, which leaves `address` unspecified.
  photo_URL_ = folder_of(address);
  php_URL_ = std::move(address);
}

bool HttpUtil::php_send(const ApiQuery& query, Call call) {
  std::string address = php_URL_ + query.text();
  if (const std::string& login_token = token(); !login_token.empty()) {
    address += "&token=" + percent_encoded(login_token);
  }
  return send(address, std::move(call), kLargestReply);
}

bool HttpUtil::admit(const std::optional<std::string>& key, std::optional<Seconds> window) {
  // A call without a window passes even while another call's window for the same action runs, and
  // starts none itself.
  if (!window || !key) return true;
  if (schedule_list_.contains(*key)) {
    // A refused call runs no callback, so a waiting sign the caller put up is taken down here.
    if (has<SocketServer>()) the<SocketServer>().hideWait();
    the<UIShowString>().show(std::string(String_table(Text::RequestTooSoon)));
    return false;
  }
  schedule_list_.emplace(*key, Timer::after(*window, [this, key = *key] {
    // Erasing destroys the timer that is calling: the map is left at once.
    schedule_list_.erase(key);
  }));
  return true;
}

bool HttpUtil::httpSend(const std::string& address, Call call) {
  return send(address, std::move(call), kLargestHttpBody);
}

bool HttpUtil::send(const std::string& address, Call call, std::size_t most_bytes) {
  const auto key = throttle_key(address);
  if (!admit(key, call.delay_time)) return false;
  // Only the action part is logged, which keeps the token and the parameters out of this line.
  if (key) cclogtojava(time_stamp() + "请求Api：" + *key);
  services().http().send(
      {.url = address, .timeout = HttpUtil::kRequestTimeout, .most_bytes = most_bytes},
      [call = std::move(call), same = same_player()](const HttpResponse& response) {
        if (!same()) {
          log_trace("a reply for the player signed in before is dropped");
        } else if (!response.ok()) {
          if (call.on_failure) call.on_failure();
        } else {
          cclogtojava(time_stamp() + "Api返回");
          if (response.body != kLogoutBody && call.on_reply) call.on_reply(response.body);
        }
        // Whatever waits on the request ends with it, also when its answer is dropped.
        if (call.on_end) call.on_end();
      });
  return true;
}

void HttpUtil::post(const ApiQuery& query, std::string body, Reply on_reply, Failure on_failure) {
  // The token goes even when empty: the upload's address always names it.
  std::string address = php_URL_ + query.text() + "&token=" + percent_encoded(token());
  services().http().send(
      {.url = std::move(address), .body = std::move(body), .most_bytes = kLargestReply},
      [on_reply = std::move(on_reply), on_failure = std::move(on_failure),
       same = same_player()](const HttpResponse& response) {
        if (!same()) return log_trace("an upload reply for the player signed in before is dropped");
        if (!response.ok()) {
          if (on_failure) on_failure();
          return;
        }
        if (on_reply) on_reply(response.body);
      });
}

std::optional<RequestData> probufData(const std::string& body) {
  RequestData reply;
  // Parsing also fails when a required field is missing, so a reply that is returned has them all.
  if (!reply.ParseFromString(body)) {
    log_warning(fmt::format("a reply of {} bytes does not decode", body.size()));
    return std::nullopt;
  }
  return reply;
}

}  // namespace zerov
