#include "platform/stand_in_host.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/files.h"
#include "platform/crypto.h"
#include "platform/scratch_folder.h"

namespace zerov {
namespace {

// Only a purchase kept whole is reported: a draft was never paid, and a cut record is no record.
TEST(StandInHost, ReportsOnlyWholePurchasesAsUnconsumed) {
  ScratchFolder folder;
  const auto kept = [&](int paid_at, const std::string& text) {
    return folder / fmt::format("host/purchases/{:020}-{}", paid_at, sha256(text).substr(0, 8));
  };
  const std::string whole = "7,1,1,&googleData=zerov-order-1&productId=chips_1";
  const std::string other = "7,2,1,&googleData=zerov-order-2&productId=chips_2";
  ASSERT_TRUE(write_file(kept(1, whole), whole));
  ASSERT_TRUE(write_file(kept(2, other), other.substr(0, 20)));
  ASSERT_TRUE(write_file(folder / "host/purchases/.draft-Ab12cd", other));

  StandInHost host(folder.path());
  std::vector<std::string> reported;
  host.initPurchaseID("chips_1,chips_2", "7",
                      [&](const std::string& text) { reported.push_back(text); });
  host.poll();
  EXPECT_EQ(reported, std::vector<std::string>{whole});
}

}  // namespace
}  // namespace zerov
