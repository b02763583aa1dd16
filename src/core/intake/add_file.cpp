#include "core/intake/add_file.h"

#include "core/app/file_exists.h"
#include "core/app/system_error.h"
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

void appendAddedFile(TPlaylistRows& rows, std::string_view path, TIntakeRoad road) {
  const TRowStatus status = fileExists(path) ? rsUntouched : missingStatusOf(road);
  TTagInfo tag;
  try {
    tag = readtag(path);
  } catch (const TSystemError&) {
    rows.Append(audioFileRow(namePartOf(kNativePathStyle, path), path, status, TTagInfo{}));
    throw;
  }
  rows.Append(audioFileRow(namePartOf(kNativePathStyle, path), path, status, tag));
}

void addDroppedFiles(const std::vector<std::string>& paths, TPlaylistRows& rows) {
  for (const std::string& path : paths) {
    if (fileExists(path)) appendAddedFile(rows, path, TIntakeRoad::drop);
  }
}

}  // namespace tunevine
