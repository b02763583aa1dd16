#pragma once

#include <string_view>

namespace tunevine {

// Orders two names as file managers show them: runs of digits compare by their value ("2"
// before "10"), the text between them as compareIgnoringCase does in the user's locale.
// Names equal by those rules keep a fixed order: fewer leading zeros first, then byte order,
// so that no two different names are ever equal. Negative when a comes first.
int compareNaturally(std::string_view a, std::string_view b);

}  // namespace tunevine
