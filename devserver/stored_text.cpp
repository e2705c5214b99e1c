#include "devserver/stored_text.h"

#include <algorithm>

namespace zerov::devserver {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

/// The length of the character at `at`; 0 when it is not valid.
std::size_t character_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  // C0, C1 and F5 and up lead only overlong forms or code points past U+10FFFF.
  if (lead < 0xC2 || lead > 0xF4) return 0;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(static_cast<unsigned char>(text[at + i]))) return 0;
  }
  // The second byte's range closes the overlong three- and four-byte forms, the surrogates
  // (ED A0 to ED BF) and what lies past U+10FFFF (F4 90 and up).
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if (lead == 0xE0 && second < 0xA0) return 0;
  if (lead == 0xED && second > 0x9F) return 0;
  if (lead == 0xF0 && second < 0x90) return 0;
  if (lead == 0xF4 && second > 0x8F) return 0;
  return length;
}

}  // namespace

bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = character_at(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::size_t characters(std::string_view utf8) {
  return std::size_t(std::ranges::count_if(
      utf8, [](char byte) { return !is_continuation(static_cast<unsigned char>(byte)); }));
}

bool is_clean_text(std::string_view text, bool lines) {
  const bool controls = std::ranges::any_of(text, [lines](char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return (code < 0x20 && !(lines && code == '\n')) || code == 0x7F;
  });
  return !controls && is_utf8(text);
}

}  // namespace zerov::devserver
