/*
 * Checks the encoding and hashing helpers against known answers, then a store that keeps each
 * value in a file of the same name. The store test goes behind the store's back: it reads the raw
 * file, copies it into another folder and alters it, and expects `get` to give a value only where
 * it was sealed and while it is unchanged.
 */
#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files.h"
#include "tests/platform/scratch_folder.h"

namespace zerov {
namespace {

namespace fs = std::filesystem;

TEST(Crypto, Base64AndSha256MatchTheirStandards) {
  const std::pair<std::string, std::string> base64[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
  for (const auto& [bytes, text] : base64) EXPECT_EQ(ToBase64(bytes), text) << bytes;
  EXPECT_EQ(sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ProtectedStore, SealsWithAKeyOnlyItsOwnerReads) {
  ScratchFolder folder;
  const fs::path key = folder / "installation.key";
  ProtectedStore store(folder.path());
  EXPECT_FALSE(store.get("password"));
  ASSERT_TRUE(store.set("password", "hunter2"));
  ASSERT_TRUE(store.set("empty", ""));
  EXPECT_EQ(ProtectedStore(folder.path()).get("password"), "hunter2");
  // An empty value that was set reads back as an empty string, while a name not yet set gives no
  // value.
  EXPECT_EQ(store.get("empty"), "");

  const std::string sealed = *read_file(folder / "password");
  EXPECT_EQ(sealed.find("hunter2"), std::string::npos);
  for (const fs::path& file : {key, fs::path(folder / "password")}) {
    const fs::perms others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(file).permissions() & others, fs::perms::none) << file;
  }

  ScratchFolder other;  // another installation, with a key of its own
  ProtectedStore stranger(other.path());
  ASSERT_TRUE(stranger.set("unrelated", "x"));
  ASSERT_TRUE(write_file(other / "password", sealed));
  EXPECT_FALSE(stranger.get("password"));

  std::string tampered = sealed;
  // Flips one bit and keeps the length, so only a check of the contents can notice.
  tampered.back() ^= 1;
  ASSERT_TRUE(write_file(folder / "password", tampered));
  EXPECT_FALSE(store.get("password"));
}

}  // namespace
}  // namespace zerov
