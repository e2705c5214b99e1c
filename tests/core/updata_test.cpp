/*
 * Runs the start-up update from the version check to the hand-over, with a real HTTP client, a
 * server on loopback and real folders on disk. A Client builds the update screen over those
 * folders and starts it in its constructor; the test then pumps to deliver replies and steps to
 * move the frame time, which lets it time retries exactly. Folders and server are declared before
 * the client so that they outlive it. A second client over the same folders plays the next start
 * of the app and shows what was really stored.
 */
#include "core/updata.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/app.h"
#include "core/services.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/stage.h"
#include "platform/crypto.h"
#include "support/log_lines.h"
#include "support/test_app.h"

namespace zerov {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::LogLines;

constexpr char kUpdateFolder[] = "/update/";
constexpr char kManifest[] = "manifest.json";
constexpr char kPackagedVersion[] = "1.0.0";

/// Every picture is there, so that the screen builds without the art.
class FakeCanvas final : public Canvas {
 public:
  Size design_size() const override { return {1280, 720}; }
  std::optional<Size> picture_size(const std::string&) override { return Size{200, 100}; }
  double text_width(std::string_view line, const Font& font) override {
    // Half the font size a byte, so ten bytes at size 24 measure 120.
    return font.size * 0.5 * static_cast<double>(line.size());
  }
  void draw(const DrawList&) override {}
  void reload() override {}
  void reload_picture(const std::string&) override {}
};

/// The update server on loopback: serves files by path below "/update/" and counts the asks.
class UpdateServer {
 public:
  // The port is known once it is bound, before the listening thread starts. Waiting until the
  // server runs keeps a test from asking, and the destructor from stopping, a server that has not
  // begun yet.
  UpdateServer() {
    server_.Get("/update/(.*)", [this](const httplib::Request& request, httplib::Response& reply) {
      // The handler runs on the server's threads while the test changes files and reads counts, so
      // both maps are touched only under the mutex.
      const std::lock_guard lock(mutex_);
      const std::string path = request.matches[1];
      // Counted before the lookup, so an ask that ends in 404 counts too.
      ++asked_[path];
      const auto file = files_.find(path);
      if (file == files_.end()) {
        reply.status = 404;
      } else {
        reply.set_content(file->second, "application/octet-stream");
      }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~UpdateServer() {
    // Stopping makes the listening call return; without it the join would wait forever.
    server_.stop();
    thread_.join();
  }

  std::string manifest_url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + kUpdateFolder + kManifest;
  }
  /// An absent body removes the file.
  void serve(const std::string& path, std::optional<std::string> body) {
    const std::lock_guard lock(mutex_);
    if (body) {
      files_[path] = *body;
    } else {
      files_.erase(path);
    }
  }
  /// Serves a manifest of `version` that lists the files with the checksums of these bodies.
  void serve_version(const std::string& version, const std::map<std::string, std::string>& files) {
    nlohmann::json listed = nlohmann::json::object();
    // The checksums come from the bodies given here, not from what is served. A test can therefore
    // list a file and serve a different body for it, or none.
    for (const auto& [path, body] : files) listed[path] = sha256(body);
    // serve() locks the mutex itself, so it must not be held here: a std::mutex cannot be locked
    // twice by one thread.
    serve(kManifest, nlohmann::json{{"version", version}, {"files", listed}}.dump());
  }
  int asked(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    // Looks up without inserting, since an entry made here would turn up in files_asked() as if
    // the file had been requested.
    const auto count = asked_.find(path);
    return count == asked_.end() ? 0 : count->second;
  }
  /// The files asked for, but the manifest.
  std::vector<std::string> files_asked() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    // The map is sorted, so the paths come in alphabetical order and not in the order of the
    // requests.
    for (const auto& [path, count] : asked_) {
      if (path != kManifest) paths.push_back(path);
    }
    return paths;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::string, int> asked_;
};

/// A package with the built screens and a writable folder, both fresh for each test.
class Folders {
 public:
  // The process id keeps test runs at the same time apart. Whatever an earlier process with the
  // same id left behind is removed before the folders are filled.
  Folders() : root_(fs::temp_directory_path() / ("updata-" + std::to_string(getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(package() + "/res");
    // The source path is relative, so the tests must run in the folder that holds the built `res`.
    fs::copy("res/ui", package() + "/res/ui", fs::copy_options::recursive);
    fs::create_directories(data());
    package_file("res/project_dev.manifest", nlohmann::json{{"version", kPackagedVersion}}.dump());
  }
  ~Folders() { fs::remove_all(root_); }

  std::string package() const { return root_ / "package"; }
  std::string data() const { return root_ / "data"; }
  std::string storage() const { return data() + "/new_version/src"; }
  void package_file(const std::string& path, const std::string& bytes) const {
    // A failed ASSERT_TRUE returns from this helper only; the calling test goes on, marked as
    // failed.
    ASSERT_TRUE(write_file(package() + "/" + path, bytes));
  }

 private:
  fs::path root_;
};

/// Makes `module` the one that `the<T>()` gives, while this lives.
template <class T>
struct Installed {
  // Keeps only the address, so `module` must outlive this object. The destructor sets null instead
  // of restoring an earlier module, so two of these for one type must not overlap. That is why
  // tests end one Client before they build the next.
  explicit Installed(T& module) { detail::the_instance<T> = &module; }
  ~Installed() { detail::the_instance<T> = nullptr; }
};

/// The client up to the hand-over, on the real HTTP client and a stepped frame time.
struct Client {
  Client(const Folders& folders, const std::string& server)
      : assets(folders.package()),
        audio(assets),
        store(folders.data() + "/store.sqlite"),
        services({canvas, assets, clock, audio, *http, *net, store},
                 Settings{.update_manifest_url = server}, folders.data()) {
    updata.create();
  }

  /// Delivers the HTTP replies, without moving the frame time, until `done` holds.
  void pump_until(const std::function<bool()>& done) {
    // The limit is wall-clock time, so a reply that never comes fails the test after five seconds
    // instead of hanging it.
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < limit) {
      http->poll();
      std::this_thread::sleep_for(1ms);
    }
    // Asks `done` once more after the loop, so the condition must stay true once it holds and must
    // not change anything.
    ASSERT_TRUE(done()) << "timed out";
  }
  /// Delivers the HTTP replies for a while: what loopback sends arrives well within it.
  void pump_awhile() {
    const auto until = std::chrono::steady_clock::now() + 200ms;
    pump_until([&] { return std::chrono::steady_clock::now() >= until; });
  }
  void step(Seconds elapsed) { stage.advance(elapsed); }

  std::string label(const std::string& path) { return stage.root().child("updata." + path).text(); }
  double bar() { return stage.root().child<Progress>("updata.progress").percent(); }

  // The order of the members matters. Each is built from those above it, `installed` puts the
  // services in place before `updata` is constructed, and destruction runs the other way round, so
  // the screen goes before everything it was built on.
  FakeCanvas canvas;
  Assets assets;
  Stage stage{canvas, assets};
  SteppedClock clock{0};
  SilentAudio audio;
  std::unique_ptr<Http> http = make_curl_http();
  std::unique_ptr<NetClient> net = make_tcp_client();
  Store store;
  Services services;
  Installed<Services> installed{services};
  int handed_over = 0;
  Updata updata{[this] { ++handed_over; }};
};

enum class Server { None, Unreachable, NoManifest, BrokenManifest };

TEST(Updata, HandsOverAtOnceWhenThereIsNothingToUpdateAgainst) {
  using enum Server;
  const struct {
    const char* name;
    std::optional<std::string> local_manifest;  ///< none: the file is missing
    Server server;
  } cases[] = {
      {"no update server", R"({"version": "1.0.0"})", None},
      {"no local manifest", std::nullopt, Unreachable},
      {"local manifest without a version", "{}", Unreachable},
      {"server unreachable", R"({"version": "1.0.0"})", Unreachable},
      {"no remote manifest", R"({"version": "1.0.0"})", NoManifest},
      {"remote manifest broken", R"({"version": "1.0.0"})", BrokenManifest},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    Folders folders;
    // Removes the manifest that Folders has just written, so that each case alone decides whether
    // there is one.
    fs::remove(folders.package() + "/res/project_dev.manifest");
    if (test.local_manifest) folders.package_file("res/project_dev.manifest", *test.local_manifest);
    UpdateServer server;
    if (test.server == BrokenManifest) server.serve(kManifest, R"({"version": )");
    // Only the last two cases reach the loopback server: NoManifest gets a 404 because nothing is
    // served, BrokenManifest gets JSON that breaks off. Unreachable counts on nothing listening on
    // port 1.
    const std::string address = test.server == None          ? ""
                                : test.server == Unreachable ? "http://127.0.0.1:1/m.json"
                                                             : server.manifest_url();
    Client client(folders, address);
    client.pump_until([&] { return client.handed_over > 0; });
    EXPECT_EQ(client.handed_over, 1);
    // Handing over without a comparison of versions leaves the bar empty, unlike the up-to-date
    // case below, which fills it.
    EXPECT_EQ(client.label("text"), "0%");
    EXPECT_EQ(client.label("stencil.statu_text"), "Downloading...");
    EXPECT_TRUE(fs::is_directory(folders.data() + "/new_version")) << "the head-picture cache";
  }
}

TEST(Updata, UpToDateShowsAFullBarAndHandsOver) {
  Folders folders;
  UpdateServer server;
  // Lists a file that the package lacks, yet nothing may be fetched: equal versions settle the
  // matter before any file is looked at.
  server.serve_version(kPackagedVersion, {{"res/a.json", "a"}});
  LogLines log;
  Client client(folders, server.manifest_url());
  client.pump_until([&] { return client.handed_over > 0; });
  EXPECT_EQ(client.label("text"), "100%");
  EXPECT_EQ(client.bar(), 100);
  EXPECT_EQ(client.label("stencil.statu_text"), "Downloading...");
  EXPECT_TRUE(log.has("already new."));
  EXPECT_TRUE(server.files_asked().empty());
}

TEST(Updata, NewVersionFetchesOnlyChangedFilesWhichTakeThePlaceOfPackagedOnes) {
  Folders folders;
  folders.package_file("res/a.json", "old a");
  folders.package_file("res/b.json", "same b");
  UpdateServer server;
  // One file has changed, one equals its packaged copy and one is new. The equal one must be
  // neither fetched nor stored, so it is still found in the package.
  const std::map<std::string, std::string> files{
      {"res/a.json", "new a"}, {"res/b.json", "same b"}, {"res/c/d.json", "added"}};
  for (const auto& [path, body] : files) server.serve(path, body);
  server.serve_version("2", files);
  LogLines log;
  {
    Client client(folders, server.manifest_url());
    client.pump_until([&] { return client.handed_over > 0; });
    EXPECT_EQ(server.files_asked(), (std::vector<std::string>{"res/a.json", "res/c/d.json"}));
    EXPECT_TRUE(log.has("new updata.") && log.has("100%") && log.has("updata FINISHED."));
    EXPECT_EQ(client.label("text"), "100%");
    EXPECT_EQ(client.assets.read("res/a.json"), "new a");
    EXPECT_EQ(client.assets.read("res/c/d.json"), "added");
    EXPECT_TRUE(client.assets.find("res/a.json")->starts_with(folders.storage()));
    EXPECT_EQ(client.assets.find("res/b.json"), folders.package() + "/res/b.json");
  }
  // This client has no update server and is not pumped, so the new text can only come from what
  // the first one stored.
  Client next_start(folders, "");
  EXPECT_EQ(next_start.assets.read("res/a.json"), "new a");
}

TEST(Updata, WrongChecksumFailsAndIsRetriedEverySecondUntilItArrives) {
  Folders folders;
  UpdateServer server;
  server.serve_version("2", {{"res/a.json", "right"}});
  // The manifest lists the checksum of "right", so this body arrives complete and still fails.
  server.serve("res/a.json", "wrong");
  LogLines log;
  Client client(folders, server.manifest_url());
  client.pump_until([&] { return log.has("Asset res/a.json, wrong checksum"); });
  client.pump_awhile();
  EXPECT_EQ(client.assets.read("res/a.json"), std::nullopt) << "a failed file is not used";

  // Each retry comes a second after the failure, and not before.
  const auto retried_after_a_second = [&] {
    // Counting from the asks so far lets the helper run more than once. The steps 0.75 and 0.25
    // are exact in binary and add up to exactly one second, so the second step just reaches the
    // delay.
    const int asked = server.asked("res/a.json");
    client.step(0.75);
    client.pump_awhile();
    EXPECT_EQ(server.asked("res/a.json"), asked) << "retried too soon";
    client.step(0.25);
    client.pump_until([&] { return server.asked("res/a.json") == asked + 1; });
    // Gives the reply time to be handled, so that the new failure or the hand-over has happened
    // before the next check.
    client.pump_awhile();
  };
  retried_after_a_second();
  EXPECT_EQ(client.handed_over, 0);
  server.serve("res/a.json", "right");
  retried_after_a_second();
  EXPECT_EQ(client.handed_over, 1);
  EXPECT_EQ(client.assets.read("res/a.json"), "right");
}

TEST(Updata, RefusesFilesOutsideTheStorageAndAnythingButData) {
  Folders folders;
  UpdateServer server;
  // Paths that climb out of the storage, an absolute path and two file types that are not data,
  // with one acceptable file among them. Refused entries must not hold up the hand-over.
  const std::map<std::string, std::string> files{
      {"res/../../escape.json", "x"}, {"../escape.json", "x"},
      {"/tmp/escape.json", "x"},      {"res/a.json/../../../x.json", "x"},
      {"res/code.so", "x"},           {"src/main.lua", "x"},
      {"res/a.json", "data"}};
  for (const auto& [path, body] : files) server.serve(path, body);
  server.serve_version("2", files);
  Client client(folders, server.manifest_url());
  client.pump_until([&] { return client.handed_over > 0; });
  // The refusal comes before any request, so the server never sees the other paths.
  EXPECT_EQ(server.files_asked(), std::vector<std::string>{"res/a.json"});
  EXPECT_EQ(client.assets.read("res/a.json"), "data");
  for (const char* outside : {"/escape.json", "/new_version/escape.json", "/x.json"}) {
    EXPECT_FALSE(fs::exists(folders.data() + outside)) << outside;
  }
}

TEST(Updata, InterruptedUpdateLeavesTheEarlierSetInUse) {
  Folders folders;
  UpdateServer server;
  server.serve("res/a.json", "v2");
  server.serve_version("2", {{"res/a.json", "v2"}});
  {
    Client client(folders, server.manifest_url());
    client.pump_until([&] { return client.handed_over > 0; });
  }
  server.serve("res/a.json", "v3");
  // Lists b without serving it, so b answers 404 and version 3 cannot be completed.
  server.serve_version("3", {{"res/a.json", "v3"}, {"res/b.json", "missing"}});
  {
    LogLines log;
    Client client(folders, server.manifest_url());
    // Both answers are in: b failed, and a is stored (the one file done is half of two).
    client.pump_until([&] { return log.has("Asset res/b.json, status 404") && log.has("50%"); });
    // The new a is already on disk, but the files of a version come into use together, so v2 is
    // still what is read.
    EXPECT_EQ(client.assets.read("res/a.json"), "v2");
  }  // the player ends the app
  EXPECT_EQ(Client(folders, "").assets.read("res/a.json"), "v2");

  server.serve("res/b.json", "missing");
  Client client(folders, server.manifest_url());
  client.pump_until([&] { return client.handed_over > 0; });
  // One ask was for v2 and one for v3; the last run fetched only b.
  EXPECT_EQ(server.asked("res/a.json"), 2) << "what the interrupted run fetched is kept";
  EXPECT_EQ(client.assets.read("res/a.json"), "v3");
  EXPECT_EQ(client.assets.read("res/b.json"), "missing");
}

TEST(Updata, FaultOfTheScreenCostsThatEventAndTheUpdateGoesOn) {
  Folders folders;
  UpdateServer server;
  server.serve("res/a.json", "a");
  server.serve_version("2", {{"res/a.json", "a"}});
  // Without a server address this client only lends its HTTP client and assets to the Updater
  // built below, whose event handler the test supplies.
  Client client(folders, "");
  LogLines log(true);
  Updater updater(
      *client.http, client.assets,
      {folders.package() + "/res/project_dev.manifest", folders.storage(), server.manifest_url()});
  bool finished = false;
  updater.update([&](const Updater::Event& event) {
    // Throws on one event only. The later events must still arrive, or `finished` would never be
    // set and the wait would time out.
    if (event.kind == Updater::Kind::NewVersionFound) throw std::runtime_error("broken font");
    finished = finished || event.kind == Updater::Kind::UpdateFinished;
  });
  client.pump_until([&] { return finished; });
  EXPECT_TRUE(log.has("broken font"));
  EXPECT_EQ(client.assets.read("res/a.json"), "a");
}

TEST(Updata, ScreenShowsTheWholePercentAndItsBackKeyEndsTheApp) {
  Folders folders;
  UpdateServer server;
  // The listed file is never served, so the update cannot finish and replace the screen during the
  // test.
  server.serve_version("2", {{"res/a.json", "never served"}});
  Client client(folders, server.manifest_url());
  // The text drops the fraction, so 57.9 reads 57%, while the bar keeps it.
  client.updata.updata_ui(57.9);
  EXPECT_EQ(client.label("text"), "57%");
  EXPECT_DOUBLE_EQ(client.bar(), 57.9);
  EXPECT_FALSE(client.stage.quitting());
  client.stage.key(Key::Back);
  EXPECT_TRUE(client.stage.quitting());
}

TEST(Updata, AppWithoutUpdateServerStartsAtOnce) {
  testing::TestApp client;
  EXPECT_EQ(client.app().stage().root().get_child("updata"), nullptr)
      << "the first scene replaced it";
  EXPECT_TRUE(fs::is_directory(client.data_dir() + "/new_version"));
}

}  // namespace
}  // namespace zerov
