#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/intake/audio_tags.h"

namespace tunevine {

// The values one tag gives the columns, as UTF-8 texts; genres already as their names.
struct TTagFields {
  std::vector<std::string> artist, title, album, date, comment, genre, track;
};

// The tags of one file in precedence order; each column is taken from the first tag that
// has it, and the ID names every tag added.
class TTagStack {
 public:
  void add(std::string kind, TTagFields fields);
  // The columns, with the length in milliseconds (0 or less: not known).
  TAudioTags columns(std::int64_t lengthMilliseconds) const;

 private:
  std::vector<std::string> kinds_;
  std::vector<TTagFields> fields_;
};

// The fields of a marked ID3v1 block (texts ISO-8859-1, spaces trimmed); nothing when the
// block is not marked "TAG".
bool id3v1Fields(const unsigned char* block, TTagFields& fields);

}  // namespace tunevine
