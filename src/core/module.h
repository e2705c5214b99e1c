#pragma once

#include <cassert>

namespace zerov {

/// One screen or service. `App` makes one instance of each, in load order, and destroys them in
/// reverse; in between, `the<T>()` reaches it from anywhere.
class Module {
 public:
  Module() = default;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  virtual ~Module() = default;
};

namespace detail {
template <class T>
inline T* the_instance = nullptr;
}  // namespace detail

/// The one instance of a module. Only valid while the app that built it runs.
template <class T>
T& the() {
  assert(detail::the_instance<T> && "module used before it was built, or after it was destroyed");
  return *detail::the_instance<T>;
}

/// Whether the module is built: for code that may run while the app starts or ends.
template <class T>
bool has() {
  return detail::the_instance<T> != nullptr;
}

}  // namespace zerov
