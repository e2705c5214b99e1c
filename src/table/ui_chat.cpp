// The table chat panel, and the forms of its lines.

#include "table/ui_chat.h"

#include <regex>

#include "account/configuration.h"
#include "account/user_info.h"
#include "core/node_helpers.h"
#include "core/picture_families.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui_show_string.h"
#include "core/util.h"
#include "engine/action.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "engine/text_field.h"
#include "game.pb.h"
#include "net/cmd.h"
#include "net/net.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"

namespace zerov {
namespace {

constexpr char kTransparent[] = "res/temp/transparent.png";
/// More digits than this name no picture, whatever they say.
constexpr std::size_t kLongestNumber = 9;
/// The history rows: white text wrapped at this width, and the room round it.
constexpr double kRecordSize = 28;
constexpr double kRecordWrap = 475;
constexpr double kRecordPadding = 20;
/// The mention list cuts names longer than this, to `kCutName` bytes and "...".
constexpr std::size_t kLongestName = 21;
constexpr std::size_t kCutName = 20;
/// The emoticon grid: four to a row, each at 1.5 times its size.
constexpr int kFacesPerRow = 4;
constexpr double kFaceScale = 1.5;
constexpr double kFaceCell = 128;
constexpr double kFaceRow = 104;
/// The three tabs: phrases, history, emoticons.
constexpr const char* kTabs[] = {"check_common", "check_record", "check_face"};
/// The history is laid out and scrolled to its end this long after the build.
constexpr Seconds kScrollDelay = 0.1;

// The panel keeps no history or seats of its own; it reads both from the table when it needs them.
UIRoomScene& table() { return the<UIRoomScene>(); }

}  // namespace

// The forms of a line

std::optional<int> emoticon_number(std::string_view line) {
  // Built once, on the first call. The search finds the pattern anywhere in the line, and the
  // first match counts.
  static const std::regex kEmoticon("#([0-9]+)#");
  // `std::smatch` works on `std::string` iterators, so a view needs its own match type.
  std::match_results<std::string_view::const_iterator> found;
  if (!std::regex_search(line.begin(), line.end(), found, kEmoticon)) return std::nullopt;
  std::string digits = found[1].str();
  // Drops leading zeros but leaves at least one digit: "007" becomes "7", and "000" becomes "0"
  // because the cut is limited to the length less one.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  // Counted after the zeros are gone. Nine digits are at most 999999999, which fits an `int`, so
  // `std::stoi` can't overflow.
  if (digits.size() > kLongestNumber) return std::nullopt;
  return std::stoi(digits);
}

// The form that `emoticon_number` reads back: 5 becomes "#5#".
std::string emoticon_line(int number) { return "#" + std::to_string(number) + "#"; }

// The space at the end belongs to the mention, so `with_mention` removes it together with the
// name.
std::string mention_of(std::string_view name) { return "@" + std::string(name) + " "; }

// Swaps one mention for another: "@Ann hello" with the previous "@Ann " and the new "@Bob "
// becomes "@Bob hello".
std::string with_mention(std::string text, std::string_view previous, std::string_view mention) {
  // An empty text is found at every position and erasing it changes nothing, so the loop would
  // never end.
  if (!previous.empty()) {
    // The search goes on at the same place, since erasing has moved the rest of the text there.
    for (auto at = text.find(previous); at != std::string::npos; at = text.find(previous, at)) {
      text.erase(at, previous.size());
    }
  }
  return std::string(mention) + text;
}

// The panel

void UIChat::show() {
  if (is_up() && !closing_) {
    log_trace("UIChat is already exist!");
    return;
  }
  // One shrinking away goes now, with its back-key entry, so that the button opens a fresh one.
  close();
  // Cleared by hand, as the last step of a running shrink, which also clears it, may not have been
  // reached.
  closing_ = false;
  // A mention from an earlier opening must not turn up in front of a phrase.
  at_str.clear();
  open();
  // Without the box the panel opens at once, with nothing to grow.
  if (!bg) return;
  bg->set_scale(kSmall);
  bg->run(act::scale_to(kGrow, 1));
}

void UIChat::hide() {
  // A second call during the shrinking does nothing, so the animation is not started again.
  if (!_panel || closing_) return;
  if (!bg) return close();
  // Set while the panel is still up; it lets `show` tell a closing panel from an open one.
  closing_ = true;
  // The growing may still run, and both actions would set the scale.
  bg->stop_actions();
  bg->run(act::sequence({act::scale_to(kShrink, kSmall), act::call([this] {
                           closing_ = false;
                           close();
                         })}));
}

// Looks up the layout's nodes first, because the history, the phrases, the emoticons and the tabs
// are all built through these members. A node that the layout lacks gives null, and the part that
// needs it is left out.
void UIChat::ctor(Node& panel) {
  bg = panel.get_child("bg");
  input = dynamic_cast<TextField*>(panel.get_child("bg.input"));
  if (input) {
    // Over the layout's dark field, so the text keeps the light colour of every other field.
    input->set_picture(kTransparent);
    input->options().max_length = kMaxInput;
  }
  if (auto* send = dynamic_cast<Button*>(panel.get_child("bg.btn_send"))) {
    send->set_title(String_table(Text::ChatSend));
    set_custom_font(&send->title());
  }
  // The button and the area both send, so a tap on either does the same.
  set_touch_end(panel.get_child("bg.btn_send"), [this](Node&) { btn_send_touch(); });
  set_touch_end(panel.get_child("bg.send_area"), [this](Node&) { btn_send_touch(); });
  set_touch_end(panel.get_child("bg.btn_at"), [this](Node&) { btn_at_touch(); });
  set_touch_end(panel.get_child("bg.at_panel.btn_back"), [this](Node&) { btn_back_touch(); });

  list_common = dynamic_cast<ListView*>(panel.get_child("bg.list_common"));
  list_record = dynamic_cast<ListView*>(panel.get_child("bg.list_record"));
  list_at = dynamic_cast<ListView*>(panel.get_child("bg.at_panel.list_at"));
  face_grid = panel.get_child("bg.face_grid");
  at_panel = panel.get_child("bg.at_panel");
  if (at_panel) at_panel->set_visible(false);

  // The history of this table, by the current mute list.
  const auto& entries = table().chat_list;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const ChatEntry& entry = entries[index];
    // Rows are numbered from 1, and `record_touch` subtracts the 1 again.
    add_msg(entry.str, entry.name, index + 1, entry.user_id);
  }
  if (list_record) {
    // The list is tested again when the delay ends, since the panel may have closed by then.
    list_record->after(kScrollDelay, [list = list_record] {
      if (list) list->jump_to_end();
    });
  }

  // In the same order as `kTabs` and the lists in `select_tab`. `Text::None` marks the tab that
  // gets no text.
  const std::pair<const char*, Text> tabs[] = {{"bg.check_common", Text::ChatPhrasesTab},
                                               {"bg.check_record", Text::ChatHistoryTab},
                                               {"bg.check_face", Text::None}};
  for (int tab = 0; tab < 3; ++tab) {
    auto* box = dynamic_cast<CheckBox*>(panel.get_child(tabs[tab].first));
    if (!box) continue;
    if (tabs[tab].second != Text::None) {
      set_text_in_custom_font(box->get_child("label"), String_table(tabs[tab].second));
    }
    box->on_change([this, tab](CheckBox& changed) {
      // Only a box that becomes selected switches the tab. Reacting to the one being cleared as
      // well would switch back to the tab just left.
      if (changed.selected()) select_tab(tab);
    });
  }
  build_phrases();
  build_faces();
  // Comes after the building, so that the phrases are shown and the other two lists are hidden.
  select_tab(0);
}

// Makes one tab current: its box is selected and its list shown, and the other two are cleared and
// hidden. The mention list lies over the tabs, so it is hidden too.
void UIChat::select_tab(int tab) {
  if (!bg) return;
  Node* lists[] = {list_common.get(), list_record.get(), face_grid.get()};
  for (int other = 0; other < 3; ++other) {
    if (auto* box = dynamic_cast<CheckBox*>(bg->get_child(kTabs[other]))) {
      box->set_selected(other == tab);
    }
    if (lists[other]) lists[other]->set_visible(other == tab);
  }
  if (at_panel) at_panel->set_visible(false);
}

void UIChat::build_phrases() {
  if (!list_common || !bg) return;
  Node* original = bg->get_child("phrase_item");
  if (!original) return;
  for (int number = 0; number < kChatPhraseCount; ++number) {
    // The layout's row serves as a pattern and stays where it is; the copies go into the list.
    std::unique_ptr<Node> row = original->clone();
    row->set_visible(true);
    // The phrases are addressed by counting up from the first, so their text ids have to stay
    // consecutive.
    const std::string phrase(String_table(Text(int(Text::FirstChatPhrase) + number)));
    set_text_in_custom_font(row->get_child("text"), phrase);
    // The phrase replaces what was typed but keeps the chosen mention. `at_str` is read at the
    // tap, so a mention chosen after the build counts.
    set_touch_end(row.get(), [this, phrase](Node&) { set_input_text(at_str + phrase); });
    list_common->add(std::move(row));
  }
}

void UIChat::build_faces() {
  if (!face_grid) return;
  const double top = face_grid->size().height;
  for (int number = 1; number <= kEmoticonCount; ++number) {
    auto face = std::make_unique<Image>(kEmoticons.picture(number));
    face->set_scale(kFaceScale);
    face->set_tag(number);
    // Pictures are numbered from 1, but grid cells from 0.
    const int place = number - 1;
    // Both divisions are whole, and 0.5 moves to the middle of the cell. Number 6 is place 5, so
    // column 1 and row 1: x is 128 * 1.5 = 192, and y is 156 below the top.
    face->set_position(
        {kFaceCell * (place % kFacesPerRow + 0.5), top - kFaceRow * (place / kFacesPerRow + 0.5)});
    face->set_name("face" + std::to_string(number));
    set_touch_end(face.get(), [this, number](Node&) { face_touch(number); });
    face_grid->add(std::move(face));
  }
}

void UIChat::add_msg(const std::string& text, const std::string& name, std::size_t index,
                     std::int64_t user_id) {
  // A muted player's line gets no row. Its index in the table's history stays used, so the rows
  // after it still point to their own entries.
  if (the<configuration>().get_is_masker(user_id)) return;
  if (!list_record || !bg) return;
  Node* original = bg->get_child("record_item");
  if (!original) return;
  std::unique_ptr<Node> row = original->clone();
  row->set_visible(true);
  row->set_tag(static_cast<int>(index));
  // "]" and a full-width colon.
  auto words = std::make_unique<Label>(
      "[" + name + "]\xEF\xBC\x9A" + text,
      TextStyle{.font = {.size = kRecordSize}, .wrap_width = kRecordWrap, .align = Align::Left});
  words->set_anchor({0, 0.5});
  // A long line makes the row taller: words 100 high need 120, while a short line keeps the height
  // of the pattern.
  const double height = std::max(row->size().height, words->size().height + kRecordPadding);
  row->set_size({row->size().width, height});
  // The anchor is the middle of the left edge, so the text is centred in height whatever the row
  // measures.
  words->set_position({kRecordPadding, height / 2});
  words->set_name("text");
  row->add(std::move(words));
  // Moved to the bottom edge, as the row may have grown.
  if (Node* line = row->get_child("line")) line->set_position({line->position().x, 0});
  set_touch_end(row.get(), [this, index](Node&) { record_touch(index); });
  list_record->add(std::move(row));
}

void UIChat::record_touch(std::size_t index) {
  const auto& entries = table().chat_list;
  // The history is read at the tap, so the index is checked against its present length. Testing
  // for 1 first keeps the unsigned subtraction from wrapping.
  if (index >= 1 && index <= entries.size()) set_input_text(entries[index - 1].str);
}

// The mention list

void UIChat::btn_at_touch() {
  for (Node* list : {static_cast<Node*>(list_common.get()), static_cast<Node*>(list_record.get()),
                     face_grid.get()}) {
    // The tab boxes stay as they are, so that `btn_back_touch` can find the tab to return to.
    if (list) list->set_visible(false);
  }
  if (at_panel) at_panel->set_visible(true);
  fill_mentions();
}

void UIChat::fill_mentions() {
  if (!list_at || !bg) return;
  // Filled afresh at each opening, so it shows who sits now and nobody twice.
  list_at->remove_children();
  Node* original = bg->get_child("at_item");
  if (!original) return;
  for (const auto& [seat, player] : table().sit_player_list) {
    // Skips free seats and the player, who can't mention himself.
    if (!player || player->get_useid() == UserInfo().userId) continue;
    const std::int64_t user_id = player->get_useid();
    // Copied, because the tap may come after the player has left the seat.
    const std::string name = player->get_name();
    std::unique_ptr<Node> row = original->clone();
    row->set_visible(true);
    row->set_tag(static_cast<int>(user_id));
    // The cut name is for display; the mention below uses the whole one.
    set_text_in_custom_font(row->get_child("name"), name.size() > kLongestName
                                                        ? get_bytestr(name, kCutName) + "..."
                                                        : name);
    set_touch_end(row.get(), [this, name](Node&) {
      const std::string mention = mention_of(name);
      // The old mention must still be in `at_str` here, as it is what gets removed. The new one is
      // stored afterwards.
      set_input_text(with_mention(input_text(), at_str, mention));
      at_str = mention;
    });
    // `row` is empty after the move, so the head is looked up in the node that the list returns.
    Node& added = list_at->add(std::move(row));
    if (auto* head = dynamic_cast<Image*>(added.get_child("head"))) {
      auto& heads = the<UserInfoUtil>();
      BriefInfo info;
      if (const auto known = heads.UserInfoList.find(user_id); known != heads.UserInfoList.end()) {
        info = known->second;
      }
      // The seat's own picture replaces the remembered one; a player not yet in the list starts
      // from an empty record.
      info.headImageUrl = player->get_head_image();
      heads.show_head(*head, user_id, info);
    }
  }
}

void UIChat::btn_back_touch() {
  if (at_panel) at_panel->set_visible(false);
  if (!bg) return;
  for (int tab = 0; tab < 3; ++tab) {
    auto* box = dynamic_cast<CheckBox*>(bg->get_child(kTabs[tab]));
    // Selecting the tab again shows the list that `btn_at_touch` hid.
    if (box && box->selected()) return select_tab(tab);
  }
}

// Sending

std::string UIChat::input_text() const { return input ? input->value() : std::string(); }

void UIChat::set_input_text(std::string_view text) {
  if (input) input->set_value(text);
}

void UIChat::btn_send_touch() {
  uMengUser("play_chatnum");
  // Read before the field is cleared. The clearing happens on all paths, so a line refused for
  // want of a seat is gone too.
  const std::string text = input_text();
  at_str.clear();
  set_input_text("");
  // Sending needs both a text and a seat; `seat_id` is 0 for someone who only watches.
  if (!text.empty() && table().seat_id) {
    game message;
    message.set_cmd(static_cast<int>(Cmd::Chat));
    message.set_msg(text);
    the<net>().sendMsg(message);
    return hide();
  }
  // An empty line leaves the panel open for another try, while a player without a seat gets the
  // other tip and the panel closes.
  if (text.empty())
    return the<UIShowString>().show_game_tip(std::string(String_table(Text::ChatEmptyTip)));
  the<UIShowString>().show_game_tip(std::string(String_table(Text::ChatNotSeatedTip)));
  hide();
}

// An emoticon is sent at once as an ordinary chat line, such as "#12#", and does not pass through
// the input field.
void UIChat::face_touch(int number) {
  game message;
  message.set_cmd(static_cast<int>(Cmd::Chat));
  message.set_msg(emoticon_line(number));
  the<net>().sendMsg(message);
  hide();
}

}  // namespace zerov
