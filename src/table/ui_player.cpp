#include "table/ui_player.h"

#include <array>

#include "account/user_info.h"
#include "core/picture_families.h"
#include "core/text_util.h"
#include "core/util.h"
#include "engine/layout.h"
#include "engine/skeleton.h"
#include "engine/stage.h"
#include "net/http_util.h"
#include "table/seat_host.h"
#include "table/ui_card.h"
#include "table/widget_layout.h"

namespace zerov {
namespace {

constexpr char kLayout[] = "res/ui/UIPlayer/UIPlayer_1";
constexpr char kArrowsFile[] = "res/effect/Arrows/Arrows";
constexpr char kArrows[] = "Arrows";
constexpr int kPositions = kSeatCount;
constexpr std::size_t kStatusBytes = 12;
constexpr double kHead = 131;
constexpr double kOwnHead = 173;
constexpr Vec2 kOwnHeadCentre{0, -110};
/// The own seat's plate and texts follow its bigger head down, and sit 10 lower besides.
constexpr double kOwnPlateDrop = (kHeadCentre.y - kOwnHeadCentre.y) + (kOwnHead - kHead) / 2 + 10;
constexpr double kOwnVipScale = 0.8;
constexpr double kHalfOpacity = 80;
constexpr double kOpaque = 255;
constexpr double kArrowsSpeed = 1.2;
constexpr Size kOwnPatterns{274, 59};
/// Another seat's hand-result plate lies over the lower part of the head and its shown cards,
/// as wide as the layout's plate or as its text needs.
constexpr double kPatternsWidth = 164;
constexpr double kPatternsPad = 28;

/// The seats' places, clockwise from the top right.

/// Where a seat's parts stand for each position, from the seat's place, each toward the middle
/// of the table, clear of the board, the pots' slots and the other seats' parts.
/// The top seats hang down to the board: their name plate stands a little outward, their bet
/// beside their cards above the board, and their all-in badge and dealer button below the plate.
/// The side seats' bets stand level with the head, their marks below the bet; the bottom seats'
/// marks lie on the upper rim of the head, their bets above it, or, on the own seat, beside it.
struct Places {
  /// The bet label's end nearest the head, at the label's middle height: the label grows away
  /// from the head as its amount does.
  Vec2 bet;
  Vec2 dealer;
  Vec2 all_in;
  double plate_x = 0;  ///< the name plate's offset from the head's centre line
};
constexpr std::array<Places, kPositions> kPlaces{{
    {.bet = {-99, -114}, .dealer = {62, -214}, .all_in = {-9, -218}, .plate_x = 30},
    {.bet = {-96, -94}, .dealer = {-209, -136}, .all_in = {-137, -151}},
    {.bet = {12, -2}, .dealer = {90, -38}, .all_in = {-103, -41}},
    {.bet = {-97, -110}, .dealer = {-121, -39}, .all_in = {-49, -35}},
    {.bet = {-12, -2}, .dealer = {188, -45}, .all_in = {116, -41}},
    {.bet = {96, -94}, .dealer = {210, -136}, .all_in = {140, -151}},
    {.bet = {100, -114}, .dealer = {-62, -214}, .all_in = {9, -218}, .plate_x = -30},
}};

/// The bet label's end that stands at its place: the right one beside a head on its right.
bool bet_grows_left(int position) { return position >= 1 && position <= kOwnPosition; }

const Places& places_of(int position) { return kPlaces[std::clamp(position, 1, kPositions) - 1]; }

/// Positions 1 to 3 face left: their bubble is mirrored and their bet's icon stands right.
bool faces_left(int position) { return position >= 1 && position <= 3; }

// The bet label's inside.
constexpr double kBetHeight = 36;
constexpr double kBetIconInset = 20;
constexpr double kBetTextGap = 24;
constexpr double kBetEndPad = 16;
constexpr double kBetMinWidth = 96;

// The VIP mark and the bubble, from the head's centre.
constexpr Vec2 kVipOffset{54, 50};
constexpr Vec2 kOwnVipOffset{-72, 62};
constexpr Vec2 kBubbleOffset{40, 20};

}  // namespace

std::string seat_status_text(std::string_view text) {
  if (text.size() <= kStatusBytes) return std::string(text);
  return get_bytestr(text, kStatusBytes) + "...";
}

std::unique_ptr<UIPlayer> UIPlayer::create(std::int64_t user_id, int seat_id, int widget_pos_id,
                                           Chips chip, std::string name, Chips coins,
                                           std::optional<int> vip_level) {
  std::unique_ptr<UIPlayer> player(new UIPlayer());
  UIPlayer& seat = *player;
  seat.set_name("UIPlayer");
  adopt_layout(seat, kLayout);
  seat.find_nodes();
  seat.chip_node->set_order(ChipNode_order);
  seat.patterns->set_visible(false);
  seat.patterns->set_order(Patterns_order);
  seat.bet->set_visible(false);
  seat.bet->set_opacity(0);

  seat.seat_id = seat_id;
  seat.user_id = user_id;
  seat.widget_pos_id = widget_pos_id;
  seat.set_position(seat_place(std::clamp(widget_pos_id, 1, kPositions)));
  seat.chat->set_visible(false);
  seat.photo.clear();

  const bool own = seat.is_own();
  const Size head_size{seat.head_side(), seat.head_side()};
  const Vec2 centre = own ? kOwnHeadCentre : kHeadCentre;
  for (Image* part : {seat.head.get(), seat.flod.get(), seat.out.get()}) part->set_position(centre);
  seat.flod->set_size(head_size);
  seat.head->set_size(head_size);
  seat.flod->set_order(FlodImage_order);
  seat.flod->set_visible(false);
  seat.temp_patterns->set_visible(false);
  seat.temp_back->set_visible(false);

  seat.vip_level = vip_level.value_or(0);
  seat.vip->set_visible(false);
  if (kVipMarks.holds(seat.vip_level)) {
    seat.vip->set_picture(kVipMarks.picture(seat.vip_level));
    seat.vip->set_order(Vip_order);
    seat.vip->set_visible(true);
  }
  for (Label* label : {seat.money.get(), seat.bet_num.get(), seat.patterns_text.get()})
    set_custom_font(label);

  seat.head->set_order(Headclip_order);
  seat.head->set_tag(static_cast<int>(user_id));
  seat.head->on_tap([&seat](Node& tapped) { seat.head_touch_fun(tapped); });
  seat.head_widget = seat.head;

  seat.chip = chip;
  seat.coins = coins;
  auto holder = std::make_unique<Node>();
  holder->set_name("temp_open_card_node");
  seat.temp_open_card_node = seat.seat_node->add(std::move(holder), Opencard_order);
  seat.name = user_id == the<UserInfoUtil>().UserInfo.userId ? the<UserInfoUtil>().UserInfo.userName
                                                             : std::move(name);

  if (own) {
    for (Node* part : {static_cast<Node*>(seat.money.get()), static_cast<Node*>(seat.text.get()),
                       static_cast<Node*>(seat.plate.get())})
      part->set_y(part->position().y - kOwnPlateDrop);
    stage().layouts().register_skeleton(kArrowsFile);
    auto arrows = stage().layouts().skeleton(kArrows);
    Skeleton& shown = seat.add(std::move(arrows), FaceNode_order);
    shown.set_position(centre);
    shown.play("arrows", {.speed = kArrowsSpeed,
                          .on_complete = [done = Handle<Node>(shown)] { done.remove(); }});
  }
  seat.out->set_order(SNGOut_order);
  seat.out->set_visible(false);
  seat.is_sng_out = false;
  seat.place_parts();
  seat.place_vip();
  seat.place_bubble();
  // A bubble that a resize would lift out of the window's top is held under it again.
  stage().keep_placed(*seat.chat, [&seat](Node& bubble) {
    if (bubble.visible()) seat.place_bubble_in_window();
  });
  return player;
}

UIPlayer::~UIPlayer() = default;

void UIPlayer::find_nodes() {
  Node& body = child("seat");
  seat_node = body;
  head = body.child<Image>("head");
  text = body.child<Label>("text");
  money = body.child<Label>("money");
  plate = body.child<Image>("Image_14");
  bet = body.child<Image>("chip");
  bet_icon = body.child<Image>("chip.Image_7");
  bet_num = body.child<Label>("chip.num");
  chip_node = body.child("chip_node");
  patterns = body.child<Image>("patterns");
  patterns_text = body.child<Label>("patterns.Label_13");
  temp_patterns = body.child<Label>("temp_patterns");
  temp_back = body.child<Image>("Image_21");
  flod = body.child<Image>("flod");
  vip = body.child<Image>("vip");
  banker = body.child<Image>("banker_image");
  all_in = body.child<Image>("all_in_image");
  blind = body.child("blind");
  out = body.get_child("out") ? &body.child<Image>("out") : nullptr;
  chat = body.child<Image>("chat");
  chat_clip = body.child("chat.clip");
}

bool UIPlayer::is_own() const {
  const int own = seat_host().own_seat();
  return own != 0 && own == seat_id;
}

double UIPlayer::head_side() const { return is_own() ? kOwnHead : kHead; }

Vec2 UIPlayer::head_point() const { return seat_node->to_screen(head->position()); }

void UIPlayer::set_pos_id(int position) {
  if (position != widget_pos_id) {
    widget_pos_id = position;
    set_position(seat_place(std::clamp(position, 1, kPositions)));
    place_parts();
    for (const Handle<UICard>& card : card_list) {
      if (!card) continue;
      card->stop_actions();
      place_card(*card, static_cast<int>(&card - card_list.data()) + 1);
    }
    end_fold_flights();
    clear_chips();
    if (round_chip > 0 && is_chipwidget_show) show_chip(round_chip, false);
  }
  place_vip();
  place_bubble_in_window();
}

void UIPlayer::place_parts() {
  const Places& at = places_of(widget_pos_id);
  for (Node* line : {static_cast<Node*>(plate.get()), static_cast<Node*>(text.get()),
                     static_cast<Node*>(money.get())})
    line->set_x(is_own() ? 0 : at.plate_x);
  banker->set_position(at.dealer);
  blind->set_position(at.dealer);
  all_in->set_position(at.all_in);
  place_bet_label();
}

void UIPlayer::place_bet_label() {
  const Places& at = places_of(widget_pos_id);
  const double width =
      std::max(kBetMinWidth, kBetTextGap + kBetIconInset + kBetEndPad + bet_num->size().width);
  bet->set_size({width, kBetHeight});
  const double anchor_x = bet_grows_left(widget_pos_id) ? 1.0 : 0.0;
  bet->set_anchor({anchor_x, 0.5});
  bet->set_position(at.bet);
  const bool right = faces_left(widget_pos_id);
  const double icon_x = right ? width - kBetIconInset : kBetIconInset;
  bet_icon->set_position({icon_x, kBetHeight / 2});
  bet_num->set_anchor({right ? 1.0 : 0.0, 0.5});
  bet_num->set_position({right ? icon_x - kBetTextGap : icon_x + kBetTextGap, kBetHeight / 2});
  chip_node->set_position(bet->position() + Vec2{icon_x - anchor_x * width, 0});
}

void UIPlayer::place_vip() {
  const bool own = is_own();
  const Vec2 centre = own ? kOwnHeadCentre : kHeadCentre;
  const bool right = faces_left(widget_pos_id);
  Vec2 offset = own ? kOwnVipOffset : kVipOffset;
  if (!own && !right) offset.x = -offset.x;
  vip->set_position(centre + offset);
  vip->set_scale(own ? kOwnVipScale : 1.0);
}

void UIPlayer::place_bubble() {
  const bool mirrored = faces_left(widget_pos_id);
  const Vec2 centre = is_own() ? kOwnHeadCentre : kHeadCentre;
  chat->set_scale({mirrored ? -1.0 : 1.0, 1.0});
  chat->set_position(centre + Vec2{mirrored ? -kBubbleOffset.x : kBubbleOffset.x, kBubbleOffset.y});
  chat_clip->set_scale({mirrored ? -1.0 : 1.0, 1.0});
}

void UIPlayer::set_statu_text(std::optional<std::string> status, std::optional<Color> colour) {
  text->set_text(seat_status_text(status.value_or("")));
  if (colour) text->set_color(*colour);
}

void UIPlayer::set_money_text(std::optional<Chips> amount) {
  money->set_text(conventNumToStingWith2(amount.value_or(0)).text);
}

void UIPlayer::set_temp_text(const std::string& hint, std::optional<Color> colour) {
  temp_patterns->set_text(hint);
  if (colour) temp_patterns->set_color(*colour);
  temp_patterns->set_visible(true);
  temp_back->set_visible(true);
}

void UIPlayer::set_patters_text(const std::string& hand) {
  patterns_text->set_text(hand);
  patterns_text->set_outline(2, {40, 8, 16});
  if (is_own()) {
    // The own seat's plate is wider than its head: it takes the place of the own hand's hint,
    // above the head, where it covers neither the own cards nor the stack.
    patterns->set_size(kOwnPatterns);
    patterns->set_position(temp_back->position());
    patterns_text->set_position(kOwnPatterns.centre());
  } else {
    const double width = std::max(kPatternsWidth, patterns_text->size().width + kPatternsPad);
    patterns->set_size({width, patterns->size().height});
    patterns_text->set_position(patterns->size().centre());
  }
  patterns->set_visible(true);
}

void UIPlayer::set_Banker(bool on) {
  banker->set_position(places_of(widget_pos_id).dealer);
  banker->set_visible(on);
}

void UIPlayer::set_AllIn(bool on) {
  all_in->set_position(places_of(widget_pos_id).all_in);
  all_in->set_visible(on);
  is_allin = on;
}

void UIPlayer::set_head_image(const std::string& path) {
  photo = the<HttpUtil>().photo_URL() + path;
  UserInfoUtil& heads = the<UserInfoUtil>();
  BriefInfo info;
  if (auto known = heads.UserInfoList.find(user_id); known != heads.UserInfoList.end())
    info = known->second;
  info.headImageUrl = photo;
  head->set_size({head_side(), head_side()});
  heads.show_head(*head, user_id, info, [this](Node& tapped) { head_touch_fun(tapped); },
                  {.clip = Headclip_order, .border = Border_order});
  if (Node* clip = seat_node->get_child("clipnode")) {
    if (Node* copy = clip->get_child("head")) head_widget = &copy->as<Image>();
  }
}

void UIPlayer::head_touch_fun(Node& tapped) {
  if (seat_host().tutorial()) return;
  seat_host().show_player_card(tapped.tag());
}

void UIPlayer::set_half_Opacity(bool on) {
  if (head_widget) head_widget->set_opacity(on ? kHalfOpacity : kOpaque);
}

}  // namespace zerov
