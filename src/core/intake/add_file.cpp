#include "core/intake/add_file.h"

#include "core/files/file_exists.h"
#include "core/app/system_error.h"
#include "core/intake/audio_file_reader.h"
#include "core/intake/audio_file_row.h"

namespace tunevine {

TRowStatus missingStatusOf(TIntakeRoad road) {
  return road == TIntakeRoad::dialog ? rsNotFound : rsDeleted;
}

TPlaylistRow AddFile(std::string_view path, TIntakeRoad road, TRulesMode mode, PathStyle style) {
  const TRowStatus status = fileExists(path) ? rsUntouched : missingStatusOf(road);
  const TAudioTags tags = readAudioTags(path, mode, style);
  return audioFileRow(namePartOf(style, path), path, status, tags);
}

void appendAddedFile(TPlaylistRows& rows, std::string_view path, TIntakeRoad road,
                     TRulesMode mode) {
  try {
    rows.Append(AddFile(path, road, mode));
  } catch (const TSystemError&) {
    const TRowStatus status = fileExists(path) ? rsUntouched : missingStatusOf(road);
    rows.Append(audioFileRow(namePartOf(kNativePathStyle, path), path, status, noAudioTags(mode)));
    throw;
  }
}

void addDroppedFiles(const std::vector<std::string>& paths, TPlaylistRows& rows, TRulesMode mode) {
  for (const std::string& path : paths) {
    if (fileExists(path)) appendAddedFile(rows, path, TIntakeRoad::drop, mode);
  }
}

}  // namespace tunevine
