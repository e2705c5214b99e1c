#include "table/ui_chip_pool.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/logging.h"
#include "core/text_util.h"
#include "core/util.h"
#include "engine/log.h"
#include "table/seat_host.h"
#include "table/ui_player.h"
#include "table/widget_layout.h"

namespace zerov {
namespace {

constexpr char kLayout[] = "res/ui/RoomScene/UIChipPool";
constexpr char kCollectSound[] = "res/sound/collect_chip.ogg";
// A pot is its amount box with its chips standing on the box's left end. Pots 1 to 3 lie above
// the board, between the top seats' bets, clear of the winning board cards raised at the payout;
// pots 4 to 7 below it, in two rows beside the total and the own hand's hint. None covers a
// name, stack, head, bet, mark or board card of a full table.
constexpr std::array<Vec2, kMaxPots> kSlots{
    {{648, 580}, {526, 626}, {700, 626}, {436, 370}, {844, 370}, {448, 306}, {850, 306}}};
constexpr double kChipRise = 4;
constexpr Seconds kGrowTick = 0.1;
constexpr Seconds kSlide = 0.4;
constexpr Seconds kBoxFade = 0.2;
constexpr Seconds kFlight = 1;
constexpr Seconds kVanish = 0.1;
constexpr double kClear = 0;

}  // namespace

std::optional<Vec2> pot_slot(int pool_id) {
  if (pool_id < 1 || pool_id > kMaxPots) return std::nullopt;
  return kSlots[pool_id - 1];
}

Vec2 pot_start() { return *pot_slot(1); }

int pot_chip_count(Chips amount, Chips big_blind) {
  if (amount <= 0) return 0;
  if (big_blind <= 0) return kMaxPots;
  // ceil(amount / (2 x big blind)), which would overflow for the largest amounts as written.
  return static_cast<int>(std::min<Chips>(kMaxPots, (amount - 1) / big_blind / 2 + 1));
}

std::span<const Chips> pots_with_slots(std::span<const Chips> pool_list) {
  if (pool_list.size() <= kMaxPots) return pool_list;
  for (std::size_t pot = kMaxPots; pot < pool_list.size(); ++pot)
    log_warning("pot " + std::to_string(pot + 1) + " of " + std::to_string(pool_list[pot]) +
                " has no slot on the table; skipped");
  return pool_list.first(kMaxPots);
}

std::unique_ptr<UIChipPool> UIChipPool::create(int pool_id, Chips amount, bool delay) {
  auto pot = std::make_unique<UIChipPool>();
  pot->pool_id = pool_id;
  adopt_layout(*pot, kLayout);
  Node& root = *pot;
  pot->item = root.child("chip_item");
  pot->back = root.child<Image>("chip_item.back");
  pot->chip_tex = root.child<Image>("chip_item.chip_tex");
  pot->chip_num = root.child<Label>("chip_item.back.chip_num");
  if (delay) pot->back->set_opacity(kClear);
  pot->add_chip(amount);
  return pot;
}

void UIChipPool::add_chip(Chips amount) {
  if (amount <= 0) return;
  chip += amount;
  grow();
}

void UIChipPool::updata_chip(Chips amount) {
  if (amount < chip) {
    log_warning("new chip is less than pre chip in 'updata_chip' in function 'UIChipPool'!");
    return;
  }
  add_chip(amount - chip);
}

bool UIChipPool::get_complete_show() const {
  _log("pot " + std::to_string(pool_id) + " complete: " + (is_show_complete ? "yes" : "no"));
  return is_show_complete;
}

Vec2 UIChipPool::get_add_pos() const { return chip_tex->screen_position(); }

void UIChipPool::grow() {
  is_show_complete = false;
  if (growing) return;  // the running growth reads the new amount
  growing = chip_tex->poll(kGrowTick, [this] { return grow_step(); });
}

bool UIChipPool::grow_step() {
  if (drawn_chips() < pot_chip_count(chip, seat_host().big_blind())) {
    auto copy = clone_of(*chip_tex);
    copy->set_picture(kChipStackPictures[stack.size()]);
    copy->set_y(chip_tex->position().y + kChipRise * static_cast<double>(stack.size()));
    copy->set_opacity(chip_tex->opacity());
    stack.emplace_back(item->add(std::move(copy), 1));
    return false;
  }
  move_to_slot();
  return true;
}

void UIChipPool::move_to_slot() {
  const std::optional<Vec2> slot = pot_slot(pool_id);
  if (!slot) return;  // no slot: it stays, and never reports complete
  chip_num->set_text(conventNumToStingWith2(chip).text);
  run(act::sequence({act::move_to(kSlide, *slot, Ease::ExpInOut),
                     act::call([this] { is_show_complete = true; })}));
  back->run(act::fade_in(kBoxFade));
}

void UIChipPool::remove_chip(Chips amount, int seat) {
  const Chips before = chip;
  const double share = before > 0 ? static_cast<double>(amount) / static_cast<double>(before) : 1;
  need_launch = std::max(1, static_cast<int>(share * drawn_chips()));
  launched = 0;
  chip -= amount;
  if (chip < 0) {
    chip = 0;
    log_warning("chip is less than 0 in remove chip in UIChipPool!");
  }
  if (chip > 0) chip_num->set_text(conventNumToStingWith2(chip).text);
  if (!seat_host().seat_widget(seat)) return;
  play_sound_effect(kCollectSound);
  paying.stop();
  paying = chip_tex->poll(0, [this, amount, seat] { return payout_step(amount, seat); });
}

bool UIChipPool::payout_step(Chips amount, int seat) {
  UIPlayer* winner = seat_host().seat_widget(seat);
  if (launched < need_launch) {
    ++launched;
    if (winner) launch(seat);
    return false;
  }
  if (stack.empty() && chip == 0) {
    back->run(act::fade_out(kVanish));
    chip_tex->run(act::fade_out(kVanish));
  }
  if (winner) winner->win_chip(amount);
  return true;
}

void UIChipPool::launch(int seat) {
  Image* flying = nullptr;
  if (!stack.empty()) {
    flying = stack.back().get();
    stack.pop_back();
  }
  if (!flying) flying = &item->add(clone_of(*chip_tex), 1);
  // The chips fly to where the winner's head is on each frame, not where it was at the launch:
  // a sit-down turns the seats while they fly. A seat that goes keeps its last place.
  const Vec2 from = flying->position();
  const auto fly = [this, flying, seat, from, target = from](double progress) mutable {
    if (UIPlayer* winner = seat_host().seat_widget(seat))
      target = item->from_screen(winner->head_point());
    flying->set_position(from + (target - from) * progress);
  };
  flying->run(
      act::sequence({act::spawn({act::tween(kFlight, fly, Ease::ExpInOut), act::fade_out(kFlight)}),
                     act::call([this] { fade_when_empty(); }), act::remove()}));
}

void UIChipPool::fade_when_empty() {
  if (stack.empty() && chip == 0) run(act::fade_out(kVanish));
}

}  // namespace zerov
