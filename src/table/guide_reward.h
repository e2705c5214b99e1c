#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

class RequestData;

namespace zerov {

/// How the tutorial ended, as the reward request names it.
enum class GuideEnd : int { SkippedOrLeft = 0, Completed = 1 };

/// Applies a tutorial reward reply to the player's record. Whatever the server answers counts:
/// the reward is taken (`score` 1), the lobby's chip label follows and page 1 of the friends'
/// and of the world's chip ranking is asked again. The balance takes the reply's `goldCoin`; a
/// reply without one (a refusal, say, or a body that does not decode) keeps the balance, so that
/// a refusal never empties it.
void apply_first_reward(const std::optional<RequestData>& reply);

/// What a tutorial reward request does besides applying its reply.
struct RewardClaim {
  /// A second request inside this window is refused (and neither callback runs).
  std::optional<Seconds> throttle;
  /// Runs after the reply was applied, whatever it held.
  std::function<void()> then;
  /// Runs when the request fails; nothing else happens then.
  std::function<void()> on_failure;
};

/// Asks for the tutorial reward.
void claim_first_reward(GuideEnd end, RewardClaim claim = {});

/// One user record of the tutorial table: head path, coins, name, seat, id, VIP, status, the two
/// bets, the stack and the three flags. The record's fields are joined by ",": the name may hold
/// one, as it is read from both ends, but a head path that holds one is left empty.
std::string guide_user_record(std::string_view head_path, std::string_view name, int seat,
                              std::int64_t user_id);

/// The head-picture address less the head base, as user records carry it; empty for none.
std::string relative_head_path(std::string_view address, std::string_view base);

}  // namespace zerov
