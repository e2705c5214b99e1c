#include "table/ui_guide_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "account/user_info.h"
#include "core/scene.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_common.h"
#include "core/ui_show_string.h"
#include "core/util.h"
#include "engine/action.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/stage.h"
#include "game.pb.h"
#include "net/http_util.h"
#include "table/guide_reward.h"
#include "table/ui_room_scene.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

using Table = UIRoomScene;

// The robot and the table
constexpr char kRobotHead[] = "4";
constexpr char kRobotName[] = "Lucy";
constexpr int kRobotId = 10010;
constexpr Chips kSmallBlind = 10;
constexpr int kTurnMs = 12000;
constexpr Seconds kRobotThinks = 3;
constexpr Seconds kStageDue = 1;
constexpr Seconds kFade = 0.5;
constexpr Seconds kChartPause = 3;
constexpr Seconds kShowdownPause = 3;
constexpr Seconds kResultPause = 2;
constexpr int kFourOfAKind = 7;

// Streets, as `round_num` of the table counts them
constexpr int kPreFlop = 1;
constexpr int kFlop = 2;
constexpr int kTurn = 3;
constexpr int kRiver = 4;

// Pictures and places, in the table's coordinates
constexpr char kBubble[] = "res/temp/dialog_box.png";
constexpr char kBoardFrame[] = "res/temp/newbie_guide_desktop_box.png";
constexpr char kFlopBracket[] = "res/temp/piecewise.png";
constexpr char kCardBracket[] = "res/temp/piecewise1.png";
constexpr char kChartFrame[] = "res/temp/newbie_guide_frame.png";
constexpr char kTipsFont[] = "res/fonts/mangal.otf";
constexpr double kTipsSize = 24;
constexpr Vec2 kTipsAt{300, 110};
/// The bubble's corners and its tail, at the lower left, keep their size when it stretches.
constexpr Insets kBubbleSlice{44, 24, 24, 36};
constexpr double kBubbleFont = 22;
/// Wide enough that the texts said beside the board's labels take two lines: taller, the
/// dealer's bubble, which hangs from the window's top edge, would reach down over them.
constexpr double kBubbleWrap = 500;
/// The board's bubble stands beside the player's seat, where it may be narrower.
constexpr double kBoardBubbleWrap = 320;
constexpr double kBubbleTextLeft = 38;
/// Room round the text: at the right, above, and below, where the tail takes a little.
constexpr double kBubblePadRight = 24;
constexpr double kBubblePadTop = 10;
constexpr double kBubblePadBottom = 20;
/// From the dealer figure's origin: the bubble's lower-left corner, and lower for a tall text.
constexpr double kBubbleRight = 150;
constexpr double kBubbleLow = 50;
constexpr double kBubbleHigh = 110;
constexpr double kTallBubble = 0.5;
/// The bubble keeps this far from the window's top and right edges.
constexpr double kEdgeMargin = 4;
constexpr double kBoardFrameOrder = 0;
/// Brackets and their labels, above the board cards, in the frame's coordinates.
constexpr double kBracketY = 170;
constexpr double kStageLabelY = 196;
constexpr double kStageLabelSize = 22;
constexpr double kBoardBubbleGap = 8;
/// The dealer's bubble beside the board, when a short window has no room above it.
constexpr double kBesideBoard = 8;
constexpr double kBoardBubbleRight = 180;
constexpr double kChartFrameWidth = 1.05;
constexpr double kChartFrameHeight = 0.85;
constexpr int kClickLayerOrder = 9999;

Table& table() { return the<Table>(); }
Node* table_panel() { return MainScene().isChild("UIRoomScene"); }

game message_of(std::initializer_list<std::string> users) {
  game made;
  for (const std::string& user : users) made.add_user_list(user);
  return made;
}

std::string robot_record() { return guide_user_record(kRobotHead, kRobotName, 2, kRobotId); }

std::string own_record() {
  const std::string head = relative_head_path(UserInfo().headImageUrl, the<HttpUtil>().photo_URL());
  return guide_user_record(head, UserInfo().userName, 4, UserInfo().userId);
}

/// A bubble of the dealer's kind sized to its text; the label is named "label".
Image& make_bubble(Node& parent, std::string_view text, double wrap = kBubbleWrap) {
  auto& bubble = parent.add(std::make_unique<Image>(kBubble), 1);
  bubble.set_slice(kBubbleSlice);
  bubble.set_anchor({0, 0});
  auto label = std::make_unique<Label>(
      text, TextStyle{.font = {.size = kBubbleFont}, .wrap_width = wrap, .align = Align::Left});
  label->set_name("label");
  label->set_color(kBlack);
  label->set_anchor({0, 0.5});
  bubble.add(std::move(label), 1);
  return bubble;
}

/// Fits a bubble round its label: the label keeps its size and the bubble wraps it.
void fit_bubble(Image& bubble) {
  auto& label = bubble.child<Label>("label");
  const Size text = label.size();
  bubble.set_size({text.width + kBubbleTextLeft + kBubblePadRight,
                   text.height + kBubblePadTop + kBubblePadBottom});
  label.set_position({kBubbleTextLeft, kBubblePadBottom + text.height / 2});
}

game start_message(std::vector<int> seats, int small, int big, int next, std::vector<Chips> posted,
                   std::vector<Chips> stacks, std::vector<int> buttons) {
  game made;
  for (const int seat : seats) made.add_indexs(seat);
  made.set_small_blind(small);
  made.set_big_blind(big);
  made.set_banker(0);
  made.set_next_user(next);
  for (const Chips chips : posted) made.add_ante_circle(chips);
  for (const Chips chips : stacks) made.add_amount(chips);
  made.set_round_num(kPreFlop);
  for (const int code : buttons) made.add_button_list(code);
  if (!buttons.empty()) made.set_time(kTurnMs);
  return made;
}

game showdown_message(std::vector<int> seats, std::string hole_cards, std::string pot) {
  game made;
  for (const int seat : seats) made.add_indexs(seat);
  made.set_back_card_list(std::move(hole_cards));
  if (!pot.empty()) made.add_user_list(std::move(pot));
  return made;
}

}  // namespace

UIGuideScene::UIGuideScene() {
  using G = UIGuideScene;
  const auto text = [](Text id) { return static_cast<int>(id); };
  for (const Step& step : std::initializer_list<Step>{
           {1, text(Text::GuideGreeting), 2, &G::add_player},
           {2, text(Text::GuideHoleCards), 3, &G::add_hander_card},
           {3, text(Text::GuideBoard), 0, &G::add_Flop},
           {4, 0, 0, &G::add_Rurn},
           {5, 0, 0, &G::add_River},
           {6, text(Text::GuideBestFive), 7, nullptr},
           {7, text(Text::GuideRoyalFlush), -1, &G::show_paterren},
           {8, text(Text::GuideHandToPlay), 9, &G::reset},
           {9, text(Text::GuideCallTens), 0, &G::start_game},
           {10, text(Text::GuideCheck), 0, nullptr},
           {11, text(Text::GuideBet), 0, nullptr},
           {12, text(Text::GuideAllIn), 0, nullptr},
           {13, text(Text::GuideShowdown), 0, &G::delay},
           {14, text(Text::GuideResult), 0, &G::game_over},
           {15, 0, 0, &G::show_end},
       }) {
    speak_list_[step.id] = step;
  }
}

// The engine

void UIGuideScene::start_guide() {
  Scene::create(SceneType::Normal);
  Table& room = table();
  room.show({.is_guide = true});
  if (room.all_chip_widget) room.all_chip_widget->set_visible(false);
  if (Node* panel = table_panel()) {
    for (const char* button : {"btn_set", "btn_chat", "btn_cardtype"}) {
      if (Node* found = panel->get_child(button)) found->set_visible(false);
    }
  }
  my_id = 4;
  robet_id = 2;
  cur_id = 1;
  speak_node = nullptr;
  awaited_street_ = 0;
  if (room.back) {
    auto& frame = room.back->add(std::make_unique<Image>(kBoardFrame), kBoardFrameOrder);
    frame.set_name("guide_board");
    const auto& first = Table::table_card_pos.front();
    const auto& last = Table::table_card_pos.back();
    frame.set_position({(first.x + last.x) / 2, first.y});
    frame.set_visible(false);
    temp_back = &frame;
    auto& hint = room.back->add(
        std::make_unique<Label>(String_table(Text::GuideTapHint),
                                TextStyle{.font = {.path = kTipsFont, .size = kTipsSize}}),
        kClickLayerOrder);
    hint.set_name("guide_tips");
    hint.set_position(kTipsAt);
    tips = &hint;
  }
  small_blind = kSmallBlind;
  add_click_layer();
  do_action();
}

void UIGuideScene::add_click_layer() {
  auto layer = std::make_unique<Node>(screenSize());
  layer->set_name("guide_click_layer");
  layer->set_anchor({0, 0});
  layer->set_stretch({1, 1});  // the window may change its height
  layer->on_touch([this](Node&, const Touch& touch) {
    if (touch.phase == Touch::Phase::Began) do_action();
    if (touch.phase == Touch::Phase::Ended && cur_id != -1 && table().is_up()) {
      table().back_touch();
    }
  });
  layer->set_swallows_touches(false);
  MainScene().add(std::move(layer), kClickLayerOrder);
}

void UIGuideScene::talk(std::string_view str) {
  if (str.empty()) return;
  Node* dealer = table().heguan.get();
  if (!dealer) return;
  if (!speak_node) {
    speak_node = &make_bubble(*dealer, str);
    // Its place depends on the window's height.
    stage().keep_placed(*speak_node, [this](Node&) { place_bubble(); });
  }
  static_cast<Image&>(*speak_node).child<Label>("label").set_text(str);
  place_bubble();
}

void UIGuideScene::place_bubble() {
  Node* dealer = table().heguan.get();
  if (!dealer || !speak_node) return;
  auto& bubble = static_cast<Image&>(*speak_node);
  auto& label = bubble.child<Label>("label");
  label.set_wrap_width(kBubbleWrap);
  fit_bubble(bubble);
  const double picture = checked_picture_size(kBubble).value_or(bubble.size()).height;
  const double tall = bubble.size().height / picture;
  double low = tall > kTallBubble ? kBubbleLow : kBubbleHigh;
  // Inside the window: the dealer stands near the top, and a short window cuts the table's top
  // off; a wide bubble moves left, towards the dealer. A banner at the top, such as the news that
  // the robot sat down, would hide the text: the bubble stands below it.
  const Size screen = screenSize();
  double top = screen.height - kEdgeMargin;
  if (const Node* banner = MainScene().get_child(kGameTipName); banner && banner->visible()) {
    top -= banner->size().height;
  }
  const Vec2 corner = dealer->from_screen({screen.width - kEdgeMargin, top});
  low = std::min(low, corner.y - bubble.size().height);
  bubble.set_position({std::min(kBubbleRight, corner.x - bubble.size().width), low});

  // A short window leaves too little room between its top and the board's stage labels: while
  // they show, the bubble stands beside the board instead, narrower, and points at it.
  if (!temp_back || !temp_back->visible()) return;
  const double labels_top =
      dealer->from_screen(temp_back->to_screen({0, kStageLabelY + kStageLabelSize})).y;
  if (low >= labels_top) return;
  const double left =
      dealer->from_screen(temp_back->to_screen({temp_back->size().width + kBesideBoard, 0})).x;
  label.set_wrap_width(std::min(kBubbleWrap, corner.x - left - kBubbleTextLeft - kBubblePadRight));
  fit_bubble(bubble);
  bubble.set_position({left, corner.y - bubble.size().height});
}

void UIGuideScene::do_action() {
  const auto found = speak_list_.find(cur_id);
  if (found == speak_list_.end()) return;
  const Step& step = found->second;
  cur_id = step.next_id;
  talk(step.str ? String_table(step.str) : std::string_view{});
  if (step.func) (this->*step.func)();
}

void UIGuideScene::due(int step) {
  cur_id = step;
  set_tips(true);
}

void UIGuideScene::set_tips(bool shown) {
  if (tips) tips->set_visible(shown);
}

int UIGuideScene::expected_button(int street) {
  switch (street) {
    case kPreFlop: return Table::Call;
    case kFlop: return Table::Check;
    case kTurn: return Table::Call;
    case kRiver: return Table::AllIn;
    default: return 0;
  }
}

// The demonstration

void UIGuideScene::add_player() {
  game room = message_of({robot_record()});
  for (const Chips value : {Chips{0}, Chips{0}, kSmallBlind}) room.add_values(value);
  table().init_room(room);
  game seated = message_of({robot_record(), own_record()});
  seated.set_is_success(true);
  table().sit_down(seated);
  place_bubble();  // below the news of the robot
}

void UIGuideScene::add_hander_card() {
  table().start_game(start_message({2, 4}, 0, 0, 0, {}, {1000, 1000}, {}));
  table().catch_card(std::vector<int>{24, 25});
  if (!temp_back) return;
  Image& bubble = make_bubble(*temp_back, String_table(Text::GuideBoardBubble), kBoardBubbleWrap);
  bubble.set_name("board_bubble");
  fit_bubble(bubble);
  // Below the frame on the left, clear of the own-hand hint above the player's seat.
  bubble.set_anchor({1, 1});
  bubble.set_position({kBoardBubbleRight, -kBoardBubbleGap});
}

void UIGuideScene::board_stage(int step, std::string_view bracket, int text, double x, bool first) {
  set_tips(false);
  if (!temp_back) return;
  Node& frame = *temp_back;
  if (first) {
    frame.set_visible(true);
    frame.set_opacity(0);
    frame.run(act::fade_in(kFade));
    place_bubble();
  }
  const double left = frame.position().x - frame.size().width / 2;
  auto& mark = frame.add(std::make_unique<Image>(std::string(bracket)), 1);
  mark.set_rotation(180);
  mark.set_position({x - left, kBracketY});
  auto& label = frame.add(std::make_unique<Label>(String_table(text), kStageLabelSize), 1);
  label.set_position({x - left, kStageLabelY});
  for (Node* part : {static_cast<Node*>(&mark), static_cast<Node*>(&label)}) {
    part->set_opacity(0);
    part->run(act::fade_in(kFade));
  }
  mark.run(act::sequence({act::delay(kFade + kStageDue), act::call([this, step] { due(step); })}));
}

void UIGuideScene::add_Flop() {
  table().add_Flop(std::vector<int>{10, 30, 23});
  board_stage(4, kFlopBracket, static_cast<int>(Text::GuideFlopLabel), Table::table_card_pos[1].x,
              true);
}

void UIGuideScene::add_Rurn() {
  table().add_Rurn(std::vector<int>{21});
  board_stage(5, kCardBracket, static_cast<int>(Text::GuideTurnLabel), Table::table_card_pos[3].x,
              false);
}

void UIGuideScene::add_River() {
  table().add_River(std::vector<int>{22});
  board_stage(6, kCardBracket, static_cast<int>(Text::GuideRiverLabel), Table::table_card_pos[4].x,
              false);
}

void UIGuideScene::show_paterren() {
  Table& room = table();
  room.btn_cardtype_touch();
  set_tips(false);
  // The chart comes in over the board's bubble, whose words it would cut: the bubble goes now,
  // and the frame with step 8.
  if (Node* said = temp_back ? temp_back->get_child("board_bubble") : nullptr) {
    said->set_visible(false);
  }
  if (room.patterns) {
    room.patterns->remove_child("frame");
    auto& frame = room.patterns->add(std::make_unique<Image>(kChartFrame), 1);
    frame.set_name("frame");
    frame.set_scale({kChartFrameWidth, kChartFrameHeight});
    if (Node* royal = room.patterns->get_child("royal")) {
      frame.set_position({room.patterns->size().width / 2, royal->position().y});
    }
  }
  room.game_over(showdown_message({4}, "[{4,[24,25]}]", ""));
  MainScene().after(kChartPause, [this] { due(8); });
}

void UIGuideScene::reset() {
  Table& room = table();
  if (temp_back) temp_back->set_visible(false);
  place_bubble();
  // The total shows again, as soon as there is one: an empty total would be a bare box.
  room.set_total_chip_text(room.all_chip);
  room.back_touch();
}

// The practice hand

void UIGuideScene::start_game() {
  table().start_game(start_message({2, 4}, 4, 2, 4, {20, 10}, {980, 990}, {1, 2, 4, 5}));
  catch_card();
  cur_id = 0;
  set_tips(false);
  awaited_street_ = kPreFlop;
}

void UIGuideScene::catch_card() { table().catch_card(std::vector<int>{8, 21}); }

void UIGuideScene::receiveCall(int seat) {
  if (seat != my_id || awaited_street_ != kPreFlop) return;
  answer(Table::Call, small_blind, Table::Check, 0);
}

void UIGuideScene::receiveCheck(int seat) {
  if (seat != my_id || awaited_street_ != kFlop) return;
  answer(Table::Check, 0, Table::Check, 0);
}

void UIGuideScene::receiveRaise(int seat, Chips chips) {
  if (seat != my_id || awaited_street_ != kTurn) return;
  answer(Table::Call, chips, Table::Call, chips);
}

void UIGuideScene::receiveAllIn(int seat, Chips chips) {
  if (seat != my_id || awaited_street_ != kRiver) return;
  answer(Table::AllIn, chips, Table::AllIn, chips);
}

void UIGuideScene::answer(int own_action, Chips own_chips, int robot_action, Chips robot_chips) {
  const int street = awaited_street_;
  awaited_street_ = 0;
  table().player_end_speak(my_id, own_action, own_chips);
  table().player_start_speak(robet_id, kTurnMs, std::vector<int>{});
  MainScene().after(kRobotThinks, [this, street, robot_action, robot_chips] {
    Table& room = table();
    if (!room.is_up()) return;
    room.player_end_speak(robet_id, robot_action, robot_chips);
    struct Next {
      std::vector<Chips> pots;
      std::vector<int> board;
      std::vector<int> buttons;
      int step;
    };
    static const std::map<int, Next> kNext{
        {kPreFlop, {{40}, {41, 16, 4}, {1, 3, 4, 5}, 10}},
        {kFlop, {{40}, {34}, {1, 2, 4, 5}, 11}},
        {kTurn, {{80}, {47}, {1, 2, 3, 4, 5}, 12}},
        {kRiver, {{2000}, {}, {}, 13}},
    };
    const Next& next = kNext.at(street);
    room.round_over(street + 1, next.pots);
    if (street == kRiver) return due(next.step);
    if (street == kPreFlop) room.add_Flop(next.board);
    if (street == kFlop) room.add_Rurn(next.board);
    if (street == kTurn) room.add_River(next.board);
    awaited_street_ = street + 1;
    room.player_start_speak(my_id, kTurnMs, next.buttons);
    cur_id = next.step;
    do_action();
    cur_id = 0;
  });
}

void UIGuideScene::delay() {
  set_tips(false);
  MainScene().after(kShowdownPause, [this] {
    Table& room = table();
    if (!room.is_up()) return;
    room.unfold_player_list.clear();
    room.unfold_player_list[my_id] = {
        .id = my_id, .max_five_card = {34, 47, 8, 21, 4}, .max_card_patterns = kFourOfAKind};
    room.game_over(showdown_message({2, 4}, "[{2,[19,5]},{4,[8,21]}]", "4,2000"));
    due(14);
  });
}

void UIGuideScene::game_over() {
  MainScene().after(kResultPause, [this] { cur_id = 15; });
}

void UIGuideScene::claim_reward(GuideEnd end, std::function<void()> then) {
  if (reward_claim_.held()) return log_trace("the tutorial reward is asked for already");
  const int ticket = reward_claim_.take();
  claim_first_reward(end,
                     {.then =
                          [this, ticket, sent_from = table().showing(), then = std::move(then)] {
                            // The player record takes the reply anyway; the table that asked may be
                            // gone.
                            if (reward_claim_.release(ticket) && sent_from) then();
                          },
                      .on_failure = [this, ticket] { reward_claim_.release(ticket); }});
}

void UIGuideScene::show_end() {
  set_tips(false);
  if (UserInfo().score == 1) return;
  claim_reward(GuideEnd::Completed, [this] {
    the<UICommon>().show(
        std::string(String_table(Text::GuideEndQuestion)),
        std::string(String_table(Text::GuideReplay)),
        std::string(String_table(Text::GuideQuickStart)), [this] { start_guide(); },
        [] {
          Scene::create(SceneType::Normal);
          the<UIWaitPanel>().show();
        });
  });
}

}  // namespace zerov
