// The seat's money and effects: the bet label and its chips, the collection into the pot,
// folding, elimination, the winner's effect, speech, emoticons and the reset between hands.

#include <algorithm>
#include <array>
#include <cmath>

#include "account/user_info.h"
#include "core/picture_families.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "engine/assets.h"
#include "engine/canvas.h"
#include "engine/layout.h"
#include "engine/skeleton.h"
#include "engine/stage.h"
#include "table/betting.h"
#include "table/seat_host.h"
#include "table/ui_card.h"
#include "table/ui_chip_pool.h"
#include "table/ui_player.h"

namespace zerov {
namespace {

constexpr int kMaxStack = static_cast<int>(kChipStackPictures.size());
constexpr std::array<Chips, 6> kIconTops{10, 100, 1000, 10000, 100000, 1000000};
constexpr char kLanded[] = "complete";
constexpr char kFoldingCard[] = "folding_card";
constexpr char kShade[] = "res/temp/cardback_shadow.png";
constexpr char kGlowPicture[] = "res/temp/touxiang.png";
constexpr char kGlowFile[] = "res/effect/head_hign_light/head_hign_light";
constexpr char kGlow[] = "head_hign_light";
constexpr Color kTalkColour{20, 24, 40};
constexpr double kChipRise = 4;
constexpr double kChipDrop = 80;
constexpr Seconds kChipTimer = 0.01;
constexpr Seconds kChipFlight = 0.8;
constexpr Seconds kLabelFade = 0.1;
constexpr Seconds kFoldFlight = 0.2;
constexpr Seconds kGlowLife = 2.3;
constexpr double kGlowSpeed = 0.5;
constexpr double kGlowMargin = 12;
constexpr Seconds kWinStill = 1;
constexpr Seconds kWinRise = 1.5;
constexpr double kWinLift = 80;
constexpr double kWinMargin = 4;  ///< between the rising amount and the window's top edge
constexpr double kWinFontSize = 32;
/// The winning amount starts a little above the head's centre, clear of the hand-result plate.
constexpr Vec2 kWinStart{0, 18};
constexpr Color kWinColour{255, 0, 0};
constexpr Color kFoldColour{144, 145, 147};
constexpr double kFaceLift = 50;
constexpr double kFaceScale = 1.5;
constexpr Seconds kFaceStay = 3;
constexpr Seconds kFaceFade = 0.5;
constexpr double kTalkSize = 22;
constexpr double kTalkOneLine = 250;
constexpr double kTalkWrap = 180;
constexpr int kTalkPageLines = 3;
constexpr double kBubbleWider = 40;
constexpr double kBubbleHigher = 20;
constexpr double kClipLeft = 24;
constexpr double kClipTop = 10;
constexpr Seconds kTalkPage = 3;
constexpr Seconds kTalkScroll = 0.5;
constexpr Seconds kTalkFade = 0.1;

/// Moves the node down in its parent until its top lies inside the window: a seat at the top of a
/// short window has no room above its head.
void keep_under_top(Node& node) {
  const double over = node.screen_box().top() - screenSize().height;
  if (over <= 0 || !node.parent()) return;
  const Vec2 from = node.parent()->from_screen({0, 0});
  const Vec2 to = node.parent()->from_screen({0, over});
  node.set_position(node.position() - (to - from));
}

}  // namespace

std::string get_chip_tex(Chips amount) {
  for (std::size_t at = 0; at < kIconTops.size(); ++at)
    if (amount <= kIconTops[at]) return kChipStackPictures[at];
  return kChipStackPictures.back();
}

int get_chip_num(Chips amount, Chips big_blind) {
  if (big_blind <= 0) return kMaxStack;
  return static_cast<int>(std::min<Chips>(kMaxStack, amount / big_blind / 2 + 1));
}

void UIPlayer::add_and_use_chip(Chips amount) {
  chip = std::max<Chips>(0, chips_plus(chip, amount));
  set_money_text(chip);
}

void UIPlayer::bet_chip(Chips amount, bool from_stack) {
  all_bet_chip = chips_plus(all_bet_chip, amount);
  if (amount > 0) {
    round_chip = chips_plus(round_chip, amount);
    show_chip(amount, true);
  }
  if (from_stack) add_and_use_chip(-amount);
}

void UIPlayer::set_all_chip(std::optional<Chips> value) {
  if (value) all_bet_chip = *value;
}

void UIPlayer::set_cur_chip(Chips amount) {
  if (amount == round_chip) return;
  round_chip = amount;
  if (amount > 0) show_chip(amount, false);
}

Vec2 UIPlayer::stack_place(std::size_t height) const {
  return {0, kChipRise * static_cast<double>(std::min<std::size_t>(height, kMaxStack - 1))};
}

void UIPlayer::put_bet_label_up(bool fade) {
  // A new street's bet can come while the last street's label fades out: it stays up. A label
  // already up, also one still fading in for an earlier bet, is drawn whole from now on.
  bet->stop_actions();
  bet_num->set_text(conventNumToStingWith2(round_chip).text);
  place_bet_label();
  bet->set_visible(true);
  if (fade && !is_chipwidget_show) {
    bet->set_opacity(0);
    bet->run(act::fade_in(kLabelFade));
  } else {
    bet->set_opacity(255);
  }
  is_chipwidget_show = true;
}

void UIPlayer::show_chip(Chips amount, bool animated) {
  bet_icon->set_picture(get_chip_tex(amount));
  const int count = get_chip_num(amount, seat_host().big_blind());
  if (!animated) {
    put_bet_label_up(false);
    clear_chips();
    for (int at = 0; at < count; ++at) {
      auto landed = std::make_unique<Image>(kChipStackPictures[std::min(at, kMaxStack - 1)]);
      landed->set_name(kLanded);
      landed->set_position(stack_place(chip_list.size()));
      chip_list.emplace_back(chip_node->add(std::move(landed)));
    }
    is_bet_complete = true;
    return;
  }
  is_bet_complete = false;
  put_bet_label_up(true);
  need_show_chip = count;
  cur_show_chip = 0;
  if (!schedule_effect_chip) {
    schedule_effect_chip = Timer::every(kChipTimer, [this] { launch_bet_chip(); });
    launch_bet_chip();
  }
}

void UIPlayer::launch_bet_chip() {
  if (cur_show_chip >= need_show_chip) {
    schedule_effect_chip.reset();
    return;
  }
  ++cur_show_chip;
  const std::size_t height = chip_list.size();
  const bool joins = height < kMaxStack;
  auto flying =
      std::make_unique<Image>(kChipStackPictures[std::min<std::size_t>(height, kMaxStack - 1)]);
  const Vec2 place = stack_place(height);
  flying->set_position(place + Vec2{0, kChipDrop});
  flying->set_opacity(0);
  Image& chip_image = chip_node->add(std::move(flying));
  if (joins) chip_list.emplace_back(chip_image);
  ++flying_bets;
  chip_image.run(act::sequence(
      {act::spawn({act::move_to(kChipFlight, place, Ease::ExpInOut), act::fade_in(kChipFlight)}),
       act::call([this, &chip_image, joins] {
         if (joins)
           chip_image.set_name(kLanded);
         else
           chip_image.remove();
         --flying_bets;
         if (cur_show_chip == need_show_chip && flying_bets == 0) is_bet_complete = true;
       })}));
}

void UIPlayer::collect_chip() {
  round_chip = 0;
  if (!is_flod) set_statu_text(name, kWhite);
  // The street's chips still to launch join its stack now; then the whole stack is this
  // street's, and what the next street bets goes on a stack of its own.
  while (cur_show_chip < need_show_chip) launch_bet_chip();
  schedule_effect_chip.reset();
  collect_list.insert(collect_list.end(), chip_list.begin(), chip_list.end());
  chip_list.clear();
  is_collect_complete = false;
  if (!is_chipwidget_show && collect_list.empty()) {
    is_collect_complete = flying_collected == 0;
    return;
  }
  if (!schedule_collect_chip)
    schedule_collect_chip = Timer::every(kChipTimer, [this] { collect_step(); });
}

void UIPlayer::collect_step() {
  if (collect_list.empty()) {
    // The label goes with the last street's chips, unless the next street has bet already.
    if (round_chip == 0) {
      bet->run(act::sequence({act::fade_out(kLabelFade), act::hide()}));
      is_chipwidget_show = false;
    }
    schedule_collect_chip.reset();
    if (flying_collected == 0) is_collect_complete = true;
    return;
  }
  Image* top = collect_list.back().get();
  if (!top) {
    collect_list.pop_back();
    return;
  }
  if (top->name() != kLanded) return;  // still on its way onto the stack
  collect_list.pop_back();
  ++flying_collected;
  const Vec2 target = chip_node->from_screen(seat_host().chip_moveend());
  top->run(act::sequence({act::move_to(kChipFlight, target, Ease::ExpInOut), act::hide(),
                          act::call([this] {
                            --flying_collected;
                            if (collect_list.empty() && flying_collected == 0)
                              is_collect_complete = true;
                          }),
                          act::remove()}));
}

void UIPlayer::clear_chips() {
  // Every chip goes as if its flight had ended: a street's chips cut off on their way to the pot
  // have reached it, and their label, with no bet of the next street to show, goes with them.
  if (round_chip == 0 && is_chipwidget_show) {
    bet->stop_actions();
    bet->set_opacity(0);
    bet->set_visible(false);
    is_chipwidget_show = false;
  }
  chip_node->remove_children();
  chip_list.clear();
  collect_list.clear();
  flying_collected = 0;
  flying_bets = 0;
  schedule_effect_chip.reset();
  schedule_collect_chip.reset();
  is_bet_complete = true;
  is_collect_complete = true;
}

void UIPlayer::flod_card(bool animate) {
  set_statu_text(std::string(String_table(Text::ActionFold)), kFoldColour);
  is_flod = true;
  add_open_card_temp_effect({});
  if (!is_own() && user_id != the<UserInfoUtil>().UserInfo.userId) {
    for (const Handle<UICard>& card : card_list) {
      if (!card) continue;
      if (!animate) {
        card.remove();
        continue;
      }
      Node* root = card.get();
      while (root->parent()) root = root->parent();
      card->set_name(kFoldingCard);
      card->run(
          act::sequence({act::move_to(kFoldFlight, seat_node->from_screen(root->size().centre())),
                         act::remove()}));
    }
    card_list.clear();
  }
  set_Flod_statu();
  temp_patterns->set_visible(false);
  temp_back->set_visible(false);
}

void UIPlayer::end_fold_flights() {
  // They were to go on landing, at the middle as the seat's place before the move put it.
  while (Node* leaving = seat_node->get_child(kFoldingCard)) leaving->remove();
}

void UIPlayer::set_Flod_statu() {
  flod->set_visible(true);
  if (!is_own()) return;
  for (const Handle<UICard>& card : card_list)
    if (card) card->addEffectSp(kShade);
}

void UIPlayer::set_lose(bool lost) {
  if (!lost) return;
  if (out) out->set_visible(true);
  is_sng_out = true;
  restart();
}

void UIPlayer::win_effect() {
  glow.remove();
  stage().layouts().register_skeleton(kGlowFile);
  auto light = stage().layouts().skeleton(kGlow);
  Skeleton& shown = seat_node->add(std::move(light), WinEffect_order);
  shown.set_position(head->position());
  const Size picture = checked_picture_size(kGlowPicture).value_or(Size{1, 1});
  shown.set_scale(
      {head_side() / (picture.width - kGlowMargin), head_side() / (picture.height - kGlowMargin)});
  shown.play("light", {.loop = true, .speed = kGlowSpeed});
  shown.after(kGlowLife, [done = Handle<Node>(shown)] { done.remove(); });
  glow = shown;
}

void UIPlayer::win_chip(Chips amount) {
  win_effect();
  add_and_use_chip(amount);
  auto won = std::make_unique<Label>("+" + conventNumToStingWith2(amount).text,
                                     TextStyle{.font = {.path = kBoldFont, .size = kWinFontSize}});
  won->set_color(kWinColour);
  won->set_outline(2, {255, 255, 255});
  Label& shown = add(std::move(won), FaceNode_order);
  shown.set_position(head->position() + seat_node->position() + kWinStart);
  // A top seat on a flat window has less than the whole rise above it: the amount stays in sight.
  const double room = stage().size().height - kWinMargin - shown.screen_box().top();
  const double lift = std::clamp(room, 0.0, kWinLift);
  shown.run(
      act::sequence({act::delay(kWinStill), act::move_by(kWinRise, {0, lift}), act::remove()}));
}

void UIPlayer::talk(const std::string& said) {
  Label measure(said, TextStyle{.font = {.path = kSystemFont, .size = kTalkSize}});
  const double width = measure.size().width;
  const double line = measure.line_height();

  chat->stop_actions();
  chat->set_visible(true);
  chat->set_opacity(255);
  chat_clip->remove_children();
  chat_clip->stop_actions();

  auto words =
      std::make_unique<Label>(said, TextStyle{.font = {.path = kSystemFont, .size = kTalkSize}});
  words->set_color(kTalkColour);
  if (width > kTalkOneLine) words->set_wrap_width(kTalkWrap);
  words->set_anchor({0, 1});
  Label& shown = chat_clip->add(std::move(words));
  const Size text_size = shown.size();
  const int lines = std::max(1, static_cast<int>(std::lround(text_size.height / line)));
  const double clip_height = std::min(lines, kTalkPageLines) * line;
  chat_clip->set_size({text_size.width, clip_height});
  chat->set_size({text_size.width + kBubbleWider, clip_height + kBubbleHigher});
  // A mirrored bubble mirrors its clip back, so that the words read left to right: the clip's
  // left edge then lies at its far end.
  const bool mirrored = chat->scale().x < 0;
  chat_clip->set_position(
      {mirrored ? kClipLeft + text_size.width : kClipLeft, chat->size().height - kClipTop});
  shown.set_position({0, clip_height});
  place_bubble_in_window();

  shown.set_align(mirrored ? Align::Right : Align::Left);
  if (mirrored) {
    shown.set_anchor({1, 1});
    shown.set_position({text_size.width, clip_height});
  }

  const int pages = (lines + kTalkPageLines - 1) / kTalkPageLines;
  std::vector<Action> steps;
  for (int page = 1; page < pages; ++page) {
    steps.push_back(act::delay(kTalkPage));
    steps.push_back(act::call([handle = Handle<Node>(shown), line] {
      if (handle) handle->run(act::move_by(kTalkScroll, {0, kTalkPageLines * line}));
    }));
    steps.push_back(act::delay(kTalkScroll));
  }
  steps.push_back(act::delay(kTalkPage));
  steps.push_back(act::fade_out(kTalkFade));
  steps.push_back(act::hide());
  chat->run(act::sequence(std::move(steps)));
}

void UIPlayer::place_bubble_in_window() {
  place_bubble();
  keep_under_top(*chat);
}

bool UIPlayer::show_face(int number) {
  const std::string path = kEmoticons.picture(number);
  if (!stage().assets().find(path)) return false;
  auto face = std::make_unique<Image>(path);
  face->set_scale(kFaceScale);
  // Over the head, whose centre stands for the seat's origin here: the seat's own origin is its
  // top edge.
  Image& shown = seat_node->add(std::move(face), FaceNode_order);
  stage().keep_placed(shown, [over = head->position() + Vec2{0, kFaceLift}](Node& placed) {
    placed.set_position(over);
    keep_under_top(placed);
  });
  shown.run(act::sequence({act::delay(kFaceStay), act::fade_out(kFaceFade), act::remove()}));
  return true;
}

void UIPlayer::restart() {
  bet->set_opacity(0);
  bet->set_visible(false);
  is_chipwidget_show = false;
  bet_num->set_text("0");
  is_collect_complete = true;
  is_bet_complete = true;
  seat_node->remove_child("progress");
  glow.remove();
  patterns->set_visible(false);
  if (head_widget) {
    head_widget->set_grey(false);
    head_widget->set_opacity(255);
  }
  flod->set_visible(false);
  for (const Handle<UICard>& card : card_list)
    if (card) card->removeEffectSp();
  for (const Handle<UICard>& card : card_list) card.remove();
  card_list.clear();
  clear_chips();
  for (const Handle<UICard>& card : open_card_list) card.remove();
  open_card_list.clear();
  temp_open_card_node->remove_children();
  set_statu_text(name, kWhite);
  temp_patterns->set_visible(false);
  temp_back->set_visible(false);
  round_chip = 0;
  all_bet_chip = 0;
  is_flod = false;
  banker->set_visible(false);
  all_in->set_visible(false);
  is_allin = false;
  set_Blind(false, 0);
  schedule_effect_chip.reset();
  schedule_collect_chip.reset();
}

void UIPlayer::remove() {
  schedule_effect_chip.reset();
  schedule_collect_chip.reset();
}

}  // namespace zerov
