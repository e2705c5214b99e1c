/*
 * Runs a whole client under a test's control. HTTP answers and socket events are queued, and reach
 * the client's callbacks only when it polls, so a test calls `answer`, `accept`, `receive` or
 * `drop` and then waits for frames to run. Each client keeps its data in a folder of its own,
 * which goes when the client does.
 */
#include "support/scripted_client.h"

#include <unistd.h>

#include <atomic>

#include "platform/folders.h"
#include "platform/stand_in_host.h"

namespace zerov::testing {
namespace {

constexpr double kNoPacing = 1e9;

// The process id keeps test processes that run side by side apart, and the counter keeps clients
// within one process apart. Process 812 gets zerov-test-812-1 first. Clearing the folder removes
// what an earlier process with the same id left.
std::string fresh_folder() {
  static std::atomic<int> counter = 0;
  const auto folder =
      std::filesystem::temp_directory_path() /
      ("zerov-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

}  // namespace

void ScriptedHttp::send(HttpRequest request, Callback done) {
  pending_.push_back({std::move(request), std::move(done)});
}

void ScriptedHttp::poll() {
  // The queue is emptied before the callbacks run, so an answer queued by a callback waits for the
  // next poll and cannot disturb this loop.
  for (auto& [done, response] : std::exchange(due_, {})) done(response);
}

bool ScriptedHttp::answer(std::string_view part, HttpResponse response) {
  const auto found = std::ranges::find_if(pending_, [&](const Pending& pending) {
    return pending.request.url.find(part) != std::string::npos;
  });
  // An oversized body still uses up the request: its callback gets a default response, and the
  // result is true.
  if (found == pending_.end()) return false;
  // As the real client: a body past the request's bound is no answer.
  if (response.body.size() > found->request.most_bytes) response = {};
  due_.emplace_back(std::move(found->done), std::move(response));
  pending_.erase(found);
  return true;
}

void ScriptedNet::connect(const std::string& to_host, int to_port) {
  host = to_host;
  port = to_port;
  due_.clear();
  state_ = NetClientState::Connectting;
}

void ScriptedNet::accept() {
  due_.push_back([this] {
    state_ = NetClientState::Connected;
    if (handlers_.on_state) handlers_.on_state(state_);
  });
}

void ScriptedNet::send(const NetStream& stream) {
  if (state_ == NetClientState::Connected) sent.push_back(stream.getReadData());
}

void ScriptedNet::close() {
  // Like the real client: closed at once, reported at the next poll.
  due_.clear();
  state_ = NetClientState::Disconnect;
  due_.push_back([this] {
    if (handlers_.on_state) handlers_.on_state(NetClientState::Disconnect);
  });
}

void ScriptedNet::receive(std::string body) {
  due_.push_back([this, body = std::move(body)] {
    NetStream stream;
    stream.writeUserData(body);
    if (handlers_.on_message) handlers_.on_message(stream);
  });
}

// Unlike `close`, this keeps what is queued: messages received earlier are delivered first, and
// the state changes only when the poll gets here.
void ScriptedNet::drop() {
  due_.push_back([this] {
    state_ = NetClientState::Disconnect;
    if (handlers_.on_state) handlers_.on_state(state_);
  });
}

void ScriptedNet::poll() {
  // Events queued by a handler run in the same poll. Each is taken off the queue before it runs,
  // so a handler may call `close`, which clears the queue, without destroying the event in
  // progress.
  while (!due_.empty()) {
    auto next = std::move(due_.front());
    due_.pop_front();
    next();
  }
}

ScriptedClient::ScriptedClient(Settings settings, bool phone, int width, int height, bool on_screen)
    : data_dir_(fresh_folder()),
      assets_(package_folder()),
      display_(on_screen ? Display::open_window(assets_, "Zerov", width, height)
                         : Display::offscreen(assets_, width, height)),
      clock_(1'800'000'000),
      audio_(std::make_unique<SilentAudio>(assets_)),
      store_(std::make_unique<Store>(data_dir_ + "/store.sqlite")) {
  if (phone) host_ = std::make_unique<StandInHost>(data_dir_);
  const Platform platform{*display_, assets_, clock_, *audio_, http_, net_, *store_, host_.get()};
  app_ = std::make_unique<App>(platform, AppOptions{std::move(settings), data_dir_});
  driver_ = std::make_unique<Driver>(*app_, *display_, clock_, kNoPacing);
  wait(0.05);
}

ScriptedClient::~ScriptedClient() {
  // The driver goes before the app it refers to, and the app before the folder that holds its
  // data.
  driver_.reset();
  app_.reset();
  std::filesystem::remove_all(data_dir_);
}

}  // namespace zerov::testing
