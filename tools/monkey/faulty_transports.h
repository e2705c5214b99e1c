#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/clock.h"
#include "platform/http.h"
#include "platform/net_client.h"

// The real transports with a bad network in between: replies late, out of order or lost, and a
// socket that breaks. Every fault comes from the seed, and every delay is in game time.

namespace zerov::monkey {

/// How bad the network is; every figure is a chance from 0 to 1, or game seconds.
struct NetworkFaults {
  double http_lost = 0.04;  ///< the request or its reply is lost: status 0, later
  double http_slow = 0.10;  ///< the reply comes late, so later requests may overtake it
  Seconds http_usual_delay = 0.3;
  Seconds http_slow_delay = 8;
  Seconds http_longest_loss = 20;  ///< a lost reply is noticed within this, or the timeout
  double socket_lag = 0.03;        ///< a message, and all after it, is held up
  Seconds socket_longest_lag = 4;
  double socket_cut = 0.003;  ///< a step breaks the connection

  /// Every chance times `factor`, at most 1.
  NetworkFaults scaled(double factor) const;
};

/// The real HTTP client, whose replies arrive at a game time chosen from the seed when the request
/// is sent. A reply due before the server has answered is waited for in real time, so that a run
/// repeats however fast or slow the machine is.
class FaultyHttp final : public Http {
 public:
  FaultyHttp(std::unique_ptr<Http> real, const Clock& clock, std::uint64_t seed,
             NetworkFaults faults = {});

  void send(HttpRequest request, Callback done) override;
  void poll() override;

 private:
  struct Reply {
    std::optional<HttpResponse> response;  ///< set once the server answered
  };
  struct Due {
    Seconds at;
    bool lost;
    std::shared_ptr<Reply> reply;
    Callback done;
  };

  /// Waits in real time for the reply, within a bound; none counts as lost.
  HttpResponse wait_for(Reply& reply);

  std::unique_ptr<Http> real_;
  const Clock& clock_;
  std::mt19937_64 random_;
  NetworkFaults faults_;
  std::vector<Due> due_;
};

/// The real socket client, whose messages and reports may be held up, in order, and whose
/// connection `cut` breaks as a lost network would.
class FaultyNet final : public NetClient {
 public:
  FaultyNet(std::unique_ptr<NetClient> real, const Clock& clock, std::uint64_t seed,
            NetworkFaults faults = {});

  void listen(Handlers handlers) override;
  void connect(const std::string& host, int port) override;
  NetClientState state() const override { return state_; }
  void send(const NetStream& stream) override;
  void close() override;
  void poll() override;

  /// Breaks the connection, if one is up; the loss is reported like a real one.
  void cut();

 private:
  /// What the real client reported, held until its time.
  struct Event {
    Seconds at;
    std::function<void()> deliver;
  };

  void hold(std::function<void()> deliver);

  std::unique_ptr<NetClient> real_;
  const Clock& clock_;
  std::mt19937_64 random_;
  NetworkFaults faults_;
  Handlers handlers_;
  NetClientState state_ = NetClientState::Disconnect;
  std::deque<Event> held_;
};

}  // namespace zerov::monkey
