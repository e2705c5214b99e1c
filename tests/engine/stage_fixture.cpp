/*
 * Drives a stage by hand for the tests: virtual time passes in frames, and finger strokes are
 * built from them. A frame advances time before it is finished, so what a test reads afterwards is
 * already settled.
 */
#include "engine/stage_fixture.h"

#include "engine/utf8.h"

namespace zerov::testing {

double FakeCanvas::text_width(std::string_view line, const Font& font) {
  // Ten characters at size 20 measure 10 * 20 * 0.5 = 100, however many bytes they take.
  return static_cast<double>(utf8::count(line)) * font.size * kCharacterWidth;
}

StageTest::StageTest() {
  write_layout("res/ui/styles", "{}");
  stage.run_scene(std::make_unique<Node>(), {});
}

void StageTest::frame(Seconds elapsed) {
  stage.advance(elapsed);
  stage.finish_frame();
}

void StageTest::wait(Seconds seconds) {
  // 0.06 s runs as 0.025, 0.025 and 0.01; a remainder within the slack is rounding and gets no
  // frame.
  for (; seconds > kTimeSlack; seconds -= kFrame) frame(std::min(seconds, kFrame));
}

void StageTest::move(Vec2 from, Vec2 to, int steps) {
  for (int step = 1; step <= steps; ++step) {
    frame();
    stage.touch().move(from + (to - from) * (double(step) / steps));
  }
}

void StageTest::tap(Vec2 point) {
  press(point);
  release(point);
}

void StageTest::write_layout(const std::string& path, std::string_view json) {
  ASSERT_TRUE(write_file(folder / (path + ".json"), json));
}

std::vector<std::string>& StageTest::expect_errors() {
  set_log_sink([this](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors_.emplace_back(line);
  });
  return errors_;
}

}  // namespace zerov::testing
