#pragma once

#include <stdexcept>
#include <string>

namespace zerov::devserver {

/// The local servers listen on the loopback address only.
inline constexpr char kLoopback[] = "127.0.0.1";

/// Another program holds the port.
struct PortInUse : std::runtime_error {
  PortInUse(const std::string& what, int port)
      : std::runtime_error("port " + std::to_string(port) + " for the " + what +
                           " is in use; choose another one") {}
};

}  // namespace zerov::devserver
