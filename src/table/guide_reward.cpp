/*
 * Asks the server for the tutorial reward, writes its answer into the player's record, and builds
 * the texts that describe a tutorial player. A reply body is decoded, applied to the balance, and
 * then followed by the lobby label and the ranking requests, with the caller's callback last. The
 * record text uses the field order that `parse_user_record` reads.
 */
#include "table/guide_reward.h"

#include <fmt/core.h>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "engine/log.h"
#include "lobby/menu_scene.h"
#include "lobby/rankdata.h"
#include "net/http_util.h"
#include "table/seats.h"

namespace zerov {
namespace {

/// The robot's and the player's chips in the tutorial.
constexpr int kGuideCoins = 10000;
constexpr int kGuideStack = 1000;

}  // namespace

void apply_first_reward(const std::optional<RequestData>& reply) {
  // Presence is tested, not the value, so a balance of 0 that the server does send is applied.
  if (reply && reply->has_goldcoin()) {
    UserInfo().goldCoin = reply->goldcoin();
    the<UserInfoUtil>().updata_goldcoin(reply->goldcoin());
  } else {
    // A missing balance would read 0: the balance stays as it is.
    log_warning("a tutorial reward reply without a balance keeps the balance");
  }
  UserInfo().score = 1;
  the<MenuScene>().updateMyChip();
  // The new balance moves the player in both chip rankings.
  auto& rankings = the<Rankdata>();
  rankings.request_friend_gold_data(1);
  rankings.request_world_gold_data(1);
}

void claim_first_reward(GuideEnd end, RewardClaim claim) {
  ApiQuery query("FirstReward", "var");
  query.add("id", UserInfo().userId).add("complete_type", static_cast<int>(end));
  // `then` moves into the closure, which so owns it after this function has returned.
  the<HttpUtil>().php_send(query, {.on_reply =
                                       [then = std::move(claim.then)](const std::string& body) {
                                         apply_first_reward(probufData(body));
                                         // Runs last, so the callback sees the new balance.
                                         // Calling an empty `std::function` would throw.
                                         if (then) then();
                                       },
                                   .on_failure = std::move(claim.on_failure),
                                   .delay_time = claim.throttle});
}

std::string guide_user_record(std::string_view head_path, std::string_view name, int seat,
                              std::int64_t user_id) {
  // The fields before the name are counted from the front, so a "," in the head path would shift
  // the coins into the name.
  const std::string_view head = head_path.find(',') == std::string_view::npos ? head_path : "";
  // Head "a.png", name "Ann", seat 3 and id 7 give "a.png,10000,Ann,3,7,0,2,,,1000,,,", which is
  // thirteen fields with the bets and flags empty.
  return fmt::format("{},{},{},{},{},0,{},,,{},,,", head, kGuideCoins, name, seat, user_id,
                     kStatusWaiting, kGuideStack);
}

std::string relative_head_path(std::string_view address, std::string_view base) {
  // An address that does not start with the base is returned whole.
  if (!base.empty() && address.starts_with(base)) address.remove_prefix(base.size());
  return std::string(address);
}

}  // namespace zerov
