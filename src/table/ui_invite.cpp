// The invitation panel at the table.

#include "table/ui_invite.h"

#include <charconv>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/node_helpers.h"
#include "core/text_records.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/util.h"
#include "engine/action.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "game.pb.h"
#include "net/cmd.h"
#include "net/http_util.h"
#include "net/net.h"
#include "table/ui_room_scene.h"

namespace zerov {
namespace {

constexpr char kLoading[] = "res/temp/loading.png";
constexpr char kMale[] = "Invite_male.png";
constexpr char kFemale[] = "invite_female.png";
constexpr char kInvited[] = "invited.png";
/// Names longer than this are cut to `kCutName` bytes and "...".
constexpr std::size_t kLongestName = 8;
constexpr std::size_t kCutName = 7;
/// The record's fields.
enum Field { Id, Name, Head, Sex, IsPlay, Chips_, kFields };

// The whole text must be one number that fits `T`: "12" gives 12, while "", "12a", " 12" and an
// overflowing value give none. `from_chars` stops at the first character it cannot use, so `end`
// is compared with the end of the text to refuse a tail.
template <class T>
std::optional<T> number_of(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A reply can come after the player has closed the panel or left the table, so both request
// callbacks ask this before they touch a node.
bool table_and_panel_up() { return the<UIRoomScene>().is_up() && the<UIInvite>().is_up(); }

}  // namespace

std::optional<FriendRecord> parse_friend(std::string_view record) {
  // A name that holds "," is read whole; a short record reads its missing fields' defaults.
  const std::vector<std::string> fields =
      fields_from_both_ends(record, kFields, Name).value_or(split(record, ","));
  // An index past the last field gives an empty view, which `number_of` turns into none. The views
  // point into `fields`, so text that outlives this call has to be copied.
  const auto field = [&](Field at) {
    return at < int(fields.size()) ? std::string_view(fields[at]) : std::string_view();
  };
  const auto id = number_of<std::int64_t>(field(Id));
  if (!id) return std::nullopt;
  // With a comma in the name, "7,A,B,h.png,2,0,500" gives id 7, name "A,B", head "h.png", sex 2,
  // not playing and 500 chips.
  return FriendRecord{.user_id = *id,
                      .name = std::string(field(Name)),
                      .head = std::string(field(Head)),
                      .sex = number_of<int>(field(Sex)),
                      .is_play = number_of<int>(field(IsPlay)) == 1,
                      .chips = number_of<Chips>(field(Chips_)).value_or(0)};
}

// Lengths are bytes, not characters: "Jonathan" (8) stays whole and "Christine" (9) becomes
// "Christi...". Three characters of 3 bytes each make 9, and since only two of them fit into 7
// bytes, 6 bytes and the dots remain.
std::string invite_name(std::string_view name) {
  return name.size() > kLongestName ? get_bytestr(name, kCutName) + "..." : std::string(name);
}

void UIInvite::show() {
  if (is_up()) {
    log_trace("UIInvite is already exist!");
    return;
  }
  // The slide in `hide()` clears this flag only in its last step. A panel removed in mid-slide
  // would leave it set, and the next `hide()` would do nothing.
  closing_ = false;
  open();
  if (!bg) return;
  // Against the left edge, centred in height, at once.
  bg->stop_actions();
  // With the anchor on the left edge, x 0 puts the whole width inside the window.
  bg->set_anchor({0, 0.5});
  bg->set_position({0, screenSize().height / 2});
  bg->set_pin({0, 0.5});

  ApiQuery query("FriendList", "friends");
  query.add("pageIndex", -1).add("id", UserInfo().userId);
  the<HttpUtil>().php_send(query, {.on_reply = [this](const std::string& body) { fill(body); },
                                   .on_failure =
                                       [this] {
                                         if (table_and_panel_up()) remove_wait();
                                       },
                                   .delay_time = kThrottle});

  auto spinner = std::make_unique<Image>(kLoading);
  spinner->set_scale(kSpinScale);
  spinner->set_position({bg->size().width / 2, bg->size().height / 2});
  spinner->set_name("wait");
  Image& shown = bg->add(std::move(spinner), 10);
  // Each step turns 30 degrees in 0.1 s, so a full turn takes 12 steps, or 1.2 s.
  shown.run(act::forever(act::rotate_by(kSpinStep, kSpinAngle)));
  wait = shown;
}

void UIInvite::ctor(Node& panel) {
  bg = panel.get_child("bg");
  list = dynamic_cast<ListView*>(panel.get_child("bg.list"));
  if (list) list->set_scroll_bar_opacity(0);
  item = panel.get_child("bg.item");
  // The item is only the template that `fill()` clones for each friend; it stays hidden, and the
  // clones are made visible.
  if (item) item->set_visible(false);
  empty_text = panel.get_child("bg.empty");
  if (empty_text) empty_text->set_visible(false);
  set_text_in_custom_font(panel.get_child("bg.title"), String_table(Text::InviteListTitle));
  if (auto* empty = dynamic_cast<Label*>(empty_text.get())) set_custom_font(empty);
}

void UIInvite::remove_wait() {
  wait.remove();
  wait = nullptr;
}

// Turns the reply into rows, replacing those already there. A body that cannot be decoded counts
// as zero records and so ends at the empty text.
void UIInvite::fill(const std::string& body) {
  if (!table_and_panel_up() || !list || !item) return;
  remove_wait();
  list->remove_children();
  const std::optional<RequestData> reply = probufData(body);
  const int count = reply ? reply->arr_size() : 0;
  for (int index = 0; index < count; ++index) {
    const std::optional<FriendRecord> record = parse_friend(reply->arr(index));
    if (!record) {
      log_trace("a friend record without an id: " + reply->arr(index));
      continue;
    }
    std::unique_ptr<Node> row = item->clone();
    row->set_visible(true);
    if (auto* button = dynamic_cast<Button*>(row->get_child("btn_invite"))) {
      button->set_title(String_table(Text::InviteWord));
      set_custom_font(&button->title());
      button->set_tag(static_cast<int>(record->user_id));
      set_touch_end(button, [this](Node& tapped) { btn_invite_touch(tapped); });
      // A friend at a table gets the same picture as an invited one, but another status text, and
      // the button takes no touch.
      if (record->is_play) {
        set_text_in_custom_font(row->get_child("status"), String_table(Text::FriendPlayingStatus));
        button->set_picture(kInvited);
        button->set_title("");
        button->set_touch_enabled(false);
      }
    }
    if (auto* sex = dynamic_cast<Image*>(row->get_child("sex"))) {
      sex->set_picture(record->sex == 1 ? kMale : kFemale);
    }
    set_text_in_custom_font(row->get_child("name"), invite_name(record->name));
    set_text_in_custom_font(row->get_child("chips"), conventNumToStingWith2(record->chips).text);
    // `row` is empty after the move, so the head is reached through the reference to the added
    // node.
    Node& added = list->add(std::move(row));
    if (auto* head = dynamic_cast<Image*>(added.get_child("head"))) {
      // A fresh record: the list's address and sex replace what was known.
      the<UserInfoUtil>().show_head(
          *head, record->user_id,
          {.headImageUrl = record->head, .sex = record->sex.value_or(male)});
    }
  }
  if (count == 0 && empty_text) {
    set_text_in_custom_font(empty_text.get(), String_table(Text::InviteListEmpty));
    empty_text->set_visible(true);
  }
}

void UIInvite::btn_invite_touch(Node& button) {
  Node* row = button.parent();
  // Without a status label there is nowhere to keep the sent mark, so nothing is sent either.
  auto* status = row ? dynamic_cast<Label*>(row->get_child("status")) : nullptr;
  // The sent mark is the status text itself: a row invites once.
  if (!status || status->text() == String_table(Text::InvitedStatus)) return;
  game message;
  message.set_cmd(static_cast<int>(Cmd::Invite));
  message.set_token(UserInfo().sessionId);
  message.set_user_id(button.tag());
  the<net>().sendMsg(message);
  if (auto* shown = dynamic_cast<Button*>(&button)) {
    shown->set_picture(kInvited);
    shown->set_title("");
  }
  button.set_touch_enabled(false);
  set_text_in_custom_font(status, String_table(Text::InvitedStatus));
}

void UIInvite::hide() {
  // The panel still counts as up while it slides; the flag keeps a second call from stopping the
  // slide and starting another from halfway.
  if (!is_up() || closing_) return;
  if (!bg) return close();
  closing_ = true;
  bg->stop_actions();
  const Rect box = bg->bounding_box();
  // The move is as long as the distance from the window's left edge to the panel's right edge: a
  // panel 400 wide at x 0 moves by -400 and ends just out of sight. Only then is it closed, since
  // closing first would cut the slide off.
  bg->run(act::sequence({act::move_by(kSlideOut, {-box.right(), 0}), act::call([this] {
                           closing_ = false;
                           close();
                           wait = nullptr;
                         })}));
}

}  // namespace zerov
