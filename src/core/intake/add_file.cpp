#include "core/intake/add_file.h"

#include <algorithm>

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

namespace {

void insertTrack(TDocument& rows, std::size_t before, TTrack track) {
  std::vector<TTrack> one;
  one.push_back(std::move(track));
  rows.apply(TInsertTracks{TTrackSet::run(std::min(before, rows.count()), 1), std::move(one)});
}

}  // namespace

void appendAddedFile(TDocument& rows, std::string_view path, TIntakeRoad road, TRulesMode mode) {
  insertAddedFile(rows, rows.count(), path, road, mode);
}

void insertAddedFile(TDocument& rows, std::size_t before, std::string_view path, TIntakeRoad road,
                     TRulesMode mode) {
  try {
    insertTrack(rows, before, AddFile(path, road, mode));
  } catch (const TSystemError&) {
    const TRowStatus status = fileExists(path) ? rsUntouched : missingStatusOf(road);
    insertTrack(rows, before,
                audioFileRow(namePartOf(kNativePathStyle, path), path, status, noAudioTags(mode)));
    throw;
  }
}

std::size_t addDroppedFiles(const std::vector<std::string>& paths, TDocument& rows, TRulesMode mode,
                            std::size_t before) {
  std::size_t added = 0;
  for (const std::string& path : paths) {
    if (!fileExists(path)) continue;
    // Counted before the call: a file that stops the road still got its row.
    ++added;
    insertAddedFile(rows, before == kAtTheEnd ? kAtTheEnd : before + added - 1, path,
                    TIntakeRoad::drop, mode);
  }
  return added;
}

}  // namespace tunevine
