/*
 * Checks account input, dresses the layout's fields and links, and runs two exchanges with the
 * server: one asks for a security code, the other submits the form. `ctor` wires the widgets; a
 * touch on the link goes through `btn_security_touch` and `security_return` to the countdown, and
 * the button goes through `btn_complete_touch` and `submit_return` to the derived form's
 * `on_success`. Replies can come after the panel has closed, so the code that touches widgets from
 * a reply checks first that they are still there.
 */
#include "account/account_form.h"

#include <algorithm>

#include "account/login_reply.h"
#include "account/login_scene.h"
#include "account/ui_account_login.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/ui.h"
#include "core/ui_show_string.h"
#include "engine/label.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/text_field.h"
#include "net/http_util.h"

namespace zerov {
namespace {

constexpr std::size_t kShortestValidPassword = 6;
constexpr std::size_t kSecurityLength = 6;
constexpr double kFieldFontSize = 25;
constexpr Color kPlaceholderGrey{150, 150, 150};
constexpr double kLinkPressedScale = 1.2;
constexpr double kSmallestTouch = 64;
constexpr double kPadMargin = 24;
// `set_link_enabled` finds a pad again by the link's name plus this suffix, so links under one
// parent need different names.
constexpr char kPadSuffix[] = "_pad";

constexpr char kCodeAction[] = "GetCode";
constexpr Seconds kCodeThrottle = 10;
constexpr char kNoticeLayout[] = "res/ui/LoginScene/account_common";
constexpr char kNoticeName[] = "tips";

void toast(const std::string& text) { the<UIShowString>().show_only(text); }

}  // namespace

// Checks and wrapping

bool is_email_valid(std::string_view text) { return gmatch_email(text); }

bool is_password_valid(std::string_view text) {
  // Counting bytes is enough here, because only ASCII letters and digits pass the first test:
  // "abc12" is too short, "abc123" passes.
  return gmatch_num_english(text) && text.size() >= kShortestValidPassword;
}

bool is_security_valid(std::string_view text) {
  // The code is compared as text, so leading zeros count: "012345" is valid, "12345" is not.
  return gmatch_num(text) && text.size() == kSecurityLength;
}

std::string wrap_register_password(std::string_view password) {
  return wrap_password(password, services().settings().register_password);
}

// Widgets

TextField& make_edit_box(Node& parent, std::string_view path, Text placeholder, FieldKind kind) {
  auto& field = parent.child<TextField>(path);
  field.options().font.size = kFieldFontSize;
  field.options().placeholder_color = kPlaceholderGrey;
  // Zero stands for no limit, not for an empty field.
  field.options().max_length = 0;
  field.options().masked = kind == FieldKind::Password;
  field.set_placeholder(std::string(String_table(placeholder)));
  field.set_value("");
  return field;
}

void bind_link(Label& link, std::function<void()> action) {
  link.set_underline(true);
  Node* parent = link.parent();
  if (!parent) return;
  // Binding the same link again replaces its pad, so one touch cannot run both the old and the new
  // action.
  parent->remove_child(link.name() + kPadSuffix);
  auto pad = std::make_unique<Node>();
  pad->set_name(link.name() + kPadSuffix);
  const Size size = link.size();
  // The margin is added before the minimum applies: a text of 120 by 30 gets a pad of 144 by 64,
  // as 30 + 24 = 54 is below 64.
  pad->set_size({std::max(size.width + kPadMargin, kSmallestTouch),
                 std::max(size.height + kPadMargin, kSmallestTouch)});
  pad->set_anchor(link.anchor());
  pad->set_position(link.position());
  // The pad is the link's sibling, not its child, so it can outlive the link; the handle then
  // tests false and the touch is ignored.
  Handle<Label> target = &link;
  pad->on_touch([target, action = std::move(action)](Node&, const Touch& touch) {
    if (!target) return;
    switch (touch.phase) {
      case Touch::Phase::Began: target->set_scale(kLinkPressedScale); break;
      case Touch::Phase::Moved: break;
      case Touch::Phase::Cancelled: target->set_scale(1); break;
      case Touch::Phase::Ended:
        // The scale is restored before the action runs, because the action may close the form and
        // the link with it.
        target->set_scale(1);
        if (action) action();
        break;
    }
  });
  parent->add(std::move(pad), link.order() + 1);
}

void set_link_enabled(Label& link, bool on) {
  if (!link.parent()) return;
  if (Node* pad = link.parent()->get_child(link.name() + kPadSuffix)) pad->set_touch_enabled(on);
}

// The code-request forms

void AccountForm::ctor(Node& panel) {
  back = &panel.child("back");
  const auto set_text = [&](std::string_view path, Text text) {
    back->child<Label>(path).set_text(String_table(text));
  };
  set_text(form_.heading, form_.heading_text);
  set_text("email", Text::EmailLabel);
  set_text("password", Text::PasswordLabel);
  set_text("again", Text::ConfirmPasswordLabel);
  set_text("security", Text::CodeLabel);
  set_text(form_.caption, form_.submit_text);

  t_email = &make_edit_box(*back, form_.email_field, Text::EmailPlaceholder, FieldKind::Email);
  t_password =
      &make_edit_box(*back, form_.password_field, form_.password_placeholder, FieldKind::Password);
  t_again = &make_edit_box(*back, form_.again_field, Text::ConfirmPasswordPlaceholder,
                           FieldKind::Password);
  t_security = &make_edit_box(*back, form_.security_field, Text::CodePlaceholder, FieldKind::Code);
  t_email->on_edit([this](TextField&, TextField::Event event) {
    if (event != TextField::Event::Began) email_edited();
  });

  temp_email.clear();
  temp_password.clear();
  t_email->set_value(initial_email());

  link_ = &back->child<Label>(form_.link);
  // The form object is reused between showings, so a count left from an earlier panel is dropped
  // before the new link is set up.
  countdown_ = {};
  link_->set_text(String_table(Text::GetCodeLink));
  bind_link(*link_, [this] { btn_security_touch(); });

  back->child("btn_complete").on_tap([this](Node&) { btn_complete_touch(); });
  back->child("btn_close").on_tap([this](Node&) { hide(); });
}

void AccountForm::show_over_login() {
  // When the form does not open, the account login form and the login buttons stay as they are.
  if (!open()) return;
  if (the<UIAccountLogin>().is_up()) the<UIAccountLogin>().hide();
  the<LoginScene>().hide_login_btn(true);
}

void AccountForm::hide_to_login() {
  if (!is_up()) return log_trace(ui_name() + " is already hide!");
  close();
  the<LoginScene>().hide_login_btn(false);
  if (!the<UIAccountLogin>().is_up()) the<UIAccountLogin>().show();
}

void AccountForm::btn_security_touch() {
  if (!t_email) return;
  const std::string email = t_email->value();
  if (!is_email_valid(email)) return toast("Please input valid email!");
  // Noted when the code is asked for, not when the reply comes. `email_edited` compares the box
  // with it, so an edit event that leaves the address unchanged does not end the count.
  temp1_email = email;
  ApiQuery query(kCodeAction, "var");
  query.add("email", email);
  the<HttpUtil>().php_send(query,
                           {.on_reply = [this](const std::string& body) { security_return(body); },
                            .delay_time = kCodeThrottle});
}

void AccountForm::security_return(const std::string& body) {
  const auto reply = probufData(body);
  if (!reply) return;
  const int seconds = reply->bankernum();
  if (reply->msg() == kSuccess) {
    toast("Send security success!");
    if (seconds > 0) security_updata(seconds);
  } else if (seconds > 0) {
    // A refusal that carries seconds shows as a count instead of a message: 42 puts "42s" on the
    // link. Only a refusal without seconds shows the server's text.
    security_updata(seconds);
  } else {
    toast(reply->msg());
  }
}

void AccountForm::security_updata(int time) {
  if (!is_up() || !link_) return;
  // The old timer must stop first, or two timers would lower the same counter and the seconds
  // would run at double speed.
  countdown_.stop();
  seconds_left_ = time;
  const auto show_count = [this] { link_->set_text(std::to_string(seconds_left_) + "s"); };
  show_count();
  set_link_enabled(*link_, false);
  link_->set_underline(false);
  // The first number is already shown, so the first tick shows the next one: for 3 the link reads
  // "3s", "2s", "1s" and turns idle on the third tick.
  countdown_ = link_->every(1, [this, show_count] {
    if (--seconds_left_ <= 0) return reset_link();
    show_count();
  });
  // A notice that the player has not closed stays, so repeated requests do not pile up boxes.
  if (!back->get_child(kNoticeName)) add_notice();
}

void AccountForm::reset_link() {
  // Reached from the timer's own tick and from an edited address; on a link that is already idle
  // it changes nothing visible.
  countdown_.stop();
  if (!link_) return;
  link_->set_text(String_table(Text::GetCodeLink));
  link_->set_underline(true);
  set_link_enabled(*link_, true);
}

void AccountForm::add_notice() {
  std::unique_ptr<Node> layout = load(kNoticeLayout);
  Node* box = layout->get_child("back");
  if (!box) return;
  // Taken out of the loaded layout, which is destroyed when this method returns.
  std::unique_ptr<Node> notice = box->detach();
  notice->set_name(kNoticeName);
  if (auto* text = dynamic_cast<Label*>(notice->get_child("text")))
    text->set_text(format_text(Text::CodeSentNotice, t_email ? t_email->value() : ""));
  // Taken while `notice` still owns the node; the pointer is empty once it has been moved into
  // `back`.
  Handle<> handle = notice.get();
  if (Node* close = notice->get_child("close")) close->on_tap([handle](Node&) { handle.remove(); });
  notice->set_anchor({0.5, 0.5});
  // Against the window's top edge, which a resize moves within the form's box.
  stage().keep_placed(back->add(std::move(notice), 10), [](Node& placed) {
    const Size screen = screenSize();
    // The anchor is the box's centre, so half the scaled height keeps it inside the window: a box
    // 100 high in a window 720 high is centred at 670 and its top edge lies at 720.
    const double height = placed.size().height * placed.scale().y;
    placed.set_position(
        placed.parent()->from_screen({screen.width / 2, screen.height - height / 2}));
  });
}

void AccountForm::email_edited() {
  if (is_up() && t_email && t_email->value() != temp1_email) reset_link();
}

void AccountForm::btn_complete_touch() {
  if (!t_email) return;
  const std::string email = t_email->value();
  const std::string password = t_password->value();
  const std::string code = t_security->value();
  // The checks stop at the first failure, so the player sees one message at a time and nothing is
  // sent until they have passed.
  if (!is_email_valid(email)) return toast("Please input valid email!");
  if (!is_security_valid(code)) return toast("Security is a six-figure!");
  if (!is_password_valid(password)) return toast(form_.password_invalid);
  if (password != t_again->value()) return toast(form_.mismatch);

  temp_email = email;
  temp_password = password;
  ApiQuery query(form_.action, "var");
  query.add("email", email).add("code", code).add_raw("password", wrap_register_password(password));
  add_parameters(query);
  // Copied into the reply callback, so the reply is matched with what this submit sent, even if
  // the boxes or `temp_email` and `temp_password` have changed since.
  Submitted request{email, password};
  the<HttpUtil>().php_send(
      query,
      {.on_reply = [this, request](const std::string& body) { submit_return(body, request); },
       .delay_time = form_.throttle});
}

void AccountForm::submit_return(const std::string& body, const Submitted& request) {
  const auto reply = probufData(body);
  if (!reply) return;
  if (reply->msg() == kSuccess) {
    toast(form_.success);
    // The derived form may close the panel in here, as `AccountBinding` does, so nothing after
    // this call may rely on the widgets.
    on_success(request);
    return;
  }
  toast(reply->msg());
  temp_email.clear();
  temp_password.clear();
}

}  // namespace zerov
