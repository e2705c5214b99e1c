#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/blinking_cursor.h"
#include "core/panel.h"
#include "core/pending_request.h"
#include "engine/timer.h"

namespace zerov {

class ListView;
class TextField;
struct FriendRecord;

/// A player found or recommended: "id,name,head,sex", and maybe further fields. A name that
/// holds "," is read whole where a head address and a sex after it say where it ends.
struct PlayerRecord {
  std::int64_t user_id = 0;
  std::string name;
  std::string head;
  int sex = 0;
};
std::optional<PlayerRecord> player_record(std::string_view record);

/// The players a friend request goes to, from the cards in order: those above 999 that are
/// checked, the own card left out. `own` tells whether the own card was checked.
struct RequestTargets {
  std::string ids;  ///< joined by ","
  bool own = false;
};
struct CardChoice {
  std::int64_t user_id = 0;
  bool checked = false;
};
RequestTargets request_targets(const std::vector<CardChoice>& cards, std::int64_t own_id);

/// The friends panel over the lobby, with three tabs in one content area: the friend list (pages
/// of ten, pulled up for more; a friend's profile, mail, table and deletion), adding friends
/// (recommended players, a search by id or name, one request to every checked card) and the
/// social network's invitation.
class FriendSystem : public DialogPanel {
 public:
  enum Tab : int { ListTab = 1, AddTab = 2, InviteTab = 3 };

  FriendSystem()
      : DialogPanel({.ui_name = "FriendSystem",
                     .layout = "res/ui/friendSystem/friendSystem",
                     .already_up_word = "exsit"}) {}

  /// Opens the panel unless it is open: with an argument on the tab for adding friends, else on
  /// the friend list.
  void show(std::optional<int> args = std::nullopt);
  /// Forgets the cached page and the latest request, shrinks the box away, reports the times.
  void hide() override;
  /// A scene change forgets the cached pages: the next opening asks for page 1 again.
  void remove_fun() override {
    friend_arr.reset();
    getMoreFriend_flag.drop();
    stopguangbiao();
  }
  /// Stops the search field's cursor.
  void stopguangbiao() { sch.stop(); }

  /// The box, which the panels opened over it grow back.
  Node* box() const { return bg.get(); }

  // Steps, public for the tests' sake.
  void initFriendList();
  void initAddFriend();
  void inviteFriend();
  void recommendFriend();
  void seachFriend();
  void addFriend();
  void deleteFriend1(std::int64_t user_id);
  void getMoreFriend();

  int current_page() const { return curPage; }
  int total_pages() const { return totalPage; }

 protected:
  void ctor(Node& panel) override;

 private:
  void initCheck();
  void toAddF();
  static void initFacebook();
  /// Toggles the check box of the card whose tap area was tapped.
  static void friendcheck(Node& area);
  Seconds& tab_start(int tab) {
    return tab == ListTab  ? friendList_starttime
           : tab == AddTab ? friendadd_starttime
                           : invitation_starttime;
  }
  void choose(Tab tab);
  void mark(Tab tab);
  void end_tab_time(int tab);
  void show_empty(std::optional<bool> empty);
  ListView* friend_list() const;
  void on_list_reply(int request, const std::string& body);
  void setFriendList(const std::vector<std::string>& records);
  void add_row(ListView& list, const FriendRecord& record);
  void ScrollViewEventListener();
  void on_more_reply(int request, int page, const std::string& body);
  /// The request of `page` ended: unless its reply took the page in, the page count steps back.
  void page_lost(int page);
  void friendInfo(Node& head);
  void sendEmail(std::int64_t user_id, const std::string& name);
  void guanzhan(std::int64_t user_id);
  void deleteFriend(std::int64_t user_id);
  Node* add_tab() const;
  /// The search cursor's tick: the placeholder shows only over an empty field.
  void guangbiaoshan(const std::string& typed);
  void setAddFriendPlayer(const std::vector<std::string>& records);
  std::vector<CardChoice> cards() const;
  bool tab_is(Tab tab) const;
  int next_request() { return ntime = ++requests_; }
  /// The loading sign, for this request.
  void show_loading(int request);
  /// Takes the loading sign down when this request put it up.
  void end_loading(int request);

  Handle<> bgb;
  Handle<Node> content_;
  std::optional<int> temp;
  /// The latest request's number; replies that carry another are stale. 0 after closing.
  int ntime = 0;
  /// The request whose end takes the loading sign down.
  int loading_request_ = 0;
  int requests_ = 0;
  /// Every page of the friend list received since page 1, until closing or a scene change.
  std::optional<std::vector<std::string>> friend_arr;
  int curPage = 1;
  int totalPage = 0;
  /// The next page on its way; it belongs to one showing, and ends with its own request.
  PendingRequest getMoreFriend_flag;
  std::optional<int> flag;
  Seconds start_time = 0;
  Seconds friendList_starttime = 0;
  Seconds friendadd_starttime = 0;
  Seconds invitation_starttime = 0;
  std::string addPlayId;
  bool hiding_ = false;
  BlinkingCursor sch;
};

}  // namespace zerov
