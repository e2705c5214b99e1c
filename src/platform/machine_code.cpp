#include "platform/machine_code.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/files.h"
#include "engine/log.h"
#include "platform/crypto.h"

namespace zerov {
namespace {

constexpr char kCodeFile[] = "/machine_code";
/// Where the stand-in phone host kept its own device id before.
constexpr char kEarlierDeviceId[] = "/host/device_id";
constexpr std::size_t kLongestCode = 64;
constexpr std::size_t kRandomBytes = 16;

/// It goes into every login's query as it is.
bool well_formed(std::string_view code) {
  return !code.empty() && code.size() <= kLongestCode &&
         std::ranges::all_of(
             code, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

}  // namespace

std::string installation_code(const std::string& data_dir) {
  const std::string file = data_dir + kCodeFile;
  if (auto kept = read_file(file); kept && well_formed(*kept)) return *kept;
  std::string code = read_file(data_dir + kEarlierDeviceId).value_or("");
  if (!well_formed(code)) code = sha256(random_bytes(kRandomBytes)).substr(0, 2 * kRandomBytes);
  // Made as a file of the owner's alone.
  if (!write_file(file, code)) log_warning("the machine code cannot be kept in " + file);
  return code;
}

}  // namespace zerov
