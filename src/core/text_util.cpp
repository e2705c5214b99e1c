/*
 * Shortens chip amounts, cuts and reads separated records, measures and trims UTF-8 text, and
 * checks or encodes typed input. The pieces build on each other: the card reader uses the number
 * form of split, which uses whole_number, and label trimming goes through get_bytestr, which steps
 * by lead bytes as widthSingle does. No function keeps state between calls, and only getOmitText
 * changes what it is given. Input that cannot be read is answered with an absent value or a
 * skipped piece.
 */
#include "core/text_util.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/label.h"
#include "engine/log.h"
#include "engine/text_layout.h"
#include "engine/utf8.h"

namespace zerov {
namespace {

// Chip amounts

constexpr std::int64_t kPlainBelow = 10000;
constexpr std::int64_t kThousand = 1000;
constexpr std::int64_t kMillion = 1000000;
constexpr std::int64_t kBillion = 1000000000;
/// The quotient is rounded to thousandths of the unit, then cut to hundredths.
constexpr std::int64_t kRoundedTo = 1000;
constexpr std::int64_t kShownTo = 100;

struct Unit {
  std::int64_t size;
  char letter;
};

// Picks the unit from the amount before rounding, so 999999999 stays in millions and is written
// 1000M. Callers handle amounts below kPlainBelow themselves.
Unit unit_of(std::int64_t chips) {
  if (chips >= kBillion) return {kBillion, 'B'};
  if (chips >= kMillion) return {kMillion, 'M'};
  return {kThousand, 'K'};
}

/// The largest amount that a double holds exactly, and every whole number below it: 2^53.
constexpr std::int64_t kExactInDouble = std::int64_t{1} << 53;

/// Whole, then ".", then the decimals without trailing zeros: 150 hundredths is "1.5".
std::string hundredths_text(std::int64_t hundredths) {
  const std::int64_t whole = hundredths / kShownTo;
  const std::int64_t decimals = hundredths % kShownTo;
  if (decimals == 0) return std::to_string(whole);
  // Three shapes: 200 hundredths is "2", 250 is "2.5", and 205 needs the padding to be "2.05" and
  // not "2.5".
  if (decimals % 10 == 0) return fmt::format("{}.{}", whole, decimals / 10);
  return fmt::format("{}.{:02}", whole, decimals);
}

// Characters

/// The bytes of the character that `lead` begins, by its lead-byte class; a byte that begins no
/// character counts as one.
std::size_t lead_length(char lead) {
  // Goes through unsigned char because plain char may be signed, and then no lead byte would reach
  // 0xC0.
  const auto byte = static_cast<unsigned char>(lead);
  if (byte >= 0xC0 && byte <= 0xDF) return 2;
  if (byte >= 0xE0 && byte <= 0xEF) return 3;
  if (byte >= 0xF0 && byte <= 0xF7) return 4;
  return 1;
}

/// Where the character at `offset` ends, never past the end of the text.
std::size_t character_end(std::string_view text, std::size_t offset) {
  // `offset` must lie inside the text. The result is always beyond it, which is what lets the
  // loops built on this function end.
  return std::min(text.size(), offset + lead_length(text[offset]));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_letter_or_digit(char c) { return is_letter(c) || is_digit(c); }

std::optional<int> hex_pair(std::string_view pair) {
  int value = 0;
  const char* end = pair.data() + pair.size();
  const auto [stop, error] = std::from_chars(pair.data(), end, value, 16);
  // from_chars would take "-F" as -15 and a single "F" as 15, so the sign and the length are
  // checked apart. The length test comes before pair[0], which an empty pair does not have.
  if (pair.size() != 2 || error != std::errc() || stop != end || pair[0] == '-') {
    return std::nullopt;
  }
  return value;
}

void omit(double width, double measured, Label& label) {
  if (measured <= width) return;
  std::string text = label.text();
  // A longer line measures as its first characters alone: the cut is in proportion to those.
  if (utf8::count(text) > kLongestMeasuredLine) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < kLongestMeasuredLine; ++n) utf8::next(text, end);
    text.resize(end);
    // Raised to at least `width`, so that the ratio below never exceeds 1 and `keep` stays within
    // the text.
    measured = std::max(text_width(text, label.style().font), width);
  }
  // A share of the bytes, not of the characters: 30 bytes measuring 150 in a width of 100 keep 20.
  // get_bytestr then completes a character that the cut would split.
  const auto keep = static_cast<std::size_t>(std::floor(text.size() * width / measured));
  const std::string cut = get_bytestr(text, keep) + "..";
  label.set_text(cut);
}

}  // namespace

std::optional<std::int64_t> whole_number(std::string_view piece) {
  std::int64_t number = 0;
  const char* end = piece.data() + piece.size();
  const auto [stop, error] = std::from_chars(piece.data(), end, number);
  // from_chars stops at the first byte it cannot use, so `stop` must be at the end, or "12a" would
  // pass as 12. Blanks, a leading "+" and numbers beyond 64 bits are refused as well.
  if (piece.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

std::int64_t short_thousandths(std::int64_t numerator, std::int64_t denominator,
                               std::int64_t unit) {
  if (numerator <= kExactInDouble) {
    char printed[32];
    const double quotient = static_cast<double>(numerator) / static_cast<double>(denominator);
    const int length =
        std::snprintf(printed, sizeof printed, "%.3f", quotient / static_cast<double>(unit));
    std::int64_t thousandths = 0;
    for (int at = 0; at < length; ++at) {
      // "%.3f" prints exactly three decimals, so reading the digits without the point gives
      // thousandths: "12.345" is 12345. A minus sign would be taken for a digit, hence the need
      // for positive values.
      if (printed[at] != '.') thousandths = thousandths * 10 + (printed[at] - '0');
    }
    return thousandths;
  }
  // Whole numbers, without ever adding to `numerator`, which may be near the largest amount.
  const std::int64_t whole = denominator * unit;
  // Whole units first, then the remainder rounded half up by adding half the divisor, with
  // everything doubled to stay in whole numbers. With a `whole` of 1000000000, a remainder of
  // 1500000 is 1.5 thousandths: (3000000000 + 1000000000) / 2000000000 is 2.
  return numerator / whole * kRoundedTo +
         (2 * (numerator % whole) * kRoundedTo + whole) / (2 * whole);
}

ShortAmount conventNumToStingWith2(std::int64_t chips) {
  chips = std::max<std::int64_t>(chips, 0);
  if (chips < kPlainBelow) return {std::to_string(chips), chips};

  const Unit unit = unit_of(chips);
  // The division by 10 cuts the third decimal. For 2500000 chips, 2500 thousandths become 250
  // hundredths, shown as "2.5M", and 250 times 10000 gives the number 2500000 back, so text and
  // number always agree.
  const std::int64_t hundredths = short_thousandths(chips, 1, unit.size) / (kRoundedTo / kShownTo);
  return {hundredths_text(hundredths) + unit.letter, hundredths * (unit.size / kShownTo)};
}

std::string NumToString(std::int64_t chips, int /*digits*/) {
  return conventNumToStingWith2(chips).text;
}

std::vector<std::string> split(std::string_view text, std::string_view separators) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t found; (found = text.find_first_of(separators, start)) != text.npos;) {
    pieces.emplace_back(text.substr(start, found - start));
    start = found + 1;
  }
  // Added outside the loop, so the result is never empty, even for an empty text.
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::vector<std::optional<std::int64_t>> split(std::string_view text, std::string_view separators,
                                               AsNumbers) {
  std::vector<std::optional<std::int64_t>> numbers;
  for (const std::string& piece : split(text, separators)) numbers.push_back(whole_number(piece));
  return numbers;
}

std::optional<std::vector<std::string>> Split(std::optional<std::string_view> text,
                                              std::string_view separator) {
  if (!text || text->empty()) return std::nullopt;
  // An empty separator is found at every position without moving `start`, and the loop below would
  // never end.
  if (separator.empty()) return std::vector{std::string(*text)};
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t found; (found = text->find(separator, start)) != text->npos;) {
    pieces.emplace_back(text->substr(start, found - start));
    start = found + separator.size();
  }
  pieces.emplace_back(text->substr(start));
  return pieces;
}

std::optional<SeatCards> revent_str(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  // The views below point into this copy, so it must not change once `all` is taken.
  std::string packed(*text);
  std::erase_if(packed, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });

  SeatCards seats;
  const std::string_view all = packed;
  // An element runs up to and including its "}", so it may begin with the list's own "[" or the
  // "," before it. Text after the last "}" is ignored.
  for (std::size_t start = 0, close; (close = all.find('}', start)) != all.npos;
       start = close + 1) {
    const std::string_view element = all.substr(start, close + 1 - start);
    const std::size_t comma = element.find(',');
    const auto digit = std::find_if(element.begin(), element.end(), is_digit);
    if (comma == element.npos || digit == element.end()) continue;
    // Searched from the comma on, because the first element, "[{2,[5,18]}", begins with the
    // bracket of the outer list.
    const std::size_t open = element.find('[', comma);
    const std::size_t shut = element.find(']', comma);
    if (open == element.npos || shut == element.npos || shut < open) continue;

    std::vector<int> cards;
    for (const auto& card : split(element.substr(open + 1, shut - open - 1), ",", as_numbers)) {
      // Pieces that are no number are dropped. "[]" splits into one empty piece, so its seat is
      // kept with no cards.
      if (card) cards.push_back(static_cast<int>(*card));
    }
    seats[*digit - '0'] = std::move(cards);
  }
  return seats;
}

std::string get_bytestr(std::string_view text, std::optional<std::size_t> bytes) {
  // Past this check `*bytes` is at most the text's size, so the loop below only asks for
  // characters that exist. With three-byte characters and a limit of 4, it goes from 3 to 6 and
  // returns two characters.
  if (!bytes || text.size() < *bytes) return std::string(text);
  std::size_t end = 0;
  while (end < *bytes) end = character_end(text, end);
  return std::string(text.substr(0, end));
}

std::size_t widthSingle(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t offset = 0; offset < text.size(); offset = character_end(text, offset)) {
    ++characters;
  }
  return characters;
}

void getOmitText(double width, Label& label) { omit(width, label.size().width, label); }

std::string encodeURI(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    if (c == ' ') {
      encoded += '+';
    } else if (is_letter_or_digit(c) || c == '.' || c == '-') {
      encoded += c;
    } else {
      // Works byte by byte, so a three-byte character becomes three escapes. The cast keeps bytes
      // from 0x80 up from being formatted as negative numbers.
      encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
  }
  return encoded;
}

bool gmatch_email(std::string_view text) {
  // The domain holds no "@", so it begins after the last one.
  const std::size_t at = text.rfind('@');
  if (at == text.npos || at == 0) return false;
  const std::string_view domain = text.substr(at + 1);
  const std::size_t point = domain.find('.');
  // Both sides of the point must hold something, since all_of is true for an empty range. A second
  // point falls into the ending, where only letters pass.
  if (point == domain.npos || point == 0 || point + 1 == domain.size()) return false;
  const std::string_view name = domain.substr(0, point);
  const std::string_view ending = domain.substr(point + 1);
  return std::all_of(name.begin(), name.end(), is_letter_or_digit) &&
         std::all_of(ending.begin(), ending.end(), is_letter);
}

bool gmatch_num_english(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is_letter_or_digit);
}

bool gmatch_num(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is_digit);
}

std::optional<std::array<std::optional<int>, 4>> get_rgb(std::string_view text) {
  // A lower-case "x" anywhere wins over an earlier "X", which is looked for only when there is
  // none.
  std::size_t x = text.find('x');
  if (x == text.npos) x = text.find('X');
  if (x == text.npos) {
    log_trace("颜色字符串写错啦!");
    return std::nullopt;
  }
  std::array<std::optional<int>, 4> parts;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // In "0xFF336699" x is 1, so the pairs begin at 2, 4, 6 and 8 and give 255, 51, 102 and 153. A
    // shorter text leaves the later parts absent, and the size check keeps substr from throwing.
    const std::size_t at = x + 1 + 2 * i;
    if (at < text.size()) parts[i] = hex_pair(text.substr(at, 2));
  }
  return parts;
}

}  // namespace zerov
