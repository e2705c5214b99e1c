#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log.h"

namespace {

/// An error line is a fault of our own, such as a missing picture: it fails the test.
class FailOnErrorLines : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    zerov::set_log_sink([](zerov::LogLevel level, std::string_view line) {
      if (level == zerov::LogLevel::Error) ADD_FAILURE() << "error line: " << line;
    });
  }
  void OnTestEnd(const testing::TestInfo&) override { zerov::set_log_sink({}); }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FailOnErrorLines);
  return RUN_ALL_TESTS();
}
