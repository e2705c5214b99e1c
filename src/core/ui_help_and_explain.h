#pragma once

#include <optional>
#include <string>

#include "core/help_markup.h"
#include "core/panel.h"
#include "engine/label.h"

namespace zerov {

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
  using Parameters = std::vector<std::string>;
  using Handler = void (UIHelp_and_explain::*)(const std::string& text, const Parameters&);

  /// A command's row: what it does with its text, and whether a new line follows.
  struct Command {
    HelpToken token;
    Handler handler;
    bool new_line;
  };

  void make_cmd();
  void analysis();
  void set_big_tilte(const std::string& text, const Parameters&);
  void set_small_tilte(const std::string& text, const Parameters&);
  void set_retrue(const std::string& text, const Parameters&);
  void set_picture(const std::string& text, const Parameters& parameters);
  void set_front(const std::string& text, const Parameters& parameters);
  void addstr2list(const std::string& text, Color colour, TextStyle style);
  void new_line();

  Handle<> _bk;
  std::optional<std::string> str;
  Handle<Label> title;
  Handle<ListView> list;
  Handle<RichText> curText;
  std::vector<Command> key_word;
  bool line_break_ = false;
};

}  // namespace zerov
