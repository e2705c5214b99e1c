#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/geometry.h"

namespace zerov {

inline constexpr std::size_t kLargestHttpBody = 16 << 20;

struct HttpRequest {
  std::string url;
  std::optional<std::string> body;  ///< makes it a POST, of application/x-www-form-urlencoded
  Seconds timeout = 60;
  /// A longer body fails the request, as no answer.
  std::size_t most_bytes = kLargestHttpBody;
};

struct HttpResponse {
  int status = 0;  ///< 0 when no whole answer came, and then the body is empty
  std::string body;

  bool ok() const { return status == 200; }
};

/// HTTP and HTTPS, and nothing else, without ever blocking.
class Http {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  virtual ~Http() = default;

  /// `done` runs exactly once, from a later `poll`.
  virtual void send(HttpRequest request, Callback done) = 0;
  virtual void poll() = 0;
};

std::unique_ptr<Http> make_curl_http();

}  // namespace zerov
