/*
 * Fills a scratch folder with drafts and ordinary files, then checks that remove_drafts deletes
 * the drafts alone, at several depths, and returns how many it deleted.
 */
#include "engine/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scratch_folder.h"

namespace zerov {
namespace {

TEST(Drafts, AreRemovedAtAnyDepthAndNothingElse) {
  ScratchFolder folder;
  // The last two are near misses: one has the leading dot without "draft-", the other "draft-"
  // without the dot.
  for (const char* kept : {"store.sqlite", "new_version/7.png", ".hidden", "host/draft-1"}) {
    ASSERT_TRUE(write_file(folder / kept, "kept"));
  }
  for (const char* draft : {".draft-Ab12cd", "new_version/.draft-x1", "host/purchases/.draft-9"}) {
    ASSERT_TRUE(write_file(folder / draft, "cut sh"));
  }
  EXPECT_EQ(remove_drafts(folder.path()), 3);
  for (const char* kept : {"store.sqlite", "new_version/7.png", ".hidden", "host/draft-1"}) {
    EXPECT_TRUE(file_exists(folder / kept)) << kept;
  }
  EXPECT_FALSE(file_exists(folder / "new_version/.draft-x1"));
  EXPECT_EQ(remove_drafts(folder.path()), 0);
  // A folder that does not exist counts as zero drafts.
  EXPECT_EQ(remove_drafts(folder / "none"), 0);
}

}  // namespace
}  // namespace zerov
