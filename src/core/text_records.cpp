/*
 * Packs lists of text records into one string and takes them apart again, and cuts a single record
 * into fields when one field may hold the separator. Joining escapes just the records that need it
 * and marks them with a leading byte; splitting cuts at the bars first and then undoes the
 * escaping of marked pieces. That order works because an escaped record holds no bare bar.
 */
#include "core/text_records.h"

#include "core/text_util.h"
#include "engine/log.h"

namespace zerov {
namespace {

constexpr char kRecordSeparator = '|';
/// Starts a stored record that needed escaping; no UTF-8 text begins with it.
constexpr char kEscaped = '\xFF';
// Both codes must stay the same length: unescaped() cuts its candidate by the size of kBar and
// compares it with either.
constexpr std::string_view kPercent = "%25";
constexpr std::string_view kBar = "%7C";

// A "%" alone is no reason to escape, since unmarked records are never decoded. A record that
// begins with the mark byte must be escaped, or it would be read back as a marked one.
bool needs_escaping(std::string_view record) {
  return record.find(kRecordSeparator) != std::string_view::npos ||
         (!record.empty() && record.front() == kEscaped);
}

std::string escaped(std::string_view record) {
  std::string text(1, kEscaped);
  for (const char c : record) {
    // The percent sign is escaped too, so that a record holding the literal text "%7C" does not
    // come back as a bar: it is stored as "%257C". The record "5%|a" becomes the mark and
    // "5%25%7Ca".
    if (c == '%') {
      text += kPercent;
    } else if (c == kRecordSeparator) {
      text += kBar;
    } else {
      text += c;
    }
  }
  return text;
}

/// The record of an escaped piece, without its mark; nothing when it is broken.
std::optional<std::string> unescaped(std::string_view piece) {
  std::string record;
  for (std::size_t at = 0; at < piece.size(); ++at) {
    if (piece[at] != '%') {
      record += piece[at];
      continue;
    }
    // Near the end of the piece substr gives fewer than three bytes, which match neither code, so
    // a cut-off escape counts as broken.
    const std::string_view code = piece.substr(at, kBar.size());
    if (code == kPercent) {
      record += '%';
    } else if (code == kBar) {
      record += kRecordSeparator;
    } else {
      return std::nullopt;
    }
    // Steps over two of the three bytes; the loop's own increment takes the third.
    at += code.size() - 1;
  }
  return record;
}

}  // namespace

std::string join_records(std::span<const std::string> records) {
  std::string text;
  for (std::size_t index = 0; index < records.size(); ++index) {
    if (index > 0) text += kRecordSeparator;
    text += needs_escaping(records[index]) ? escaped(records[index]) : records[index];
  }
  return text;
}

std::vector<std::string> split_records(std::string_view text) {
  if (text.empty()) return {};
  std::vector<std::string> records;
  // The separator is a single char without a terminating zero, so the view is given its length of
  // 1.
  for (std::string& piece : split(text, std::string_view(&kRecordSeparator, 1))) {
    if (piece.empty() || piece.front() != kEscaped) {
      records.push_back(std::move(piece));
    } else if (auto record = unescaped(std::string_view(piece).substr(1))) {
      records.push_back(std::move(*record));
    } else {
      log_warning("a stored record is broken; it is left out");
    }
  }
  return records;
}

std::optional<std::vector<std::string>> fields_from_both_ends(std::string_view record,
                                                              std::size_t count,
                                                              std::size_t free_field,
                                                              char separator) {
  std::vector<std::string> pieces = split(record, std::string_view(&separator, 1));
  // These checks keep the unsigned subtraction below from wrapping and the front and back ranges
  // from overlapping.
  if (count == 0 || free_field >= count || pieces.size() < count) return std::nullopt;
  const std::size_t after = count - free_field - 1;
  std::vector<std::string> fields(pieces.begin(), pieces.begin() + free_field);
  std::string free = pieces[free_field];
  // Puts the separators back between the surplus pieces. For "7,a,b,100" with count 3 and
  // free_field 1 there are four pieces and `after` is 1, so the fields are "7", "a,b" and "100".
  for (std::size_t at = free_field + 1; at < pieces.size() - after; ++at) {
    free += separator;
    free += pieces[at];
  }
  fields.push_back(std::move(free));
  fields.insert(fields.end(), pieces.end() - after, pieces.end());
  return fields;
}

}  // namespace zerov
