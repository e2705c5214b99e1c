#include "engine/log_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zerov {
namespace {

std::vector<std::string> lines_of(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class LogFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("zerov-log-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

// An hour's lines in a file of 2 kB: the newest stay, one file before them is kept, and
// neither grows past the bound.
TEST_F(LogFileTest, KeepsTheNewestLinesWithinTwiceItsBound) {
  const auto path = folder_ / "zerov.log";
  constexpr std::uintmax_t kBound = 2048;
  {
    LogFile log(path.string(), kBound);
    for (int n = 0; n < 1000; ++n) log.write(LogLevel::Trace, "line " + std::to_string(n));
    log.write(LogLevel::Warning, "the last");
  }
  EXPECT_LE(std::filesystem::file_size(path), kBound);
  EXPECT_LE(std::filesystem::file_size(path.string() + ".1"), kBound);
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".2"));

  const auto newest = lines_of(path);
  ASSERT_FALSE(newest.empty());
  EXPECT_TRUE(newest.back().ends_with(" warning: the last")) << newest.back();
  // The two files hold the latest lines without a gap.
  auto all = lines_of(path.string() + ".1");
  all.insert(all.end(), newest.begin(), newest.end());
  const std::string first = all.front().substr(all.front().rfind(' ') + 1);
  const int from = std::stoi(first);
  for (std::size_t n = 0; n + 1 < all.size(); ++n) {
    EXPECT_TRUE(all[n].ends_with(" line " + std::to_string(from + int(n)))) << all[n];
  }
}

// A line that quotes a hostile message keeps its start and says how much was cut.
TEST_F(LogFileTest, CutsALineThatWouldFillTheFile) {
  const auto path = folder_ / "zerov.log";
  LogFile(path.string(), 1 << 20).write(LogLevel::Warning, std::string(1 << 20, 'x'));
  const auto lines = lines_of(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LT(lines[0].size(), 20u << 10);
  EXPECT_TRUE(lines[0].ends_with("xxx [1032192 bytes more]"))
      << lines[0].substr(lines[0].size() - 40);
}

// A later start appends to the file of the run before, within the same bound.
TEST_F(LogFileTest, AppendsToTheFileOfTheRunBefore) {
  const auto path = folder_ / "devserver.log";
  LogFile(path.string(), 1 << 20).write(LogLevel::Trace, "first run");
  LogFile(path.string(), 1 << 20).write(LogLevel::Error, "second run");
  const auto lines = lines_of(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].ends_with(" first run"));
  EXPECT_TRUE(lines[1].ends_with(" error: second run"));
}

}  // namespace
}  // namespace zerov
