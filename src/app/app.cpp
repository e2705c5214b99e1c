#include "app/app.h"

#include "core/updata.h"
#include "engine/log.h"

namespace zerov {

App::App(Platform platform, AppOptions options)
    : platform_(platform), stage_(platform.canvas, platform.assets) {
  build<Services>(platform, std::move(options.settings), std::move(options.data_dir));
  build<Updata>([this] { start(); }).create();
}

void App::start() {
  auto scene = std::make_unique<Node>();
  scene->set_background({12, 18, 40, 255});
  stage_.run_scene(std::move(scene), [this] { stage_.quit(); });
}

App::~App() {
  // The screens go first, while the modules that they call still stand.
  stage_.root().remove_children();
  while (!modules_.empty()) {
    modules_.back().module.reset();
    modules_.back().forget();
    modules_.pop_back();
  }
}

void App::advance(Seconds elapsed) {
  guarded([&] { platform_.http.poll(); });
  guarded([&] { platform_.net.poll(); });
  if (platform_.host) guarded([&] { platform_.host->poll(); });
  stage_.advance(elapsed);
}

void App::draw() {
  platform_.canvas.draw(stage_.finish_frame());
  platform_.store.commit();
}

}  // namespace zerov
