#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "account/user_info.h"
#include "core/panel.h"
#include "engine/node.h"

class RequestData;

namespace zerov {

/// A name on the player card: longer than 9 bytes, cut to 9 bytes of whole characters and "...".
std::string card_name(std::string_view name);
/// The win rate: won over played, in whole percent and "%"; "0%" without hands.
std::string win_rate(std::int64_t won, std::int64_t played);

/// The player card: a seated player's profile and statistics, with a friend request and muting
/// of that player's chat for another player. It opens over a clear layer that closes it.
///
///     the<UIPlayerBriefInfo>().show(user_id);
class UIPlayerBriefInfo : public Panel {
 public:
  UIPlayerBriefInfo()
      : Panel({.ui_name = "UIPlayerBriefInfo",
               .layout = "res/ui/RoomPlayerInfo/RoomPlayerInfo_1",
               .hiding = Hiding::WithModule}) {}

  /// Closes the table's overlays, then opens the card of `user_id` unless a card is up.
  void show(std::int64_t user_id);
  /// Removes the card and its layer.
  void hide() override;

  void add_freind_touch();
  void mask_touch();
  /// A profile reply for the card of `asked`; dropped unless that card is up.
  void profile_reply(std::int64_t asked, const RequestData& reply);

  std::int64_t user_id = 0;
  UserInfoTable user;
  UserInfoTable Competition;

  /// The best hand's cards: their scale, the slots and the slots' spacing.
  static constexpr double kCardScale = 0.52;
  static constexpr int kBestSlots = 5;

 protected:
  void ctor(Node& panel) override;

 private:
  void show_profile();
  void show_statistics();

  Handle<> bg;
  Handle<> null_bk_;
};

}  // namespace zerov
