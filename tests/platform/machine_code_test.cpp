/*
 * Checks that a folder gets one code, written to a file that only its owner may read and write,
 * and that later calls return the same one. An earlier id in host/device_id is taken over, and a
 * stored code that is unfit is replaced.
 */
#include "platform/machine_code.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files.h"
#include "platform/scratch_folder.h"

namespace zerov {
namespace {

namespace fs = std::filesystem;

TEST(InstallationCode, IsMadeOnceAndKeptForTheOwnerAlone) {
  ScratchFolder folder;
  const std::string code = installation_code(folder.path());
  EXPECT_EQ(code.size(), 32u);
  EXPECT_EQ(installation_code(folder.path()), code) << "at every later start";
  EXPECT_EQ(fs::status(folder / "machine_code").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  // Two folders get different codes, so the code is not derived from the machine alone.
  ScratchFolder another;
  EXPECT_NE(installation_code(another.path()), code);
}

TEST(InstallationCode, KeepsTheStandInHostsEarlierDeviceIdAndReplacesABrokenCode) {
  ScratchFolder folder;
  ASSERT_TRUE(write_file(folder / "host/device_id", "3f9a0c1d2e4b"));
  EXPECT_EQ(installation_code(folder.path()), "3f9a0c1d2e4b") << "the guest of the phone host";
  // Unfit are an empty code, one holding & and =, and one of 65 characters; the 12 of the id above
  // are enough.
  for (const std::string& broken :
       {std::string(), std::string("a&login_type=5"), std::string(65, 'a')}) {
    ScratchFolder fresh;
    ASSERT_TRUE(write_file(fresh / "machine_code", broken));
    const std::string code = installation_code(fresh.path());
    EXPECT_EQ(code.size(), 32u) << broken;
    EXPECT_EQ(read_file(fresh / "machine_code"), code);
  }
}

}  // namespace
}  // namespace zerov
