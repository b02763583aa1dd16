#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/document/document.h"

namespace tunevine {

// The rows whose Location already stands on an earlier row, in order. Locations compare
// byte for byte, as the file system compares names.
std::vector<std::size_t> duplicateRows(std::span<const TTrack> rows);

// "Select duplicates": the repeated rows become the selection, every other row leaves it,
// so that one command (remove, delete) can act on them next.
void selectDuplicates(TDocument& rows);

}  // namespace tunevine
