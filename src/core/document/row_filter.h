#pragma once

#include <string>
#include <string_view>

#include "core/document/track.h"

namespace tunevine {

// The filter box's test: the row's file name, artist, title or album holds the text,
// ignoring the case of ASCII letters (tags in other letters match as typed). An empty text
// holds for every row.
class TRowFilter {
 public:
  explicit TRowFilter(std::string_view text);

  bool empty() const { return folded_.empty(); }
  bool shows(const TTrack& row) const;

 private:
  bool holds(std::string_view field) const;

  std::string folded_;
};

}  // namespace tunevine
