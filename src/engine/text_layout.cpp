/*
 * Breaks text into lines by the canvas's font widths and shortens lines that must fit. `wrap_text`
 * splits at line breaks and hands each paragraph to `wrap_paragraph`, and `cut_to_width` keeps the
 * first line and marks the cut. The lines are views into the text passed in, which must outlive
 * them. A width of 0 means no limit.
 */
#include "engine/text_layout.h"

#include <algorithm>

#include "engine/stage.h"
#include "engine/utf8.h"

namespace zerov {
namespace {

constexpr char32_t kFirstIdeograph = 0x2E80;

/// The end of the word at `start`, with the blanks after it. An ideograph is a word.
std::size_t word_end(std::string_view text, std::size_t start) {
  std::size_t end = start;
  while (end < text.size() && text[end] != ' ') {
    std::size_t after = end;
    const bool ideograph = utf8::next(text, after) >= kFirstIdeograph;
    // Stops a word before an ideograph, which then starts a piece of its own, so a line can break
    // on either side of it.
    if (ideograph && end > start) break;
    end = after;
    if (ideograph) break;
  }
  return std::min(text.find_first_not_of(' ', end), text.size());
}

void wrap_paragraph(std::string_view text, const Font& font, double width, double used,
                    std::vector<std::string_view>& lines) {
  std::size_t line_start = 0;
  std::size_t spell_until = 0;  // a word too long for any line goes letter by letter
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = at;
    if (at < spell_until) {
      utf8::next(text, end);
    } else {
      end = word_end(text, at);
    }
    const std::string_view piece = text.substr(at, end - at);
    const double needed = text_width(without_trailing_blanks(piece), font);
    // `at` stays where it is, and the next rounds take the same word by letters. The second test
    // keeps a single letter wider than the line from coming back here forever.
    if (needed > width && at >= spell_until) {
      spell_until = end;
      continue;
    }
    // Trailing blanks do not count towards fitting, and a piece of blanks alone never starts a
    // line. An indent counts as used: 80 of 100 taken and a first word of 40 give an empty first
    // line.
    if (used > 0 && needed > 0 && used + needed > width) {
      lines.push_back(text.substr(line_start, at - line_start));
      line_start = at;
      used = 0;
    }
    used += text_width(piece, font);
    at = end;
  }
  lines.push_back(text.substr(line_start));
}

}  // namespace

double text_width(std::string_view line, const Font& font) {
  return line.empty() ? 0 : stage().canvas().text_width(line, font);
}

std::string_view without_trailing_blanks(std::string_view line) {
  // For a line of blanks alone the search gives `npos`, and adding 1 wraps to 0, so the result is
  // empty.
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

std::vector<std::string_view> wrap_text(std::string_view text, const Font& font, double width,
                                        double indent) {
  std::vector<std::string_view> lines;
  // `<=` gives a line after a final break as well: "a\n" makes "a" and an empty line, where a
  // caret can stand. Only the first paragraph is indented.
  for (std::size_t start = 0; start <= text.size(); indent = 0) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view paragraph = text.substr(start, end - start);
    if (width > 0) {
      wrap_paragraph(paragraph, font, width, indent, lines);
    } else {
      lines.push_back(paragraph);
    }
    start = end + 1;
  }
  return lines;
}

std::string with_cut_mark(std::string_view line, const Font& font, double width) {
  constexpr std::string_view kMark = "..";
  std::size_t end = line.size();
  std::string cut = std::string(line) + std::string(kMark);
  while (end > 0 && width > 0 && text_width(cut, font) > width) {
    end = utf8::previous(line, end);
    // Blanks before the mark go too, so "hello world" can become "hello.." but not "hello ..". If
    // nothing fits, the mark alone is left, even when it is wider than `width`.
    cut = std::string(without_trailing_blanks(line.substr(0, end))) + std::string(kMark);
  }
  return cut;
}

std::string cut_to_width(std::string_view text, const Font& font, double width) {
  // No line holds more than this; the rest of a long text is never measured.
  constexpr std::size_t kMostBytesOfALine = 1024;
  const std::string clean = utf8::sanitized(text.substr(0, kMostBytesOfALine));
  const std::vector<std::string_view> lines = wrap_text(clean, font, width);
  // A text beyond the byte limit counts as cut even if its start fits on one line, so it still
  // gets the mark.
  const bool whole = lines.size() == 1 && text.size() <= kMostBytesOfALine;
  if (lines.empty() || whole) return clean;
  return with_cut_mark(without_trailing_blanks(lines.front()), font, width);
}

}  // namespace zerov
