/*
 * Wraps an HTTP client and a socket client, and puts a queue between each of them and the game.
 * What the real clients report is stored with a due time on the game clock, and the game's
 * callbacks run from poll once that time has come. HTTP entries are independent, so a later
 * request may finish first, while socket events stay in line.
 */
#include "tools/monkey/faulty_transports.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace zerov::monkey {
namespace {

using Steady = std::chrono::steady_clock;

/// The longest real wait for a reply that is due: the local server answers in milliseconds.
constexpr auto kLongestRealWait = std::chrono::seconds(10);
constexpr auto kRealPollPause = std::chrono::milliseconds(1);

bool chance(std::mt19937_64& random, double probability) {
  return std::bernoulli_distribution(probability)(random);
}

Seconds up_to(std::mt19937_64& random, Seconds longest) {
  return std::uniform_real_distribution<Seconds>(0, longest)(random);
}

}  // namespace

// Only the chances grow; the delays stay. With the defaults, a factor of 30 takes http_lost from
// 0.04 to 1.2, which is cut to 1 because a Bernoulli distribution takes no probability above 1.
NetworkFaults NetworkFaults::scaled(double factor) const {
  NetworkFaults worse = *this;
  for (double* chance :
       {&worse.http_lost, &worse.http_slow, &worse.socket_lag, &worse.socket_cut}) {
    *chance = std::min(1.0, *chance * factor);
  }
  return worse;
}

FaultyHttp::FaultyHttp(std::unique_ptr<Http> real, const Clock& clock, std::uint64_t seed,
                       NetworkFaults faults)
    : real_(std::move(real)), clock_(clock), random_(seed), faults_(faults) {}

void FaultyHttp::send(HttpRequest request, Callback done) {
  auto reply = std::make_shared<Reply>();
  Due due{.at = clock_.now(), .lost = false, .reply = reply, .done = std::move(done)};
  if (chance(random_, faults_.http_lost)) {
    due.lost = true;
    // With a timeout of 10 and the default longest loss of 20, the loss is noticed 0 to 10 game
    // seconds after sending.
    due.at += up_to(random_, std::min(request.timeout, faults_.http_longest_loss));
    // Half the lost requests reach the server, and only the reply is lost.
    if (chance(random_, 0.5)) real_->send(std::move(request), [](const HttpResponse&) {});
  } else {
    const bool slow = chance(random_, faults_.http_slow);
    due.at += up_to(random_, slow ? faults_.http_slow_delay : faults_.http_usual_delay);
    // The callback shares ownership of the reply, so an answer that comes after wait_for has given
    // up still has a valid place to go.
    real_->send(std::move(request),
                [reply](const HttpResponse& response) { reply->response = response; });
  }
  due_.push_back(std::move(due));
}

HttpResponse FaultyHttp::wait_for(Reply& reply) {
  const auto limit = Steady::now() + kLongestRealWait;
  while (!reply.response && Steady::now() < limit) {
    std::this_thread::sleep_for(kRealPollPause);
    // The real client must be polled here for the awaited reply to come in; other replies that
    // arrive meanwhile are only stored.
    real_->poll();
  }
  return reply.response.value_or(HttpResponse{});
}

void FaultyHttp::poll() {
  real_->poll();
  const Seconds now = clock_.now();
  std::vector<Due> ready;
  std::erase_if(due_, [&](Due& due) {
    if (due.at > now) return false;
    ready.push_back(std::move(due));
    return true;
  });
  // Entries leave in order of due time, and those due at the same moment keep the order in which
  // they were sent.
  std::ranges::stable_sort(ready, {}, &Due::at);
  // The callbacks may send again: `due_` is not walked while they run.
  for (Due& due : ready) {
    const HttpResponse response = due.lost ? HttpResponse{} : wait_for(*due.reply);
    due.done(response);
  }
}

FaultyNet::FaultyNet(std::unique_ptr<NetClient> real, const Clock& clock, std::uint64_t seed,
                     NetworkFaults faults)
    : real_(std::move(real)), clock_(clock), random_(seed), faults_(faults) {}

void FaultyNet::listen(Handlers handlers) {
  handlers_ = std::move(handlers);
  real_->listen({.on_message =
                     [this](const NetStream& stream) {
                       // The stream is captured by value because delivery happens in a later step,
                       // after this callback has returned.
                       hold([this, stream] {
                         if (handlers_.on_message) handlers_.on_message(stream);
                       });
                     },
                 .on_state =
                     [this](NetClientState state) {
                       hold([this, state] {
                         // The visible state changes only on delivery, so state() agrees with what
                         // the handlers have been told.
                         state_ = state;
                         if (handlers_.on_state) handlers_.on_state(state);
                       });
                     }});
}

void FaultyNet::hold(std::function<void()> deliver) {
  Seconds at = clock_.now();
  if (chance(random_, faults_.socket_lag)) at += up_to(random_, faults_.socket_longest_lag);
  // A stream keeps its order: nothing overtakes what is held up.
  if (!held_.empty()) at = std::max(at, held_.back().at);
  // If it is now 10 and the last held event is due at 12.5, an event without a lag of its own is
  // also set to 12.5.
  held_.push_back({at, std::move(deliver)});
}

void FaultyNet::connect(const std::string& host, int port) {
  // What the earlier connection still had on its way is given up with it.
  held_.clear();
  state_ = NetClientState::Connectting;
  // Called after the queue is emptied, so a report made during this call is kept for the next
  // poll.
  real_->connect(host, port);
}

void FaultyNet::send(const NetStream& stream) {
  // Until a held Connected report is delivered, what the game sends is dropped, even if the real
  // socket is already up.
  if (state_ == NetClientState::Connected) real_->send(stream);
}

void FaultyNet::close() {
  held_.clear();
  state_ = NetClientState::Disconnect;
  real_->close();
}

// Unlike close, this leaves the queue and state_ alone, so messages that had already arrived are
// still delivered.
void FaultyNet::cut() {
  if (real_->state() == NetClientState::Disconnect) return;
  real_->close();
}

void FaultyNet::poll() {
  real_->poll();
  const Seconds now = clock_.now();
  // A handler may connect or close, which empties the queue.
  while (!held_.empty() && held_.front().at <= now) {
    // The function is moved out and its entry popped before the call, since a handler that clears
    // the queue would otherwise destroy the function while it runs.
    auto deliver = std::move(held_.front().deliver);
    held_.pop_front();
    deliver();
  }
}

}  // namespace zerov::monkey
