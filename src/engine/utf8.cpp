/*
 * Decodes UTF-8 one character at a time, and counts and cleans text by the same decoder. `next()`
 * moves on by at least one byte, which is what ends the loops in `count()` and `sanitized()`.
 */
#include "engine/utf8.h"

namespace zerov::utf8 {
namespace {

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

char32_t next(std::string_view text, std::size_t& offset) {
  const auto lead = static_cast<unsigned char>(text[offset++]);
  if (lead < 0x80) return lead;
  if (lead < 0xC0 || lead >= 0xF8) return kReplacement;

  const std::size_t tail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  // The mask keeps the lead's payload bits. For E2 82 AC, `tail` is 2 and the mask 0x0F: 0x2, then
  // 0x82, then 0x20AC.
  char32_t code = lead & (0x3F >> tail);
  for (std::size_t i = offset; i < offset + tail; ++i) {
    if (i >= text.size() || !is_continuation(text[i])) return kReplacement;
    code = code << 6 | (text[i] & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  const bool surrogate = code >= 0xD800 && code < 0xE000;
  // Refuses overlong forms, such as C0 80 for 0, as well as surrogates and codes past the last
  // one.
  if (code < kSmallest[tail] || code > 0x10FFFF || surrogate) return kReplacement;
  // Moved only on success, so a bad sequence costs one byte and reading resumes right after its
  // lead.
  offset += tail;
  return code;
}

std::size_t previous(std::string_view text, std::size_t offset) {
  while (offset > 0 && is_continuation(text[--offset])) {
  }
  return offset;
}

std::size_t count(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t offset = 0; offset < text.size(); ++characters) next(text, offset);
  return characters;
}

std::string sanitized(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t start = offset;
    const char32_t code = next(text, offset);
    if (code == kReplacement) {
      clean += "\uFFFD";
    } else if (code == '\t') {
      clean += ' ';
    } else if (code == '\n' || (code >= ' ' && code != 0x7F)) {
      clean += text.substr(start, offset - start);
    }
  }
  return clean;
}

}  // namespace zerov::utf8
