/*
 * Runs the mailbox panel on top of the mail store: it draws the two lists, opens a tapped mail and
 * sends what the player does with it to the server. A list page is merged into the store first and
 * then drawn from there, so the widgets keep no mail data beyond ids in tags and names. A tapped
 * row is shown straight from the store or fetched through send_action, whose reply comes back to
 * read_return. Replies update the store before they look at the screen; getEmail_time (the latest
 * request), shown_mail_ (the open mail) and last_select (the chosen row) then decide whether the
 * view may change. ctor must have bound the box and lists before the other steps have anything to
 * draw on.
 */
#include "social/email.h"

#include <utility>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/goods.h"
#include "core/node_helpers.h"
#include "core/services.h"
#include "core/text_records.h"
#include "core/text_util.h"
#include "core/ui.h"
#include "core/ui_show_string.h"
#include "core/util.h"
#include "engine/action.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "net/http_util.h"
#include "social/email_send.h"
#include "store/ui_firstpay.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr char kRow[] = "res/zavqres/message_cross.png";
constexpr char kRowSelected[] = "res/zavqres/message_press_cross.png";
constexpr char kUnreadIcon[] = "res/zavqres/message_new.png";
constexpr char kTappedIcon[] = "res/zavqres/message.png";
constexpr char kButtonImage[] = "res/zavqres/buy_in_button.png";
constexpr double kRowNameWidth = 200;
constexpr double kSenderWidth = 350;
constexpr double kContentFontSize = 30;
constexpr double kContentWrap = 405;
constexpr double kSpinDegreesPerSecond = 180;
/// A list asks for its next page when pulled this close to its end, or past it.
constexpr double kPageNear = -10;
/// A delete that leaves this many rows or fewer fills the list up again.
constexpr std::size_t kRefillBelow = 7;
constexpr Seconds kCollectWindow = 3;
constexpr Seconds kDeleteWindow = 0;
constexpr Seconds kReplyShrink = 0.15;
/// The read reply's record: id, type, sender id, sender name, time, status, a read flag and a
/// collectable flag; only the id and the status count.
constexpr std::size_t kReadFields = 8;
// The one field that may itself hold commas, so the fields before it are counted from the start of
// the record and those after it from the end. In "7,1,9,Li,Wu,10:05,1,0,1" the name is "Li,Wu" and
// the status, field 5, is still the 1 after the time.
constexpr std::size_t kReadNameField = 3;
constexpr std::size_t kReadStatusField = 5;

// Serves two ends: measuring the time spent in the mailbox, and giving each request a tag by which
// its reply is recognised.
Seconds now() { return services().clock().now(); }

Text empty_text(EmailKind kind) {
  return kind == EmailCodes::actor_type ? Text::MailPersonalEmpty : Text::MailSystemEmpty;
}

}  // namespace

// Opening and closing

void Email::show() {
  // A fresh time here makes a reply still pending from before carry an older tag, so it cannot
  // change the view that opens now.
  getEmail_time = now();
  start_time = now();
  open();
}

// Binds the widgets and resets what an earlier showing left behind. The store and the two
// first-load flags are not reset, so a reopened mailbox can draw the mails it already has.
void Email::ctor(Node& panel) {
  bgb = panel;
  hiding_ = false;
  spinning_ = false;
  bind_box(panel);
  if (!bg) return;
  if (Node* close = bg->get_child("close")) close->on_tap([this](Node&) { hide(); });
  if (auto* list = dynamic_cast<ListView*>(bg->get_child("emailList"))) {
    actor_list = *list;
    list->set_tag(actor_type);
    // The layout has one list; the system list is a copy of it. The copy is made before fill adds
    // rows and before the scroll handlers are set, so it starts without personal mails and gets a
    // handler for its own kind.
    std::unique_ptr<ListView> copy = clone_of(*list);
    copy->set_tag(system_type);
    copy->set_name("systemList");
    copy->set_visible(false);
    system_list = bg->add(std::move(copy), list->order());
    // Needs both handles set above, since view() reads them and its result is used here without a
    // null check.
    for (const EmailKind kind : {actor_type, system_type}) {
      view(kind)->on_scroll([this, kind](ScrollView&) { on_scroll(kind); });
    }
  }
  cur_kind = actor_type;
  // Lets go of a page that an earlier showing was waiting for; on_scroll asks for nothing while
  // this flag waits.
  getMoreEmail_flag.drop();
  last_select = nullptr;
  set_label_text(bg->get_child("person.label"), String_table(Text::Str_email_person));
  set_label_text(bg->get_child("system.label"), String_table(Text::Str_email_system));
  for (const auto& [box_name, kind] : {std::pair{"person", actor_type}, {"system", system_type}}) {
    auto* box = dynamic_cast<CheckBox*>(bg->get_child(box_name));
    if (!box) continue;
    box->set_selected(kind == actor_type);
    box->on_change([this, kind = kind](CheckBox&) { choose_tab(kind); });
  }
  // The personal list comes last, so when both lists ask for their first page, spinner_tag_ ends
  // up holding the personal request's tag.
  fill(system_type);
  fill(actor_type);
}

void Email::hide() {
  // The exchange lets only the first call through while the panel shrinks away; hiding_ stays true
  // until ctor clears it at the next opening. With no panel the flag is not touched.
  if (!_panel || std::exchange(hiding_, true)) return;
  select(nullptr);
  // Tags are clock times, so 0 matches no pending reply and none of them will change the closing
  // view.
  getEmail_time = 0;
  play_sound_effect(kClick);
  uMengUser_time("eamil_time", "eamil_scene_time", now() - start_time);
  DialogPanel::hide();
}

ListView* Email::view(EmailKind kind) const {
  return (kind == actor_type ? actor_list : system_list).get();
}

// Tabs and lists

void Email::choose_tab(EmailKind kind) {
  play_sound_effect(kClick);
  // A mail still being fetched for the old tab must not open over the new one.
  getEmail_time = 0;
  select(nullptr);
  for (const auto& [box_name, box_kind] :
       {std::pair{"person", actor_type}, {"system", system_type}}) {
    if (auto* box = dynamic_cast<CheckBox*>(bg->get_child(box_name))) {
      // Both boxes are set on each change, so tapping the box already chosen leaves it selected
      // instead of clearing it.
      box->set_selected(box_kind == kind);
    }
    if (ListView* list = view(box_kind)) list->set_visible(box_kind == kind);
  }
  cur_kind = kind;
  update_empty_text(kind);
  hide_detail();
}

void Email::fill(EmailKind kind) {
  auto& store = the<Emaildata>();
  bool& first = kind == actor_type ? new_actor_email : new_system_email;
  // Page 1 is requested only if fill has not yet asked for this list and the store holds no mail
  // at all. Otherwise the stored mails are drawn, and the flag stays as it was, so a later opening
  // with an empty store can still make the first request.
  if (first && store.get_email_num() == 0) {
    first = false;
    showloading();
    // The spinner stands for this request: an earlier showing's page ending leaves it up.
    const double tag = now();
    spinner_tag_ = tag;
    // This callback only ends the spinner; the rows are drawn by list_arrived once the page has
    // been merged.
    store.request(kind, 1, [this, tag] { end_spinner(tag); });
  } else {
    draw_list(kind);
    // The empty-list text speaks of the tab shown, whichever list was drawn.
    update_empty_text(cur_kind);
  }
  hide_detail();
  uMengUser(kind == system_type ? "eamil_systemusenum" : "eamil_personalusenum");
}

void Email::draw_list(EmailKind kind) {
  ListView* list = view(kind);
  if (!list) return;
  list->remove_children();
  // Held by reference, so the sort reorders the store's own list and the rows are then added in
  // that order.
  auto& mails = the<Emaildata>().list(kind);
  sort_emails(mails);
  for (const Emailstruct& mail : mails) add_email_item(mail, *list);
}

void Email::update_empty_text(EmailKind kind) {
  Node* text = bg ? bg->get_child("num_zero") : nullptr;
  if (!text) return;
  const bool empty = the<Emaildata>().list(kind).empty();
  set_label_text(text, String_table(empty_text(kind)));
  text->set_visible(empty);
}

void Email::add_email_item(const Emailstruct& mail, ListView& list) {
  const Node* row_template = bgb ? bgb->get_child("email") : nullptr;
  if (!row_template) return;
  std::unique_ptr<Node> made = row_template->clone();
  made->set_visible(true);
  // The tag is where getEmail reads the mail id from, and the name is how deleteEmail finds the
  // row: mail 42 becomes "email42".
  made->set_tag(static_cast<int>(mail.email_id));
  made->set_name("email" + std::to_string(mail.email_id));
  if (auto* row_name = dynamic_cast<Label*>(made->get_child("name"))) {
    row_name->set_text(mail.email_sender_name);
    getOmitText(kRowNameWidth, *row_name);
  }
  set_label_text(made->get_child("time"), mail.email_time);
  // A read mail keeps the template's open envelope.
  if (auto* icon = dynamic_cast<Image*>(made->get_child("icon"));
      icon && mail.email_statu == None) {
    icon->set_picture(kUnreadIcon);
  }
  made->on_tap([this](Node& row) { getEmail(row); });
  list.add(std::move(made));
}

void Email::list_return(EmailKind kind, const std::string& body) {
  // The merge comes before the check of the screen, so a page that arrives after closing is kept
  // for the next opening. A reply that the store does not merge changes nothing.
  if (!the<Emaildata>().merge_reply(kind, body)) return;
  if (is_up()) list_arrived(kind);
}

void Email::list_arrived(EmailKind kind) {
  ListView* list = view(kind);
  if (!list) return;
  // Must be read before draw_list, which removes the rows it refers to.
  const std::size_t lowest = list->lowest_in_view();
  removeLoading();
  // The chosen row is about to be removed. Letting go of it also keeps a read reply still on its
  // way from opening a mail, since read_return wants a chosen row.
  select(nullptr);
  hide_detail();
  draw_list(kind);
  update_empty_text(cur_kind);
  // A further page keeps the reader's place, while a first page starts at the top. If row 9 was
  // lowest and page 2 makes 20 rows, the list goes back to row 9; if only 9 rows are left, index 9
  // no longer exists and the list goes to its start.
  if (the<Emaildata>().get_page(kind).value_or(0) > 1 && lowest < list->item_count()) {
    list->jump_to_item(lowest, 1, 0.5);
  } else {
    list->jump_to_start();
  }
}

// Paging

void Email::on_scroll(EmailKind kind) {
  ListView* list = view(kind);
  // A pull of -25 is still too far from the end and is ignored; -10, 0 or a pull past the end asks
  // for the next page.
  if (!list || getMoreEmail_flag.waiting() || list->pull() < kPageNear) return;
  getMoreEmail(kind);
}

void Email::getMoreEmail(EmailKind kind, bool force) {
  if (getMoreEmail_flag.waiting() && !force) return;
  auto& store = the<Emaildata>();
  // With no page held yet this counts as 0, so the request is for page 1. Holding 2 of 3 pages
  // asks for page 3; holding 3 of 3 asks for nothing.
  const int held = store.get_page(kind).value_or(0);
  if (held >= store.total_page(kind)) return;
  // The number ties the end to its own request, so when a forced request overtakes an earlier one,
  // the end of the earlier one does not finish the newer wait.
  const int request = getMoreEmail_flag.start();
  store.request(kind, held + 1, [this, request] { getMoreEmail_flag.end(request); });
}

// A mail

void Email::select(Node* row) {
  // The old row is restored before the new one is marked, so tapping the same row twice leaves it
  // marked. A null row only clears the selection.
  if (auto* previous = dynamic_cast<Image*>(last_select.get())) previous->set_picture(kRow);
  last_select = row;
  if (auto* chosen = dynamic_cast<Image*>(row)) {
    chosen->set_picture(kRowSelected);
    if (auto* icon = dynamic_cast<Image*>(chosen->get_child("icon"))) {
      // The icon is not turned back when another row is chosen. It follows the stored status again
      // once the list is redrawn.
      icon->set_picture(kTappedIcon);
      icon->set_visible(true);
    }
  }
}

void Email::hide_detail() {
  // An empty value equals no mail id, so from here on a late reply finds no mail to update in the
  // view.
  shown_mail_.reset();
  if (Node* detail = bg ? bg->get_child("emailInfo") : nullptr) detail->set_visible(false);
}

void Email::getEmail(Node& row) {
  select(&row);
  auto& store = the<Emaildata>();
  const std::int64_t mail_id = row.tag();
  // A mail the store has in full opens without a request. getEmail_time then stays that of the
  // last request, so a read still pending for another row keeps the latest tag.
  if (!store.need_refresh_byid(mail_id)) {
    if (const auto found = store.get_email(mail_id)) show_email_info(found->mail);
    return;
  }
  // The mail before leaves the view: its buttons must not act while this one is fetched.
  hide_detail();
  send_action(
      mail_id, ReadMail, [this](double tag, const RequestData& reply) { read_return(tag, reply); },
      [this] {
        if (!is_up()) return;
        the<UIShowString>().show_only(std::string(String_table(Text::Str_email_getEmilFail)));
      },
      true);
}

void Email::read_return(double tag, const RequestData& reply) {
  if (!reply.result()) return;
  // The record of the list, then a read flag and a collectable flag; the name may hold ",".
  auto fields = fields_from_both_ends(reply.msg(), kReadFields, kReadNameField);
  // A record one field shorter is accepted too. The id and the status keep their places, 0 and 5,
  // because both stand before the end of the record.
  if (!fields) fields = fields_from_both_ends(reply.msg(), kReadFields - 1, kReadNameField);
  if (!fields) return;
  const auto mail_id = whole_number((*fields)[0]);
  const auto status = whole_number((*fields)[kReadStatusField]);
  if (!mail_id || !status) return;
  // The server has read the mail: the store holds that whatever the screen shows now.
  auto& store = the<Emaildata>();
  store.set_email_statu(*mail_id, static_cast<int>(*status));
  // The mail's body travels in this field of the reply, whatever the field's name suggests; msg()
  // carries only the record.
  store.set_email_context(*mail_id, reply.imgversion());
  // Only the view of the row still chosen, for the latest request, shows it.
  if (!is_up() || tag != getEmail_time || !last_select || last_select->tag() != *mail_id) return;
  if (const auto found = store.get_email(*mail_id)) show_email_info(found->mail);
}

bool Email::on_view(double tag, std::int64_t mail_id) const {
  return is_up() && tag == getEmail_time && shown_mail_ == mail_id;
}

void Email::show_email_info(const Emailstruct& mail) {
  Node* detail = bg ? bg->get_child("emailInfo") : nullptr;
  if (!detail) return;
  detail->set_visible(true);
  shown_mail_ = mail.email_id;
  // Nothing of the mail shown before stays: each case below sets what it offers.
  setContentString("");
  // A friend request whose status is neither answered nor read sets no button of its own, so
  // without this it would show those of the mail before.
  for (const char* button : {"btn1", "btn2"}) {
    if (Node* each = detail->get_child(button)) each->set_visible(false);
  }
  if (auto* from = dynamic_cast<Label*>(detail->get_child("from"))) {
    from->set_text(mail.email_sender_name);
    getOmitText(kSenderWidth, *from);
  }
  set_label_text(detail->get_child("title"), mail.email_time);
  show_state(std::nullopt);
  Node* first = detail->get_child("btn1");
  // The cases that return place their own buttons. Those that break share the end of the method,
  // where deleting is all that is offered.
  switch (mail.email_type) {
    case FriendsApply: return show_friend_request(mail);
    case General:
      // Kept for reply(), which learns only the tapped button and so could not tell whom to write
      // to.
      id = mail.email_sender_id;
      name = mail.email_sender_name;
      setContentString(mail.email_context);
      set_button("btn1", Text::Str_email_reply, mail.email_id, &Email::reply);
      set_button("btn2", Text::Str_email_delete, mail.email_id, &Email::deleteEmail, true);
      return;
    case MallDiamond: return show_allowance(mail);
    case BuyGoodsSucess: show_receipt(mail); break;
    default: setContentString(mail.email_context); break;
  }
  if (first) first->set_visible(false);
  set_button("btn2", Text::Str_email_delete, mail.email_id, &Email::deleteEmail, true);
}

void Email::show_friend_request(const Emailstruct& mail) {
  setContentString(mail.email_sender_name + " " +
                   std::string(String_table(Text::Str_email_friendrequest)));
  // Relies on show_email_info having found the box and the detail view; bg is not checked again
  // here.
  Node* first = bg->get_child("emailInfo.btn1");
  if (mail.email_statu == Agreed || mail.email_statu == Rejected) {
    show_state(mail.email_statu == Agreed ? Text::Str_email_agreed : Text::Str_email_refuseded);
    if (first) first->set_visible(false);
    set_button("btn2", Text::Str_email_delete, mail.email_id, &Email::deleteEmail, true);
  } else if (mail.email_statu == Read) {
    set_button("btn1", Text::Str_email_agree, mail.email_id, &Email::agreeFriend);
    set_button("btn2", Text::Str_email_refused, mail.email_id, &Email::refuseFriend, true);
  }
}

void Email::show_allowance(const Emailstruct& mail) {
  // Cleared first, so that a body that names no known allowance leaves 0 rather than the amount of
  // the mail shown before.
  getchipNum = 0;
  // The body of an allowance mail is a goods id, not text; the sentence shown is built from the
  // goods' name and daily amount.
  if (const auto goods_id = whole_number(mail.email_context)) {
    const auto goods = find_goods(static_cast<int>(*goods_id));
    if (goods && goods->kind == GoodsKind::Vip && goods->vip) {
      getchipNum = goods->vip->get_day;
      setContentString(format_text(Text::CardDailyRewardMail, String_table(goods->vip->name_id),
                                   NumToString(getchipNum)));
    } else if (goods && goods->kind == GoodsKind::Diamond && goods->diamond) {
      getchipNum = goods->diamond->get_days;
      setContentString(format_text(Text::CardDailyRewardMail, String_table(goods->diamond->name_id),
                                   NumToString(getchipNum)));
    }
  }
  if (Node* first = bg->get_child("emailInfo.btn1")) first->set_visible(false);
  // Once collected or expired, the mail can only be deleted. In any other status the same button
  // collects, and getChip turns it into delete after a successful reply.
  if (mail.email_statu == Received || mail.email_statu == Pastdue) {
    show_state(mail.email_statu == Received ? Text::Str_email_getchip : Text::MailExpired);
    set_button("btn2", Text::Str_email_delete, mail.email_id, &Email::deleteEmail, true);
  } else {
    set_button("btn2", Text::Str_loginreward_btntext1, mail.email_id, &Email::getChip);
  }
}

void Email::show_receipt(const Emailstruct& mail) {
  const auto goods_id = whole_number(mail.email_context);
  // Returning early leaves the text empty, as the caller has cleared it, and the caller still adds
  // the delete button.
  if (!goods_id) return;
  // Tested before the goods are looked up, because this purchase takes its text from the
  // first-purchase dialog.
  if (*goods_id == kFirstPurchaseGoodsId) {
    return setContentString(std::string(String_table(UIFirstpay::des_id)));
  }
  const auto goods = find_goods(static_cast<int>(*goods_id));
  if (!goods) return;
  if (goods->vip) {
    setContentString(format_text(Text::PurchaseMail, String_table(goods->vip->name_id)));
  } else if (goods->diamond) {
    setContentString(format_text(Text::PurchaseMail, String_table(goods->diamond->name_id)));
  } else if (goods->chip) {
    setContentString(format_text(Text::PurchaseMail, chip_pack_name(*goods->chip)));
  }
}

void Email::setContentString(const std::string& text) {
  auto* area = dynamic_cast<ScrollView*>(bg ? bg->get_child("emailInfo.content") : nullptr);
  if (!area) return;
  area->remove_children();
  auto label = std::make_unique<Label>(text, kContentFontSize);
  // The wrap width has to be set before the height is read below, since the number of wrapped
  // lines decides it.
  label->set_wrap_width(kContentWrap);
  label->set_align(Align::Left);
  label->set_anchor({0, 1});
  Label& placed = area->add(std::move(label));
  // The anchor is the label's top left corner, so placing it at the area's height lines the first
  // line up with the top edge: in an area 300 high it sits at 300 and the text runs down from
  // there.
  placed.set_position({0, area->size().height});
  area->set_content_length(placed.size().height);
  area->jump_to_start();
}

void Email::set_button(const char* button_name, Text text, std::int64_t mail_id,
                       void (Email::*action)(Node&), bool button_image) {
  Node* button = bg ? bg->get_child(std::string("emailInfo.") + button_name) : nullptr;
  if (!button) return;
  button->set_visible(true);
  // The same two buttons serve whichever mail is open, so tag, label and handler change together;
  // the tag is the only way the handler learns which mail is meant.
  button->set_tag(static_cast<int>(mail_id));
  set_label_text(button->get_child("label"), String_table(text));
  if (auto* image = dynamic_cast<Image*>(button); image && button_image) {
    image->set_picture(kButtonImage);
  }
  button->on_tap([this, action](Node& tapped) { (this->*action)(tapped); });
}

void Email::show_state(std::optional<Text> text) {
  Node* state = bg ? bg->get_child("emailInfo.labelbg") : nullptr;
  if (!state) return;
  // With no text the badge is hidden and its old label stays in it unseen, until the next state
  // overwrites it.
  state->set_visible(text.has_value());
  if (text) set_label_text(state->get_child("label"), String_table(*text));
}

// Actions

bool Email::send_action(std::int64_t mail_id, Action action,
                        std::function<void(double tag, const RequestData&)> on_reply,
                        std::function<void()> on_failure, bool spinner) {
  const double tag = now();
  // Set before sending, so that a reply finds its own tag in place however soon it comes. Earlier
  // requests stop being the latest here, though their replies may still update the store.
  getEmail_time = tag;
  if (spinner) {
    showloading();
    spinner_tag_ = tag;
  }
  ApiQuery query("EmailAction", "email");
  query.add("email_id", mail_id).add("actionid", action).add("id", UserInfo().userId);
  // Only collecting and deleting pass a window. The other actions leave it empty, which is not the
  // same as the 0 that deleting passes.
  std::optional<Seconds> window;
  if (action == CollectChips) window = kCollectWindow;
  if (action == DeleteMail) window = kDeleteWindow;
  // The spinner comes down when its request ends, however it ends: unanswered too.
  const bool sent = the<HttpUtil>().php_send(
      query, {.on_reply =
                  [this, tag, on_reply = std::move(on_reply)](const std::string& body) {
                    // Ends the spinner before the body is parsed, so a body that cannot be read
                    // takes it down as well, though on_reply is then not called.
                    end_spinner(tag);
                    if (const auto reply = probufData(body)) on_reply(tag, *reply);
                  },
              .on_failure = std::move(on_failure),
              .on_end = [this, tag] { end_spinner(tag); },
              .delay_time = window});
  // A request that was refused has no end to wait for, so its spinner comes down here.
  if (!sent) end_spinner(tag);
  return sent;
}

void Email::end_spinner(double tag) {
  // If a request tagged 10.0 put the spinner up and one tagged 12.5 took it over, the end of the
  // first changes nothing and the end of the second removes it. A request sent without a spinner
  // does not match either.
  if (tag == spinner_tag_) removeLoading();
}

void Email::agreeFriend(Node& button) { answer_friend(button, AgreeFriend); }

void Email::refuseFriend(Node& button) { answer_friend(button, RefuseFriend); }

void Email::answer_friend(Node& button, Action action) {
  // Copied now, because the button may carry another mail's id by the time the reply comes.
  const std::int64_t mail_id = button.tag();
  const auto answered = [this, mail_id, action](double tag, const RequestData& reply) {
    if (!reply.result()) return;
    const bool agreed = action == AgreeFriend;
    // The answer holds on the server, so the store takes it even when the view has moved on; the
    // list and the next opening of the mail rely on it.
    the<Emaildata>().set_email_statu(mail_id, agreed ? Agreed : Rejected);
    if (!on_view(tag, mail_id)) return;
    if (Node* first = bg->get_child("emailInfo.btn1")) first->set_visible(false);
    show_state(agreed ? Text::Str_email_agreed : Text::Str_email_refuseded);
    set_button("btn2", Text::Str_email_delete, mail_id, &Email::deleteEmail, true);
    if (!agreed) return;
    the<UIShowString>().show_only(std::string(String_table(Text::Str_email_addfriendSuce)));
    uMengUser("friend_invitationsuccessnum");
  };
  send_action(mail_id, action, answered, {}, true);
}

void Email::deleteEmail(Node& button) {
  const std::int64_t mail_id = button.tag();
  // The player may change tabs before the reply, so the list that the mail belongs to is
  // remembered here.
  const EmailKind kind = cur_kind;
  const auto deleted = [this, mail_id, kind](double tag, const RequestData& reply) {
    if (!reply.result()) return;
    // The server has deleted it: so does the store, whatever the screen shows now.
    the<Emaildata>().remove_email(mail_id);
    // Let go of the row before it is removed below, so that a later select does not try to restore
    // its picture.
    if (last_select && last_select->tag() == mail_id) last_select = nullptr;
    if (!is_up()) return;
    // The message belongs to the latest request only, while the row and the detail view below are
    // put right for an older one too.
    if (tag == getEmail_time) {
      the<UIShowString>().show_only(std::string(String_table(Text::Str_email_delete_scu)));
    }
    if (shown_mail_ == mail_id) hide_detail();
    ListView* list = view(kind);
    if (!list) return;
    if (Node* row = list->get_child("email" + std::to_string(mail_id))) row->remove();
    // Counted in the store after the removal. With 6 mails left the next page is asked for, with 7
    // it is not, as the comparison is strict; with none left the empty text appears, but only if
    // this tab is the one shown.
    const std::size_t left = the<Emaildata>().list(kind).size();
    if (left == 0) {
      if (kind == cur_kind) update_empty_text(kind);
    } else if (left < kRefillBelow) {
      // Forced, because a page that scrolling asked for may still be on its way.
      getMoreEmail(kind, true);
    }
  };
  send_action(mail_id, DeleteMail, deleted, {}, true);
}

void Email::getChip(Node& button) {
  const std::int64_t mail_id = button.tag();
  // Copied because opening another allowance mail changes getchipNum. It only feeds the animation;
  // what goes to the player's account comes from the reply.
  const std::int64_t chips = getchipNum;
  // The tag is ignored on purpose of the checks below: collecting counts even if another request
  // was sent since, and only the button and the badge depend on which mail is open.
  send_action(mail_id, CollectChips, [this, mail_id, chips](double, const RequestData& reply) {
    if (!reply.result()) return;
    // The chips are the player's now, whether or not the mailbox is still up.
    the<UserInfoUtil>().updata_goldcoin(reply.goldcoin());
    the<Emaildata>().set_email_statu(mail_id, Received);
    if (!is_up()) return;
    BonusAnimalScene(chips);
    the<UIShowString>().show_only(std::string(String_table(Text::Str_email_getchip)));
    if (shown_mail_ != mail_id) return;
    set_button("btn2", Text::Str_email_delete, mail_id, &Email::deleteEmail, true);
    show_state(Text::Str_email_getchip);
  });
}

void Email::reply(Node&) {
  if (bg) bg->run(act::scale_to(kReplyShrink, kDialogSmallScale));
  // Uses the sender kept when the general mail was shown, the only kind of mail whose button leads
  // here.
  the<EmailSend>().show(id, name);
}

// The spinner

void Email::showloading() {
  Node* area = bg ? bg->get_child("loading") : nullptr;
  // A second request while the spinner turns must not start a second rotation on top of the first.
  if (!area || spinning_) return;
  spinning_ = true;
  area->set_visible(true);
  if (Node* spinner = area->get_child("spinner")) {
    // Each step turns 180 degrees in one second and repeats, so a full turn takes two seconds.
    spinner->run(act::forever(act::rotate_by(1, kSpinDegreesPerSecond)));
  }
}

void Email::removeLoading() {
  // With the mailbox down nothing is touched, not even spinning_; ctor clears that flag when the
  // panel is built again.
  if (!is_up()) return;
  spinning_ = false;
  Node* area = bg ? bg->get_child("loading") : nullptr;
  if (!area) return;
  area->set_visible(false);
  if (Node* spinner = area->get_child("spinner")) spinner->stop_actions();
}

}  // namespace zerov
