#include "core/intake/add_file.h"

#include "core/app/system_error.h"
#include "core/files/file_exists.h"
#include "core/intake/audio_file_reader.h"
#include "core/intake/audio_file_row.h"

namespace tunevine {

TRowStatus missingStatusOf(TIntakeRoad road) {
  return road == TIntakeRoad::dialog ? rsNotFound : rsDeleted;
}

namespace {

TRowStatus statusOf(std::string_view path, TIntakeRoad road) {
  return fileExists(path) ? rsUntouched : missingStatusOf(road);
}

// The row of a file whose reading failed: its name and existence, no tags.
TTrack unreadFileRow(std::string_view path, TIntakeRoad road, TRulesMode mode) {
  return audioFileRow(namePartOf(kNativePathStyle, path), path, statusOf(path, road),
                      noAudioTags(mode));
}

}  // namespace

TTrack AddFile(std::string_view path, TIntakeRoad road, TRulesMode mode, PathStyle style) {
  const TRowStatus status = statusOf(path, road);
  const TAudioTags tags = readAudioTags(path, mode, style);
  return audioFileRow(namePartOf(style, path), path, status, tags);
}

void appendAddedFile(TDocument& rows, std::string_view path, TIntakeRoad road, TRulesMode mode) {
  insertAddedFile(rows, rows.count(), path, road, mode);
}

void insertAddedFile(TDocument& rows, std::size_t before, std::string_view path, TIntakeRoad road,
                     TRulesMode mode) {
  std::vector<TTrack> one;
  try {
    one.push_back(AddFile(path, road, mode));
  } catch (const TSystemError&) {
    one.push_back(unreadFileRow(path, road, mode));
    rows.insertMany(before, std::move(one));
    throw;
  }
  rows.insertMany(before, std::move(one));
}

std::size_t addDroppedFiles(const std::vector<std::string>& paths, TDocument& rows, TRulesMode mode,
                            std::size_t before) {
  // The rows go in together, in one insertion: one at a time, each would move every row
  // after the drop place again. A file that stops the road still gets its row, after those
  // read before it.
  std::vector<TTrack> tracks;
  for (const std::string& path : paths) {
    if (!fileExists(path)) continue;
    try {
      tracks.push_back(AddFile(path, TIntakeRoad::drop, mode));
    } catch (const TSystemError&) {
      tracks.push_back(unreadFileRow(path, TIntakeRoad::drop, mode));
      rows.insertMany(before, std::move(tracks));
      throw;
    }
  }
  const std::size_t added = tracks.size();
  rows.insertMany(before, std::move(tracks));
  return added;
}

}  // namespace tunevine
