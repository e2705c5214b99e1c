#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zerov::testing {

/// What a lookup found. A miss throws, so that the test reports it and the program goes on with
/// the next test, where dereferencing the null would end them all.
template <class T>
T& found(T* node, std::string_view what) {
  if (!node) throw std::runtime_error("not found: " + std::string(what));
  return *node;
}

}  // namespace zerov::testing
