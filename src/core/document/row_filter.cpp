/*
 * Tests rows against a text folded to lower case once, at construction, so that each search folds
 * only the field's side.
 */
#include "core/document/row_filter.h"

#include <algorithm>

namespace tunevine {

namespace {

char foldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

TRowFilter::TRowFilter(std::string_view text) : folded_(text) {
  std::transform(folded_.begin(), folded_.end(), folded_.begin(), foldAscii);
}

bool TRowFilter::holds(std::string_view field) const {
  const auto found = std::search(field.begin(), field.end(), folded_.begin(), folded_.end(),
                                 [](char a, char b) { return foldAscii(a) == b; });
  return found != field.end();
}

bool TRowFilter::shows(const TTrack& row) const {
  // Needed because holds() finds an empty text in no empty field, which would hide a row whose
  // four fields are all empty.
  if (folded_.empty()) return true;
  return holds(row.fileName()) || holds(row.field(TField::artist)) ||
         holds(row.field(TField::title)) || holds(row.field(TField::album));
}

}  // namespace tunevine
