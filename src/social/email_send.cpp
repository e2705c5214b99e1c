/*
 * Lets the player write a mail to one recipient and posts it through `HttpUtil`. `show` must fill
 * in the recipient before the panel is built, because `ctor` writes the name into a label. While
 * the panel is up, the cursor's tick keeps hint and count in step with the field. Each showing has
 * its own stamp, and a reply acts only if the stamp it was sent under is still current.
 */
#include "social/email_send.h"

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/node_helpers.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_show_string.h"
#include "engine/action.h"
#include "engine/label.h"
#include "engine/text_field.h"
#include "net/http_util.h"
#include "social/email.h"
#include "social/friend_system.h"

namespace zerov {
namespace {

constexpr Seconds kSendWindow = 3;
constexpr Seconds kOpenerGrow = 0.15;
constexpr char kTitle[] = "hello";

void toast(Text text) { the<UIShowString>().show_only(std::string(String_table(text))); }

}  // namespace

void EmailSend::show(std::int64_t recipient_id, std::string recipient_name) {
  id = recipient_id;
  name = std::move(recipient_name);
  send_tag = services().clock().now();
  open();
}

void EmailSend::ctor(Node& panel) {
  bind_box(panel);
  if (!bg) return;
  if (Node* close = bg->get_child("close")) close->on_tap([this](Node&) { hide(); });
  if (Node* send = bg->get_child("sendbtn")) {
    set_label_text(send->get_child("label"), String_table(Text::SendWord));
    send->on_tap([this](Node&) { sendEmail(); });
  }
  set_label_text(bg->get_child("toname"), std::string(String_table(Text::Str_email_to)) + name);
  set_label_text(bg->get_child("text"), String_table(Text::MailComposeHint));
  auto* field = dynamic_cast<TextField*>(bg->get_child("msg"));
  auto* cursor = dynamic_cast<Label*>(bg->get_child("msg.guangbiao"));
  if (field && cursor) {
    field->on_edit([this](TextField&, TextField::Event event) {
      if (event == TextField::Event::Changed) cursor_.edited();
    });
    // Started only when both nodes exist; without them neither hint nor count follows the text.
    cursor_.start(*cursor, *field, BlinkingCursor::Typed::Hides,
                  [this](const std::string& typed) { guangbiaoshan(typed); });
  }
}

void EmailSend::guangbiaoshan(const std::string& typed) {
  if (!bg) return;
  if (Node* hint = bg->get_child("text")) hint->set_visible(typed.empty());
  // The count is `widthSingle` of the text, not its bytes: a width of 12 reads "12/240".
  set_label_text(bg->get_child("length"),
                 std::to_string(widthSingle(typed)) + "/" + std::to_string(kCountMark));
}

void EmailSend::sendEmail() {
  // A missing box or field gives an empty text, so it ends in the same refusal as an empty field.
  const auto* field = dynamic_cast<TextField*>(bg ? bg->get_child("msg") : nullptr);
  const std::string typed = field ? field->value() : "";
  if (typed.empty()) return toast(Text::EmptyTextTip);
  ApiQuery query("EmailSend", "email");
  query.add("to", id).add("title", kTitle).add_uri("body", typed).add("id", UserInfo().userId);
  // Copied by value: the reply must carry the stamp as it was at sending, while `hide` sets the
  // member to 0.
  const double tag = send_tag;
  the<HttpUtil>().php_send(
      query, {.on_reply = [this, tag](const std::string& body) { send_return(tag, body); },
              .on_failure = [this] { send_failed(); },
              .delay_time = kSendWindow});
}

void EmailSend::send_return(double tag, const std::string& body) {
  // Exact comparison of doubles works here because both sides are copies of one clock reading,
  // never computed.
  if (!is_up() || tag != send_tag) return;
  const auto reply = probufData(body);
  // An unreadable reply and a refused one end alike: the panel stays open with its text, so the
  // player can send again.
  if (!reply || !reply->result()) return send_failed();
  toast(Text::Str_email_sendscu);
  hide();
}

void EmailSend::send_failed() { toast(Text::SendFailed); }

void EmailSend::hide() {
  if (!_panel) return;
  send_tag = 0;
  cursor_.stop();
  DialogPanel::hide();
  // The opener stays shown behind, shrunk; it comes back to full size.
  Node* opener = the<Email>().is_up() ? the<Email>().box() : nullptr;
  // The mailbox comes first; the friend list is asked only when the mailbox gives no box.
  if (!opener && the<FriendSystem>().is_up()) opener = the<FriendSystem>().box();
  if (opener) opener->run(act::scale_to(kOpenerGrow, 1));
}

}  // namespace zerov
