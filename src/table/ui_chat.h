#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/panel.h"
#include "core/picture_families.h"
#include "engine/node.h"

namespace zerov {

class ListView;
class TextField;

/// The emoticons of the chat, "res/face/f1.png" to "f20.png".
inline constexpr int kEmoticonCount = kEmoticons.last;

/// The number of the first "#digits#" in a chat line, leading zeros dropped ("#007#" is 7);
/// none when the line holds none, or when the digits make a number too long for any picture, so
/// that the line is plain text.
std::optional<int> emoticon_number(std::string_view line);
/// The line that sends emoticon `number`: "#7#".
std::string emoticon_line(int number);
/// The mention of a player in front of a chat line: "@", the full name and a blank.
std::string mention_of(std::string_view name);
/// `text` with every occurrence of `previous` removed and `mention` put in front.
std::string with_mention(std::string text, std::string_view previous, std::string_view mention);

/// The table chat: quick phrases, the history of this table, the emoticons and a mention list of
/// the seated players over an edit box. Lines go to the server (cmd 13) and come back to every
/// seat through `UIRoomScene::chat`. `back_touch` of the table only makes the panel invisible;
/// it stays on the back-key stack and still takes incoming lines.
///
///     the<UIChat>().show();
class UIChat : public Panel {
 public:
  UIChat()
      : Panel({.ui_name = "UIChat",
               .layout = "res/ui/UIChat/UIChat_1",
               .hiding = Hiding::WithModule}) {}

  /// Builds and grows the panel; nothing while one exists, shown or hidden (the table's chat
  /// button makes a hidden one visible again as it was), unless it is shrinking away.
  void show();
  /// Whether the panel is shrinking away after `hide`.
  bool closing() const { return closing_; }
  /// Shrinks the panel away, then removes it.
  void hide() override;
  /// One history row for entry `index` (from 1) of the table's chat list; nothing for a muted
  /// sender.
  void add_msg(const std::string& text, const std::string& name, std::size_t index,
               std::int64_t user_id);

  void btn_send_touch();
  void face_touch(int number);
  void btn_at_touch();
  void btn_back_touch();
  /// Selects tab 0 (phrases), 1 (history) or 2 (emoticons).
  void select_tab(int tab);

  /// The edit box text.
  std::string input_text() const;
  void set_input_text(std::string_view text);

  std::string at_str;  ///< the mention in front of the edit box text, "" for none

  /// The growth in, and the shrinking out.
  static constexpr Seconds kGrow = 0.3;
  static constexpr Seconds kShrink = 0.2;
  static constexpr double kSmall = 0.01;
  /// The longest line one can type.
  static constexpr std::size_t kMaxInput = 100;

 protected:
  void ctor(Node& panel) override;

 private:
  void build_phrases();
  void build_faces();
  void fill_mentions();
  void record_touch(std::size_t index);

  Handle<> bg;
  Handle<TextField> input;
  Handle<ListView> list_common, list_record, list_at;
  Handle<> face_grid;
  Handle<> at_panel;
  bool closing_ = false;
};

}  // namespace zerov
