#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.h"

namespace zerov {

/// The characters of a line that are measured and drawn, more than fit across the screen: a
/// longer line counts as its first ones.
inline constexpr std::size_t kLongestMeasuredLine = 400;

double text_width(std::string_view line, const Font& font);

/// Cuts valid UTF-8 into views of its lines: at line breaks, and, when `width` is above 0, between
/// words, between ideographs, and inside a word that is too long for a line of its own. The first
/// line starts `indent` units in. A line keeps the blanks at which it was broken.
std::vector<std::string_view> wrap_text(std::string_view text, const Font& font, double width,
                                        double indent = 0);

std::string_view without_trailing_blanks(std::string_view line);

/// A line of valid UTF-8 cut at a character, so that it fits `width` with ".." after it; the
/// mark alone is added when `width` is 0.
std::string with_cut_mark(std::string_view line, const Font& font, double width);
/// Any text on one line of `width`: whole when it fits, else its first line cut with "..".
std::string cut_to_width(std::string_view text, const Font& font, double width);

}  // namespace zerov
