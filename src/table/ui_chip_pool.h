#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/game_data.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"

namespace zerov {

/// A table holds at most this many pots, one a seat; each has a slot.
inline constexpr int kMaxPots = 7;

/// The chip pictures of a stack from the bottom up, a pot's and a seat's alike.
inline constexpr std::array<const char*, 7> kChipStackPictures{
    "purple.png", "orange.png", "black.png", "green1.png", "green.png", "red.png", "blue.png"};

/// The slot of a pot in the table's coordinates (1280 by 720, y up): the main pot in the
/// middle, side pots alternately left and right; nothing past the seventh.
std::optional<Vec2> pot_slot(int pool_id);
/// Where every new pot starts: the main pot's slot.
Vec2 pot_start();
/// The chips a pot draws: one for every two big blinds, rounded up, at most 7; 7 for any chips
/// while the big blind is 0.
int pot_chip_count(Chips amount, Chips big_blind);
/// The pot list without the pots past the seventh, which have no slot; each costs a log line.
std::span<const Chips> pots_with_slots(std::span<const Chips> pool_list);

/// One pot in the middle of the table. It grows a chip every 0.1 s up to the chips its amount
/// draws, then slides to its slot and reports complete; a payout flies chips to a seat and
/// credits it. It lives on the table's pot layer at depth 7 - `pool_id`.
class UIChipPool : public Node {
 public:
  /// A pot at the position the caller then sets, growing by `amount`. With `delay` its amount
  /// box is clear until it fades in on the slide to the slot.
  static std::unique_ptr<UIChipPool> create(int pool_id, Chips amount, bool delay);

  /// Grows by the amount, when it is above 0.
  void add_chip(Chips amount);
  /// Grows to a new total; a smaller one is ignored with a log line.
  void updata_chip(Chips amount);
  /// Pays the amount out to the seat: chips fly to its head and the seat is credited once the
  /// last one has left. The pot never goes below 0.
  void remove_chip(Chips amount, int seat);
  /// Whether the pot has stopped growing and stands at its slot.
  bool get_complete_show() const;
  /// Where collected bets land, in screen coordinates: the bottom chip.
  Vec2 get_add_pos() const;

  int get_pool_id() const { return pool_id; }
  Chips get_chip() const { return chip; }
  /// The chip pictures on the stack now.
  int drawn_chips() const { return static_cast<int>(stack.size()); }

 private:
  void grow();
  bool grow_step();
  void move_to_slot();
  bool payout_step(Chips amount, int seat);
  /// One chip flies from the pot to the seat's head.
  void launch(int seat);
  void fade_when_empty();

  int pool_id = 1;
  Chips chip = 0;
  bool is_show_complete = false;
  int need_launch = 0;
  int launched = 0;
  Handle<Node> item;
  Handle<Image> back;
  Handle<Image> chip_tex;
  Handle<Label> chip_num;
  std::vector<Handle<Image>> stack;
  Running growing;
  Running paying;
};

}  // namespace zerov
