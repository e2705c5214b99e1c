// Times the mailbox with 2,000 mails held: a status change with its save, the opening of the
// mailbox, and the frames of a scroll through a list, which must draw only the rows in view.
// The whole client on an offscreen 1280 by 720 display. Exits non-zero when a figure is out of
// its bounds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "RequestData.pb.h"
#include "bench/figures.h"
#include "core/scene.h"
#include "engine/scroll_view.h"
#include "engine/stage.h"
#include "social/email.h"
#include "social/emaildata.h"
#include "support/scripted_client.h"
#include "support/table_script.h"

namespace zerov {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr Seconds kFrame = 1.0 / 40;
constexpr int kMailsEachList = 1000;  ///< two lists: 2,000 mails held
constexpr int kFewMails = 10;         ///< the list that a scroll of the full one is held against
constexpr int kStatusChanges = 20;
constexpr double kStatusLimitMs = 25;
constexpr double kOpenLimitMs = 150;
/// A scroll of the full list may draw this many commands more than one of a list that fits.
constexpr double kDrawnMargin = 1.5;
constexpr Seconds kScrollTime = 2;

using bench::milliseconds;
using bench::within;

/// Mails "id,type,sender,name,time,status,stamp", half of them unread, each with a body.
RequestData page_of(int first_id, int count) {
  RequestData page;
  for (int id = first_id; id < first_id + count; ++id) {
    page.add_arr(std::to_string(id) + ",0,77,Sender " + std::to_string(id % 97) +
                 ",2026-12-29 10:00," + std::to_string(id % 2) + "," + std::to_string(id));
  }
  page.set_totalnum(count / pre_page_email + 1);
  return page;
}

/// The client with a full mailbox, stepped a frame at a time.
class Mailbox {
 public:
  explicit Mailbox(int each_list) : client_({}, false, kWidth, kHeight) {
    testing::sign_in(client_);
    auto& store = the<Emaildata>();
    store.init();
    for (const EmailKind kind : {EmailCodes::actor_type, EmailCodes::system_type}) {
      const int first = kind == EmailCodes::actor_type ? 1 : 1 + each_list;
      for (int page = first; page < first + each_list; page += kMostMailsAReply) {
        const int count = std::min(kMostMailsAReply, first + each_list - page);
        store.merge_reply(kind, page_of(page, count).SerializeAsString());
      }
      for (int id = first; id < first + each_list; ++id) {
        store.set_email_context(id, "A body of a mail, " + std::to_string(id));
      }
    }
    client_.store().commit();
  }

  /// As the client's own loop: the logic, then the drawing and the store's commit. The number
  /// of drawing commands of the frame.
  std::size_t frame() {
    client_.clock().advance(kFrame);
    App& app = client_.app();
    app.advance(kFrame);
    const DrawList& list = app.stage().finish_frame();
    const std::size_t commands = list.size();
    client_.display().draw(list);
    client_.store().commit();
    return commands;
  }

  /// The slowest of several status changes, each with its save made durable.
  double status_change() {
    double slowest = 0;
    auto& store = the<Emaildata>();
    for (int n = 0; n < kStatusChanges; ++n) {
      const auto start = Clock::now();
      store.set_email_statu(n + 1, n % 2 == 0 ? EmailCodes::Read : EmailCodes::Agreed);
      client_.store().commit();
      slowest = std::max(slowest, milliseconds(Clock::now() - start));
    }
    return slowest;
  }

  /// From the tap on the lobby's button to the first frame that shows the mailbox.
  double open() {
    const auto start = Clock::now();
    the<Email>().show();
    frame();
    return milliseconds(Clock::now() - start);
  }

  /// The most drawing commands of a frame while the personal list scrolls to its end.
  std::size_t scroll() {
    for (Seconds waited = 0; waited < 0.5; waited += kFrame) frame();
    ListView* list = the<Email>().view(EmailCodes::actor_type);
    if (!list) return 0;
    list->scroll_to(list->content_length(), kScrollTime);
    std::size_t most = 0;
    for (Seconds waited = 0; waited < kScrollTime; waited += kFrame) most = std::max(most, frame());
    return most;
  }

  std::size_t rows() const {
    const ListView* list = the<Email>().view(EmailCodes::actor_type);
    return list ? list->item_count() : 0;
  }

 private:
  testing::ScriptedClient client_;
};

}  // namespace
}  // namespace zerov

int main(int argc, char** argv) {
  const bool limits = zerov::bench::limits_hold(argc, argv);
  using namespace zerov;
  std::size_t few_drawn = 0;
  {
    Mailbox few(kFewMails);
    few.open();
    few_drawn = few.scroll();
  }
  Mailbox full(kMailsEachList);
  const double status = full.status_change();
  const double opened = full.open();
  const std::size_t rows = full.rows();
  const std::size_t drawn = full.scroll();
  if (rows != static_cast<std::size_t>(kMailsEachList)) {
    std::fprintf(stderr, "the personal list holds %zu rows, not %d\n", rows, kMailsEachList);
    return 1;
  }
  std::printf("%d mails held, %zu rows in the personal list, at %dx%d\n", 2 * kMailsEachList, rows,
              kWidth, kHeight);
  bool good = within("status change with its save", status, kStatusLimitMs);
  good = within("opening the mailbox", opened, kOpenLimitMs) && good;
  good = within("drawing commands while scrolling", static_cast<double>(drawn),
                kDrawnMargin * static_cast<double>(few_drawn), "") &&
         good;
  std::printf("(a list of %d mails draws %zu commands a frame)\n", kFewMails, few_drawn);
  return !limits || good ? 0 : 1;
}
