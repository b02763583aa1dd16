#pragma once

#include <string>
#include <string_view>

#include "core/document/track.h"
#include "core/intake/tag_reader.h"
#include "core/playlist/text_sink.h"

namespace tunevine::cli {

// Appends a field with backslash, TAB, LF and CR written as \\ \t \n \r; other bytes raw.
void appendEscapedField(std::string& line, std::string_view field);
// The same into a sink, the runs between escaped bytes as they are: a field of many
// megabytes is not copied whole.
void appendEscapedField(TTextSink& sink, std::string_view field);

// Fields joined by TAB, ended by LF.
class TFieldLine {
 public:
  TFieldLine& add(std::string_view field);
  std::string finish();

 private:
  std::string line_;
  bool first_ = true;
};

// The status name, then each field in the fields' own order (the file name first, the
// location last).
void writeRowLine(TTextSink& sink, const TTrack& row);
std::string formatRowLine(const TTrack& row);

// Id, Title, Artist, Album, Year, Comment, the genre number and its text.
std::string formatTagLine(const TTagInfo& tag);

}  // namespace tunevine::cli
