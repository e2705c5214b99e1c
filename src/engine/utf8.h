#pragma once

#include <string>
#include <string_view>

namespace zerov::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

/// Reads the character at `offset` and moves past it. An invalid byte reads as `kReplacement`.
char32_t next(std::string_view text, std::size_t& offset);

/// The offset of the character that ends at `offset` in valid text.
std::size_t previous(std::string_view text, std::size_t offset);

std::size_t count(std::string_view text);

/// Valid text without control characters other than line breaks, whatever came in.
std::string sanitized(std::string_view text);

}  // namespace zerov::utf8
