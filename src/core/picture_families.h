#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zerov {

/// Pictures whose names carry a number: `prefix`, the number, ".png". Every member from `first`
/// to `last` exists in the built res/, and the screens reach only those; the resource check walks
/// the same ranges.
struct PictureFamily {
  std::string_view prefix;
  int first;
  int last;

  bool holds(int number) const { return number >= first && number <= last; }
  /// The member's path; call only for a number it holds.
  std::string picture(int number) const;
};

/// The mark of the four VIP cards, by their goods ids.
inline constexpr PictureFamily kVipMarks{"res/store/vip_", 14, 17};
/// The chat's emoticons.
inline constexpr PictureFamily kEmoticons{"res/face/f", 1, 20};
/// The medals of the three best places in the lobby's list and in the rankings.
inline constexpr PictureFamily kLobbyMedals{"res/task/menurank_", 1, 3};
inline constexpr PictureFamily kRankMedals{"res/task/rank_", 1, 3};
/// The chip pile of each day of the sign-in reward.
inline constexpr PictureFamily kSignInChips{"res/zavqres/chip_prop", 1, 7};
/// The name dice: a face at rest, and the frames of its roll.
inline constexpr PictureFamily kDicePictures{"res/zavqres/dice_", 1, 6};
inline constexpr PictureFamily kDiceRollFrames{"res/zavqres/dice_animation", 1, 6};

inline constexpr std::array kPictureFamilies{
    kVipMarks, kEmoticons, kLobbyMedals, kRankMedals, kSignInChips, kDicePictures, kDiceRollFrames};

}  // namespace zerov
