#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/panel.h"
#include "core/pending_request.h"
#include "core/texts.h"
#include "engine/geometry.h"
#include "social/emaildata.h"

class RequestData;

namespace zerov {

class Label;
class ListView;

/// The mailbox, over the lobby: a personal and a system tab, each a list of the mail store's
/// mails, unread first and newer before older. A tapped row opens the mail below the lists,
/// fetching its body first when needed; the detail view offers, by type and status, reply,
/// delete, collect, or agree and refuse. Every action is one "EmailAction" call whose reply
/// counts only while its tag is the latest.
class Email : public DialogPanel, public EmailCodes {
 public:
  /// The EmailAction ids.
  enum Action : int {
    ReadMail = 1,
    DeleteMail = 2,
    CollectChips = 10,
    AgreeFriend = 20,
    RefuseFriend = 21
  };

  Email() : DialogPanel({.ui_name = "Email", .layout = "res/ui/emailSystem/emailSystem"}) {}

  /// Opens the mailbox unless it is open; either way starts the count of the time spent in it.
  void show();
  /// Forgets the selection and pending replies, reports the time spent and shrinks away.
  void hide() override;

  /// The replies of a list page: merged into the store, then that list drawn afresh while the
  /// mailbox is up.
  void actor_email_return(const std::string& body) { list_return(actor_type, body); }
  void system_email_return(const std::string& body) { list_return(system_type, body); }
  /// A list page has been merged: its list is drawn afresh. Only while the mailbox is up.
  void list_arrived(EmailKind kind);
  /// Asks for the next page of a list while the server holds more; `force` asks also while a
  /// page is on its way, and the page then waited for is the new one.
  void getMoreEmail(EmailKind kind, bool force = false);

  /// The list widget of a kind while the mailbox is up.
  ListView* view(EmailKind kind) const;
  /// The dialog box, which the compose panel shrinks and grows back.
  Node* box() const { return bg.get(); }
  /// The daily chips of the allowance mail last shown.
  std::int64_t chips_to_collect() const { return getchipNum; }

 protected:
  void ctor(Node& panel) override;

 private:
  void list_return(EmailKind kind, const std::string& body);
  /// The list of the tab shown.
  ListView* cur_list() const { return view(cur_kind); }
  void choose_tab(EmailKind kind);
  void fill(EmailKind kind);
  void draw_list(EmailKind kind);
  void update_empty_text(EmailKind kind);
  void add_email_item(const Emailstruct& mail, ListView& list);
  void on_scroll(EmailKind kind);

  void getEmail(Node& row);
  void read_return(double tag, const RequestData& reply);
  void show_email_info(const Emailstruct& mail);
  void show_friend_request(const Emailstruct& mail);
  void show_allowance(const Emailstruct& mail);
  void show_receipt(const Emailstruct& mail);
  void setContentString(const std::string& text);
  void set_button(const char* name, Text text, std::int64_t id, void (Email::*action)(Node&),
                  bool button_image = false);
  void show_state(std::optional<Text> text);

  void agreeFriend(Node& button);
  void refuseFriend(Node& button);
  void answer_friend(Node& button, Action action);
  void deleteEmail(Node& button);
  void getChip(Node& button);
  void reply(Node& button);

  /// Sends one action with a fresh tag; false when the throttle refused it.
  bool send_action(std::int64_t mail_id, Action action,
                   std::function<void(double tag, const RequestData&)> on_reply,
                   std::function<void()> on_failure = {}, bool spinner = false);
  /// A request has ended: its spinner, unless a later request put up its own, comes down.
  void end_spinner(double tag);
  /// Whether the reply of the request with this tag may change the view: the mailbox is up, the
  /// request is the latest, and the view still shows its mail.
  bool on_view(double tag, std::int64_t mail_id) const;
  void showloading();
  void removeLoading();
  void select(Node* row);
  void hide_detail();

  Handle<> bgb;
  Handle<ListView> actor_list;
  Handle<ListView> system_list;
  EmailKind cur_kind = actor_type;
  Handle<> last_select;
  double getEmail_time = 0;
  /// The page on its way: scrolling asks for no other until this request ends.
  PendingRequest getMoreEmail_flag;
  bool new_system_email = true;
  bool new_actor_email = true;
  std::int64_t id = 0;
  std::string name;
  std::int64_t getchipNum = 0;
  Seconds start_time = 0;
  bool spinning_ = false;
  double spinner_tag_ = 0;                  ///< the request whose end takes the spinner down
  std::optional<std::int64_t> shown_mail_;  ///< the mail in the detail view
  bool hiding_ = false;
};

}  // namespace zerov
