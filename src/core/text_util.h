#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text and number helpers that every screen shares. Texts are bytes holding UTF-8; lengths
// and positions count bytes unless they say characters. Any bytes are safe: nothing here reads
// past the end of a text, however its characters are broken.

namespace zerov {

class Label;

// Chip amounts

/// A chip amount as the table shows it, and the whole number of chips that the text stands for.
struct ShortAmount {
  std::string text;
  std::int64_t number = 0;

  bool operator==(const ShortAmount&) const = default;
};

/// `numerator / denominator` in thousandths of `unit`, as "%.3f" writes the quotient: 1,069,500
/// chips are 1069 thousandths of a million, for the double nearest 1.0695 lies just below it.
/// Above 2^53, which a double cannot hold, the quotient is rounded half up in whole numbers
/// instead. For positive values, and a denominator times unit that fits.
std::int64_t short_thousandths(std::int64_t numerator, std::int64_t denominator, std::int64_t unit);

/// Below 10000 in plain digits; above, in K, M or B with at most two decimals: the quotient is
/// written with three decimals as "%.3f" does, and the third is then cut. So 12345 is 12.34K
/// (12340), 1239999 is 1.24M (1240000) and 1069500 is 1.06M (`short_thousandths`). A negative
/// amount counts as 0; every 64-bit amount is written exactly.
ShortAmount conventNumToStingWith2(std::int64_t chips);

/// The text of `conventNumToStingWith2`; `digits` is taken by the callers and changes nothing.
std::string NumToString(std::int64_t chips, int digits = 2);

// Records

/// Marks the number mode of `split`.
inline constexpr struct AsNumbers {
} as_numbers;

/// A decimal whole number, with an optional "-" and nothing else around it.
std::optional<std::int64_t> whole_number(std::string_view piece);

/// Cuts at every byte that is one of `separators`. The piece after the last separator always
/// counts, so "a,b," gives a, b and "", and "" gives one empty piece.
std::vector<std::string> split(std::string_view text, std::string_view separators);
/// The same pieces read as decimal whole numbers; a piece that is none keeps its place, empty.
std::vector<std::optional<std::int64_t>> split(std::string_view text, std::string_view separators,
                                               AsNumbers);

/// Cuts at every occurrence of the whole `separator`; nothing at all for an absent or empty text.
std::optional<std::vector<std::string>> Split(std::optional<std::string_view> text,
                                              std::string_view separator);

/// Seat number to card codes.
using SeatCards = std::map<int, std::vector<int>>;

/// Reads the server's card lists, "[{2,[5,18]},{6,[40,51]}]", whitespace anywhere. An element
/// without a seat digit, a "," or its brackets is skipped; a later seat replaces an earlier one.
std::optional<SeatCards> revent_str(std::optional<std::string_view> text);

// Characters

/// The characters that begin within the first `bytes` bytes, taken whole, so at most 3 bytes more;
/// the whole text when `bytes` is absent.
std::string get_bytestr(std::string_view text, std::optional<std::size_t> bytes);

/// The number of characters, by their lead bytes.
std::size_t widthSingle(std::string_view text);

/// Shortens the label's text with ".." when it is wider than `width`, in proportion.
void getOmitText(double width, Label& label);

// Encoding and checks

/// Every byte but ASCII letters, digits, "." and "-" as "%" and two upper-case hexadecimal
/// digits; blanks as "+". For the values of an API query.
std::string encodeURI(std::string_view text);

/// Something, "@", letters or digits, ".", letters, and nothing after.
bool gmatch_email(std::string_view text);
/// Not empty, and only ASCII letters and digits.
bool gmatch_num_english(std::string_view text);
/// Not empty, and only ASCII digits.
bool gmatch_num(std::string_view text);

/// The four hexadecimal pairs after the first "x" (else "X") of a text such as "0xFF336699", in
/// their order; a pair that is missing or not hexadecimal is absent. Nothing without an "x".
std::optional<std::array<std::optional<int>, 4>> get_rgb(std::string_view text);

}  // namespace zerov
