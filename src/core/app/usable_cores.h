#pragma once

#include <cstddef>

namespace tunevine {

// The cores this process may run on (its affinity, as taskset sets it), at least 1: how
// many threads a batch may keep busy without crowding one another.
std::size_t usableCores();

}  // namespace tunevine
