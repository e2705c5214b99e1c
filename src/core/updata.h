#pragma once

#include <functional>
#include <memory>

#include "core/module.h"
#include "engine/image.h"
#include "engine/label.h"
#include "platform/updater.h"

namespace zerov {

/// Below the writable folder: the head-picture cache, and in its folder `kUpdateFolder` the
/// update's files.
inline constexpr char kDownloadFolder[] = "/new_version";
inline constexpr char kUpdateFolder[] = "src";

/// The asset update before the other modules start. Its progress screen is the app's first scene;
/// once the update is over, in whichever way, it hands over to the rest of start-up. Only failed
/// files are tried again, without end, until they arrive or the player ends the app.
class Updata : public Module {
 public:
  /// `start` runs the second half of start-up; it is called once.
  explicit Updata(std::function<void()> start);
  ~Updata() override;

  /// Shows the screen and starts the update, or hands over at once when there is nothing to update
  /// against: no usable local manifest, or no update server in the settings.
  void create();
  /// The hand-over: releases the updater, so that what loads from now on finds the downloaded
  /// files, and runs the rest of start-up. Only the first call counts.
  void run_game();

  /// Runs the update screen as the scene. Its back key ends the app.
  void set_ui();
  /// `percent` from 0 to 100, of which the label shows the whole part.
  void updata_ui(double percent);
  /// The status reads the same at every stage of the update.
  void set_statu();

 private:
  void on_event(const Updater::Event& event);
  /// Builds the screen if it is gone, and sets its status.
  void show_screen();

  std::function<void()> start_;
  std::unique_ptr<Updater> am_;
  Handle<Progress> progress_;
  Handle<Label> text_;
  Handle<Label> statu_text_;
};

}  // namespace zerov
