// The API's replies to every action the client sends, answered in any order, as RequestData or
// as anything else, or as failures.

#include <array>
#include <functional>

#include "account/login_scene.h"
#include "account/user_info.h"
#include "fuzz/fuzz_client.h"
#include "lobby/login_reward.h"
#include "lobby/menu_scene.h"
#include "lobby/play_info.h"
#include "lobby/rank_scene.h"
#include "lobby/rankdata.h"
#include "lobby/setting.h"
#include "lobby/task_scene.h"
#include "social/email.h"
#include "social/email_send.h"
#include "social/emaildata.h"
#include "social/fankui.h"
#include "social/fankuidata.h"
#include "social/friend_system.h"
#include "store/market_scene.h"
#include "store/pay_dialog.h"
#include "store/shopdata.h"
#include "support/table_script.h"
#include "table/guide_reward.h"
#include "table/ui_benefit.h"
#include "table/ui_invite.h"
#include "table/ui_player_brief_info.h"

namespace zerov::fuzz {
namespace {

constexpr std::int64_t kOtherPlayer = 4712;
constexpr int kOk = 200;
constexpr int kServerError = 500;

/// What makes the client send each action: its screen opening, or the step that sends it.
const std::array<std::function<void()>, 37> kSenders = {
    [] { the<MenuScene>().httpGetNewTask(); },
    [] { the<TaskScene>().show(); },
    [] { the<TaskScene>().updateTask(); },
    [] { the<RankScene>().show(); },
    [] { the<Rankdata>().request(World_Gold_Rank, 1); },
    [] { the<Rankdata>().request(Friend_Win_Rank, 2); },
    [] { the<PlayInfo>().show(PlayInfo::MySelf, testing::kOwnId); },
    [] { the<PlayInfo>().show(PlayInfo::Another, kOtherPlayer); },
    [] { the<PlayInfo>().modifyMyInfo(); },
    [] { the<PlayInfo>().facebook_info("{\"id\":\"1\",\"name\":\"Ann\"}"); },
    [] { the<LoginReward>().show(3); },
    [] { the<LoginReward>().getBonus(); },
    [] { the<FriendSystem>().show(); },
    [] { the<FriendSystem>().show(FriendSystem::AddTab); },
    [] { the<FriendSystem>().getMoreFriend(); },
    [] { the<FriendSystem>().deleteFriend1(kOtherPlayer); },
    [] { the<FriendSystem>().seachFriend(); },
    [] { the<FriendSystem>().addFriend(); },
    [] { the<EmailSend>().show(kOtherPlayer, "Bo"); },
    [] { the<Email>().show(); },
    [] { the<Emaildata>().request(EmailCodes::system_type, 2); },
    [] { the<Fankui>().show(); },
    [] { the<Fankuidata>().request_funkui_data(1); },
    [] { the<UserInfoUtil>().saveMyInfo(); },
    [] { the<UserInfoUtil>().updateMyInfo(); },
    [] { the<MarketScene>().show(); },
    [] { the<Shopdata>().request_shop_data(1); },
    [] { the<PayDialog>().show(1, 1); },
    [] { the<UIPlayerBriefInfo>().show(kOtherPlayer); },
    [] { claim_first_reward(GuideEnd::Completed); },
    [] { the<LoginScene>().Guest_login("fuzz-device"); },
    [] {
      the<UIBenefit>().show();
      the<UIBenefit>().btn_collect_touch();
    },
    [] { the<MarketScene>().video_finished("succeed"); },
    [] {
      the<Fankui>().show();
      the<Fankui>().send();
    },
    [] {
      the<EmailSend>().show(kOtherPlayer, "Bo");
      the<EmailSend>().sendEmail();
    },
    [] { the<UIInvite>().show(); },
    [] { the<UserInfoUtil>().requsetHeadImage("http://127.0.0.1/head/12.png"); },
};

/// A reply to one pending request: a byte picks it, a byte its status, then its body.
void answer_one(Bytes& input) {
  testing::ScriptedHttp& http = client().http();
  const std::uint8_t pick = input.byte();
  const std::uint8_t status = input.byte();
  std::string body = input.piece();
  if (http.pending().empty()) return;
  const std::string url = http.pending()[pick % http.pending().size()].request.url;
  // Most replies come whole; now and then one fails outright or with an error page.
  const int code = status % 8 == 0 ? 0 : status % 8 == 1 ? kServerError : kOk;
  http.answer(url, {.status = code, .body = code == 0 ? std::string() : std::move(body)});
}

}  // namespace
}  // namespace zerov::fuzz

/// Per step, a byte: below 0x80 a reply to a pending request, else a sender, then the frames.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zerov::fuzz;
  sign_in_afresh();
  open_lobby();
  Bytes input(data, size);
  constexpr std::uint8_t kSenderMark = 0x80;
  while (!input.empty()) {
    const std::uint8_t step = input.byte();
    if (step < kSenderMark) {
      answer_one(input);
    } else {
      kSenders[(step - kSenderMark) % kSenders.size()]();
    }
    run_frames(input.byte());
  }
  return 0;
}
