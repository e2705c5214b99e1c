#pragma once

#include <algorithm>
#include <span>

namespace zerov {

/// The first row whose field equals the value; null when none does. The static tables are
/// small, so a walk costs less than keeping an index.
template <class Row, class Field, class Value>
const Row* find_row(std::span<const Row> rows, Field Row::*field, const Value& value) {
  const auto row = std::ranges::find(rows, value, field);
  return row == rows.end() ? nullptr : &*row;
}

}  // namespace zerov
