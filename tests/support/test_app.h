#pragma once

#include <string_view>

#include "support/scripted_client.h"

namespace zerov::testing {

/// The scripted client, with the checks of the test framework.
class TestApp : public ScriptedClient {
 public:
  using ScriptedClient::ScriptedClient;

  /// Taps the visible node at the path; fails the test when there is none.
  void tap(std::string_view path);
};

}  // namespace zerov::testing
