/*
 * Runs the asset update ahead of the rest of start-up. `create` puts up the progress screen and an
 * `Updater`, whose events come back through `on_event`; that either refreshes the screen or ends
 * in `run_game`. The screen belongs to the stage, so this class holds handles to its parts and
 * tests them before use.
 */
#include "core/updata.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/services.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/stage.h"

namespace zerov {
namespace {

constexpr char kLocalVersionPath[] = "res/project_dev.manifest";
constexpr char kLayout[] = "res/ui/updata";
constexpr char kStatus[] = "Downloading...";
constexpr double kFull = 100;

// A child that is missing or of another type gives an empty handle.
template <class T>
Handle<T> find(const Node& screen, std::string_view path) {
  return dynamic_cast<T*>(screen.get_child(path));
}

/// The whole part, as the label and the log show it.
int whole(double percent) { return static_cast<int>(std::clamp(percent, 0.0, kFull)); }

}  // namespace

Updata::Updata(std::function<void()> start) : start_(std::move(start)) {}

Updata::~Updata() = default;

void Updata::create() {
  if (!progress_) {
    set_ui();
    set_statu();
  }
  const Services& with = services();
  const std::string& server = with.settings().update_manifest_url;
  // The storage place is the data folder plus "/new_version/src": `kDownloadFolder` brings its own
  // leading slash.
  am_ = std::make_unique<Updater>(
      with.http(), with.assets(),
      Updater::Places{
          .local_manifest = with.assets().find(kLocalVersionPath).value_or(""),
          .storage = with.data_dir() + kDownloadFolder + "/" + kUpdateFolder,
          .manifest_url = server,
      });
  if (!am_->local_manifest_loaded()) {
    log_trace("No local manifest file found, skip assets update.");
    return run_game();
  }
  if (server.empty()) return run_game();
  am_->update([this](const Updater::Event& event) { on_event(event); });
}

void Updata::run_game() {
  if (!start_) return;
  // The updater goes before the reloads, and the reloads before `start_`, so start-up does not
  // load against the old state.
  am_.reset();
  stage().layouts().reload();
  stage().canvas().reload();
  // `start_` is emptied before it is called, so a second `run_game` from inside it stops at the
  // guard.
  std::exchange(start_, nullptr)();
}

void Updata::set_ui() {
  const Node& screen = stage().run_scene(load(kLayout), [] { stage().quit(); });
  progress_ = find<Progress>(screen, "progress");
  text_ = find<Label>(screen, "text");
  statu_text_ = find<Label>(screen, "stencil.statu_text");
}

void Updata::updata_ui(double percent) {
  if (progress_) progress_->set_percent(percent);
  // The bar gets the exact value, the label the clamped whole part: 42.7 reads "42%".
  if (text_) text_->set_text(fmt::format("{}%", whole(percent)));
}

void Updata::set_statu() {
  if (statu_text_) statu_text_->set_text(kStatus);
}

void Updata::show_screen() {
  if (!progress_) set_ui();
  set_statu();
}

void Updata::on_event(const Updater::Event& event) {
  switch (event.kind) {
    using enum Updater::Kind;
    case ManifestFailed:
      log_trace("Fail to download manifest file, update skipped.");
      return run_game();
    case NewVersionFound: log_trace("new updata."); return show_screen();
    case AlreadyUpToDate:
      updata_ui(kFull);
      set_statu();
      log_trace("already new.");
      return run_game();
    case ManifestProgress: show_screen(); return updata_ui(event.percent);
    case FileProgress:
      show_screen();
      updata_ui(event.percent);
      return log_trace(fmt::format("{}%", whole(event.percent)));
    // One failed file is only logged; the retry waits for `UpdateFailed`, which keeps the updater
    // alive.
    case AssetFailed: return log_warning("Asset " + event.asset + ", " + event.message);
    case UpdateFinished: log_trace("updata FINISHED."); return run_game();
    case UpdateFailed: return am_->download_failed_assets();
  }
}

}  // namespace zerov
