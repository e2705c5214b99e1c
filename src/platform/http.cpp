#include "platform/http.h"

#include <curl/curl.h>
#include <fmt/core.h>

#include <deque>
#include <map>

#include "engine/log.h"
#include "platform/delivery_budget.h"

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
  Transfer& transfer = *static_cast<Transfer*>(target);
  std::string& body = transfer.response.body;
  if (body.size() + count > transfer.request.most_bytes) {
    log_warning(
        fmt::format("a reply longer than {} bytes is refused", transfer.request.most_bytes));
    return 0;
  }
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
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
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
    // On its way at the next poll: moving every transfer on here would walk all those in flight
    // again for each new one.
    curl_multi_add_handle(multi_, easy);
  }

  void poll() override {
    if (!transfers_.empty()) perform();
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      long status = 0;
      if (message->data.result == CURLE_OK) {
        curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
      }
      finished_.push_back(take(message->easy_handle));
      HttpResponse& response = finished_.back().response;
      response.status = static_cast<int>(status);
      if (status == 0)
        response.body.clear();  // a part, such as a body cut at the cap, is no answer
    }
    for (DeliveryBudget budget; !finished_.empty() && budget.admit();) {
      const Transfer transfer = std::move(finished_.front());
      finished_.pop_front();
      guarded([&] { transfer.done(transfer.response); });
    }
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
  /// Ended, their callbacks still to run, oldest first.
  std::deque<Transfer> finished_;
};

}  // namespace

std::unique_ptr<Http> make_curl_http() { return std::make_unique<CurlHttp>(); }

}  // namespace zerov
