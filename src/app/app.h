#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/services.h"
#include "engine/stage.h"

namespace zerov {

struct AppOptions {
  Settings settings;
  std::string data_dir;  ///< the writable folder, which exists
};

/// The whole client but for its window and transports: builds every module in load order, steps
/// them frame by frame, and destroys them in reverse. One exists at a time.
class App {
 public:
  App(Platform platform, AppOptions options);
  ~App();

  Stage& stage() { return stage_; }

  // A frame is `advance`, then the input through `stage()`, then `draw`.

  /// Delivers what the transports and the host have for us, then steps time.
  void advance(Seconds elapsed);
  /// Draws the frame and ends the store's transaction.
  void draw();

  bool quitting() const { return stage_.quitting(); }

 private:
  struct Built {
    std::unique_ptr<Module> module;
    void (*forget)();
  };

  /// The second half of start-up, once the assets are up to date.
  void start();
  void enter_first_screen();
  /// Sounds and animations are ready before the table first needs them.
  void pre_load_resouce();

  template <class T, class... Args>
  T& build(Args&&... args) {
    auto module = std::make_unique<T>(std::forward<Args>(args)...);
    T& made = *module;
    detail::the_instance<T> = &made;
    modules_.push_back({std::move(module), [] { detail::the_instance<T> = nullptr; }});
    return made;
  }

  /// The frame rate, small in a corner above every scene.
  void show_frame_rate();

  Platform platform_;
  Stage stage_;
  int frames_this_second_ = 0;
  std::vector<Built> modules_;
};

}  // namespace zerov
