/*
 * Draws the sign-in calendar and claims the chips of the day. `show()` sets the day before
 * opening, `ctor()` prepares the claim button, and `initdata()` fills the rows once the box has
 * grown. A claim goes through `getBonus()` to `claim_return()`, which stores the new balance and
 * then redraws today's row and the button if the dialog is still up. The account's `sign_reward`
 * and the dialog's own `claimed_here_` together decide how today looks.
 */
#include "lobby/login_reward.h"

#include <algorithm>

#include "account/user_info.h"
#include "core/node_helpers.h"
#include "core/picture_families.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/util.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "lobby/rankdata.h"
#include "net/http_util.h"

namespace zerov {
namespace {

constexpr char kBox[] = "res/temp/head_information_box.png";
constexpr char kClaimedBox[] = "res/zavqres/days_press_box.png";
constexpr char kTodayBox[] = "res/zavqres/days_show_box.png";
constexpr char kLaterBox[] = "res/zavqres/days_box.png";
/// The box sits a little below the centre, under the title.
constexpr double kBoxLowered = 40;
constexpr double kDoneLabelSize = 26;
/// The dialog grows in more slowly than other boxes.
constexpr Seconds kGrowth = 0.3;
/// The calendar scrolls so that today's row is in view: this much a day beyond the third.
constexpr int kDaysInView = 3;
constexpr double kScrollPerDay = 220;
// Caps the scroll: day 5 asks for 2 * 220 = 440 and gets it, while day 6 asks for 660 and gets
// 538.
constexpr double kScrollAtMost = 538;
constexpr Seconds kScrollAfter = 0.01;

}  // namespace

std::optional<std::int64_t> LoginReward::bonus_of_day(int day) {
  if (day < 1) return std::nullopt;
  // Day 9 counts as day 7 and reads index 6, which is 3500. The test above keeps day 0 from
  // becoming index -1.
  return BonusChip[static_cast<std::size_t>(std::min(day, kDays) - 1)];
}

LoginReward::LoginReward()
    : DialogPanel({.ui_name = "LoginReward", .layout = "res/ui/loginReward/loginReward"}) {}

void LoginReward::show(int shown_day) {
  day = std::min(shown_day, kDays);
  isHttp = false;
  // Cleared only for a fresh showing; a call while the dialog is up keeps today's row drawn as
  // claimed.
  if (!is_up()) claimed_here_ = false;
  open();
}

void LoginReward::ctor(Node& panel) {
  bgb = panel;
  set_image_picture(panel.get_child("bg"), kBox);
  // The calendar is filled once the box has grown.
  bind_box(panel, "bg", {.duration = kGrowth, .grown = [this] { initdata(); }});
  if (bg) bg->set_y(bg->position().y - kBoxLowered);
  set_label_text(panel.get_child("bg.head"), String_table(Text::SignInTitle));
  auto* claim = dynamic_cast<Button*>(panel.get_child("bg.btn_getbonus"));
  // With the reward already taken, the button is replaced at once and gets no handler.
  if (claim && UserInfo().sign_reward == 1) {
    draw_claimed_button();
  } else if (claim) {
    claim->set_title(String_table(Text::Str_loginreward_btntext1));
    set_touch_end(claim, [this](Node&) { getBonus(); });
  }
}

void LoginReward::initdata() {
  Node* root = bgb.get();
  if (!root) return;
  set_touch_end(root->get_child("bg.close"), [this](Node&) { hide(); });
  auto* list = dynamic_cast<ListView*>(root->get_child("bg.ListDay"));
  const Node* row_template = root->get_child("day_mode");
  if (!list || !row_template) return;
  list->set_scroll_bar_opacity(0);
  for (int i = 1; i <= kDays; ++i) {
    std::unique_ptr<Node> row = row_template->clone();
    row->set_visible(true);
    // The tag carries the day: `draw_day()` reads it back, and `claim_return()` finds today's row
    // by it.
    row->set_tag(i);
    set_label_text(row->get_child("dayNum"), i == kDays
                                                 ? std::string(String_table(Text::SignInLastDay))
                                                 : format_text(Text::SignInDay, i));
    draw_day(*row);
    // `i` starts at 1, so the optional holds an amount for each row.
    set_label_text(row->get_child("chipNum"),
                   NumToString(*bonus_of_day(i)) + " " + std::string(String_table(Text::ChipUnit)));
    set_image_picture(row->get_child("icon"), kSignInChips.picture(i));
    list->add(std::move(row));
  }
  if (day > kDaysInView) {
    // The jump waits a moment after the rows were added. Up to day 3 no scrolling is needed.
    sheudle_updateX = root->after(kScrollAfter, [this] { updateX(); });
  }
}

void LoginReward::draw_day(Node& row) const {
  const int i = row.tag();
  const bool today = i == day;
  // Past days get the claimed box, and so does today after a claim in this showing. A reward taken
  // before this showing leaves today in its own box, but the mark below is shown in both cases.
  set_image_picture(row.get_child("daybg"), i < day || (today && claimed_here_) ? kClaimedBox
                                            : today                             ? kTodayBox
                                                                                : kLaterBox);
  if (Node* claimed = row.get_child("claimed")) {
    claimed->set_visible(i < day || (today && UserInfo().sign_reward == 1));
  }
  if (Node* mark = row.get_child("today")) mark->set_visible(today);
}

void LoginReward::updateX() {
  sheudle_updateX.stop();
  auto* list = bgb ? dynamic_cast<ListView*>(bgb->get_child("bg.ListDay")) : nullptr;
  if (!list) return;
  list->jump_to(std::min(kScrollPerDay * (day - kDaysInView), kScrollAtMost));
}

void LoginReward::draw_claimed_button() {
  auto* claim = bgb ? dynamic_cast<Button*>(bgb->get_child("bg.btn_getbonus")) : nullptr;
  if (!claim) return;
  claim->set_title(String_table(Text::Str_loginreward_btntext));
  claim->set_enabled(false);
  claim->set_visible(false);
  auto done = std::make_unique<Label>(String_table(Text::Str_loginreward_btntext), kDoneLabelSize);
  done->set_name("claimed_text");
  done->set_position(claim->position());
  claim->parent()->add(std::move(done));
}

void LoginReward::getBonus() {
  // Further taps do nothing until the reply or a failure clears the flag.
  if (isHttp) return;
  isHttp = true;
  ApiQuery query("GetSignIn", "var");
  query.add("id", UserInfo().userId).add("continue_login_days", day);
  the<HttpUtil>().php_send(query,
                           {.on_reply = [this](const std::string& body) { claim_return(body); },
                            .on_failure = [this] { isHttp = false; }});
}

void LoginReward::claim_return(const std::string& body) {
  isHttp = false;
  const auto reply = probufData(body);
  // An unreadable or refused reply changes nothing, and the button stays for another try.
  if (!reply || reply->msg() != "SUCCESS") return;
  // Taken before the new total is stored: 5000 held and 6500 in the reply make a gain of 1500.
  const std::int64_t gain = reply->goldcoin() - UserInfo().goldCoin;
  the<UserInfoUtil>().updata_goldcoin(reply->goldcoin());
  if (UserInfo().first_login == 1) {
    auto& rankings = the<Rankdata>();
    rankings.request_friend_gold_data(1);
    rankings.request_world_gold_data(1);
  }
  // Set before the redraw, because `draw_day()` reads it for the claimed mark.
  UserInfo().sign_reward = 1;
  // The reply may come after closing; the account is up to date by now, and only the drawing is
  // skipped.
  if (!is_up() || !bgb) return;
  BonusAnimalScene(gain);
  // The calendar may not be filled yet (the box still grows): it then draws today so itself.
  claimed_here_ = true;
  if (Node* list = bgb->get_child("bg.ListDay")) {
    if (Node* row = list->get_child_by_tag(day)) draw_day(*row);
  }
  uMengUser("loginbouns_num");
  draw_claimed_button();
}

void LoginReward::hide() {
  if (!is_up()) return;
  // Without this the lobby, which checks each frame whether the reward is due, would open the
  // dialog again.
  first_show = true;
  sheudle_updateX.stop();
  DialogPanel::hide();
  bgb = nullptr;
}

}  // namespace zerov
