#include "core/intake/add_file.h"

#include "core/app/file_exists.h"
#include "core/intake/audio_file_row.h"
#include "core/intake/tag_reader.h"

namespace tunevine {

TRowStatus missingStatusOf(TIntakeRoad road) {
  return road == TIntakeRoad::dialog ? rsNotFound : rsDeleted;
}

TPlaylistRow AddFile(std::string_view path, TIntakeRoad road, PathStyle style) {
  const TRowStatus status = fileExists(path) ? rsUntouched : missingStatusOf(road);
  const TTagInfo tag = readtag(path, style);
  return audioFileRow(namePartOf(style, path), path, status, tag);
}

void addDroppedFiles(const std::vector<std::string>& paths, TPlaylistRows& rows) {
  for (const std::string& path : paths) {
    if (fileExists(path)) rows.Append(AddFile(path, TIntakeRoad::drop));
  }
}

}  // namespace tunevine
