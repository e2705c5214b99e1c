#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "RequestData.pb.h"
#include "core/module.h"
#include "engine/timer.h"

namespace zerov {

/// One API query: "?action=NAME&ver=GROUP", then its parameters in order. A value goes in one of
/// three ways, as its action asks.
class ApiQuery {
 public:
  ApiQuery(std::string_view action, std::string_view group);

  /// A value as the player typed it, or as a host or server gave it: the bytes that would change
  /// the request (`&`, `#`, `%`, `+`, blanks, control and non-ASCII bytes) are percent-encoded,
  /// and only those, so that ordinary values stay byte for byte.
  ApiQuery& add(std::string_view key, std::string_view value);
  ApiQuery& add(std::string_view key, std::int64_t value);
  /// A value passed through `encodeURI`, where the action marks it so.
  ApiQuery& add_uri(std::string_view key, std::string_view value);
  /// A value that goes as it is: Base64 texts and purchase data.
  ApiQuery& add_raw(std::string_view key, std::string_view value);
  /// Text that already holds its own "&key=value" pairs, such as the platform's purchase data.
  ApiQuery& append_raw(std::string_view text);

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

/// The throttle key of an address: "?action=", one or more ASCII letters and digits, and "&".
/// None for an action whose name holds anything else, and for a plain download.
std::optional<std::string> throttle_key(std::string_view address);

/// The client of the HTTP API. Every reply body is one serialized `RequestData`.
///
/// A reply reaches its callbacks only while the player it was sent for is still signed in
/// (`UserInfoUtil::session`): the next player's record and caches never take an earlier one's.
/// `on_end` runs however a request that went out ends, so that nothing waits on it for good.
class HttpUtil : public Module {
 public:
  using Reply = std::function<void(const std::string& body)>;
  using Failure = std::function<void()>;

  /// A tag or an extra value that a caller needs back goes into its callbacks' captures.
  struct Call {
    Reply on_reply;
    Failure on_failure;
    /// Runs once the request has ended: after its reply or its failure, and also when its
    /// answer is dropped (a "logout" body, a reply for the player signed in before). What it
    /// ends must be this request's own, since a later showing or login may wait on another.
    Failure on_end;
    /// A second call of the same action inside this window is refused. None: never throttled.
    std::optional<Seconds> delay_time;
  };

  /// A request that has no answer by then fails.
  static constexpr Seconds kRequestTimeout = 20;
  /// The longest API reply taken; a longer one fails. A page of records is a few kilobytes; a
  /// quarter of a mebibyte leaves room for a hundred such pages and keeps the decoding of one
  /// reply near a millisecond.
  static constexpr std::size_t kLargestReply = 256 << 10;

  HttpUtil();

  /// Sends the query to the API address, with the login token once logged in, with a 20-second
  /// time-out and a reply of at most `kLargestReply` bytes. False when the throttle refused it:
  /// then a tip shows and no callback ever runs. A body that is exactly "logout" runs neither
  /// `on_reply` nor `on_failure`.
  bool php_send(const ApiQuery& query, Call call = {});
  /// The same for a whole address, such as a head picture's.
  bool httpSend(const std::string& address, Call call = {});
  /// The one upload: a POST of `body` to the API address with the query and "&token=" and the
  /// token, even an empty one. No throttle, no log lines.
  void post(const ApiQuery& query, std::string body, Reply on_reply, Failure on_failure = {});

  /// The API address, ending in "api.php", and the head-picture base beside it, ending in "/".
  const std::string& php_URL() const { return php_URL_; }
  const std::string& photo_URL() const { return photo_URL_; }
  /// Replaces both, from an API address (the endpoint choice).
  void set_php_URL(std::string address);

  /// The throttle's running windows, by key; emptied at every scene change.
  const std::map<std::string, Timer>& schedule_list() const { return schedule_list_; }

 private:
  /// Enters the key for the window, or refuses with the tip when its window runs.
  bool admit(const std::optional<std::string>& key, std::optional<Seconds> window);
  bool send(const std::string& address, Call call, std::size_t most_bytes);

  std::map<std::string, Timer> schedule_list_;
  std::string php_URL_;
  std::string photo_URL_;
};

/// A reply body decoded; a body that does not decode gives nothing, with a log line.
std::optional<RequestData> probufData(const std::string& body);

}  // namespace zerov
