#pragma once

#include <cstddef>
#include <string_view>

// What makes a text fit to be stored: every text that the server keeps and hands to other
// players is valid UTF-8, and a name is counted in characters as the client's name field counts
// them. The client holds its own copy of the rule; the two are written alike, not shared.

namespace zerov::devserver {

/// UTF-8 as the standard has it: each character in its shortest form, no surrogate halves,
/// nothing past U+10FFFF, no continuation byte astray or missing.
bool is_utf8(std::string_view text);

/// The characters (code points) of valid UTF-8.
std::size_t characters(std::string_view utf8);

/// Valid UTF-8 without the control characters that the client's text fields never give (those
/// below U+0020 and U+007F); line breaks only where `lines` allows them.
bool is_clean_text(std::string_view text, bool lines = false);

}  // namespace zerov::devserver
