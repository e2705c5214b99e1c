#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/image.h"
#include "engine/node.h"
#include "table/card_record.h"

namespace zerov {

/// The pictures of one face, frames of the card sheet.
struct CardPictures {
  std::string num;     ///< the corner rank: "red_10.png", "black_A.png"
  std::string s_suit;  ///< the small suit: "card_type_2.png"
  std::string b_suit;  ///< the big suit, or the court panel of a jack, queen or king
  bool court = false;

  bool operator==(const CardPictures&) const = default;
};

/// The number of a suit in the pictures' names: spades 1, hearts 2, clubs 3, diamonds 4.
int picture_number(suit_type suit);
/// The face of a rank 2 to 14 (14 the ace) and a suit.
CardPictures card_pictures(int num, suit_type suit);

/// One playing card: a face when it is known, else its back. Its face never changes; turning a
/// card over is replacing the back by a new face. The card is 92 by 128 units, its anchor the
/// centre; the paper is 88 by 124 inside a clear margin, for tilted cards.
class UICard : public Cloneable<UICard> {
 public:
  static constexpr Size kSize{92, 128};

  /// The face when both rank and suit are given, else the back; `origin_num` is only kept.
  static std::unique_ptr<UICard> create(std::optional<int> num = {},
                                        std::optional<suit_type> suit = {},
                                        std::optional<int> origin_num = {});
  static std::unique_ptr<UICard> create(const CardRecord& card);

  UICard() = default;

  /// Lays one picture file over the card, replacing the one there: the dimming
  /// "res/temp/cardback_shadow.png" or the best hand's frame "res/temp/card_yellow_box.png".
  void addEffectSp(const std::string& path);
  void removeEffectSp();
  /// The overlay's path; empty without one.
  std::string effect() const;

  std::optional<int> getNum() const { return num; }
  std::optional<suit_type> getSuit() const { return suit; }
  std::optional<int> getOrigin_num() const { return origin_num; }
  /// Whether both rank and suit match the record.
  bool shows(const CardRecord& card) const { return num == card.num && suit == card.suit; }

 private:
  std::optional<int> num;
  std::optional<suit_type> suit;
  std::optional<int> origin_num;
};

}  // namespace zerov
