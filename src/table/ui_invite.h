#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_data.h"
#include "core/panel.h"
#include "engine/node.h"

namespace zerov {

class ListView;

/// One friend of the FriendList reply: "id,name,head address,sex,at a table,chips".
struct FriendRecord {
  std::int64_t user_id = 0;
  std::string name;
  std::string head;
  std::optional<int> sex;  ///< 1 male; any other value, or none, shows the female mark
  bool is_play = false;    ///< at a table now: cannot be invited
  Chips chips = 0;
};
/// A friend record; none without a numeric id. A missing or non-numeric field reads its default
/// (no sex at all for the sex).
std::optional<FriendRecord> parse_friend(std::string_view record);
/// A friend's name on the list: longer than 8 bytes, cut to 7 bytes of whole characters and "...".
std::string invite_name(std::string_view name);

/// The side panel in which a seated player invites friends to the table: the whole friend list
/// with an invite button each, which sends cmd 26 once. It opens at once against the left edge
/// and slides out to the left.
///
///     the<UIInvite>().show();
class UIInvite : public Panel {
 public:
  UIInvite()
      : Panel({.ui_name = "UIInvite",
               .layout = "res/ui/UIInvite/UIInvite_1",
               .hiding = Hiding::WithModule}) {}

  /// Opens the panel and asks for the friend list; nothing while it is up.
  void show();
  /// Slides the panel out and removes it; nothing while it is not up.
  void hide() override;

  void btn_invite_touch(Node& button);

  /// The slide out; the spinner's step.
  static constexpr Seconds kSlideOut = 0.1;
  static constexpr Seconds kSpinStep = 0.1;
  static constexpr double kSpinAngle = 30;
  static constexpr double kSpinScale = 0.54;
  /// A second opening this soon is refused by the API client.
  static constexpr Seconds kThrottle = 3;

 protected:
  void ctor(Node& panel) override;

 private:
  void fill(const std::string& body);
  void remove_wait();

  Handle<> bg;
  Handle<ListView> list;
  Handle<> item;
  Handle<> empty_text;
  Handle<> wait;
  bool closing_ = false;
};

}  // namespace zerov
