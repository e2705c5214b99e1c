// What hostile input costs. The release client against a game server and an API that lie on
// loopback: a picture whose header lies, messages that repeat one notice, return code or room by
// the ten thousand, a mail list of 200,000, an invitation from a name of 100,000 characters; and
// the local server against hostile peers: numbers past their range, a peer that never reads,
// peers that never log in, more peers than the server may open files, and peers that send their
// headers a line at a time. Each case runs in a process of its own and prints the peak memory
// and the slowest frame (for the server, an honest player's wait) beside their bounds. Exits
// non-zero when a figure is out of bounds.

#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "RequestData.pb.h"
#include "bench/figures.h"
#include "game.pb.h"
#include "platform/framing.h"
#include "tools/tour/tour.h"

extern char** environ;

namespace zerov {
namespace {

using Steady = std::chrono::steady_clock;
using bench::kClientMemoryLimitMb;
using bench::kFrameLimitMs;
using bench::within;

constexpr double kMegabyte = 1024.0 * 1024.0;
/// The local server's memory, whatever its peers do: its own dozen MB, with room for a few peers
/// that each hold a few MiB of replies or of a frame.
constexpr double kServerPeakLimitMb = 64;
/// How long an honest player may wait for a login meanwhile: a connection that does not log in
/// is given a few seconds, which a crowd of them may make an honest one wait, and a little more.
constexpr double kHonestWaitLimitS = 10;
/// A case that takes longer has frozen: it is stopped and fails.
constexpr unsigned kCaseLimitSeconds = 90;

// The hostile peers of the client

/// A socket on the loopback address: listening on any free port, or connected to one.
int loopback_socket(int port, bool listening) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(std::uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const auto* place = reinterpret_cast<const sockaddr*>(&address);
  const bool good = listening ? bind(fd, place, sizeof address) == 0 && listen(fd, 64) == 0
                              : connect(fd, place, sizeof address) == 0;
  if (!good) {
    close(fd);
    return -1;
  }
  return fd;
}

int port_of(int fd) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(std::size_t(sent));
  }
  return true;
}

std::string framed_message(const game& message) { return framed(message.SerializeAsString()); }

/// The game server as the client sees it: the local server's, passed through both ways, with
/// whatever bytes a case sends to the client in between.
class HostileGame {
 public:
  explicit HostileGame(int upstream) : upstream_(upstream), listener_(loopback_socket(0, true)) {
    accepting_ = std::thread([this] { accept_all(); });
  }
  ~HostileGame() {
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    {
      const std::lock_guard lock(mutex_);
      for (const auto& link : links_) {
        shutdown(link->client, SHUT_RDWR);
        shutdown(link->server, SHUT_RDWR);
      }
    }
    accepting_.join();
    for (std::thread& pump : pumps_) pump.join();
    for (const auto& link : links_) {
      close(link->client);
      close(link->server);
    }
  }

  std::string address() const { return "127.0.0.1:" + std::to_string(port_of(listener_)); }

  /// Sends the bytes, in one write, to every client connected now.
  void to_clients(std::string_view bytes) {
    const std::lock_guard lock(mutex_);
    for (const auto& link : links_) {
      const std::lock_guard writing(link->writing);
      send_all(link->client, bytes);
    }
  }

 private:
  struct Link {
    int client = -1;
    int server = -1;
    std::mutex writing;  ///< of the client's side
  };

  void accept_all() {
    for (;;) {
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      auto link = std::make_shared<Link>();
      link->client = client;
      link->server = loopback_socket(upstream_, false);
      const std::lock_guard lock(mutex_);
      links_.push_back(link);
      pumps_.emplace_back([link] { pump(link->client, link->server, nullptr); });
      pumps_.emplace_back([link] { pump(link->server, link->client, &link->writing); });
    }
  }

  static void pump(int from, int to, std::mutex* writing) {
    char chunk[16384];
    for (ssize_t size; (size = recv(from, chunk, sizeof chunk, 0)) > 0;) {
      std::unique_lock lock = writing ? std::unique_lock(*writing) : std::unique_lock<std::mutex>();
      if (!send_all(to, {chunk, std::size_t(size)})) break;
    }
    shutdown(to, SHUT_WR);
  }

  int upstream_;
  int listener_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<Link>> links_;
  std::vector<std::thread> pumps_;
  std::thread accepting_;
};

/// The API as the client sees it: the local server's, but for the actions and files that a case
/// answers itself.
class HostileApi {
 public:
  using Answer = std::function<std::string()>;

  explicit HostileApi(int upstream) : upstream_(upstream) {
    const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
      serve(request, response);
    };
    server_.Get(".*", handle);
    server_.Post(".*", handle);
    port_ = server_.bind_to_any_port("127.0.0.1");
    serving_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~HostileApi() {
    server_.stop();
    serving_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/Qelva/"; }
  std::string address() const { return base() + "api.php"; }

  /// Answers the action, from now on, with the body.
  void answer(const std::string& action, Answer body) {
    const std::lock_guard lock(mutex_);
    actions_[action] = std::move(body);
  }
  /// Serves the file of the API's folder.
  void serve_file(const std::string& name, std::string body) {
    const std::lock_guard lock(mutex_);
    files_["/Qelva/" + name] = std::move(body);
  }

 private:
  void serve(const httplib::Request& request, httplib::Response& response) {
    {
      const std::lock_guard lock(mutex_);
      const auto file = files_.find(request.path);
      if (file != files_.end()) return response.set_content(file->second, "image/jpeg");
      const auto action = actions_.find(request.get_param_value("action"));
      if (action != actions_.end()) {
        return response.set_content(action->second(), "application/octet-stream");
      }
    }
    httplib::Client upstream("127.0.0.1", upstream_);
    const std::string& target = request.target;
    const auto content_type = request.get_header_value("Content-Type");
    const auto reply = request.method == "POST"
                           ? upstream.Post(target.c_str(), request.body, content_type.c_str())
                           : upstream.Get(target.c_str());
    if (!reply) {
      response.status = 502;
      return;
    }
    response.status = reply->status;
    response.set_content(reply->body, reply->get_header_value("Content-Type").c_str());
  }

  int upstream_;
  int port_ = 0;
  httplib::Server server_;
  std::thread serving_;
  std::mutex mutex_;
  std::map<std::string, Answer> actions_;
  std::map<std::string, std::string> files_;
};

/// A JPEG of 12,000 by 12,000 pixels in some 66 kB whose first bytes tell a 16 by 16 frame to a
/// reader that takes fill bytes for a marker: the frame header that the decoder reads comes after
/// an APP1 segment, which holds the false one where that reader lands.
std::string lying_jpeg() {
  IMG_Init(IMG_INIT_JPG);
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(small, nullptr, SDL_MapRGB(small->format, 90, 120, 200));
  std::string file(1 << 16, '\0');
  SDL_RWops* out = SDL_RWFromMem(file.data(), int(file.size()));
  IMG_SaveJPG_RW(small, out, 0, 90);
  file.resize(std::size_t(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(small);
  // The real frame header gets the large size.
  const auto frame = file.find("\xFF\xC0");
  if (frame == std::string::npos) return {};
  const auto put16 = [&](std::size_t at, int value) {
    file[at] = char(value >> 8);
    file[at + 1] = char(value & 0xFF);
  };
  constexpr int kSide = 12000;
  put16(frame + 5, kSide);
  put16(frame + 7, kSide);
  // After the start marker: a fill byte, then APP1 of the longest length. A reader that takes
  // FF FF for a marker reads E1 FF as its length and lands inside the segment.
  constexpr std::size_t kSegment = 0xFFF0;
  std::string app1 = "\xFF\xFF\xE1";
  app1 += char(kSegment >> 8);
  app1 += char(kSegment & 0xFF);
  app1.resize(3 + kSegment, '\0');
  const std::size_t landing = 6 + (0xE1FF - 2);  // in the file, past the start marker's 2
  const std::string false_frame("\xFF\xC0\x00\x11\x08\x00\x10\x00\x10\x03", 10);
  app1.replace(landing - 2, false_frame.size(), false_frame);
  file.insert(2, app1);
  return file;
}

std::string reply_bytes(const RequestData& reply) { return reply.SerializeAsString(); }

/// The figures of one case of the client.
struct ClientFigures {
  double peak_mb = 0;
  double slowest_frame_ms = 0;
  bool reached = false;
};

struct ClientCase {
  std::string name;
  /// Before the client starts: what the API answers.
  std::function<void(HostileApi&)> arm;
  /// The stops of the tour to take first, up to and with the one named.
  std::string first_stops = "lobby";
  /// At that screen: what the game server sends.
  std::function<void(HostileGame&)> attack;
  Seconds watched = 4;  ///< game time, after the attack
};

/// The stop of the tour at which the guest logs in.
constexpr std::string_view kLoginStop = "first-login-profile";

ClientFigures run_client_case(const ClientCase& c) {
  std::unique_ptr<HostileApi> api;
  std::unique_ptr<HostileGame> game_server;
  ClientFigures figures;
  {
    tour::TourClient client({1280, 720}, 4, false, [&](int api_port, int game_port) {
      api = std::make_unique<HostileApi>(api_port);
      game_server = std::make_unique<HostileGame>(game_port);
      if (c.arm) c.arm(*api);
      return std::pair(api->address(), game_server->address());
    });
    double slowest = 0;
    bool reached = true;
    for (const tour::Stop& stop : tour::stops()) {
      client.driver().take_slowest_frame();
      // What the API answers comes with the guest's login, and is timed from there.
      if (stop.name == kLoginStop) slowest = 0;
      reached = client.go(stop) && reached;
      slowest = std::max(slowest, client.driver().take_slowest_frame());
      if (stop.name == c.first_stops) break;
    }
    // What the game server sends is timed alone; what the API answers comes during the stops.
    if (c.attack) {
      slowest = 0;
      client.driver().take_slowest_frame();
      c.attack(*game_server);
    }
    // Frames one at a time, so that a frozen one shows as itself.
    for (Seconds waited = 0; waited < c.watched; waited += 0.25) {
      client.driver().wait(0.25);
      slowest = std::max(slowest, client.driver().take_slowest_frame());
    }
    figures = {.peak_mb = double(tour::peak_resident_bytes()) / kMegabyte,
               .slowest_frame_ms = slowest * 1000,
               .reached = reached};
  }
  game_server.reset();
  api.reset();
  return figures;
}

game notices(int kind, int count) {
  game message;
  message.set_cmd(19);
  for (int n = 0; n < count; ++n) message.add_indexs(kind);
  return message;
}

std::vector<ClientCase> client_cases() {
  std::vector<ClientCase> cases;
  cases.push_back({.name = "head picture of 12,000 by 12,000 in 66 kB",
                   .arm =
                       [](HostileApi& api) {
                         api.serve_file("lying_head.jpg", lying_jpeg());
                         api.answer("GetImage", [address = api.base() + "lying_head.jpg"] {
                           RequestData reply;
                           reply.set_sessionid(address);
                           reply.set_nickname(address);
                           return reply_bytes(reply);
                         });
                       },
                   .first_stops = "first-login-profile"});
  cases.push_back({.name = "20,000 mail notices in one message", .attack = [](HostileGame& server) {
                     server.to_clients(framed_message(notices(15, 20000)));
                   }});
  cases.push_back(
      {.name = "20,000 feedback notices in one message", .attack = [](HostileGame& server) {
         server.to_clients(framed_message(notices(14, 20000)));
       }});
  cases.push_back(
      {.name = "10,000 return codes 20010 in one write", .attack = [](HostileGame& server) {
         game refused;
         refused.set_cmd(22);
         refused.set_return_code(20010);
         std::string bytes;
         for (int n = 0; n < 10000; ++n) bytes += framed_message(refused);
         server.to_clients(bytes);
       }});
  cases.push_back(
      {.name = "4 room lists of 80,000 new rooms each", .attack = [](HostileGame& server) {
         constexpr int kRooms = 80000;
         for (int list = 0; list < 4; ++list) {
           game rooms;
           rooms.set_cmd(28);
           rooms.set_room(11);
           rooms.set_value(1);
           for (int n = 0; n < kRooms; ++n) {
             rooms.add_values(1000 + list * kRooms + n);
             rooms.add_values(n % 7);
             rooms.add_values(11);
           }
           server.to_clients(framed_message(rooms));
         }
       }});
  cases.push_back({.name = "a mail list of 200,000 in one reply",
                   .arm =
                       [](HostileApi& api) {
                         api.answer("EmailList", [] {
                           RequestData reply;
                           reply.set_result(true);
                           for (int n = 1; n <= 200000; ++n) {
                             reply.add_arr(std::to_string(n) + ",0,7,Sender " + std::to_string(n) +
                                           ",2026-12-30 10:00:00,0," +
                                           std::to_string(1767088800 + n));
                           }
                           return reply_bytes(reply);
                         });
                       },
                   .watched = 8});
  cases.push_back(
      {.name = "an invitation from 100,000 characters", .attack = [](HostileGame& server) {
         game invitation;
         invitation.set_cmd(26);
         invitation.set_is_success(true);
         invitation.set_user_id(7);
         invitation.set_msg(std::string(100000, 'W'));
         server.to_clients(framed_message(invitation));
       }});
  return cases;
}

// The local server against hostile peers

/// The local server of the build folder, in a process of its own on ports it chose, with at most
/// `open_files` files open.
class ServerProcess {
 public:
  explicit ServerProcess(rlim_t open_files = 1024) {
    folder_ = std::filesystem::temp_directory_path() /
              ("zerov-hostile-" + std::to_string(getpid()) + "-" + std::to_string(serial_++));
    std::filesystem::create_directories(folder_);
    const std::string program =
        (std::filesystem::canonical("/proc/self/exe").parent_path() / "zerov-devserver").string();
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string database = (folder_ / "server.sqlite").string();
    std::vector<std::string> words{program, "--api-port", "0",     "--game-port",
                                   "0",     "--db",       database};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int fault = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (fault != 0) throw std::runtime_error("cannot start " + program);
    const rlimit limit{open_files, open_files};
    prlimit(pid_, RLIMIT_NOFILE, &limit, nullptr);
    std::string line;
    for (char c; read(out[0], &c, 1) == 1 && c != '\n';) line += c;
    output_ = out[0];
    static const std::regex kPorts(
        R"(127\.0\.0\.1:(\d+)/Qelva/api\.php, game server at [^:]+:(\d+))");
    std::smatch match;
    if (!std::regex_search(line, match, kPorts)) throw std::runtime_error("no ports: " + line);
    api_port = std::stoi(match[1]);
    game_port = std::stoi(match[2]);
    // The server's output is read on, so that it never waits for a full pipe.
    draining_ = std::thread([fd = output_] {
      char chunk[4096];
      while (read(fd, chunk, sizeof chunk) > 0) {
      }
    });
  }
  ~ServerProcess() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    draining_.join();
    close(output_);
    std::error_code fault;
    std::filesystem::remove_all(folder_, fault);
  }

  bool alive() const { return kill(pid_, 0) == 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
  double peak_mb() const { return status_kb("VmHWM:") / 1024.0; }
  /// The processor time that the server has taken, in seconds.
  double cpu_seconds() const {
    return bench::stat_cpu_seconds("/proc/" + std::to_string(pid_) + "/stat");
  }

  int api_port = 0;
  int game_port = 0;

 private:
  double status_kb(const std::string& key) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with(key)) return std::stod(line.substr(key.size()));
    }
    return 0;
  }

  static inline int serial_ = 0;
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int output_ = -1;
  std::thread draining_;
};

/// A guest's login through the API: the token and the id, or nothing.
struct Guest {
  std::string token;
  std::int64_t id = 0;
};

std::optional<Guest> guest_login(int api_port, const std::string& machine, double patience) {
  httplib::Client api("127.0.0.1", api_port);
  const auto seconds = std::chrono::duration<double>(patience);
  api.set_connection_timeout(std::chrono::duration_cast<std::chrono::microseconds>(seconds));
  api.set_read_timeout(std::chrono::duration_cast<std::chrono::microseconds>(seconds));
  const auto reply =
      api.Get(("/Qelva/api.php?action=Login&login_type=1&machineCode=" + machine).c_str());
  RequestData data;
  if (!reply || reply->status != 200 || !data.ParseFromString(reply->body)) return std::nullopt;
  if (data.sessionid().empty()) return std::nullopt;
  return Guest{data.sessionid(), data.userid()};
}

/// An honest guest's wait for a login, in seconds; past the patience, the patience and a bit.
double honest_login_wait(int api_port, double patience = 15) {
  static int honest = 0;
  const auto start = Steady::now();
  const auto login = guest_login(api_port, "honest-" + std::to_string(++honest), patience);
  const double waited = std::chrono::duration<double>(Steady::now() - start).count();
  return login ? waited : patience + 1;
}

/// A game connection that announced the guest with its first heartbeat.
int logged_in_game(int game_port, const Guest& guest) {
  const int fd = loopback_socket(game_port, false);
  game heartbeat;
  heartbeat.set_cmd(16);
  heartbeat.set_user_id(int(guest.id));
  heartbeat.set_token(guest.token);
  send_all(fd, framed_message(heartbeat));
  return fd;
}

/// An honest player's wait to get a heartbeat answered on a new game connection, in seconds.
double honest_game_wait(const ServerProcess& server, double patience = 15) {
  const auto start = Steady::now();
  const auto guest = guest_login(server.api_port, "honest-player", patience);
  if (!guest) return patience + 1;
  const int fd = logged_in_game(server.game_port, *guest);
  if (fd < 0) return patience + 1;
  timeval limit{.tv_sec = long(patience), .tv_usec = 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  game ask;
  ask.set_cmd(16);
  send_all(fd, framed_message(ask));
  char byte = 0;
  const bool answered = recv(fd, &byte, 1, 0) == 1;
  close(fd);
  return answered ? std::chrono::duration<double>(Steady::now() - start).count() : patience + 1;
}

struct ServerFigures {
  double peak_mb = 0;
  double honest_wait_s = 0;
  bool alive = false;
};

/// Every number of a request at the edge of its type: pages that overflow ten to a page, and a
/// buy-in that overflows the minimum added to it.
ServerFigures numbers_past_their_range() {
  ServerProcess server;
  const auto guest = guest_login(server.api_port, "hostile-numbers", 10);
  if (!guest) return {};
  httplib::Client api("127.0.0.1", server.api_port);
  const std::string token = "&token=" + guest->token + "&id=" + std::to_string(guest->id);
  for (const std::string query :
       {"FriendList&pageIndex=1844674407370955162", "EmailList&type=0&pageIndex=2147483647",
        "UserRank&type=0&pageIndex=2147483647", "backlist&page=2147483647",
        "Buy_list&page=2147483647", "FriendList&pageIndex=-9223372036854775808"}) {
    api.Get(("/Qelva/api.php?action=" + query + token).c_str());
  }
  const int fd = logged_in_game(server.game_port, *guest);
  game quick;
  quick.set_cmd(17);
  quick.set_token(guest->token);
  send_all(fd, framed_message(quick));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int seat = 1; seat <= 7; ++seat) {
    game sit;
    sit.set_cmd(22);
    sit.set_index(seat);
    sit.set_value(std::numeric_limits<std::int64_t>::max() - 149);
    sit.set_token(guest->token);
    send_all(fd, framed_message(sit));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  close(fd);
  const double wait = honest_login_wait(server.api_port);
  return {server.peak_mb(), wait, server.alive()};
}

/// Players who ask for a table again and again and never read the answers.
ServerFigures peers_that_never_read() {
  ServerProcess server;
  constexpr int kPeers = 4;
  std::vector<int> peers;
  std::string burst;
  for (int n = 0; n < kPeers; ++n) {
    const auto guest = guest_login(server.api_port, "hostile-reader-" + std::to_string(n), 10);
    if (!guest) return {};
    peers.push_back(logged_in_game(server.game_port, *guest));
    game join;
    join.set_cmd(1);
    join.set_room(11);
    join.set_desk(1);
    join.set_token(guest->token);
    for (int copy = 0; copy < 200; ++copy) burst += framed_message(join);
  }
  const auto end = Steady::now() + std::chrono::seconds(5);
  while (Steady::now() < end) {
    bool sent = false;
    for (const int fd : peers) {
      sent = send(fd, burst.data(), burst.size(), MSG_NOSIGNAL | MSG_DONTWAIT) > 0 || sent;
    }
    if (!sent) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double wait = honest_game_wait(server);
  const double peak = server.peak_mb();
  for (const int fd : peers) close(fd);
  return {peak, wait, server.alive()};
}

/// Connections to the port, each having sent `first` if it could at once; as many as open.
std::vector<int> open_peers(int port, int count, std::string_view first) {
  std::vector<int> peers;
  for (int n = 0; n < count; ++n) {
    const int fd = loopback_socket(port, false);
    if (fd < 0) break;
    if (!first.empty()) send(fd, first.data(), first.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    peers.push_back(fd);
  }
  return peers;
}

/// Peers that never log in, each holding the most of a frame that the framing allows.
ServerFigures peers_that_never_log_in() {
  ServerProcess server;
  constexpr int kPeers = 300;
  const std::string partial =
      int_to_net(kLargestFrameBody) + std::string(kLargestFrameBody - 1, 'x');
  const std::vector<int> peers = open_peers(server.game_port, kPeers, partial);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const double wait = honest_game_wait(server);
  const double peak = server.peak_mb();
  for (const int fd : peers) close(fd);
  return {peak, wait, server.alive()};
}

/// More peers than the server may open files, held open; an honest player then tries, and the
/// server's processor time is watched meanwhile.
ServerFigures more_peers_than_files() {
  constexpr rlim_t kServerFiles = 1024;
  constexpr int kPeers = 1100;
  rlimit own{};
  getrlimit(RLIMIT_NOFILE, &own);
  own.rlim_cur = std::max<rlim_t>(own.rlim_cur, std::min<rlim_t>(own.rlim_max, kPeers + 200));
  setrlimit(RLIMIT_NOFILE, &own);
  ServerProcess server(kServerFiles);
  const std::vector<int> peers = open_peers(server.game_port, kPeers, "");
  const double cpu_before = server.cpu_seconds();
  const auto start = Steady::now();
  const double wait = honest_game_wait(server);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double span = std::chrono::duration<double>(Steady::now() - start).count();
  const double share = (server.cpu_seconds() - cpu_before) / span;
  std::printf("%-52s %8.0f %% of a core while %zu peers were open\n",
              "  the server, more peers than files", share * 100, peers.size());
  const double peak = server.peak_mb();
  for (const int fd : peers) close(fd);
  return {peak, wait, server.alive()};
}

/// Peers that send their request's header a line every two seconds and never end it.
ServerFigures slow_headers() {
  ServerProcess server;
  constexpr int kPeers = 32;
  const std::vector<int> peers =
      open_peers(server.api_port, kPeers,
                 "GET /Qelva/api.php?action=TypeValue HTTP/1.1\r\nHost: 127.0.0.1\r\n");
  std::atomic<bool> done = false;
  std::thread dripping([&] {
    while (!done) {
      for (const int fd : peers) send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL | MSG_DONTWAIT);
      for (int n = 0; n < 20 && !done; ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const double wait = honest_login_wait(server.api_port);
  done = true;
  dripping.join();
  const double peak = server.peak_mb();
  for (const int fd : peers) close(fd);
  return {peak, wait, server.alive()};
}

struct ServerCase {
  std::string name;
  ServerFigures (*run)();
};

const ServerCase kServerCases[] = {
    {"numbers past their range", numbers_past_their_range},
    {"4 players who never read their answers", peers_that_never_read},
    {"300 peers that never log in, 1 MiB each", peers_that_never_log_in},
    {"1,100 peers under a limit of 1,024 files", more_peers_than_files},
    {"32 peers that send a header line every 2 s", slow_headers},
};

/// Stops a case that has frozen.
void bounded_in_time() {
  signal(SIGALRM, SIG_DFL);
  alarm(kCaseLimitSeconds);
}

}  // namespace
}  // namespace zerov

int main(int argc, char** argv) {
  using namespace zerov;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  signal(SIGPIPE, SIG_IGN);
  const bool limits = bench::limits_hold(argc, argv);
  // "--only TEXT" runs the cases whose name holds the text.
  const std::string only = argc == 3 && std::string_view(argv[1]) == "--only" ? argv[2] : "";
  const auto chosen = [&](const std::string& name) { return name.find(only) != name.npos; };
  bool good = true;
  std::printf("the client, against a hostile game server and API:\n");
  for (const ClientCase& c : client_cases()) {
    if (!chosen(c.name)) continue;
    const auto figures = bench::on_its_own<ClientFigures>([&c] {
      bounded_in_time();
      return run_client_case(c);
    });
    if (!figures || !figures->reached) {
      std::printf(
          "  %s: the case did not end within %u s or its screens were not reached  "
          "OUT OF BOUNDS\n",
          c.name.c_str(), kCaseLimitSeconds);
      good = false;
      continue;
    }
    const bool peak =
        within("  " + c.name + ", peak", figures->peak_mb, kClientMemoryLimitMb, "MB");
    const bool frame =
        within("  " + c.name + ", slowest frame", figures->slowest_frame_ms, kFrameLimitMs, "ms");
    good = peak && frame && good;
  }
  std::printf("the local server, against hostile peers:\n");
  for (const ServerCase& c : kServerCases) {
    if (!chosen(c.name)) continue;
    const auto figures = bench::on_its_own<ServerFigures>([&c] {
      bounded_in_time();
      return c.run();
    });
    if (!figures) {
      std::printf("  %s: the case did not end  OUT OF BOUNDS\n", c.name.c_str());
      good = false;
      continue;
    }
    const bool peak =
        within("  " + c.name + ", server's peak", figures->peak_mb, kServerPeakLimitMb, "MB");
    const bool wait = within("  " + c.name + ", an honest player's wait", figures->honest_wait_s,
                             kHonestWaitLimitS, "s");
    if (!figures->alive) std::printf("  %s: the server stopped  OUT OF BOUNDS\n", c.name.c_str());
    good = peak && wait && figures->alive && good;
  }
  return good || !limits ? 0 : 1;
}
