#pragma once

#include <ostream>

#include "core/intake/audio_tags.h"

namespace tunevine {

// The columns as GoogleTest shows a failed comparison of them: each one, named.
inline void PrintTo(const TAudioTags& tags, std::ostream* out) {
  *out << "{Length \"" << tags.Length << "\", Artist \"" << tags.Artist << "\", Title \""
       << tags.Title << "\", Id \"" << tags.Id << "\", Album \"" << tags.Album << "\", Year \""
       << tags.Year << "\", Comment \"" << tags.Comment << "\", Genre \"" << tags.Genre
       << "\", Track \"" << tags.Track << "\"}";
}

}  // namespace tunevine
