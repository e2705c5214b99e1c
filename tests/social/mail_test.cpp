/*
 * Tests the mail records, the store that keeps them for each player, and the mailbox and compose
 * panels drawn from that store. A test puts mails into the store through a request and its reply,
 * opens the mailbox, taps rows and buttons by path, and answers the waiting requests by a piece of
 * their URL. What it then compares are the store, the saved text and the screen. The rule behind
 * most of the later tests is that a reply always updates the store, while the screen follows only
 * if it still shows the mail or list concerned. Waits between steps matter, because blinking
 * cursors and repeated sends depend on the clock.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/scene.h"
#include "core/services.h"
#include "core/text_records.h"
#include "core/texts.h"
#include "core/user_records.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "engine/text_field.h"
#include "lobby/lobby_fixture.h"
#include "lobby/login_reward.h"
#include "lobby/menu_scene.h"
#include "social/email.h"
#include "social/email_send.h"
#include "social/emaildata.h"
#include "store/ui_firstpay.h"
#include "support/found.h"
#include "support/log_lines.h"
#include "support/test_app.h"

namespace zerov {
namespace {

constexpr std::int64_t kPlayer = 4711;
using Codes = EmailCodes;

/// A list record: "id,type,sender,name,time,status,stamp".
std::string record(std::int64_t id, int type, int status, std::int64_t stamp,
                   const std::string& name = "Ann") {
  // Sender 77 and the time text are the same for all mails; order is decided by status and stamp.
  // The name is inserted as it is, so a test can put commas or bars in it.
  return std::to_string(id) + "," + std::to_string(type) + ",77," + name + ",12-29 10:00," +
         std::to_string(status) + "," + std::to_string(stamp);
}

// Empty strings are passed on too, since an empty record has a meaning of its own to the store.
// total_pages need not fit the number of records.
RequestData page(const std::vector<std::string>& records, int total_pages) {
  RequestData reply;
  for (const std::string& text : records) reply.add_arr(text);
  reply.set_totalnum(total_pages);
  return reply;
}

// Records, order and pages

TEST(MailRecords, ReadFromBothEndsSortUnreadFirstAndCountPages) {
  // Eight pieces for seven fields: id, type and sender are fixed at the front, time, status and
  // stamp at the back, and whatever lies between is the name, here with a comma and a bar.
  const auto mail = parse_email("9,20,77,Ann, the Bold|,12-29 10:00,1,500");
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->email_sender_name, "Ann, the Bold|");
  EXPECT_EQ(mail->email_type, Codes::FriendsApply);
  EXPECT_EQ(mail->email_statu, Codes::Read);
  EXPECT_EQ(mail->email_t_time, 500);
  // One field too few, an id that is no number, and a stamp with a letter after its digit. The
  // last shows that a number must fill its whole field.
  for (const char* broken : {"9,20,77,Ann,12-29,1", "x,20,77,Ann,t,1,5", "9,20,77,Ann,t,1,5s"}) {
    EXPECT_FALSE(parse_email(broken)) << broken;
  }

  Emailstruct changed = *mail;
  const std::string before = changed.email_original_str;
  changed.set_email_statu(Codes::Read);
  EXPECT_EQ(changed.email_original_str, before) << "no real change";
  changed.set_email_statu(Codes::Agreed);
  // Only the status in the original text changes, from 1 to 20. The name must come through
  // untouched, because this text is what gets saved.
  EXPECT_EQ(changed.email_original_str, "9,20,77,Ann, the Bold|,12-29 10:00,20,500");

  std::vector<Emailstruct> list;
  // The tuples are id, status and stamp. Unread mails 4 (300) and 2 (100) come first, newest
  // first, then the read ones 3 (950) and 1 (900): a read mail never passes an unread one, however
  // new it is.
  for (const auto& [id, status, stamp] :
       {std::tuple{1, 1, 900}, {2, 0, 100}, {3, 1, 950}, {4, 0, 300}}) {
    list.push_back(*parse_email(record(id, 0, status, stamp)));
  }
  sort_emails(list);
  std::vector<std::int64_t> order;
  for (const Emailstruct& each : list) order.push_back(each.email_id);
  EXPECT_EQ(order, (std::vector<std::int64_t>{4, 2, 3, 1}));

  // Ten mails make a page and a started page counts in full, so 11 held mails are 2 pages.
  for (const auto& [held, pages] : {std::pair{0, 0}, {10, 1}, {11, 2}}) {
    EXPECT_EQ(email_pages(held), pages) << held;
  }
  struct LoginCase {
    bool empty;
    int unread;
    std::vector<int> pages;
  };
  // An empty list asks for page 1 even with nothing unread; a list that holds mail then asks for
  // nothing. Otherwise the unread count is rounded up to pages of ten, 25 giving 3, and cut at
  // five: 51 would need 6, and two million must not send a flood of requests.
  for (const LoginCase& test : {LoginCase{true, 0, {1}},
                                {false, 0, {}},
                                {true, 25, {1, 2, 3}},
                                {false, 11, {1, 2}},
                                {true, 2'000'000, {1, 2, 3, 4, 5}},
                                {false, 51, {1, 2, 3, 4, 5}}}) {
    EXPECT_EQ(login_pages(test.empty, test.unread), test.pages) << test.unread;
  }
}

// The store and the mailbox, in a whole client

class Mail : public ::testing::Test {
 protected:
  Mail() {
    Scene::create();
    sign_in(kPlayer);
  }

  // Also used in the middle of a test to change players. init() has to follow the sign-in, since
  // it loads the lists saved under the id that is signed in at that moment.
  void sign_in(std::int64_t id) {
    testing::sign_in_past_the_popups(id);
    store.init();
  }
  /// The queries of the mail requests waiting, oldest first.
  std::vector<std::string> asked(std::string_view action = "EmailList") {
    std::vector<std::string> urls;
    for (const auto& pending : client.http().pending()) {
      const std::string& url = pending.request.url;
      if (url.find("action=" + std::string(action) + "&") != std::string::npos) {
        urls.push_back(url.substr(url.find('?')));
      }
    }
    return urls;
  }
  // Always carries kPlayer's id, so compare with it only while that player is signed in.
  static std::string list_query(int type, int page) {
    return "?action=EmailList&ver=email&id=" + std::to_string(kPlayer) +
           "&type=" + std::to_string(type) + "&pageIndex=" + std::to_string(page) + "&token=t0ken";
  }
  void answer(std::string_view part, const RequestData& reply) {
    ASSERT_TRUE(client.http().answer(part, {200, reply.SerializeAsString()})) << part;
    client.wait(0.05);
  }
  void answer_list(int type, int page_index, const RequestData& reply) {
    answer("type=" + std::to_string(type) + "&pageIndex=" + std::to_string(page_index), reply);
  }
  // The & on both sides keeps action 1 from matching 10, and 2 from matching 20.
  void answer_action(int action, const RequestData& reply) {
    answer("&actionid=" + std::to_string(action) + "&", reply);
  }
  // Reads kPlayer's saved text whoever is signed in. The key passed is the part after the user id,
  // such as "_1" for the body of mail 1.
  std::string stored(std::string_view key) {
    return client.store().get_text(user_key(kPlayer, key));
  }
  /// Puts mails in the store's personal list.
  void hold(const std::vector<std::string>& records, int type = Codes::actor_type) {
    // Goes through a real request and reply, so the mails are parsed, merged and saved as in play.
    // Repeated calls add to the list, and each sets its total to one page.
    store.request(static_cast<EmailKind>(type), 1);
    answer_list(type, 1, page(records, 1));
  }
  // A missing node gives "(none)", which no expected text equals, so it can't be mistaken for a
  // label that is there but empty.
  std::string text_of(std::string_view path) {
    Node* node = client.find(path);
    return node ? node->text() : "(none)";
  }
  std::string toast() {
    const Node* shown = client.find("show_only");
    return shown ? shown->children().back()->text() : std::string();
  }
  bool visible(std::string_view path) { return client.find(path) != nullptr; }
  void open_mailbox() {
    the<Email>().show();
    client.wait(0.2);
  }

  testing::TestApp client;
  Emaildata& store = the<Emaildata>();
};

TEST_F(Mail, PagesMergeByIdAndAreSavedForThePlayer) {
  EXPECT_FALSE(store.has_no_read_email());
  // Before any reply the total is -1, which sets "not known yet" apart from a list of no pages.
  EXPECT_EQ(store.total_page(Codes::actor_type), -1);
  const std::string bar = record(3, 0, 1, 30, "Pipe|Dream, Jr");
  hold({record(1, 0, 0, 10), bar});
  ASSERT_EQ(store.list(Codes::actor_type).size(), 2u);
  EXPECT_TRUE(store.has_no_read_email());
  EXPECT_EQ(stored("_actor_emaildata"), join_records(std::vector{record(1, 0, 0, 10), bar}));
  EXPECT_EQ(store.total_page(Codes::actor_type), 1);

  // A page that brings a held mail again updates it in place and keeps its body.
  store.set_email_context(1, "Hello");
  EXPECT_EQ(stored("_1"), "Hello");
  store.request_system_data(1);
  // Mail 1 is personal but arrives in a reply for the system list. The type in the record decides
  // where it goes, so the held personal mail is updated and only mail 5 enters the system list.
  // Mail 1 also keeps its place at index 0 although mail 3 has the later stamp.
  answer_list(1, 1, page({record(1, 0, 1, 11), record(5, 1, 0, 50)}, 2));
  ASSERT_EQ(store.list(Codes::actor_type).size(), 2u);
  EXPECT_EQ(store.list(Codes::actor_type)[0].email_statu, Codes::Read);
  EXPECT_EQ(store.list(Codes::actor_type)[0].email_context, "Hello");
  EXPECT_EQ(store.list(Codes::system_type).size(), 1u);
  EXPECT_FALSE(store.unread_actor_email());
  EXPECT_TRUE(store.unread_system_email());
  EXPECT_EQ(store.get_page(1), 1);
  EXPECT_EQ(store.get_page(2), std::nullopt);

  // An empty record ends a reply: its totals count, nothing is saved.
  const std::string before = stored("_system_emaildata");
  store.request_system_data(2);
  // Mail 6 is merged, the empty record stops the reading, and mail 7 is never reached. The total
  // of 4 is taken all the same. As this reply isn't saved, mail 6 lives in memory only, which the
  // reload below shows.
  answer_list(1, 2, page({record(6, 1, 0, 60), "", record(7, 1, 0, 70)}, 4));
  EXPECT_EQ(store.total_page(Codes::system_type), 4);
  EXPECT_EQ(store.list(Codes::system_type).size(), 2u) << "merged up to the empty record";
  EXPECT_EQ(stored("_system_emaildata"), before);

  // A removed mail leaves the list key; its body key stays.
  store.remove_email(1);
  // The bar and comma in the remaining name must survive joining and splitting; a plain separator
  // would cut this mail in two at the next login.
  EXPECT_EQ(stored("_actor_emaildata"), join_records(std::vector{bar}));
  EXPECT_EQ(stored("_1"), "Hello");

  // The next login of the player reads the names whole; another player sees none of it.
  store.init();
  ASSERT_EQ(store.list(Codes::actor_type).size(), 1u);
  EXPECT_EQ(store.list(Codes::actor_type)[0].email_sender_name, "Pipe|Dream, Jr");
  EXPECT_EQ(store.list(Codes::system_type).size(), 1u) << "the unsaved mail is gone";
  sign_in(99);
  EXPECT_EQ(store.get_email_num(), 0u);
  EXPECT_EQ(store.total_page(Codes::system_type), 4) << "totals outlive a login";
}

TEST_F(Mail, AListHoldsItsBoundAndAHugeReplyIsRefused) {
  // The stamp equals the id, so a higher id is a newer mail and the bounds below can be read off
  // the ids.
  const auto records = [](std::int64_t first, std::int64_t count, int status) {
    std::vector<std::string> made;
    for (std::int64_t id = first; id < first + count; ++id)
      made.push_back(record(id, 0, status, id));
    return made;
  };
  testing::LogLines log;
  // 200,000 records, 6.9 MB: past what one reply may be, refused as no answer.
  store.request_actor_data(1);
  answer_list(0, 1, page(records(1, 200'000, Codes::None), 9));
  EXPECT_EQ(store.get_email_num(), 0u);

  // A page is read up to its bound.
  hold(records(1, 150, Codes::Read));
  EXPECT_EQ(store.get_email_num(), static_cast<std::size_t>(kMostMailsAReply));
  EXPECT_EQ(log.count("a mail page of 150 records is read up to its first 100"), 1u);

  // Read mail first, then unread: the list keeps the unread and the newest, in the mailbox's
  // order, and a dropped mail's body goes with it.
  store.set_email_context(1, "Old");
  // Adds read mails 101 to 900 to the 1 to 100 already held, then unread 1001 to 1300. These 1200
  // are over the bound, so the oldest read ones, 1 to 200, fall out and 201 is the last that
  // stays.
  for (std::int64_t first = 101; first < 900; first += 100) hold(records(first, 100, Codes::Read));
  for (std::int64_t first = 1001; first < 1300; first += 100) {
    hold(records(first, 100, Codes::None));
  }
  const auto& held = store.list(Codes::actor_type);
  ASSERT_EQ(held.size(), kMostMailsEachList);
  EXPECT_EQ(held.front().email_id, 1300) << "the newest unread first";
  EXPECT_EQ(held.back().email_id, 201) << "then the newest read";
  // A mail dropped for the bound takes its saved body along, unlike one removed with
  // remove_email(), whose body key stays.
  EXPECT_EQ(stored("_1"), "");
  EXPECT_EQ(read_records(client.store(), user_key(kPlayer, "_actor_emaildata")).size(),
            kMostMailsEachList);

  // A list stored before it had a bound comes back cut, and is stored so.
  std::vector<std::string> flood = records(1, 5000, Codes::Read);
  // Writes straight to the saved list, past the merging that would have cut it, so init() is the
  // only step that can enforce the bound here.
  write_records(client.store(), user_key(kPlayer, "_actor_emaildata"), flood);
  store.init();
  EXPECT_EQ(store.list(Codes::actor_type).size(), kMostMailsEachList);
  EXPECT_EQ(read_records(client.store(), user_key(kPlayer, "_actor_emaildata")).size(),
            kMostMailsEachList);
}

TEST(MailAtLogin, TheUnreadCountsAskForTheirPages) {
  testing::TestApp client;
  // Saved under the id that the login reply will bring, so the system list already holds one read
  // mail when the unread counts are looked at.
  client.store().set_text("42_system_emaildata", record(1, 1, 1, 10));
  client.tap("LoginScene.guest_login");
  RequestData reply;
  reply.set_msg("SUCCESS");
  reply.set_sessionid("t0ken");
  reply.set_userid(42);
  // This field brings the unread counts, personal first and system second. 25 personal mails need
  // pages 1 to 3; 0 system mails beside a mail already held need none.
  reply.set_phone("25,0");
  ASSERT_TRUE(client.http().answer("action=Login", {200, reply.SerializeAsString()}));
  client.wait(0.05);
  std::vector<std::string> asked;
  for (const auto& pending : client.http().pending()) {
    const std::string& url = pending.request.url;
    if (url.find("action=EmailList&") == std::string::npos) continue;
    asked.push_back(url.substr(url.find("&type=")));
  }
  // The personal list is empty: pages 1 to 3; the system list holds a mail and none is unread.
  EXPECT_EQ(asked, (std::vector<std::string>{"&type=0&pageIndex=1&token=t0ken",
                                             "&type=0&pageIndex=2&token=t0ken",
                                             "&type=0&pageIndex=3&token=t0ken"}));
  EXPECT_EQ(the<Emaildata>().list(EmailCodes::system_type).size(), 1u);
}

TEST(MailAtLogin, AHugeUnreadCountAsksForAFewPagesAndTheMailboxTheRestOnScrolling) {
  testing::TestApp client;
  client.tap("LoginScene.guest_login");
  RequestData reply;
  reply.set_msg("SUCCESS");
  reply.set_sessionid("t0ken");
  reply.set_userid(42);
  reply.set_phone("2000000,0");
  ASSERT_TRUE(client.http().answer("action=Login", {200, reply.SerializeAsString()}));
  client.wait(0.05);
  const auto asked = [&client] {
    std::vector<std::string> pages;
    for (const auto& pending : client.http().pending()) {
      const std::string& url = pending.request.url;
      if (url.find("action=EmailList&") == std::string::npos) continue;
      pages.push_back(url.substr(url.find("&type="), url.find("&token") - url.find("&type=")));
    }
    return pages;
  };
  // Two million unread personal mails still ask for five pages only. The system list has nothing
  // unread but is empty, so it asks for its first page.
  ASSERT_EQ(asked(), (std::vector<std::string>{"&type=0&pageIndex=1", "&type=0&pageIndex=2",
                                               "&type=0&pageIndex=3", "&type=0&pageIndex=4",
                                               "&type=0&pageIndex=5", "&type=1&pageIndex=1"}));
  // asked() returns a copy, so the loop may answer requests while it runs although each answer
  // changes the pending list.
  for (const std::string& part : asked()) {
    const int at = std::stoi(part.substr(part.rfind('=') + 1));
    std::vector<std::string> records;
    if (part.starts_with("&type=0")) {
      // Multiplying the page by 100 keeps the ids of the five pages apart; repeated ids would be
      // merged and the list would not reach 50 rows.
      for (int i = 0; i < pre_page_email; ++i) records.push_back(record(at * 100 + i, 0, 0, i));
    }
    ASSERT_TRUE(client.http().answer(part, {200, page(records, 200'000).SerializeAsString()}));
  }
  // Signed in, on a screen of its own.
  client.net().accept();
  client.wait(0.05);
  Scene::create();
  the<Email>().show();
  client.wait(0.2);
  ASSERT_TRUE(asked().empty()) << "the store holds mail: nothing more is fetched";
  // The player scrolls to the end of the fifty mails held.
  ListView& rows = testing::found(the<Email>().view(EmailCodes::actor_type), "personal list");
  EXPECT_EQ(rows.item_count(), 50u);
  rows.jump_to_end();
  // Steps back from the end so that the drag carries the list into it; the request for more comes
  // from scrolling there, not from the jump.
  rows.jump_to(rows.offset() - 200);
  EXPECT_EQ(client.driver().run("drag Email.emailList 0 400")["ok"], true);
  client.wait(0.5);
  EXPECT_EQ(asked(), std::vector<std::string>{"&type=0&pageIndex=6"});
}

TEST_F(Mail, TheLobbyOpensTheMailboxFetchesOnNoticesAndShowsTheBadge) {
  the<MenuScene>().show(false);
  client.wait(0.05);
  EXPECT_FALSE(visible("MenuScene.btnlist.emailbtn.new"));
  the<MenuScene>().newEmail(1);
  // The notice asks for the first page of the system list. The badge appears only once the reply
  // has brought an unread mail, not with the notice itself.
  EXPECT_EQ(asked().back(), list_query(1, 1));
  answer_list(1, 1, page({record(5, 1, 0, 50)}, 1));
  EXPECT_TRUE(visible("MenuScene.btnlist.emailbtn.new"));
  client.tap("MenuScene.btnlist.emailbtn");
  ASSERT_TRUE(the<Email>().is_up());
  EXPECT_TRUE(asked().empty()) << "the store holds mail: nothing is fetched";
}

TEST_F(Mail, TheFirstOpeningFetchesBothListsAndALaterOneOnlyDraws) {
  open_mailbox();
  EXPECT_EQ(asked(), (std::vector<std::string>{list_query(1, 1), list_query(0, 1)}));
  EXPECT_TRUE(visible("Email.loading"));
  answer_list(1, 1, page({}, 0));
  // Sent in the order 1, 2, 3 but drawn as 2, 3, 1: mail 2 is unread and goes first despite its
  // low stamp, then 3 comes before 1 by stamp. A row's tag is its mail id.
  answer_list(0, 1, page({record(1, 0, 1, 10), record(2, 0, 0, 5), record(3, 0, 1, 30)}, 1));
  EXPECT_FALSE(visible("Email.loading"));
  ListView& rows = testing::found(the<Email>().view(Codes::actor_type), "personal list");
  ASSERT_EQ(rows.item_count(), 3u);
  EXPECT_EQ(rows.item(0).tag(), 2) << "unread first";
  EXPECT_EQ(rows.item(1).tag(), 3);
  EXPECT_EQ(rows.item(0).child("icon").as<Image>().picture(), "res/zavqres/message_new.png");
  EXPECT_EQ(rows.item(1).child("icon").as<Image>().picture(), "res/zavqres/message.png")
      << "a read mail keeps the open envelope";
  EXPECT_FALSE(visible("Email.num_zero"));

  client.tap("Email.system");
  EXPECT_EQ(text_of("Email.num_zero"), String_table(Text::MailSystemEmpty));
  store.request_actor_data(1);
  answer_list(0, 1, page({record(4, 0, 0, 40)}, 1));
  EXPECT_EQ(text_of("Email.num_zero"), String_table(Text::MailSystemEmpty))
      << "a personal page leaves the empty text of the system tab shown";
  the<Email>().hide();
  client.wait(0.2);
  // The new player's store is empty, yet opening the mailbox asks for nothing, because the first
  // fetch was already used up by the player before.
  sign_in(99);
  open_mailbox();
  EXPECT_TRUE(asked().empty()) << "the first fetch is once a run";
  EXPECT_EQ(text_of("Email.num_zero"), String_table(Text::MailPersonalEmpty));
}

TEST_F(Mail, ReadingAGeneralMailThenReplyingAndDeleting) {
  hold({record(1, Codes::General, Codes::None, 10)});
  open_mailbox();
  client.tap("Email.email1");
  ASSERT_EQ(asked("EmailAction"),
            std::vector<std::string>{"?action=EmailAction&ver=email&email_id=1&actionid=1&id=" +
                                     std::to_string(kPlayer) + "&token=t0ken"});
  RequestData read;
  read.set_result(true);
  // The answer to a read carries the mail's record with its new status, here 1, in msg and the
  // body in imgversion. The store takes both, so the second tap needs no request.
  read.set_msg("1,0,77,Ann,12-29 10:00,1,1,0");
  read.set_imgversion("See you at the table");
  answer_action(1, read);
  EXPECT_EQ(store.list(Codes::actor_type)[0].email_statu, Codes::Read);
  EXPECT_EQ(stored("_1"), "See you at the table");
  EXPECT_TRUE(visible("Email.emailInfo"));
  EXPECT_EQ(text_of("Email.emailInfo.from"), "Ann");
  EXPECT_EQ(text_of("Email.emailInfo.btn1.label"), String_table(Text::Str_email_reply));
  EXPECT_EQ(text_of("Email.emailInfo.btn2.label"), String_table(Text::Str_email_delete));

  // A held body shows at once.
  client.tap("Email.email1");
  EXPECT_TRUE(asked("EmailAction").empty());

  client.tap("Email.emailInfo.btn1");
  client.wait(0.2);
  EXPECT_TRUE(the<EmailSend>().is_up());
  // The mailbox stays up at 0.3 of its size behind the compose panel, and closing that panel has
  // to bring it back to full size.
  EXPECT_NEAR(the<Email>().box()->scale().x, 0.3, 1e-6);
  EXPECT_EQ(text_of("EmailSend.toname"), std::string(String_table(Text::Str_email_to)) + "Ann");
  client.tap("EmailSend.close");
  client.wait(0.2);
  EXPECT_FALSE(the<EmailSend>().is_up());
  EXPECT_NEAR(the<Email>().box()->scale().x, 1, 1e-6) << "the mailbox grows back";

  client.tap("Email.emailInfo.btn2");
  RequestData done;
  done.set_result(true);
  answer_action(2, done);
  EXPECT_EQ(toast(), String_table(Text::Str_email_delete_scu));
  EXPECT_EQ(the<Email>().view(Codes::actor_type)->item_count(), 0u);
  EXPECT_EQ(text_of("Email.num_zero"), String_table(Text::MailPersonalEmpty));
  // Few rows left normally ask for the next page, but here the known total is a single page and
  // the list is empty.
  EXPECT_TRUE(asked().empty()) << "an empty list asks for nothing";
}

TEST_F(Mail, AFriendRequestIsAgreedAndAReadLateAfterATabChangeReachesOnlyTheStore) {
  hold({record(1, Codes::FriendsApply, Codes::Read, 10), record(2, Codes::General, 0, 5)});
  open_mailbox();
  client.tap("Email.email1");
  EXPECT_TRUE(asked("EmailAction").empty()) << "a friend request needs no body";
  EXPECT_EQ(text_of("Email.emailInfo.btn1.label"), String_table(Text::Str_email_agree));
  EXPECT_EQ(text_of("Email.emailInfo.btn2.label"), String_table(Text::Str_email_refused));
  client.tap("Email.emailInfo.btn1");
  RequestData done;
  done.set_result(true);
  answer_action(20, done);
  EXPECT_EQ(toast(), String_table(Text::Str_email_addfriendSuce));
  EXPECT_EQ(text_of("Email.emailInfo.labelbg.label"), String_table(Text::Str_email_agreed));
  EXPECT_FALSE(visible("Email.emailInfo.btn1"));
  EXPECT_EQ(text_of("Email.emailInfo.btn2.label"), String_table(Text::Str_email_delete));
  // The agree changes the status in the store as well as the buttons, so opening the mail again
  // offers no second agree.
  EXPECT_EQ(store.get_email(1)->mail.email_statu, Codes::Agreed);

  // Mail 2 is unread and has no body, so the tap sends a read request, and the change of tab comes
  // before its reply.
  client.tap("Email.email2");
  client.tap("Email.system");
  RequestData read;
  read.set_result(true);
  read.set_msg("2,0,77,Ann,12-29 10:00,1,1,0");
  answer_action(1, read);
  EXPECT_EQ(store.get_email(2)->mail.email_statu, Codes::Read) << "the server has read it";
  EXPECT_FALSE(visible("Email.emailInfo")) << "the tab shown keeps its screen";
  EXPECT_EQ(text_of("Email.num_zero"), String_table(Text::MailSystemEmpty));
}

// Replies that come late: the store always follows the server, the screen only its own mail.
TEST_F(Mail, LateRepliesChangeTheStoreButNeverAnotherMailsView) {
  hold({record(1, Codes::FriendsApply, Codes::Read, 30), record(2, Codes::General, 1, 20),
        record(3, Codes::FriendsApply, Codes::None, 10)});
  // With its body held, mail 2 opens at once and no read request of its own gets among the replies
  // below.
  store.set_email_context(2, "Hello there");
  open_mailbox();
  RequestData done;
  done.set_result(true);

  client.tap("Email.email1");
  client.tap("Email.emailInfo.btn1");  // agree, then another mail is opened before the reply
  client.tap("Email.email2");
  EXPECT_EQ(text_of("Email.emailInfo.btn1.label"), String_table(Text::Str_email_reply));
  answer_action(20, done);
  EXPECT_EQ(store.get_email(1)->mail.email_statu, Codes::Agreed);
  EXPECT_EQ(text_of("Email.emailInfo.btn1.label"), String_table(Text::Str_email_reply));
  EXPECT_EQ(text_of("Email.emailInfo.btn2.label"), String_table(Text::Str_email_delete));
  EXPECT_FALSE(visible("Email.emailInfo.labelbg")) << "mail 2 shows no state";
  EXPECT_FALSE(visible("Email.loading")) << "the spinner came down with its request";

  // The view of a friend request whose read is still on its way keeps nothing of mail 2.
  client.tap("Email.email3");
  EXPECT_FALSE(visible("Email.emailInfo"));
  RequestData still_unread;
  still_unread.set_result(true);
  // The reply leaves the status at 0. The mail is shown then, but a friend request that still
  // counts as unread gets no buttons.
  still_unread.set_msg("3,20,77,Ann,12-29 10:00,0,0,0");
  answer_action(1, still_unread);
  EXPECT_TRUE(visible("Email.emailInfo"));
  EXPECT_FALSE(visible("Email.emailInfo.btn1"));
  EXPECT_FALSE(visible("Email.emailInfo.btn2"));

  // A delete that succeeds after the mailbox closed still leaves the store.
  client.tap("Email.email2");
  client.tap("Email.emailInfo.btn2");
  the<Email>().hide();
  client.wait(0.2);
  // The mailbox is hidden, so only the store can take this reply in; otherwise the deleted mail
  // would be back at the next opening.
  answer_action(2, done);
  EXPECT_FALSE(store.get_email(2));
  EXPECT_EQ(stored("_actor_emaildata").find("2,0,77"), std::string::npos);

  // An agree that the server refuses, or that fails, takes its spinner down.
  open_mailbox();
  client.tap("Email.email1");
  EXPECT_EQ(text_of("Email.emailInfo.btn2.label"), String_table(Text::Str_email_delete));
  // Mail 3 is still unread after its first read, so tapping it asks the server again, which gives
  // this step a request to fail.
  client.tap("Email.email3");
  ASSERT_TRUE(client.http().answer("actionid=1&", {500, ""}));
  client.wait(0.05);
  EXPECT_FALSE(visible("Email.loading"));
  // So does one whose answer is dropped unread.
  client.tap("Email.email1");
  client.tap("Email.emailInfo.btn2");
  ASSERT_TRUE(visible("Email.loading"));
  // Status 200 with a body that is no message: neither the success nor the failure of the delete
  // is reported, but its spinner must still go.
  ASSERT_TRUE(client.http().answer("actionid=2&", {200, "logout"}));
  client.wait(0.05);
  EXPECT_FALSE(visible("Email.loading"));
}

TEST_F(Mail, ADeleteThatLeavesFewRowsAsksForTheNextPageAndScrollingAsksOnce) {
  std::vector<std::string> records;
  // Friend requests already agreed open without a read and offer a delete, so the deletes are the
  // only mail actions sent here.
  for (int id = 1; id <= 8; ++id) records.push_back(record(id, Codes::FriendsApply, 20, id));
  store.request_actor_data(1);
  answer_list(0, 1, page(records, 2));
  open_mailbox();
  RequestData done;
  done.set_result(true);
  for (const int id : {8, 7}) {
    client.tap("Email.email" + std::to_string(id));
    client.tap("Email.emailInfo.btn2");
    answer_action(2, done);
  }
  // 7 rows left after the first delete asked for nothing; 6 after the second ask for page 2.
  EXPECT_EQ(asked(), std::vector<std::string>{list_query(0, 2)});
  the<Email>().view(Codes::actor_type)->jump_to_end();
  client.at("Email.emailList").as<ListView>().scroll_to(1000, 0.1);
  client.wait(0.2);
  EXPECT_EQ(asked().size(), 1u) << "a page is on its way";
  answer_list(0, 2, page({record(20, 0, 0, 100)}, 2));
  // Six rows were left and mail 20 joins them. It is unread, so it goes to the top instead of the
  // end of the list.
  EXPECT_EQ(the<Email>().view(Codes::actor_type)->item_count(), 7u);
  EXPECT_EQ(the<Email>().view(Codes::actor_type)->item(0).tag(), 20);
}

// The page on its way is waited for until its own request ends: another list's reply, or the
// failure of a page asked before it, lets scrolling ask for it no second time.
TEST_F(Mail, OnlyTheEndOfThePageOnItsWayLetsScrollingAskAgain) {
  std::vector<std::string> records;
  for (int id = 1; id <= pre_page_email; ++id)
    records.push_back(record(id, Codes::FriendsApply, 20, id));
  store.request_actor_data(1);
  answer_list(0, 1, page(records, 5));
  open_mailbox();
  const auto scroll_to_end = [this] {
    ListView& rows = testing::found(the<Email>().view(Codes::actor_type), "personal list");
    rows.jump_to_end();
    // Stops short of the end so that the drag scrolls into it and gives the list a reason to ask.
    rows.jump_to(rows.offset() - 200);
    client.driver().run("drag Email.emailList 0 400");
    client.wait(0.5);
  };
  scroll_to_end();
  ASSERT_EQ(asked(), std::vector<std::string>{list_query(0, 2)});
  // The lobby's notice fetches the system list meanwhile.
  store.request_system_data(1);
  answer_list(1, 1, page({}, 1));
  scroll_to_end();
  EXPECT_EQ(asked(), std::vector<std::string>{list_query(0, 2)}) << "after another list's reply";

  // Deleting down to 6 rows asks for page 2 once more; the first request then fails.
  RequestData done;
  done.set_result(true);
  // The first three deletes leave 9, 8 and 7 rows and ask for nothing; the fourth leaves 6 and
  // asks for page 2 although a request for it is already waiting. Stamps rise with the ids, so the
  // next mail to delete is the top row, and jumping to the start puts it within reach of the tap.
  for (const int id : {10, 9, 8, 7}) {
    the<Email>().view(Codes::actor_type)->jump_to_start();
    client.tap("Email.email" + std::to_string(id));
    client.tap("Email.emailInfo.btn2");
    answer_action(2, done);
  }
  ASSERT_EQ(asked(), (std::vector<std::string>{list_query(0, 2), list_query(0, 2)}));
  // Both waiting requests have the same URL and the older one is hit. Its failure must not clear
  // the mark that belongs to the newer one.
  ASSERT_TRUE(client.http().answer("type=0&pageIndex=2", {500, ""}));
  client.wait(0.05);
  scroll_to_end();
  EXPECT_EQ(asked(), std::vector<std::string>{list_query(0, 2)}) << "after an earlier failure";

  std::vector<std::string> more;
  for (int id = 101; id <= 110; ++id) more.push_back(record(id, 0, 0, id));
  answer_list(0, 2, page(more, 5));
  scroll_to_end();
  EXPECT_EQ(asked(), std::vector<std::string>{list_query(0, 3)}) << "the page on its way ended";
}

// A list reply keeps the lowest row in view where it was: its centre on the view's bottom edge.
TEST_F(Mail, AListReplyScrollsTheNotedRowsCentreToTheBottomEdge) {
  std::vector<std::string> records;
  // The stamp falls as the id rises, so all 15 read mails are drawn in the order of their ids and
  // the second page goes below the first.
  for (int id = 1; id <= 15; ++id) records.push_back(record(id, Codes::General, 1, 100 - id));
  store.request_actor_data(1);
  answer_list(0, 1, page({records.begin(), records.begin() + 10}, 2));
  store.request_actor_data(2);
  answer_list(0, 2, page({records.begin() + 10, records.end()}, 2));
  open_mailbox();
  ListView& rows = testing::found(the<Email>().view(Codes::actor_type), "personal list");
  // A jump of 3.4 rows isn't a whole number of them, which leaves a row cut by the bottom edge for
  // the search below.
  rows.jump_to(rows.item(0).size().height * 3.4);
  client.wait(0.05);
  const double bottom = rows.screen_box().origin.y;
  // Finds the row that starts below the view's bottom edge and reaches up to it or past it. It is
  // remembered by tag because a reply may rebuild the rows; -1 means no row crosses the edge.
  const auto straddling = [&] {
    for (std::size_t i = 0; i < rows.item_count(); ++i) {
      const Rect box = rows.item(i).screen_box();
      if (box.origin.y < bottom && box.top() >= bottom) return rows.item(i).tag();
    }
    return -1;
  }();
  ASSERT_NE(straddling, -1);
  // The reply brings mails already held, so the rows stay the same. It is sent twice because a
  // small error in the position would add up with each reply.
  for (int reply = 1; reply <= 2; ++reply) {
    store.request_actor_data(2);
    answer_list(0, 2, page({records.begin() + 10, records.end()}, 2));
    const Rect box = rows.get_child_by_tag(straddling)->screen_box();
    EXPECT_NEAR(box.origin.y + box.size.height / 2, bottom, 0.5) << "reply " << reply;
  }
}

TEST_F(Mail, AnAllowanceIsCollectedAlsoWhenTheMailboxClosedMeanwhile) {
  hold({record(1, Codes::MallDiamond, Codes::Read, 10), record(2, Codes::MallDiamond, 1, 5)},
       Codes::system_type);
  // The body of such a mail is an id of goods, not text to show. The mailbox turns 14 into the
  // silver card's name and a daily 8000 chips. Setting it beforehand also lets the mail open
  // without a read request.
  store.set_email_context(1, "14");
  store.set_email_context(2, "14");
  open_mailbox();
  client.tap("Email.system");
  client.tap("Email.email1");
  EXPECT_EQ(client.at("Email.emailInfo.content").children().back()->text(),
            format_text(Text::CardDailyRewardMail, String_table(Text::VipCardSilver), "8000"));
  EXPECT_EQ(the<Email>().chips_to_collect(), 8000);
  EXPECT_EQ(text_of("Email.emailInfo.btn2.label"), String_table(Text::Str_loginreward_btntext1));
  client.tap("Email.emailInfo.btn2");
  RequestData collected;
  collected.set_result(true);
  // The reply gives the new balance, not the gain, and the player's gold is set to it: 108000, and
  // later 116000 after a second 8000.
  collected.set_goldcoin(108000);
  answer_action(10, collected);
  EXPECT_EQ(UserInfo().goldCoin, 108000);
  EXPECT_EQ(store.get_email(1)->mail.email_statu, Codes::Received);
  EXPECT_EQ(text_of("Email.emailInfo.labelbg.label"), String_table(Text::Str_email_getchip));
  EXPECT_EQ(text_of("Email.emailInfo.btn2.label"), String_table(Text::Str_email_delete));
  client.tap("Email.emailInfo.btn2");
  EXPECT_TRUE(asked("EmailAction").empty()) << "a delete so soon after a collect is refused";
  EXPECT_FALSE(visible("Email.loading")) << "and leaves no spinner turning";

  // Lets the pause after the last action run out; a collect tapped sooner could be refused just as
  // the delete above was.
  client.wait(3);
  client.tap("Email.email2");
  client.tap("Email.emailInfo.btn2");
  // Closes the mailbox between the tap and the reply. The gold and the Received status must still
  // arrive, or the mail would offer the chips again.
  the<Email>().hide();
  client.wait(0.2);
  collected.set_goldcoin(116000);
  answer_action(10, collected);
  EXPECT_EQ(store.get_email(2)->mail.email_statu, Codes::Received) << "the server paid it";
  EXPECT_EQ(UserInfo().goldCoin, 116000);
}

TEST_F(Mail, AReceiptNamesItsGoodsAsTheStoreDoes) {
  struct Case {
    const char* goods_id;
    std::string content;
  };
  const std::vector<Case> cases{
      {"1", format_text(Text::PurchaseMail, "60K Chips")},
      {"14", format_text(Text::PurchaseMail, String_table(Text::VipCardSilver))},
      {"201", std::string(String_table(UIFirstpay::des_id))},
  };
  std::vector<std::string> records;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Stored as read, and given bodies below before the mailbox opens, so each tap shows its
    // receipt without a request.
    records.push_back(record(int(i) + 1, Codes::BuyGoodsSucess, Codes::Read, 30 - int(i)));
  }
  hold(records, Codes::system_type);
  for (std::size_t i = 0; i < cases.size(); ++i)
    store.set_email_context(int(i) + 1, cases[i].goods_id);
  open_mailbox();
  client.tap("Email.system");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    client.tap("Email.email" + std::to_string(i + 1));
    EXPECT_EQ(client.at("Email.emailInfo.content").children().back()->text(), cases[i].content)
        << cases[i].goods_id;
  }
}

TEST_F(Mail, TheComposePanelCountsBlinksAndSendsOnce) {
  the<EmailSend>().show(77, "Ann");
  // Just past the first change of the blink: at 0.85 seconds the cursor is on, and 0.8 later it is
  // off again.
  client.wait(0.85);
  auto& field = client.at("EmailSend.msg").as<TextField>();
  EXPECT_EQ(text_of("EmailSend.length"), "0/240");
  EXPECT_EQ(text_of("EmailSend.msg.guangbiao"), "|");
  client.wait(0.8);
  EXPECT_EQ(text_of("EmailSend.msg.guangbiao"), "") << "blinked off";
  EXPECT_TRUE(visible("EmailSend.text"));

  client.tap("EmailSend.sendbtn");
  EXPECT_EQ(toast(), String_table(Text::EmptyTextTip));
  EXPECT_TRUE(asked("EmailSend").empty());

  // The four bytes put in place of the first four a's are an h, a two-byte letter and a space. The
  // text stays 250 bytes long but has 249 characters, so the counter shows which of the two is
  // counted. The space also ends the hex escape before it.
  field.set_value(std::string(250, 'a').replace(0, 4, "h\xC3\xA9 "));
  client.wait(0.8);
  EXPECT_EQ(text_of("EmailSend.length"), "249/240") << "a character of two bytes counts once";
  EXPECT_FALSE(visible("EmailSend.text"));
  client.tap("EmailSend.sendbtn");
  client.tap("EmailSend.sendbtn");
  const auto sent = asked("EmailSend");
  ASSERT_EQ(sent.size(), 1u) << "the second tap is too soon";
  // The first 60 characters reach just to the first a of the body: enough to check that the
  // two-byte letter goes out as %C3%A9 and the space as +.
  EXPECT_EQ(sent[0].substr(0, 60), "?action=EmailSend&ver=email&to=77&title=hello&body=h%C3%A9+a");
  RequestData refused;
  refused.set_result(false);
  answer("action=EmailSend", refused);
  EXPECT_EQ(toast(), String_table(Text::SendFailed));
  // A refused mail leaves the panel open with its text, so the player can send it again; only a
  // success closes it.
  EXPECT_TRUE(the<EmailSend>().is_up());

  // Waits until a send is accepted again; the same tap right after the first was ignored.
  client.wait(3);
  client.tap("EmailSend.sendbtn");
  RequestData good;
  good.set_result(true);
  answer("action=EmailSend", good);
  EXPECT_EQ(toast(), String_table(Text::Str_email_sendscu));
  client.wait(0.2);
  EXPECT_FALSE(the<EmailSend>().is_up());
}

}  // namespace
}  // namespace zerov
