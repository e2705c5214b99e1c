#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/display.h"
#include "support/found.h"
#include "tools/drive/driver.h"

namespace zerov::testing {

/// HTTP whose answers the test gives: every request waits until `answer` is called for it.
class ScriptedHttp : public Http {
 public:
  struct Pending {
    HttpRequest request;
    Callback done;
  };

  void send(HttpRequest request, Callback done) override;
  void poll() override;

  const std::vector<Pending>& pending() const { return pending_; }
  /// Answers the oldest request whose address contains `part`; false when there is none.
  bool answer(std::string_view part, HttpResponse response);

 private:
  std::vector<Pending> pending_;
  std::vector<std::pair<Callback, HttpResponse>> due_;
};

/// A socket that connects when told, and records what was sent.
class ScriptedNet : public NetClient {
 public:
  void listen(Handlers handlers) override { handlers_ = std::move(handlers); }
  void connect(const std::string& host, int port) override;
  NetClientState state() const override { return state_; }
  void send(const NetStream& stream) override;
  void close() override;
  void poll() override;

  /// Completes the connection attempt.
  void accept();
  void receive(std::string body);
  void drop();

  std::vector<std::string> sent;
  std::string host;
  int port = 0;

 private:
  Handlers handlers_;
  NetClientState state_ = NetClientState::Disconnect;
  std::deque<std::function<void()>> due_;
};

/// A whole client on an offscreen display, with a stepped clock, silence, the scripted
/// transports and a store in a fresh folder. Built without the test framework, so that the speed
/// checks can drive one too.
class ScriptedClient {
 public:
  /// `width` and `height` are the window's pixels. `on_screen`: in a real window with the
  /// renderer the client picks.
  explicit ScriptedClient(Settings settings = {}, bool phone = false, int width = 1280,
                          int height = 720, bool on_screen = false);
  ~ScriptedClient();

  App& app() { return *app_; }
  Driver& driver() { return *driver_; }
  ScriptedHttp& http() { return http_; }
  ScriptedNet& net() { return net_; }
  Store& store() { return *store_; }
  Display& display() { return *display_; }
  SteppedClock& clock() { return clock_; }
  const std::string& data_dir() const { return data_dir_; }

  /// Runs frames for that much game time.
  void wait(Seconds seconds) { driver_->wait(seconds); }
  Node* find(std::string_view path) { return driver_->find(path); }
  /// The node at the path; a missing one throws, so that the test reports it and goes on.
  Node& at(std::string_view path) { return found(find(path), path); }

 private:
  std::string data_dir_;
  Assets assets_;
  std::unique_ptr<Display> display_;
  SteppedClock clock_;
  std::unique_ptr<Audio> audio_;
  ScriptedHttp http_;
  ScriptedNet net_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<PhoneHost> host_;
  std::unique_ptr<App> app_;
  std::unique_ptr<Driver> driver_;
};

}  // namespace zerov::testing
