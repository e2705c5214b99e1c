/*
 * Compares a remote manifest with the version in use, gathers the files that differ in a new
 * folder and then switches to it. `update` leads through `read_manifest` and `plan` to
 * `download_next`, which each response calls again until nothing waits or runs. A file still to
 * come counts in `waiting_`, `under_way_` or `failed_`, while `checksums_` keeps the full list.
 * These members have no lock, so responses and the timer must arrive on the thread that uses the
 * updater.
 */
#include "platform/updater.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/files.h"
#include "engine/log.h"
#include "platform/crypto.h"

namespace zerov {
namespace {

using nlohmann::json;

constexpr Seconds kManifestTimeout = 4;
constexpr Seconds kRetryDelay = 1;
constexpr std::size_t kParallelDownloads = 4;
constexpr std::size_t kLongestPath = 200;
constexpr char kRecordFile[] = "/current.json";

/// Only data, only below "res/", and no segment that could lead out of it.
bool is_data_path(const std::string& path) {
  // A dot fits only before the ending, so `res/ui/a-1.png` passes and `res/../a.json` does not.
  static const std::regex kShape(R"(res(/[\w-]+)+\.(json|png|jpg|ogg|otf|ttf|ttc))");
  return path.size() <= kLongestPath && std::regex_match(path, kShape);
}

/// Checksums compare in the case that `sha256` writes.
std::string lower_case(std::string text) {
  // `unsigned char`, because `std::tolower` is undefined for most negative values.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string text_in(const json& object, const char* key) {
  return object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : "";
}

json read_json(const std::string& file) {
  // A missing or malformed file gives a discarded value instead of an exception, and `text_in`
  // finds no text in that.
  return json::parse(read_file(file).value_or(""), nullptr, false);
}

}  // namespace

Updater::Updater(Http& http, Assets& assets, Places places)
    : http_(http), assets_(assets), places_(std::move(places)) {
  make_folder(places_.storage);
  const json local = read_json(places_.local_manifest);
  version_ = packaged_version_ = text_in(local, "version");

  // A set downloaded for an older package would hide this one's newer files.
  const json record = read_json(places_.storage + kRecordFile);
  if (!text_in(record, "set").empty() && text_in(record, "package") == packaged_version_) {
    version_ = text_in(record, "version");
    assets_.overlay(places_.storage + "/" + text_in(record, "set"));
  }
}

// A fault in the listener costs that event only, and the update goes on.
void Updater::emit(const Event& event) const {
  // The listener may destroy the updater, so the call runs on a copy that outlives `listener_`.
  guarded([&, listener = listener_] { listener(event); });
}

void Updater::fetch(HttpRequest request, Http::Callback done) {
  // A response that comes after the updater is gone is dropped, so `done` may capture `this`.
  http_.send(std::move(request), [alive = std::weak_ptr(alive_), done](const auto& response) {
    if (!alive.expired()) done(response);
  });
}

void Updater::update(Listener listener) {
  listener_ = std::move(listener);
  fetch({.url = places_.manifest_url, .timeout = kManifestTimeout},
        [this](const HttpResponse& response) { read_manifest(response); });
}

void Updater::read_manifest(const HttpResponse& response) {
  if (!response.ok() || !plan(response.body)) return emit({Kind::ManifestFailed});
  if (new_version_ == version_) return emit({Kind::AlreadyUpToDate});
  emit({Kind::NewVersionFound});
  emit({Kind::ManifestProgress});
  download_next();
}

bool Updater::plan(const std::string& text) {
  const json manifest = json::parse(text, nullptr, false);
  new_version_ = text_in(manifest, "version");
  if (new_version_.empty()) return false;
  if (new_version_ == version_) return true;
  if (!manifest.contains("files") || !manifest["files"].is_object()) return false;

  // Named after the manifest's text: the same manifest finds its half-filled folder again, a
  // changed one starts another.
  new_set_ = sha256(text).substr(0, 16);
  for (const auto& [path, value] : manifest["files"].items()) {
    if (!is_data_path(path) || !value.is_string()) {
      log_warning("the update names a file that it may not: " + path.substr(0, kLongestPath));
      continue;
    }
    const std::string checksum = lower_case(value.get<std::string>());
    const std::string target = places_.storage + "/" + new_set_ + "/" + path;
    const std::string in_use = assets_.find(path).value_or("");
    const auto matches = [&](const auto& bytes) { return bytes && checksum == sha256(*bytes); };
    if (matches(read_file(target))) continue;  // an interrupted run got this far
    const auto bytes = read_file(in_use);
    const bool packaged = !in_use.starts_with(places_.storage);
    // A matching file of the earlier set is copied, as `switch_over` deletes that set's folder;
    // one outside the storage stays where it is. If the copy fails, the file is downloaded.
    if (matches(bytes) && (packaged || write_file(target, *bytes))) continue;
    checksums_[path] = checksum;
    waiting_.push_back(path);
  }
  return true;
}

void Updater::download_next() {
  const std::string folder = places_.manifest_url.substr(0, places_.manifest_url.rfind('/') + 1);
  for (; !waiting_.empty() && under_way_ < kParallelDownloads; waiting_.pop_back()) {
    ++under_way_;
    fetch({folder + waiting_.back()}, [this, path = waiting_.back()](const HttpResponse& response) {
      // Comes first, so that `store_asset` no longer counts this file as under way.
      --under_way_;
      store_asset(path, response);
      download_next();
    });
  }
  if (under_way_ > 0) return;
  // Nothing may follow, as the listener may destroy the updater here. After a failed asset
  // `switch_over` is not tried, and the earlier set stays in use.
  emit({failed_.empty() && switch_over() ? Kind::UpdateFinished : Kind::UpdateFailed});
}

void Updater::store_asset(const std::string& path, const HttpResponse& response) {
  std::string fault;
  if (!response.ok()) {
    fault = "status " + std::to_string(response.status);
  } else if (sha256(response.body) != checksums_.at(path)) {
    fault = "wrong checksum";
  } else if (!write_file(places_.storage + "/" + new_set_ + "/" + path, response.body)) {
    fault = "cannot be written";
  }
  if (!fault.empty()) {
    failed_.push_back(path);
    return emit({.kind = Kind::AssetFailed, .asset = path, .message = fault});
  }
  // Of 10 files, 3 waiting, 1 failed and 2 under way leave 6, which gives 40 percent.
  const std::size_t left = waiting_.size() + failed_.size() + under_way_;
  emit({Kind::FileProgress, 100.0 * (checksums_.size() - left) / checksums_.size(), path});
}

void Updater::download_failed_assets() {
  retry_ = Timer::after(kRetryDelay, [this] {
    // If only `switch_over` failed, nothing waits and `download_next` goes straight to another
    // switch.
    waiting_ = std::exchange(failed_, {});
    download_next();
  });
}

bool Updater::switch_over() {
  const json record{{"package", packaged_version_}, {"version", new_version_}, {"set", new_set_}};
  // The record goes first: until it is written, the earlier set must stay whole, since the next
  // start still reads the old record.
  if (!write_file(places_.storage + kRecordFile, record.dump())) return false;
  assets_.overlay(places_.storage + "/" + new_set_);

  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(places_.storage, ignored)) {
    const bool outdated = entry.is_directory(ignored) && entry.path().filename() != new_set_;
    if (outdated) std::filesystem::remove_all(entry.path(), ignored);
  }
  return true;
}

}  // namespace zerov
