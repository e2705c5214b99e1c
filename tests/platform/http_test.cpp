/*
 * Runs the HTTP client against real servers on loopback sockets. `HttpPeer` answers from a thread
 * of its own, while the test thread drives the client: `fetch` sends a request, then polls until
 * the callback has stored the response. A failed transfer is expected as a response with status 0,
 * so the callback serves both outcomes. Some tests also time the calls, as `send` and `poll` run
 * within a frame and must not wait for the network.
 */
#include "platform/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

#include "tests/platform/loopback.h"
#include "tests/platform/polling.h"

namespace zerov {
namespace {

/// The longest that `send` or `poll` may take: well under one frame, with room for a busy machine.
constexpr auto kLongestCall = 20ms;

/// A certificate for 127.0.0.1 that no authority signed.
class SelfSigned {
 public:
  SelfSigned() : key_(EVP_EC_gen("P-256")), certificate_(X509_new()) {
    // Version 2 is how X.509 writes v3. The certificate is valid from now for an hour, and its
    // issuer is its own subject, so verification finds no authority behind it. The subject is
    // filled in before it is copied to the issuer, and signing comes last because the signature
    // covers the fields set above.
    X509_set_version(certificate_, 2);
    X509_gmtime_adj(X509_getm_notBefore(certificate_), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate_), 3600);
    X509_set_pubkey(certificate_, key_);
    X509_NAME* name = X509_get_subject_name(certificate_);
    const auto* host = reinterpret_cast<const unsigned char*>("127.0.0.1");
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, host, -1, -1, 0);
    X509_set_issuer_name(certificate_, name);
    X509_sign(certificate_, key_, EVP_sha256());
  }
  ~SelfSigned() {
    X509_free(certificate_);
    EVP_PKEY_free(key_);
  }

  std::unique_ptr<httplib::Server> server() const {
    return std::make_unique<httplib::SSLServer>(certificate_, key_);
  }

 private:
  EVP_PKEY* key_;
  X509* certificate_;
};

/// A loopback server with the answers the client must cope with.
class HttpPeer {
 public:
  explicit HttpPeer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : owned_(std::move(server)), server_(*owned_) {
    scheme_ = dynamic_cast<httplib::SSLServer*>(owned_.get()) ? "https" : "http";
    // An idle connection that the client keeps open holds a server thread for about a second at
    // most, which keeps the join in the destructor short.
    server_.set_keep_alive_timeout(1);
    server_.Get("/hello", [](const auto&, auto& reply) { reply.set_content("hi", "text/plain"); });
    server_.Get("/to", [](const httplib::Request& request, httplib::Response& reply) {
      reply.set_redirect(request.get_param_value("where"));
    });
    server_.Get("/loop", [](const auto&, auto& reply) { reply.set_redirect("/loop"); });
    server_.Get("/sized", [](const httplib::Request& request, httplib::Response& reply) {
      const auto size = std::stoul(request.get_param_value("bytes"));
      reply.set_content(std::string(size, 'x'), "application/octet-stream");
    });
    // Holds the request without an answer until the destructor sets `stopping_`, or `kGiveUp`
    // passes. The predicate also covers a flag set before the wait began.
    server_.Get("/stall", [this](const auto&, auto&) {
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, kGiveUp, [this] { return stopping_; });
    });
    // Read here, as the local server reads it: the library refuses a form body over 8 KiB.
    server_.Post("/echo", [this](const httplib::Request& request, httplib::Response& reply,
                                 const httplib::ContentReader& read) {
      std::string body;
      read([&body](const char* bytes, std::size_t count) {
        body.append(bytes, count);
        return true;
      });
      std::lock_guard lock(mutex_);
      posted_ = body;
      posted_type_ = request.get_header_value("Content-Type");
      reply.set_content(body, "application/octet-stream");
    });
    // Bound before the thread starts, so `url` has the real port as soon as the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }

  ~HttpPeer() {
    {
      // The flag is set under the lock, then the waiters are woken, so that a handler in /stall
      // returns before the join; otherwise the join would wait for it until `kGiveUp`.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }
  std::string posted() {
    std::lock_guard lock(mutex_);
    return posted_;
  }
  std::string posted_type() {
    std::lock_guard lock(mutex_);
    return posted_type_;
  }

 private:
  std::unique_ptr<httplib::Server> owned_;
  // Refers to what `owned_` holds, so it must be declared, and thus initialised, after it.
  httplib::Server& server_;
  std::string scheme_;
  int port_ = 0;
  std::thread thread_;
  // Guards `stopping_`, `posted_` and `posted_type_`, which the server's threads and the test's
  // both use.
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  std::string posted_;
  std::string posted_type_;
};

struct Fetched {
  std::optional<HttpResponse> response;
  Steady::duration took{};
  Steady::duration longest_call{};  ///< of `send` and each `poll`
};

// `longest_call` leaves out the pauses between polls, while `took` covers the whole wait. If the
// polling ends without an answer, `response` stays empty, so callers assert it before reading it.
Fetched fetch(Http& http, HttpRequest request) {
  Fetched fetched;
  const auto timed = [&](const auto& call) {
    const auto start = Steady::now();
    call();
    fetched.longest_call = std::max(fetched.longest_call, Steady::now() - start);
  };
  const auto began = Steady::now();
  timed([&] {
    http.send(std::move(request), [&](const HttpResponse& response) {
      EXPECT_FALSE(fetched.response) << "answered twice";
      fetched.response = response;
    });
  });
  EXPECT_FALSE(fetched.response) << "answered inside send";
  poll_until([&] { timed([&] { http.poll(); }); }, [&] { return fetched.response.has_value(); });
  fetched.took = Steady::now() - began;
  return fetched;
}

class HttpTest : public testing::Test {
 protected:
  HttpPeer peer;
  std::unique_ptr<Http> http = make_curl_http();  // goes before the peer, closing its links
};

struct Case {
  std::string url;  ///< "@" stands for the peer's own address
  int status;
  std::string body;
};

TEST_F(HttpTest, FollowsOnlyHttpAndAnswersEachUrlOnce) {
  const std::string ftp = "ftp://127.0.0.1:" + std::to_string(peer.port()) + "/";
  // Status 0 with an empty body stands for no final answer: a redirect that never ends, a scheme
  // other than HTTP, asked for directly or by a redirect, or a port that refuses.
  const Case cases[] = {
      {"@/hello", 200, "hi"},           {"@/missing", 404, ""},
      {"@/to?where=/hello", 200, "hi"}, {"@/loop", 0, ""},
      {"@/to?where=" + ftp, 0, ""},     {"@/to?where=file:///etc/hostname", 0, ""},
      {"file:///etc/hostname", 0, ""},  {ftp, 0, ""},
      {"http://127.0.0.1:1/", 0, ""},
  };
  for (const Case& c : cases) {
    const std::string url = c.url[0] == '@' ? peer.url(c.url.substr(1)) : c.url;
    const Fetched fetched = fetch(*http, {.url = url, .timeout = 2});
    ASSERT_TRUE(fetched.response) << url;
    EXPECT_EQ(fetched.response->status, c.status) << url;
    EXPECT_EQ(fetched.response->body, c.body) << url;
  }
}

TEST_F(HttpTest, CertificatesAreVerifiedAlsoAfterARedirect) {
  const SelfSigned certificate;
  const HttpPeer secure(certificate.server());
  // The second address starts at the plain peer, so verification must also hold for the connection
  // that the redirect opens. /hello would give 200 if either were let through.
  for (const std::string& url :
       {secure.url("/hello"), peer.url("/to?where=" + secure.url("/hello"))}) {
    const Fetched fetched = fetch(*http, {.url = url, .timeout = 2});
    ASSERT_TRUE(fetched.response) << url;
    EXPECT_EQ(fetched.response->status, 0) << url;
  }
}

TEST_F(HttpTest, PostBodyArrivesWhole) {
  // The explicit length 3 keeps the zero byte: 100003 bytes in all, of which a client that stopped
  // at the zero would send one.
  const std::string body = std::string("a\0b", 3) + std::string(100000, 'z');
  const Fetched fetched = fetch(*http, {.url = peer.url("/echo"), .body = body});
  ASSERT_TRUE(fetched.response);
  EXPECT_EQ(fetched.response->status, 200);
  EXPECT_TRUE(peer.posted() == body) << peer.posted().size() << " bytes arrived";
  // The head picture's "photo=..." is a form, whose field the operator's server reads.
  EXPECT_EQ(peer.posted_type(), "application/x-www-form-urlencoded");
  EXPECT_TRUE(fetched.response->body == body)
      << fetched.response->body.size() << " bytes came back";
}

TEST_F(HttpTest, StalledServerTimesOutWithoutBlockingAFrame) {
  constexpr Seconds kTimeout = 0.3;
  const Fetched fetched = fetch(*http, {.url = peer.url("/stall"), .timeout = kTimeout});
  ASSERT_TRUE(fetched.response);
  EXPECT_EQ(fetched.response->status, 0);
  EXPECT_GE(fetched.took, 290ms);  // curl may end a millisecond early
  EXPECT_LT(fetched.took, 1s);
  EXPECT_LT(fetched.longest_call, kLongestCall);
}

TEST_F(HttpTest, BodiesAboveTheCapAreRefused) {
  constexpr std::size_t kOwnCap = 1000;
  for (const std::size_t cap : {kLargestHttpBody, kOwnCap}) {
    // For the cap of 1000, a body of 1000 bytes arrives with status 200, and one of 1001 gives
    // status 0 and no bytes, rather than the first 1000.
    for (const std::size_t size : {cap, cap + 1}) {
      const auto url = peer.url("/sized?bytes=" + std::to_string(size));
      const Fetched fetched = fetch(*http, {.url = url, .most_bytes = cap});
      ASSERT_TRUE(fetched.response) << size;
      const bool fits = size <= cap;
      EXPECT_EQ(fetched.response->status, fits ? 200 : 0) << size;
      EXPECT_EQ(fetched.response->body.size(), fits ? size : 0) << size;
    }
  }
}

TEST_F(HttpTest, ANewRequestDoesNotMoveThoseInFlightOn) {
  // A port that takes connections and never answers: every transfer stays in flight.
  int port = 0;
  const int listener = loopback_listener(port);
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
  constexpr int kRequests = 400;
  // Times all the sends together. A cost growing evenly to 37 ms at the 400th would average about
  // 18.5 ms, or 7.4 s in all, far over the second allowed.
  const auto start = Steady::now();
  for (int n = 0; n < kRequests; ++n) {
    http->send({.url = url, .timeout = 5}, [](const HttpResponse&) {});
  }
  // Each new one walked all those in flight: 37 ms for the 400th alone.
  EXPECT_LT(Steady::now() - start, 1s);
  http.reset();
  close(listener);
}

TEST_F(HttpTest, CallbacksOfTransfersThatEndTogetherSpreadOverPolls) {
  constexpr int kRequests = 30;
  constexpr auto kSlowCallback = 3ms;
  int answered = 0;
  for (int n = 0; n < kRequests; ++n) {
    http->send({.url = peer.url("/hello")}, [&](const HttpResponse& response) {
      EXPECT_EQ(response.status, 200);
      ++answered;
      std::this_thread::sleep_for(kSlowCallback);
    });
  }
  // Polls far apart, so that many answers wait for each.
  int most_a_poll = 0;
  for (const auto end = Steady::now() + 5s; answered < kRequests && Steady::now() < end;) {
    const int before = answered;
    http->poll();
    most_a_poll = std::max(most_a_poll, answered - before);
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(answered, kRequests);
  // At most five callbacks of 3 ms in a poll make about 15 ms, which stays under `kLongestCall`;
  // all 30 at once would take 90 ms.
  EXPECT_LT(most_a_poll, 6);
}

}  // namespace
}  // namespace zerov
