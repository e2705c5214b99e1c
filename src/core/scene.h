#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "engine/node.h"

namespace zerov {

class Panel;

enum class SceneType { Normal = 0, Physics = 1 };

/// The one running screen: a panel layer for every panel, the list of shown panels that answers
/// the back key, and the list of tear-downs to run when the scene is replaced.
class Scene : public Node {
 public:
  /// Replaces the running scene (see `Scenes`); the name is ignored.
  static Scene& create(SceneType type = SceneType::Normal, std::string_view name = {});

  /// Lists the module, builds its panel and puts it on the panel layer at `order`.
  Node& showUI(Panel& module, int order = 1);
  /// Puts a node on the panel layer with no bookkeeping: wait spinners.
  Node& addUI(std::unique_ptr<Node> node, int order = 1);
  /// The child of the panel layer of that name, shown or made invisible by a panel over it; null
  /// when there is none.
  Node* isChild(std::string_view name) const;
  /// With a module: drops its tear-down entry and its first show-list entry. Without: drops the
  /// entry kept under the panel's name, or else the newest. Then destroys the panel, if given.
  void hide(Node* panel, Panel* module = nullptr);

  void add_auto_remove(Panel& module);
  void del_auto_remove(Panel& module);
  /// Runs the tear-down of every listed module, in list order.
  void auto_remove();

  void push_back_showUI(Panel& module);
  void remove_by_modu(Panel& module);
  void remove_by_name(const Node& panel);
  void pop_back();

  /// The lobby's back key: the host's exit advert first on the phone, then the quit dialog.
  void exit_game();
  /// The host's call after its exit advert.
  void funbackcname(const std::string& ignored);

  struct ShowEntry {
    Panel* module;
    std::string name;  ///< the name its panel is given
  };
  const std::vector<ShowEntry>& show_list() const { return shown_; }
  const std::vector<Panel*>& teardown_list() const { return teardown_; }
  Node& panel_layer() const { return *panel_layer_; }

  /// Acts on the newest entry of the show list.
  void key_back();

 private:
  Scene();
  friend class Scenes;

  Node* panel_layer_;
  std::vector<ShowEntry> shown_;
  std::vector<Panel*> teardown_;
};

/// Holds the running scene and whatever must happen at every scene change.
class Scenes : public Module {
 public:
  /// Null before the first scene.
  Scene* running() const { return running_.get(); }
  Scene& create();
  /// Runs before every scene change but the first, while the old scene still stands: modules
  /// forget or end what belonged to it.
  void on_change(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

 private:
  Handle<Scene> running_;
  std::vector<std::function<void()>> listeners_;
};

/// The running scene, which must exist.
Scene& MainScene();

}  // namespace zerov
