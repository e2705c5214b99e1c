#include "platform/http.h"

#include <curl/curl.h>

#include <map>
#include <vector>

#include "engine/log.h"

namespace zerov {
namespace {

constexpr long kMostRedirects = 5;
constexpr char kProtocols[] = "http,https";

struct Transfer {
  HttpRequest request;
  Http::Callback done;
  HttpResponse response;
};

std::size_t append_body(char* bytes, std::size_t, std::size_t count, void* target) {
  std::string& body = *static_cast<std::string*>(target);
  if (body.size() + count > kLargestHttpBody) return 0;
  body.append(bytes, count);
  return count;
}

void configure(CURL* easy, Transfer& transfer) {
  const HttpRequest& request = transfer.request;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMostRedirects);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout * 1000));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);  // a time-out does not wait for a stuck lookup
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer.response.body);
  if (request.body) {
    // Sent as they are, under curl's own type for a POST body: a form.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body->data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body->size()));
  }
}

class CurlHttp final : public Http {
 public:
  CurlHttp() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
  }

  ~CurlHttp() override {
    while (!transfers_.empty()) take(transfers_.begin()->first);
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
  }

  void send(HttpRequest request, Callback done) override {
    CURL* easy = curl_easy_init();
    if (!easy) throw std::bad_alloc();
    configure(easy, transfers_[easy] = {std::move(request), std::move(done)});
    curl_multi_add_handle(multi_, easy);
    perform();  // so that the request is on its way before the next frame
  }

  void poll() override {
    if (transfers_.empty()) return;
    perform();
    std::vector<Transfer> finished;
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      long status = 0;
      if (message->data.result == CURLE_OK) {
        curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
      }
      finished.push_back(take(message->easy_handle));
      HttpResponse& response = finished.back().response;
      response.status = static_cast<int>(status);
      if (status == 0)
        response.body.clear();  // a part, such as a body cut at the cap, is no answer
    }
    for (const Transfer& transfer : finished) guarded([&] { transfer.done(transfer.response); });
  }

 private:
  /// Several rounds, because each moves a transfer on by only one stage or one buffer.
  void perform() {
    constexpr int kMostRounds = 16;
    int running = 0;
    int ready = 1;
    for (int round = 0; round < kMostRounds && ready > 0; ++round) {
      curl_multi_perform(multi_, &running);
      curl_multi_wait(multi_, nullptr, 0, 0, &ready);
    }
  }

  Transfer take(CURL* easy) {
    curl_multi_remove_handle(multi_, easy);
    Transfer transfer = std::move(transfers_.extract(easy).mapped());
    curl_easy_cleanup(easy);
    return transfer;
  }

  CURLM* multi_;
  std::map<CURL*, Transfer> transfers_;
};

}  // namespace

std::unique_ptr<Http> make_curl_http() { return std::make_unique<CurlHttp>(); }

}  // namespace zerov
