#pragma once

#include <optional>
#include <string>

#include "core/blinking_cursor.h"
#include "core/panel.h"

namespace zerov {

/// The feedback compose panel over the lobby: a text box with a character counter, a send
/// button, and a button to the history that bears a badge while a new reply waits.
class Fankui : public DialogPanel {
 public:
  Fankui()
      : DialogPanel(
            {.ui_name = "Fankui", .layout = "res/ui/fankui/Fankui", .already_up_word = "exsit"}) {}

  /// Opens the panel unless it is open, the badge from the lobby's mark; either way stamps the
  /// time spent in it from now.
  void show();
  /// Forgets the text last sent, shrinks the box away and reports the seconds spent.
  void hide() override;

  /// Sends the box's text, unless it is empty or the one last sent during this showing.
  void send();
  /// The history's badge, while the panel is open.
  void set_badge(bool shown);
  /// Opens the history over the panel, its box shrunk behind it; clears the new-reply mark.
  void FanKuiList();
  /// The box, which the history grows back when it closes.
  Node* box() const { return bg.get(); }
  /// A scene change takes the panel: the cursor stops with it.
  void remove_fun() override { sch.stop(); }

 protected:
  void ctor(Node& panel) override;

 private:
  /// The cursor's tick: the hint shows only over an empty box; the count follows the text.
  void guangbiaoshan(const std::string& typed);
  void count();

  std::string sendContent;
  Seconds start_time = 0;
  bool hiding_ = false;
  BlinkingCursor sch;
};

}  // namespace zerov
