/*
 * Derives the seed of a run from its start time.
 */
#include "core/random.h"

#include <algorithm>
#include <string>

namespace zerov {

std::uint32_t start_seed(std::int64_t whole_seconds) {
  constexpr std::size_t kDigits = 6;
  std::string digits = std::to_string(whole_seconds);
  // 123456789 gives 987654; a second later, 123456790 reverses to 097654321 and gives 97654.
  std::ranges::reverse(digits);
  return static_cast<std::uint32_t>(std::stoul(digits.substr(0, kDigits)));
}

}  // namespace zerov
