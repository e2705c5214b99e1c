/*
 * Answers a phone host's calls from the data folder or with fixed replies, and logs most of them.
 * A callback is not run inside the call that brings it: `later` queues it in due_, and poll runs
 * the queue, so the client has to keep polling to hear of anything. Billing works through files:
 * buyProduct writes one, consume_later reports and deletes it, and initPurchaseID does the same
 * for those that an earlier run left.
 */
#include "platform/stand_in_host.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>

#include "engine/files.h"
#include "engine/log.h"
#include "platform/crypto.h"
#include "platform/machine_code.h"

namespace zerov {
namespace {

template <class... Values>
void note(fmt::format_string<Values...> format, Values&&... values) {
  log_trace("host: " + fmt::format(format, std::forward<Values>(values)...));
}

/// The purchase record that a billing platform would sign: an order number of its own.
std::string purchase_data(const std::string& product_id) {
  // The random part makes two purchases of one product differ in their text, and so in the digest
  // in their file names.
  return "&googleData=zerov-order-" + sha256(random_bytes(16)).substr(0, 24) +
         "&productId=" + product_id;
}

/// A kept purchase's name ends in the first digits of its text's digest.
constexpr std::size_t kDigestDigits = 8;

/// Whether the file is a purchase kept whole: not a draft that a stop during its write left
/// behind, whose purchase never counted as paid, nor a record cut short.
bool whole_purchase(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  // The digest follows the last dash. A file whose text no longer matches it is left out.
  const std::size_t dash = name.rfind('-');
  if (name.starts_with('.') || dash == std::string::npos) return false;
  const auto text = read_file(file.string());
  return text && sha256(*text).substr(0, kDigestDigits) == name.substr(dash + 1);
}

}  // namespace

// folder_ is declared before purchases_ and so is ready when purchases_ is built from it; the
// order of the members matters.
StandInHost::StandInHost(const std::string& data_dir)
    : folder_(data_dir + "/host"),
      purchases_(folder_ + "/purchases"),
      device_id_(installation_code(data_dir)) {}

void StandInHost::poll() {
  // The queue is emptied before the first callback runs. A callback may call `later` again, which
  // would otherwise grow the vector under this loop; what it adds waits for the next poll.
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

std::optional<std::string> StandInHost::getImageByCamera(int kind, TextCallback on_picked,
                                                         int caller, std::int64_t user_id) {
  note("getImageByCamera {} {} {}", kind, caller, user_id);
  return pick_picture(std::move(on_picked));
}

std::optional<std::string> StandInHost::getImageByPhote(int kind, TextCallback on_picked,
                                                        int caller, std::int64_t user_id) {
  note("getImageByPhote {} {} {}", kind, caller, user_id);
  return pick_picture(std::move(on_picked));
}

std::optional<std::string> StandInHost::pick_picture(TextCallback on_picked) {
  // Absolute: a relative path would name one of the app's own pictures.
  std::error_code ignored;
  const std::string file = std::filesystem::absolute(folder_ + "/picked.png", ignored).string();
  // A cancelled pick is told by the answer alone; on_picked is then not called.
  if (!file_exists(file)) return "cancelled";
  later([on_picked = std::move(on_picked), file] { on_picked(file); });
  return "started";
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

std::optional<bool> StandInHost::isAdReady(const std::string& kind) {
  note("isAdReady {}", kind);
  // Looked up at each call, so the file can be added or removed while the client runs.
  return !file_exists(folder_ + "/no_video");
}

void StandInHost::startvideo(const std::string& kind, Video callbacks) {
  note("startvideo {}", kind);
  // The order is fixed as loaded, closed, finished, and a callback that was not given is skipped.
  later([callbacks = std::move(callbacks)] {
    if (callbacks.loaded) callbacks.loaded();
    if (callbacks.closed) callbacks.closed();
    if (callbacks.finished) callbacks.finished("succeed");
  });
}

// Billing

std::optional<std::string> StandInHost::buyProduct(const std::string& product_id, Callback on_paid,
                                                   TextCallback on_consumed,
                                                   const std::string& payload) {
  note("buyProduct {}", product_id);
  // This whole text, payload first, is what on_consumed receives later.
  const std::string text = payload + "," + purchase_data(product_id);
  // Kept before it counts as paid, under a name that sorts by the time of payment.
  const auto paid_at = std::chrono::system_clock::now().time_since_epoch().count();
  // Padding to 20 digits makes the order of names the order of times: unpadded, 1000 would sort
  // before 999.
  const std::string file =
      fmt::format("{}/{:020}-{}", purchases_, paid_at, sha256(text).substr(0, kDigestDigits));
  // A purchase that cannot be kept does not take place: neither callback is queued.
  if (!write_file(file, text)) return std::nullopt;
  // Queued before the consumption, so the client hears of the payment first, then of the
  // purchase's text.
  later(std::move(on_paid));
  consume_later(file, std::move(on_consumed));
  return "started";
}

void StandInHost::initPurchaseID(const std::string& product_ids, const std::string&,
                                 TextCallback on_unconsumed) {
  note("initPurchaseID {}", product_ids.size());
  std::vector<std::string> files;
  std::error_code error;
  // With the error code given, a folder that does not exist yet yields no entries instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(purchases_, error)) {
    if (whole_purchase(entry.path())) files.push_back(entry.path().string());
  }
  // A directory lists its files in no set order; sorted by name, the oldest purchase is reported
  // first.
  std::ranges::sort(files);
  for (const std::string& file : files) consume_later(file, on_unconsumed);
}

void StandInHost::consume_later(const std::string& file, TextCallback callback) {
  later([file, callback = std::move(callback)] {
    // Taken already, through another report of the same purchase.
    const auto text = read_file(file);
    if (!text) return;
    // The file goes only after the callback has returned. A stop or an exception in between leaves
    // it to be reported again, so a purchase may come twice but is not lost.
    callback(*text);
    std::error_code error;
    std::filesystem::remove(file, error);
  });
}

// The social network and push messages

void StandInHost::inviteWithFacebook(const std::string& link, const std::string& preview) {
  note("inviteWithFacebook {} {}", link, preview);
}

std::optional<std::string> StandInHost::loginWithFacebook(SocialLogin callbacks) {
  note("loginWithFacebook");
  // Doubled braces are fmt's way of writing a single one. The \/ in the address is JSON's escape
  // for a plain slash, which a parser turns back.
  const std::string profile =
      fmt::format(R"({{"id":"social{}","name":"Robin Vale","gender":"female",)"
                  R"("picture":{{"data":{{"url":"https:\/\/social.invalid\/robin.png"}}}}}})",
                  device_id_);
  // Success is reported before the profile, both in the same poll.
  later([callbacks = std::move(callbacks), profile] {
    callbacks.on_success("success");
    callbacks.on_profile(profile);
  });
  return "started";
}

void StandInHost::RegiserOnOurServer(TextCallback on_push_id) {
  note("RegiserOnOurServer");
  // The id is built from the device id, so a repeated registration gets the same one.
  later([on_push_id = std::move(on_push_id), id = "push-" + device_id_] { on_push_id(id); });
}

void StandInHost::setRegisterSuccess() { note("setRegisterSuccess"); }

}  // namespace zerov
