#pragma once

namespace zerov {

/// Whether the device's first preferred language is English.
bool device_language_is_english();

}  // namespace zerov
