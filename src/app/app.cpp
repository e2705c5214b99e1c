#include "app/app.h"

#include "core/null_bk.h"
#include "core/scene.h"
#include "core/ui_common.h"
#include "core/ui_show_string.h"
#include "engine/log.h"

namespace zerov {

App::App(Platform platform, AppOptions options)
    : platform_(platform), stage_(platform.canvas, platform.assets) {
  build<Services>(platform, std::move(options.settings), std::move(options.data_dir));
  start();
}

void App::start() {
  // The load order: texts and game data, the shared screens, then the game's modules, and the
  // message hub after every module whose handlers it holds.
  build<Scenes>();
  build<null_bk>();
  build<UIShowString>();
  build<UICommon>();
  build<UICommon1>();
  Scene::create(SceneType::Normal);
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
