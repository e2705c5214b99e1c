#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/app.h"
#include "platform/clock.h"
#include "platform/display.h"

namespace zerov {

/// The processor time that this thread has used.
Seconds thread_cpu_seconds();

/// Runs the driver's commands, one line each, against a client on an offscreen display. Each
/// answer is one JSON object: {"ok":true,...} or {"ok":false,"error":"..."}.
class Driver {
 public:
  /// The clock runs `speed` times faster than real time.
  Driver(App& app, Display& display, SteppedClock& clock, double speed);

  nlohmann::json run(std::string_view line);

  /// Runs frames for that much game time.
  void wait(Seconds game_time);

  /// The first visible node at a path such as "LoginScene.guest_login" or "btn_down#3"; null
  /// when there is none.
  Node* find(std::string_view path);

  /// The work of the slowest frame since the last call, in this thread's processor time (which
  /// a busy machine does not stretch), without the drawing of a frame that made pictures or
  /// texts into textures, whose cost falls once; starts again from zero.
  Seconds take_slowest_frame();

 private:
  nlohmann::json tap(std::string_view path);
  nlohmann::json drag(std::string_view path, double dx, double dy);
  nlohmann::json until(std::string_view path, Seconds real_limit);
  nlohmann::json dump(std::string_view path);
  void frame();

  App& app_;
  Display& display_;
  SteppedClock& clock_;
  double speed_;
  Seconds slowest_frame_ = 0;
};

}  // namespace zerov
