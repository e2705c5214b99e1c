#pragma once

#include <cstdint>
#include <string>

#include "core/blinking_cursor.h"
#include "core/panel.h"
#include "engine/geometry.h"

namespace zerov {

/// Writes one mail to one player, under the fixed title "hello", over the panel that opened it:
/// the mailbox's reply or the friend list's mail button. It shows a character count against 240
/// but sets no limit. A good send closes it; closing grows the opener's box back.
class EmailSend : public DialogPanel {
 public:
  /// The count's mark; the text is sent whole however long it is.
  static constexpr std::size_t kCountMark = 240;

  EmailSend() : DialogPanel({.ui_name = "EmailSend", .layout = "res/ui/emailSystem/sendemail"}) {}

  /// To the player with this id and name; opens the panel unless it is open.
  void show(std::int64_t recipient_id, std::string recipient_name);
  void hide() override;
  void remove_fun() override { cursor_.stop(); }

  /// The send button: an empty text is refused, anything else goes as typed.
  void sendEmail();
  /// The cursor's tick: the hint shows only over an empty field; the count follows the text.
  void guangbiaoshan(const std::string& typed);

 protected:
  void ctor(Node& panel) override;

 private:
  void send_return(double tag, const std::string& body);
  void send_failed();

  std::int64_t id = 0;
  std::string name;
  /// The send time of this showing, which every send of it carries; 0 once closed.
  double send_tag = 0;
  BlinkingCursor cursor_;
};

}  // namespace zerov
