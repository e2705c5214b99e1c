#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "support/scripted_client.h"

namespace zerov::testing {

/// The scripted client, with the checks of the test framework.
class TestApp : public ScriptedClient {
 public:
  using ScriptedClient::ScriptedClient;

  /// Taps the visible node at the path; fails the test when there is none.
  void tap(std::string_view path);
  /// The screen boxes of the visible nodes at the paths; an empty box for one not shown.
  std::vector<Rect> boxes_of(std::initializer_list<const char*> paths);
};

/// Expects each box of a resized screen where the screen built at that size has it, and one
/// that the built screen lacks missing too.
void expect_same_places(const std::vector<Rect>& resized, const std::vector<Rect>& built);

/// Expects the node at `path`, which `open` brings in on a fresh client (a slide, a growth), to
/// end where a client built at 1024x768 and at 1280x640 puts it when a client built at 1280x720
/// is resized to that size 0.1 s after `open`, while it still moves.
void expect_resize_while_coming_in(const std::function<void(TestApp&)>& open, const char* path);

}  // namespace zerov::testing
