#include "core/intake/add_file.h"

#include "core/app/system_error.h"
#include "core/files/file_exists.h"
#include "core/intake/audio_file_reader.h"
#include "core/intake/audio_file_row.h"

namespace tunevine {

TRowStatus missingStatusOf(TIntakeRoad road) {
  return road == TIntakeRoad::dialog ? rsNotFound : rsDeleted;
}

TTrack AddFile(std::string_view path, TIntakeRoad road, TRulesMode mode, PathStyle style) {
  const TRowStatus status = fileExists(path) ? rsUntouched : missingStatusOf(road);
  const TAudioTags tags = readAudioTags(path, mode, style);
  return audioFileRow(namePartOf(style, path), path, status, tags);
}

void appendAddedFile(TDocument& rows, std::string_view path, TIntakeRoad road, TRulesMode mode) {
  try {
    rows.append(AddFile(path, road, mode));
  } catch (const TSystemError&) {
    const TRowStatus status = fileExists(path) ? rsUntouched : missingStatusOf(road);
    rows.append(audioFileRow(namePartOf(kNativePathStyle, path), path, status, noAudioTags(mode)));
    throw;
  }
}

void addDroppedFiles(const std::vector<std::string>& paths, TDocument& rows, TRulesMode mode) {
  for (const std::string& path : paths) {
    if (fileExists(path)) appendAddedFile(rows, path, TIntakeRoad::drop, mode);
  }
}

}  // namespace tunevine
