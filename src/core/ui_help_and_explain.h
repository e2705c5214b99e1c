#pragma once

#include <optional>
#include <string>

#include "core/help_markup.h"
#include "core/panel.h"

namespace zerov {

class Label;
class ListView;
class RichText;

/// Shows a help text in its markup as a scrollable list of lines, in a box over a dimmed screen.
class UIHelp_and_explain : public Panel {
 public:
  UIHelp_and_explain() : Panel({.layout = "res/ui/Common/Help"}) {}

  /// Does nothing while the viewer is up. Without a text the list stays empty.
  void show(std::optional<std::string> text);
  /// The close button, a tap on the backdrop and the back key all end here.
  void hide() override;

 protected:
  void ctor(Node& panel) override;

 private:
  /// Up while its own panel stands on the running scene: it has no name to be found by.
  bool viewer_up() const { return static_cast<bool>(_panel); }
  void analysis();
  void run(const HelpCommand& command, const std::string& text);
  void addstr2list(const std::string& text, const std::optional<std::string>& colour, double size,
                   const HelpCommand* styling = nullptr);
  void new_line();

  Handle<> _bk;
  std::optional<std::string> str;
  Handle<Label> title;
  Handle<ListView> list;
  Handle<RichText> curText;
  bool line_break_ = false;
};

}  // namespace zerov
