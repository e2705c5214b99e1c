#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"

namespace zerov::testing {

/// Keeps the log's lines, and fails the test on an error line that it does not expect.
struct LogLines {
  std::vector<std::string> lines;

  explicit LogLines(bool errors_expected = false) {
    set_log_sink([this, errors_expected](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error && !errors_expected) ADD_FAILURE() << "error line: " << line;
      lines.emplace_back(line);
    });
  }
  ~LogLines() { set_log_sink({}); }

  bool has(const std::string& line) const { return std::ranges::count(lines, line) > 0; }
  /// The lines that hold `part`.
  std::size_t count(const std::string& part) const {
    return std::ranges::count_if(
        lines, [&](const std::string& line) { return line.find(part) != std::string::npos; });
  }
};

}  // namespace zerov::testing
