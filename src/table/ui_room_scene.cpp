/*
 * Runs the table screen: builds it from its layout, keeps the state of the table and fills the
 * screen from a game message. show stores the guide flag, opens the panel, whose set-up in ctor
 * binds the widgets and clears the state, and then records where the player goes on leaving.
 * init_room needs that open panel; it takes over the amounts, seats the players, marks the blinds
 * and lays the board, and later steps read what earlier ones stored. hide closes the panel, then
 * stops the timers and drops the seats. The scene object outlives its panel, so entry points test
 * is_up first.
 */
#include "table/ui_room_scene.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>

#include "core/node_helpers.h"
#include "core/scene.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_common.h"
#include "core/util.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/stage.h"
#include "game.pb.h"
#include "net/net.h"
#include "net/socket_server.h"
#include "table/betting.h"
#include "table/seats.h"
#include "table/table_seat_host.h"
#include "table/ui_card.h"
#include "table/ui_player.h"

namespace zerov {
namespace {

constexpr char kFeltPicture[] = "res/temp/beijing.jpg";
constexpr Seconds kLoadingTurnEvery = 0.1;
constexpr double kLoadingTurn = 30;
/// The room state's `values`: minimum buy-in, maximum buy-in, small blind.
constexpr int kRoomValues = 3;
/// `set_Blind`'s kinds.
constexpr int kBigBlindMark = 1;
constexpr int kSmallBlindMark = 2;
constexpr int kFirstChartRow = 11;
constexpr int kLastChartRow = 19;

// The path is dotted and starts at the panel, so "wait_next.text" names the child text of the
// child wait_next.
void set_text(Node& panel, std::string_view path, Text id) {
  set_text_in_custom_font(panel.get_child(path), String_table(id));
}

// Guards tier_name, which has no answer for a room outside the three tiers.
bool is_cash_tier(int room) {
  return room == static_cast<int>(RoomTier::Beginner) ||
         room == static_cast<int>(RoomTier::Middle) || room == static_cast<int>(RoomTier::High);
}

// Whatever is neither Beginner nor Middle gets the High name, so callers check is_cash_tier first.
Text tier_name(int room) {
  if (room == static_cast<int>(RoomTier::Beginner)) return Text::TierBeginner;
  if (room == static_cast<int>(RoomTier::Middle)) return Text::TierMiddle;
  return Text::TierHigh;
}

}  // namespace

UIRoomScene::UIRoomScene()
    : Panel({.ui_name = kTablePanelName,
             .layout = "res/ui/RoomScene/RoomScene",
             .hiding = Hiding::WithModule}) {
  reset_state();
  // Seats reach the table through this host: UIPlayer asks it for the big blind when it counts
  // chips and for the point where collected chips fly.
  set_seat_host(&table_seat_host());
  // Each connection resumes a table on screen; a joining screen is not resumed.
  the<net>().on_connect([this] {
    if (is_up()) send_resume();
  });
  // The panel state and the flags are read anew at each call, since the scene exists before a
  // table is opened and after it is closed. An empty answer means that no table is on screen.
  the<SocketServer>().watched_table = [this]() -> std::optional<WatchedTable> {
    if (!is_up()) return std::nullopt;
    return WatchedTable{.is_sng = is_sng,
                        .is_sng_game = is_sng_game,
                        .is_sng_over = is_sng_over,
                        .is_guide = is_guide,
                        .seated = sit_player_list.size()};
  };
}

UIRoomScene::~UIRoomScene() {
  set_seat_host(nullptr);
  // The callback holds this scene's address and must not outlive it. The has test covers a
  // shutdown in which the socket server is already gone.
  if (has<SocketServer>()) the<SocketServer>().watched_table = nullptr;
}

// Life of the table

void UIRoomScene::show(const JoinArgs& args) {
  if (already_up()) return;
  // Before the panel is built: its constructor reads it.
  is_guide = args.is_guide;
  open();
  stop_bk_sound();
  updata_gold();
  // Set after open, because binding does not read it; bind_widgets has just hidden the "sng"
  // caption, which is shown again below.
  is_sng = args.sng_room.has_value();
  // A guide table leaves the return choice as it was.
  if (!is_guide) set_return_choice(args);
  if (is_sng) {
    if (Node* button = _panel->get_child("btn_set")) button->set_visible(false);
    if (Node* caption = _panel->get_child("sng")) caption->set_visible(true);
  }
}

// The first matching case wins, so the order of the tests is part of the rule: arguments with both
// id and room return to the list at that room even if a later field is set too. A change of table
// must be tested before level_type, or the choice it is meant to keep would be overwritten.
void UIRoomScene::set_return_choice(const JoinArgs& args) {
  const auto no_return = [this] {
    retrun_room_list = false;
    retrun_room_level.reset();
  };
  if (args.id && args.room) {
    retrun_room_list = true;
    retrun_room_level = *args.room;
  } else if (args.guanzhan_id || args.invite_id) {
    no_return();
  } else if (args.sng_room) {
    sng_room = *args.sng_room;
    no_return();
  } else if (args.mtt_room) {
    is_mtt = true;
    mtt_room = *args.mtt_room;
    no_return();
  } else if (args.is_change) {
    // The return choice of the table that the player left stays.
  } else if (args.level_type) {
    retrun_room_list = true;
    retrun_room_level = args.return_room;
  } else {
    no_return();
  }
}

// Runs in the constructor and again for each panel that is built. It leaves out is_guide, is_sng,
// is_mtt and the return choice: show sets is_guide before the panel is built, so clearing it here
// would lose it.
void UIRoomScene::reset_state() {
  min_chip = max_chip = s_blind_chip = b_blind_chip = 0;
  is_game = false;
  round_num = 0;
  all_chip = round_chip = round_raise_chip = min_rasie_chip = 0;
  speak_id = 0;
  button_list.clear();
  bein_player_list.clear();
  unfold_player_list.clear();
  win_player_list.clear();
  desk_cards.clear();
  schedule_desk_cards.clear();
  chip_pool_list.clear();
  card_list.clear();
  sit_player_list.clear();
  idle_seat_list.clear();
  // Seats are numbered from 1, as in the messages, and all start idle.
  for (int seat = 1; seat <= kSeats; ++seat) idle_seat_list[seat] = true;
  btn_sitdown_list.clear();
  btn_invite_list.clear();
  ajust_factor = 0;
  seat_id.reset();
  is_stand = true;
  is_pre_checkflod = is_pre_check = is_pre_callany = is_pre_flod = is_pre_callnum = false;
  cur_precall_num = 0;
  pre_speakstatu_time = 0;
  is_pre_showcard = false;
  play_count = 0;
  ranking = 1;
  is_sng_game = is_sng_over = false;
  wait_sng_out_list.clear();
  chat_list.clear();
}

// The reset follows the binding, so nothing that bind_widgets stores may be among the members that
// reset_state clears.
void UIRoomScene::ctor(Node& panel) {
  bind_widgets(panel);
  reset_state();
  // Stays hidden until set_total_chip_text gets an amount above zero.
  if (all_chip_widget) all_chip_widget->set_visible(false);
}

void UIRoomScene::bind_widgets(Node& panel) {
  // The felt is 1280 by 960 and centred; the table's coordinates are those of the 1280 by 720
  // frame in its middle, so that seats hanging below their places stay whole at every height.
  Node* ground = panel.get_child("backGround");
  if (ground) {
    ground->set_position(screenSize().centre());
    if (auto* felt = dynamic_cast<Image*>(ground->get_child("felt"))) {
      felt->set_picture(kFeltPicture);
      // On a guide table the felt takes no taps.
      if (!is_guide) set_touch_end(felt, [this](Node&) { back_touch(); });
    }
  }
  back = get_child(ground, "table");
  heguan = get_child(back.get(), "Image_9");
  // The home place was measured on an earlier panel's caption; set_room_caption measures it afresh
  // on first use.
  caption_home_.reset();
  light = get_child(back.get(), "light");
  if (light) light->set_visible(false);

  wait_panel = panel.get_child("wait_next");
  if (wait_panel) {
    wait_panel->set_visible(false);
    set_text(panel, "wait_next.text", Text::WaitNextHand);
    if (Node* loading = wait_panel->get_child("loading")) {
      // 30 degrees every 0.1 seconds make a full turn in 1.2 seconds.
      loading->every(kLoadingTurnEvery,
                     [loading] { loading->set_rotation(loading->rotation() + kLoadingTurn); });
    }
  }
  menu = panel.get_child("Image_3");
  if (menu) menu->set_visible(false);
  set_text(panel, "Image_3.btn_change1.Label_7", Text::ChangeTableWord);
  set_text(panel, "Image_3.btn_downandup1.Label_8", Text::StandUpWord);
  set_text(panel, "Image_3.btn_backmain1.Label_9", Text::MenuBackToLobby);

  bind_hand_chart(panel);
  all_chip_widget = panel.get_child("allchip");
  set_text(panel, "allchip.Label_3", Text::TotalPotCaption);

  set_touch_end(panel.get_child("btn_unfold"), [this](Node&) { btn_unfold_touch(); });
  set_touch_end(panel.get_child("btn_set"), [this](Node&) { btn_set_touch(); });
  set_touch_end(panel.get_child("btn_cardtype"), [this](Node&) { btn_cardtype_touch(); });
  set_touch_end(panel.get_child("btn_chat"), [this](Node&) { btn_chat_touch(); });
  if (Node* caption = panel.get_child("room_text")) {
    caption->set_visible(false);
    // Split around the dealer, who stays centred while the caption keeps to the top edge.
    stage().keep_placed(*caption, [this](Node&) { show_room_info(); });
  }

  bind_action_bar(panel);

  pre_speak_statu_widget = panel.get_child("prespeakstatu");
  if (pre_speak_statu_widget) pre_speak_statu_widget->set_visible(false);
  chip_pool_item = panel.get_child("chip_item");
  if (chip_pool_item) chip_pool_item->set_visible(false);
  if (back) {
    // Above the seats, which are added later at a lower order.
    auto& pots = back->add(std::make_unique<Node>(), kPotLayerOrder);
    pots.set_name("chip_pool_node");
    chip_pool_node = pots;
  }
  for (const char* hidden :
       {"sng", "sng_wait", "btn_down", "btn_invite", "check_show_card", "btn_show_card"}) {
    // Hidden for every kind of table here; show and the later course of the game bring back what
    // is needed.
    if (Node* node = panel.get_child(hidden)) node->set_visible(false);
  }
  set_text_in_custom_font(panel.get_child("sng_wait.Label_9"),
                          std::string(String_table(Text::SngWaitingTitle)) + " ");
  set_text(panel, "sng_wait.text", Text::SngPlayersMissingCaption);
}

void UIRoomScene::bind_hand_chart(Node& panel) {
  patterns = panel.get_child("patterns");
  if (patterns) patterns->set_visible(false);
  set_text(panel, "patterns.royal", Text::HandRoyalFlush);
  // Rows 11 to 19 run from the straight flush down to the high card.
  for (int row = kFirstChartRow; row <= kLastChartRow; ++row) {
    // The text ids are counted downwards: row 11 takes HandStraightFlush itself and row 19 the id
    // eight below it. The nine hand texts must therefore stay consecutive and in rising order of
    // strength.
    const int text = static_cast<int>(Text::HandStraightFlush) - (row - kFirstChartRow);
    set_text_in_custom_font(panel.get_child(fmt::format("patterns.Label_{}", row)),
                            String_table(text));
  }
}

void UIRoomScene::bind_action_bar(Node& panel) {
  speak_statu_widget = panel.get_child("speakstatu");
  if (speak_statu_widget) speak_statu_widget->set_visible(false);
  // On a short window the buttons would cover the plate of the lower right seat: they shrink and
  // sink a little; the raise panel above them keeps its size.
  constexpr double kShortWindow = 700;
  constexpr double kShortWindowButtonScale = 0.78;
  constexpr double kShortWindowSink = 10;
  // Again after every resize, which may make the window short or tall.
  for (const char* name : {"giveup", "check", "call", "addcall", "allin"}) {
    Node* button = speak_statu_widget ? speak_statu_widget->get_child(name) : nullptr;
    if (!button) continue;
    // The height is captured once, at binding, and each pass starts from it; starting from the
    // current height would sink the button 10 further on every resize. A window 640 high gives
    // scale 0.78 and a place 10 lower, while one of exactly 700 counts as tall and restores both.
    stage().keep_placed(*button, [laid_out = button->position().y](Node& node) {
      const bool short_window = screenSize().height < kShortWindow;
      node.set_scale(short_window ? kShortWindowButtonScale : 1);
      node.set_y(laid_out - (short_window ? kShortWindowSink : 0));
    });
  }
  set_text(panel, "speakstatu.giveup.Label_8", Text::ActionFold);
  set_text(panel, "speakstatu.call.Label_9", Text::ActionCall);
  set_text(panel, "speakstatu.addcall.Label_10", Text::ActionRaise);
  set_text(panel, "speakstatu.check.Label_11", Text::ActionCheck);
  set_text(panel, "speakstatu.allin.Label_12", Text::ActionAllIn);
  const auto tap = [&panel](std::string_view path, std::function<void()> handler) {
    set_touch_end(panel.get_child(path), [handler](Node&) { handler(); });
  };
  tap("speakstatu.giveup", [this] { btn_flod_touch(); });
  tap("speakstatu.call", [this] { btn_call_touch(); });
  tap("speakstatu.addcall", [this] { btn_raise_touch(); });
  tap("speakstatu.check", [this] { btn_check_touch(); });
  tap("speakstatu.allin", [this] { btn_allin_touch(); });
  tap("speakstatu.shortcut_select1.x5_blind", [this] { x5_blind_touch(); });
  tap("speakstatu.shortcut_select1.x4_blind", [this] { x4_blind_touch(); });
  tap("speakstatu.shortcut_select1.x3_blind", [this] { x3_blind_touch(); });
  tap("speakstatu.shortcut_select2.half_pot", [this] { half_pot_touch(); });
  tap("speakstatu.shortcut_select2.two_third_pot", [this] { two_third_touch(); });
  tap("speakstatu.shortcut_select2.double_pot", [this] { double_pot_touch(); });
}

// The seats and timers are released after the panel has closed; a second call finds the panel down
// and changes nothing.
void UIRoomScene::hide() {
  if (!is_up() || !_panel) {
    log_trace("UIRoomScene is already hide!");
    return;
  }
  close();
  remove_fun();
}

void UIRoomScene::key_back() {
  // The back key is passed on as a finished tap on the menu's lobby button. It has no target node,
  // so the handler must not rely on one.
  btn_backmain_touch({.target = nullptr, .name = Touch::Phase::Ended});
}

void UIRoomScene::remove_fun() {
  for (auto& [seat, player] : sit_player_list) {
    // UIPlayer::remove stops the seat's two chip timers, whose callbacks hold the seat's address;
    // it does not take the node off the screen. It has to run before the list is cleared, while
    // the seats can still be reached.
    if (player) player->remove();
  }
  sit_player_list.clear();
  _schedule_pre_speakstatu.reset();
  schedule_open_desk_card_.reset();
  allocation_chip.reset();
  schedule_sng_lose_.reset();
  schedule_sng_win_.reset();
  schedule_sng_other_lose_.reset();
  schedule_sng_observe_over_.reset();
  schedule_takehandlercards.reset();
}

void UIRoomScene::init_room(const game& msg) {
  if (!is_up()) return;
  if (is_sng) uMengUser("sng_successenternum");
  round_num = msg.round_num();
  all_chip = msg.value();
  // A shorter list leaves all four amounts as they were, instead of taking over a part of them.
  if (msg.values_size() >= kRoomValues) {
    min_chip = msg.values(0);
    max_chip = msg.values(1);
    s_blind_chip = msg.values(2);
    b_blind_chip = big_blind_of(s_blind_chip);
  }
  room = msg.room();
  desk = msg.desk();
  // Needs the blinds, room and desk stored above, as the caption is made of them.
  show_room_info();
  // A next user of 0 means that nobody is to act, so no hand is running and the newcomer sees the
  // waiting panel, except on sng and guide tables.
  is_game = msg.next_user() > 0;
  if (!is_game && !is_sng && !is_guide && wait_panel) wait_panel->set_visible(true);

  for (const std::string& text : msg.user_list()) {
    const auto record = user_record_fields(text);
    const auto parsed = record ? parse_user_record(*record) : std::nullopt;
    // A record that cannot be read costs just its own seat; the other players are still added.
    if (!parsed) continue;
    add_player(*record, parsed->seat, is_game);
  }
  if (sit_player_list.size() >= static_cast<std::size_t>(kSeats)) show_full_table_dialog();
  // Comes after the seating, because the marks are looked up in sit_player_list.
  mark_blinds(msg);
  if (msg.next_user() != 0) player_start_speak(msg.next_user(), msg.time());
  lay_board(msg);
  if (msg.value() > 0) set_total_chip_text(all_chip);
  updata_btn_sitdown();
}

void UIRoomScene::mark_blinds(const game& msg) {
  const auto mark = [this](int seat, auto&& apply) {
    // A seat number without a player, such as 0, finds nothing and leaves no mark.
    if (const auto found = sit_player_list.find(seat);
        found != sit_player_list.end() && found->second) {
      apply(*found->second);
    }
  };
  mark(msg.small_blind(), [](UIPlayer& player) { player.set_Blind(true, kSmallBlindMark); });
  mark(msg.big_blind(), [](UIPlayer& player) { player.set_Blind(true, kBigBlindMark); });
  mark(msg.banker(), [](UIPlayer& player) { player.set_Banker(true); });
}

// Codes that revent_cards rejects take no place, so the remaining cards fill the positions from
// the left without a gap.
void UIRoomScene::lay_board(const game& msg) {
  const std::vector<int> codes(msg.public_card().begin(), msg.public_card().end());
  std::vector<CardRecord> cards = revent_cards(codes);
  if (cards.size() > table_card_pos.size()) {
    log_warning(fmt::format("{} board cards; the extra ones are skipped", cards.size()));
    // Keeps the index into table_card_pos below within its bounds.
    cards.resize(table_card_pos.size());
  }
  if (!back) return;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const CardRecord& card = cards[i];
    auto widget = UICard::create(card.num, card.suit, card.origin_num);
    widget->set_position(table_card_pos[i]);
    // Slots count from 1 and positions from 0: a flop fills slots 1 to 3 from positions 0 to 2.
    const int slot = static_cast<int>(i) + 1;
    desk_cards[slot] = back->add(std::move(widget), kBoardOrder);
  }
}

void UIRoomScene::show_full_table_dialog() {
  // A dialog already on screen is kept, and the question is then not asked.
  if (the<UICommon>().is_up()) return;
  the<UICommon>().show(std::string(String_table(Text::TableFullQuestion)),
                       std::string(String_table(Text::WatchWord)),
                       std::string(String_table(Text::ChangeTableWord)), {},
                       [this] { click_change(); });
}

// Also runs whenever the stage places the caption again, possibly before init_room has brought the
// room and desk. In that case it returns early and the caption stays hidden.
void UIRoomScene::show_room_info() {
  if (!is_up() || is_guide || is_mtt) return;
  auto* caption = dynamic_cast<Label*>(_panel->get_child("room_text"));
  if (!caption) return;
  const std::string blinds = "Blind:" + NumToString(s_blind_chip) + "/" + NumToString(b_blind_chip);
  if (is_sng) {
    const SngLevel* level = find_sng(sng_room);
    // The prize shown is the entry fee without the room's share: a fee of 1100 with 100 for the
    // room gives 1000. An unknown level shows 0.
    const Chips prize = level ? level->entry_fee - level->room_fee : 0;
    return set_room_caption(*caption, "ID:SNG " + NumToString(prize), blinds);
  }
  if (desk == 0 || room == 0 || !is_cash_tier(room)) return;
  set_room_caption(*caption,
                   "ID:" + std::string(String_table(tier_name(room))) + " " + std::to_string(desk),
                   blinds);
}

// Can be called repeatedly: it first undoes an earlier split, then tries the whole text on one
// line, and splits it again if that line would cover the dealer.
void UIRoomScene::set_room_caption(Label& caption, const std::string& room_part,
                                   const std::string& blinds_part) {
  constexpr char kBlindsName[] = "room_blinds";
  constexpr double kGap = 12;
  Node* parent = caption.parent();
  if (!parent) return;
  // Without this, each new split would leave another blinds label behind.
  parent->remove_child(kBlindsName);
  const auto pinned_point = [&] { return parent->size().at(caption.pin()); };
  // Remembers the anchor and the offset from the pinned point, before a split changes them. With
  // the point at 640 and the caption at 660 the offset is 20; when a resize moves the point to
  // 700, the caption goes to 720.
  if (!caption_home_) caption_home_ = {caption.anchor(), caption.position() - pinned_point()};
  caption.set_anchor(caption_home_->first);
  caption.set_position(pinned_point() + caption_home_->second);
  caption.set_text(room_part + "   " + blinds_part);
  caption.set_visible(true);
  // The overlap is measured on the joined text at its home place, so both must be set before this
  // test.
  if (!heguan || caption.screen_box().intersection(heguan->screen_box()).empty()) return;
  const Rect dealer = heguan->screen_box();
  const double y = caption.screen_position().y;
  // Cloned while the caption still has its full style; the name lets the next call find and remove
  // the copy.
  auto blinds = clone_of(caption);
  blinds->set_name(kBlindsName);
  caption.set_text(room_part);
  // Anchored by its right edge here, and the blinds by their left edge below, so that both parts
  // grow away from the dealer. A dealer from 600 to 680 puts the end of the room part at 588 and
  // the start of the blinds at 692, in screen units.
  caption.set_anchor({1, caption.anchor().y});
  caption.set_position(parent->from_screen({dealer.origin.x - kGap, y}));
  blinds->set_text(blinds_part);
  blinds->set_anchor({0, blinds->anchor().y});
  blinds->set_position(parent->from_screen({dealer.right() + kGap, y}));
  parent->add(std::move(blinds), caption.order());
}

void UIRoomScene::set_total_chip_text(Chips num) {
  if (!is_up() || !all_chip_widget) return;
  // An empty pot hides the whole plate instead of showing a zero.
  if (num <= 0) return all_chip_widget->set_visible(false);
  set_text_in_custom_font(all_chip_widget->get_child("Label_8"), NumToString(num));
  all_chip_widget->set_visible(true);
}

void UIRoomScene::updata_gold() {}

// Codes without a card are logged and left out, so the result can be shorter than the input and
// its indexes need not match.
std::vector<CardRecord> UIRoomScene::revent_cards(std::span<const int> codes) const {
  std::vector<CardRecord> cards;
  for (const int code : codes) {
    log_trace(std::to_string(code));
    if (const auto card = card_record(code)) {
      cards.push_back(*card);
    } else {
      log_warning("card index is out of range!");
    }
  }
  return cards;
}

std::vector<CardRecord> UIRoomScene::revent_cards(std::span<const std::string> codes) const {
  std::vector<int> numbers;
  for (const std::string& text : codes) {
    int code = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The whole text must be one number: "12" passes, while "12a", " 12" and an empty text are
    // skipped. "-1" passes too, and its fate is left to card_record.
    if (error != std::errc{} || end != text.data() + text.size()) {
      log_trace(text);
      log_warning("card is not a number!");
      continue;
    }
    numbers.push_back(code);
  }
  return revent_cards(numbers);
}

}  // namespace zerov
