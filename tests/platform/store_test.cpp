/*
 * Puts the key-value store through reopening, a kill in the middle of writing, and damaged files.
 * Each test works on one file in a scratch folder, closes or loses the store that wrote it, and
 * judges only what a newly opened store reads back. The kill test needs a real child process,
 * which tells its progress to the parent through a pipe.
 */
#include "platform/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "engine/files.h"
#include "tests/platform/scratch_folder.h"

namespace zerov {
namespace {

TEST(Store, KeepsEachKindAcrossReopening) {
  ScratchFolder folder;
  const std::string file = folder / "store.db";
  // The length is given because the constructor would otherwise stop at the zero byte and keep
  // only "a".
  const std::string binary("a\0b", 3);
  {
    // The block ends the first store before the second opens the same file, so the values below
    // come from disk.
    Store store(file);
    store.set_bool("yes", true);
    store.set_bool("no", false);
    store.set_int("least", std::numeric_limits<std::int64_t>::min());
    store.set_int("most", std::numeric_limits<std::int64_t>::max());
    store.set_text("binary", binary);
    store.set_text("empty", "");
    store.set_text("gone", "soon");
    store.remove("gone");
    EXPECT_TRUE(store.commit());
  }
  Store store(file);
  EXPECT_TRUE(store.get_bool("yes"));
  // The fallback is the opposite of the stored value, so a lost key would show up as true.
  EXPECT_FALSE(store.get_bool("no", true));
  EXPECT_EQ(store.get_int("least"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(store.get_int("most"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(store.get_text("binary"), binary);
  EXPECT_TRUE(store.contains("empty"));
  EXPECT_EQ(store.get_text("empty", "fallback"), "");
  EXPECT_FALSE(store.contains("gone"));
  EXPECT_EQ(store.get_text("gone", "fallback"), "fallback");
  // A text read as a number counts as missing and gives the fallback.
  EXPECT_EQ(store.get_int("binary", 7), 7);
  EXPECT_TRUE(store.get_bool("absent", true));
}

/// A child writes frame after frame, flushing now and then, and dies by SIGKILL while writing.
TEST(Store, KillWhileWritingKeepsWhatWasFlushedAndWholeFrames) {
  ScratchFolder folder;
  const std::string file = folder / "store.db";
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  // The fork comes before any store is opened, so no open database is shared between the two
  // processes.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_ends[0]);
    Store store(file);
    for (std::int64_t frame = 1;; ++frame) {
      // Both keys of a frame go in one transaction, so they always agree.
      store.set_int("frame", frame);
      store.set_text("copy", std::to_string(frame) + std::string(2000, '.'));
      // Frames 20, 40, 60 and so on are flushed and reported; those between are only committed.
      if (frame % 20 != 0) {
        store.commit();
        continue;
      }
      store.set_int("flushed", frame);
      // The number goes into the pipe only after the flush succeeded, so whatever the parent reads
      // was already flushed. _exit leaves the child without running the parent's test teardown a
      // second time.
      if (!store.flush() || write(pipe_ends[1], &frame, sizeof frame) != sizeof frame) _exit(1);
    }
  }
  // With its own copy of the write end closed, the parent reads an end of file if the child dies
  // early, instead of waiting for ever.
  close(pipe_ends[1]);
  std::int64_t flushed = 0;
  while (flushed < 400) ASSERT_EQ(read(pipe_ends[0], &flushed, sizeof flushed), sizeof flushed);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipe_ends[0]);
  // False here means the child left by itself through _exit(1), so a flush or a pipe write failed.
  ASSERT_TRUE(WIFSIGNALED(status));

  Store store(file);
  // The child runs on until the signal lands, so it may have flushed frames later than the last
  // one read here.
  EXPECT_GE(store.get_int("flushed"), flushed);
  const std::int64_t frame = store.get_int("frame");
  EXPECT_GE(frame, store.get_int("flushed"));
  EXPECT_EQ(store.get_text("copy"), std::to_string(frame) + std::string(2000, '.'));
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path();
  }
}

TEST(Store, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
  ScratchFolder folder;
  const std::string file = folder / "store.db";
  // The name of the first spare is taken beforehand, so setting a file aside must move on to "-2"
  // and leave this one as it was.
  const std::string earlier_spare = file + ".corrupt-1";
  {
    Store store(file);
    for (int n = 0; n < 200; ++n) store.set_text("key" + std::to_string(n), std::string(500, 'v'));
    store.flush();
  }
  const std::string valid = *read_file(file);
  // Three kinds of damage: nothing valid at all, a file cut in half, and a valid beginning
  // followed by zeros.
  const std::string cases[] = {
      std::string(5000, '\x5a'),
      valid.substr(0, valid.size() / 2),
      valid.substr(0, 100) + std::string(valid.size() - 100, '\0'),
  };
  for (const std::string& garbage : cases) {
    ASSERT_TRUE(write_file(earlier_spare, "an earlier spare"));
    ASSERT_TRUE(write_file(file, garbage));
    {
      Store store(file);
      EXPECT_FALSE(store.contains("key1"));
      store.set_int("works", 1);
      EXPECT_TRUE(store.flush());
    }
    EXPECT_EQ(read_file(earlier_spare), "an earlier spare");
    EXPECT_EQ(read_file(file + ".corrupt-2"), garbage);
    EXPECT_EQ(Store(file).get_int("works"), 1);
    // Without this the next round would find "-2" taken as well.
    std::filesystem::remove(file + ".corrupt-2");
  }
}

}  // namespace
}  // namespace zerov
