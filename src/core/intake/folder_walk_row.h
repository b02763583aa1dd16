#pragma once

#include <string_view>

#include "core/app/playlist_row.h"
#include "core/app/row_status.h"
#include "core/intake/tag_reader.h"

namespace tunevine {

// The row the add roads build for an audio file: the caption, an empty "Lenght", the
// status, the tag's Artist, Title, Id, Album, Year and Comment, the genre's text and the
// location. Nothing is selected, checked or removed.
TPlaylistRow audioFileRow(std::string_view caption, std::string_view location, TRowStatus status,
                          const TTagInfo& tag);

// What one open tells of a file: whether an ordinary file is there and its tag block (the
// empty TTagInfo when not). openError is the errno of a file that exists but could not be
// opened, 0 otherwise; the caller reports it.
struct TAudioFileProbe {
  bool exists = false;
  TTagInfo tag;
  int openError = 0;
};

// Gives the same answers as fileExists and readtag on the same file, with one open instead
// of a stat and an open. name is taken from the current folder (or is absolute).
TAudioFileProbe probeAudioFile(const char* name);

}  // namespace tunevine
