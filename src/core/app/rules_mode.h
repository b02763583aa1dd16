#pragma once

#include <cstdint>

namespace tunevine {

// Which rules the program follows where today's files and desktops part from the ones the
// program was first written for. modern is the default. historic keeps the first rules
// exactly: tags from the ID3v1 block alone (its first three bytes as the ID, bytes as they
// are, no length), only ".mp3", ".wma" and ".wav" case for case, a folder's entries in the
// order the system lists them, and the list reader's strict header and path lines. Every
// mend of a fault holds in both.
enum class TRulesMode : std::uint8_t { modern, historic };

}  // namespace tunevine
