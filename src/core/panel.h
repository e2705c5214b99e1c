#pragma once

#include <memory>
#include <string>

#include "core/module.h"
#include "core/scene.h"
#include "core/ui.h"

namespace zerov {

/// A screen shown on the running scene's panel layer, by the one convention that every panel
/// module follows:
///
/// - `show(...)` of the module keeps its arguments in fields, then calls `open()`, which builds
///   the panel unless one is up already (tested on the panel layer, never on `_panel`, which may
///   still refer to the node of an earlier scene).
/// - `create()` loads the layout, names the panel `ui_name` and runs `ctor` on it.
/// - `hide()` closes it; the back key calls `key_back()`, which hides by default.
/// - `remove_fun()` runs at the next scene change for every module in the tear-down list; it must
///   be safe after `hide` and more than once.
class Panel : public Module {
 public:
  /// How the panel leaves the scene's lists.
  enum class Hiding {
    WithModule,  ///< its tear-down entry goes at `hide`
    ByPanel,     ///< its tear-down entry stays until the scene change
  };

  struct Kind {
    std::string ui_name;  ///< the node name that finds the panel on the panel layer
    std::string layout;   ///< the layout file; empty for an empty node
    Hiding hiding = Hiding::ByPanel;
    int order = 1;  ///< on the panel layer
    /// The log line's verb when the panel is up already; some panels have always logged it so.
    std::string already_up_word = "exist";
  };

  explicit Panel(Kind kind) : kind_(std::move(kind)) {}

  /// The name its next panel is given, and its show-list entry kept.
  virtual std::string ui_name() const { return kind_.ui_name; }
  virtual std::unique_ptr<Node> create();
  /// Closes the panel, if this module holds one.
  virtual void hide();
  /// What the back key does while this is the newest panel.
  virtual void key_back() { hide(); }
  virtual void remove_fun() {}

  /// Whether a panel of this module stands on the running scene, visible or not.
  bool is_up() const;
  /// The panel of this showing; it tests false once the panel is gone, so that a reply or timer
  /// that keeps it acts only on the showing it was meant for.
  Handle<> showing() const { return _panel; }

 protected:
  /// Builds a fresh panel's content; it is not on the panel layer yet.
  virtual void ctor(Node& panel) { (void)panel; }
  /// True, with a log line, when a panel of this module is up already.
  bool already_up() const;
  /// Shows a new panel unless one is up, which only logs. True when it showed one.
  bool open();
  /// Takes the panel off the scene's lists and the scene, now.
  void close();

  const Kind& kind() const { return kind_; }

  Handle<> _panel;

 private:
  Kind kind_;
};

/// A panel with a box `bg` inside its full-screen panel `bgb`, which pops in when it opens and
/// shrinks away before it closes.
class DialogPanel : public Panel {
 public:
  using Panel::Panel;

  /// Shrinks the box, then closes.
  void hide() override;

 protected:
  /// Finds the box at `box_path`, centres it and pops it in.
  void bind_box(Node& panel, std::string_view box_path = "bg", PopIn pop_in = {});

  Handle<> bg;

 private:
  bool closing_ = false;
};

}  // namespace zerov
