#include "support/test_app.h"

#include <gtest/gtest.h>

#include <string>

namespace zerov::testing {

void TestApp::tap(std::string_view path) {
  const auto answer = driver().run("tap " + std::string(path));
  EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
}

}  // namespace zerov::testing
