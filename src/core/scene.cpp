/*
 * Runs the life of a screen: replacing the old scene, putting panels on a layer above it, and
 * routing the back key. Showing a panel enters its module in two lists, one for the back key and
 * one for tear-down, and hiding it takes the entries out again. On a scene change the listeners
 * run first, then the old scene's tear-downs, and only then is the new scene built and handed to
 * the stage. Both lists hold plain pointers, so a module must outlive its entries.
 */
#include "core/scene.h"

#include <algorithm>

#include "core/panel.h"
#include "core/services.h"
#include "core/texts.h"
#include "core/ui_common.h"
#include "engine/log.h"
#include "engine/stage.h"

namespace zerov {

Scene::Scene() {
  cover_screen(*this);  // first, so that the layer is not grown again when the stage covers it
  panel_layer_ = &emplace<Node>();
  panel_layer_->set_name("panel_layer");
  cover_screen(*panel_layer_);
}

Scene& Scene::create(SceneType, std::string_view) { return the<Scenes>().create(); }

Scene& Scenes::create() {
  if (running_) {
    // The old scene is still the running one here, so MainScene() answers with it during listeners
    // and tear-downs. A listener must not add another, since that could move the vector under this
    // loop.
    for (const auto& listener : listeners_) guarded(listener);
    running_->auto_remove();
  }
  // The constructor is private to Scene and its friend Scenes, which std::make_unique is not,
  // hence the plain new.
  std::unique_ptr<Scene> scene(new Scene);
  // Taken before the move below, which leaves `scene` null.
  Scene& made = *scene;
  stage().run_scene(std::move(scene), [handle = Handle<Scene>(made)] {
    if (handle) handle->key_back();
  });
  running_ = made;
  return made;
}

Scene& MainScene() { return *the<Scenes>().running(); }

Node& Scene::showUI(Panel& module, int order) {
  // Listed before it is built: a panel shown from within create() is then entered later, and so
  // gets the back key first.
  push_back_showUI(module);
  std::unique_ptr<Node> panel = module.create();
  add_auto_remove(module);
  return panel_layer_->add(std::move(panel), order);
}

Node& Scene::addUI(std::unique_ptr<Node> node, int order) {
  return panel_layer_->add(std::move(node), order);
}

Node* Scene::isChild(std::string_view name) const {
  for (const auto& child : panel_layer_->children()) {
    if (child->name() == name) return child.get();
  }
  return nullptr;
}

// The lists are cleared before the node is removed, because remove_by_name still reads the panel's
// name. With both arguments null nothing happens.
void Scene::hide(Node* panel, Panel* module) {
  if (module) {
    del_auto_remove(*module);
    remove_by_modu(*module);
  } else if (panel) {
    remove_by_name(*panel);
  }
  if (panel) panel->remove();
}

void Scene::add_auto_remove(Panel& module) { teardown_.push_back(&module); }

// Erases every entry of the module, so one shown twice loses both tear-downs, while remove_by_modu
// takes out a single show entry.
void Scene::del_auto_remove(Panel& module) { std::erase(teardown_, &module); }

void Scene::auto_remove() {
  // A copy: a tear-down may hide further panels.
  for (Panel* module : std::vector(teardown_)) guarded([module] { module->remove_fun(); });
}

void Scene::push_back_showUI(Panel& module) { shown_.push_back({&module, module.ui_name()}); }

void Scene::remove_by_modu(Panel& module) {
  const auto found = std::ranges::find(shown_, &module, &ShowEntry::module);
  if (found != shown_.end()) shown_.erase(found);
}

void Scene::remove_by_name(const Node& panel) {
  const auto found = std::ranges::find(shown_, panel.name(), &ShowEntry::name);
  if (found == shown_.end()) return pop_back();
  shown_.erase(found);
}

void Scene::pop_back() {
  if (!shown_.empty()) shown_.pop_back();
}

void Scene::exit_game() {
  if (PhoneHost* host = services().host()) {
    // The callback may come after this scene is gone, so it holds a handle and tests it first.
    return host->_showExitAdv([scene = Handle<Scene>(this)] {
      if (scene) scene->funbackcname({});
    });
  }
  funbackcname({});
}

void Scene::funbackcname(const std::string&) {
  the<UICommon>().show(std::string(String_table(Text::QuitQuestion)),
                       std::string(String_table(Text::CancelWord)),
                       std::string(String_table(Text::ConfirmWord)), {}, [] { stage().quit(); });
}

void Scene::key_back() {
  // With no panel shown the key does nothing, and back() on an empty vector would be undefined.
  if (shown_.empty()) return;
  shown_.back().module->key_back();
}

}  // namespace zerov
