#include "platform/stand_in_host.h"

#include <fmt/core.h>

#include <utility>

#include "engine/files.h"
#include "engine/log.h"
#include "platform/crypto.h"

namespace zerov {
namespace {

template <class... Values>
void note(fmt::format_string<Values...> format, Values&&... values) {
  log_trace("host: " + fmt::format(format, std::forward<Values>(values)...));
}

}  // namespace

StandInHost::StandInHost(const std::string& data_dir) : folder_(data_dir + "/host") {
  const std::string file = folder_ + "/device_id";
  if (!file_exists(file)) write_file(file, sha256(random_bytes(16)).substr(0, 12));
  device_id_ = read_file(file).value_or("stand-in");
}

void StandInHost::poll() {
  for (const Callback& callback : std::exchange(due_, {})) guarded(callback);
}

// The device

void StandInHost::setEnterBackFunctionID(Callback, Callback) { note("setEnterBackFunctionID"); }

void StandInHost::mVibrator1(const Vibration& pattern) {
  note("mVibrator1 {} {} {} {} {}", pattern.wait, pattern.buzz, pattern.second_wait,
       pattern.second_buzz, pattern.repeat_from);
}

std::optional<std::string> StandInHost::getByteFromImage(const std::string& path) {
  const auto bytes = read_file(path);
  return bytes ? std::optional(ToBase64(*bytes)) : std::nullopt;
}

// Logs and usage events

bool StandInHost::cclogwritetofile(const std::string& line) {
  note("cclogwritetofile {}", line);
  return true;
}

void StandInHost::uMengUser(const std::string& event) { note("uMengUser {}", event); }

void StandInHost::uMeneguser_time(const std::string& event, const std::string& name, int seconds) {
  note("uMeneguser_time {} {} {}", event, name, seconds);
}

// Adverts

void StandInHost::set_adverts(bool on) { note("set_adverts {}", on); }
void StandInHost::init_tracker(const std::string& kind) { note("init_tracker {}", kind); }

void StandInHost::_showExitAdv(Callback on_done) {
  note("_showExitAdv");
  later(std::move(on_done));
}

void StandInHost::_showfullScreenAdv() { note("_showfullScreenAdv"); }
void StandInHost::_showRateDialog(int with_adverts) { note("_showRateDialog {}", with_adverts); }

// The social network and push messages

std::optional<std::string> StandInHost::loginWithFacebook(SocialLogin callbacks) {
  note("loginWithFacebook");
  const std::string profile =
      fmt::format(R"({{"id":"social{}","name":"Robin Vale","gender":"female",)"
                  R"("picture":{{"data":{{"url":"https:\/\/social.invalid\/robin.png"}}}}}})",
                  device_id_);
  later([callbacks = std::move(callbacks), profile] {
    callbacks.on_success("success");
    callbacks.on_profile(profile);
  });
  return "started";
}

void StandInHost::RegiserOnOurServer(TextCallback on_push_id) {
  note("RegiserOnOurServer");
  later([on_push_id = std::move(on_push_id), id = "push-" + device_id_] { on_push_id(id); });
}

void StandInHost::setRegisterSuccess() { note("setRegisterSuccess"); }

}  // namespace zerov
