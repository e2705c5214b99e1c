/*
 * Lets the player send feedback and opens the history of earlier entries. `ctor` wires the box and
 * starts the cursor, whose tick refreshes hint and count. `send` posts the text, and an accepted
 * reply adds an entry to `Fankuidata` and remembers the text, so that repeating it in the same
 * showing is refused. `hide` forgets that text and reports how long the box was open.
 */
#include "social/fankui.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <utility>

#include "account/user_info.h"
#include "core/logging.h"
#include "core/node_helpers.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_show_string.h"
#include "core/util.h"
#include "engine/action.h"
#include "engine/label.h"
#include "engine/text_field.h"
#include "lobby/menu_scene.h"
#include "net/http_util.h"
#include "social/fankui_list.h"
#include "social/fankuidata.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr double kBoxDrop = 15;  ///< the box stands this far below the screen's centre
constexpr Seconds kSendWindow = 3;
// Ten characters of date, one blank and eight of time.
constexpr std::size_t kStampLength = 19;
constexpr char kLongest[] = "/240";  ///< shown only: a longer text goes all the same

void toast(Text id) { the<UIShowString>().show_only(std::string(String_table(id))); }

// Null when the box or the child is missing or the child is no text field; callers check for it.
TextField* field_of(Node* box) {
  return box ? dynamic_cast<TextField*>(box->get_child("content")) : nullptr;
}

}  // namespace

void Fankui::show() {
  // The badge sits inside the box, so it is set after opening. A flag not yet known counts as
  // nothing new.
  if (open()) set_badge(the<MenuScene>().has_new_fankui.value_or(false));
  start_time = services().clock().now();
}

void Fankui::ctor(Node& panel) {
  // `hide` leaves this true; unless it were reset here, a newly built box could not be closed.
  hiding_ = false;
  bind_box(panel);
  if (!bg) return;
  // Subtracting moves the box down, as y grows upwards.
  bg->set_y(bg->position().y - kBoxDrop);
  set_label_text(bg->get_child("head"), String_table(Text::FeedbackTitle));
  set_label_text(bg->get_child("send.label"), String_table(Text::SendWord));
  set_label_text(bg->get_child("feedbacklist.label"), String_table(Text::ChatHistoryTab));
  if (Node* close = bg->get_child("goback")) close->on_tap([this](Node&) { hide(); });
  if (Node* button = bg->get_child("send")) button->on_tap([this](Node&) { send(); });
  if (Node* history = bg->get_child("feedbacklist")) {
    history->on_tap([this](Node&) { FanKuiList(); });
  }
  set_label_text(bg->get_child("text"), String_table(Text::FeedbackHint));
  TextField* field = field_of(bg.get());
  if (field) {
    field->on_edit([this](TextField&, TextField::Event event) {
      if (event == TextField::Event::Changed) sch.edited();
    });
  }
  auto* cursor = dynamic_cast<Label*>(field ? field->get_child("guangbiao") : nullptr);
  if (cursor) {
    sch.start(*cursor, *field, BlinkingCursor::Typed::Hides,
              [this](const std::string& typed) { guangbiaoshan(typed); });
  }
  // Fills the count at once instead of leaving it to the cursor's first tick.
  count();
}

void Fankui::guangbiaoshan(const std::string& typed) {
  if (Node* hint = bg ? bg->get_child("text") : nullptr) hint->set_visible(typed.empty());
  count();
}

void Fankui::FanKuiList() {
  if (bg) bg->run(act::scale_to(kDialogPopIn, kDialogSmallScale));
  play_sound_effect(kClick);
  the<FankuiList>().show();
  // The news is cleared in three places: the badge here, the flag that the next `show` reads, and
  // the menu's own state.
  set_badge(false);
  the<MenuScene>().has_new_fankui = false;
  the<MenuScene>().set_fankui_statu(false);
}

void Fankui::count() {
  const TextField* field = field_of(bg.get());
  // With no field the label reads "0/240".
  set_label_text(bg ? bg->get_child("length") : nullptr,
                 std::to_string(field ? widthSingle(field->value()) : 0) + kLongest);
}

void Fankui::set_badge(bool shown) {
  if (Node* badge = bg ? bg->get_child("feedbacklist.new") : nullptr) badge->set_visible(shown);
}

void Fankui::hide() {
  // `exchange` sets the flag and returns its old value, so the first call goes on and a repeated
  // one stops before it plays the sound or reports the time again. With no panel the flag is not
  // touched.
  if (!_panel || std::exchange(hiding_, true)) return;
  // The next showing may send the same text again.
  sendContent.clear();
  play_sound_effect(kClick);
  sch.stop();
  uMengUser_time("feedback_time", "feedback_scene_time", services().clock().now() - start_time);
  DialogPanel::hide();
}

void Fankui::send() {
  const TextField* field = field_of(bg.get());
  if (!field) return;
  const std::string text = field->value();
  if (text.empty()) return toast(Text::EmptyTextTip);
  // Only the last accepted text is compared: after A and then B, A goes through again.
  if (text == sendContent) return toast(Text::Str_email_sended);
  // One clock reading serves both the readable time and the numeric stamp of the entry, so the two
  // agree. Rounded down, 100.9 becomes second 100.
  const double sent_at = services().clock().now();
  // "%Y-%m-%d %H:%M:%S" in local time, without the stamp's trailing blanks.
  const std::string sent_text =
      time_stamp(static_cast<std::time_t>(std::floor(sent_at))).substr(0, kStampLength);
  ApiQuery query("Feedback", "var");
  query.add_uri("content", text).add("id", UserInfo().userId);
  the<HttpUtil>().php_send(query, {.on_reply =
                                       [this, text, sent_at, sent_text](const std::string& body) {
                                         const auto reply = probufData(body);
                                         // The text is not remembered here, so the player can send
                                         // it again unchanged.
                                         if (!reply || !reply->result()) return;
                                         // A reply that comes after closing must not bring back
                                         // the text `hide` cleared; the entry is still added and
                                         // the toast shown.
                                         if (is_up()) sendContent = text;
                                         toast(Text::FeedbackSent);
                                         uMengUser("feedback_successnum");
                                         auto& store = the<Fankuidata>();
                                         // The entry takes its content from the reply, not from
                                         // the field, and its times from the moment of sending.
                                         // The order is content, readable time, gender, stamp.
                                         store.add_fankui_data(add_fankui_with_str(
                                             fmt::format("{},{},{},{}", reply->feedbackcontent(),
                                                         sent_text, reply->gender(), sent_at)));
                                         // Sorted again because the new entry has just been added.
                                         store.sortList();
                                       },
                                   .on_failure = [] { toast(Text::SendFailed); },
                                   .delay_time = kSendWindow});
}

}  // namespace zerov
