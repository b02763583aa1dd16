/*
 * Turns marked rows into file requests, and afterwards brings the rows into line with what is on
 * the disk. One qualifying test serves both halves, so the marks must stay as they were between
 * building a request and settling it. Settling takes no result from the request: it asks the file
 * test about each path and derives the new status or location from that. Changes reach the
 * document through apply.
 */
#include "core/fileops/row_file_rules.h"

#include <algorithm>

#include "core/files/path_style.h"

namespace tunevine {

namespace {

// The move rule, for a move and a rename alike.
bool fileWentTo(std::string_view oldPath, std::string_view newPath, const TFileTest& test) {
  // A file at the new path is not proof enough, since another file may have had that name already.
  // When both paths exist they must be one file, as when "Song.mp3" becomes "song.mp3" in a folder
  // that ignores case.
  return test.exists(newPath) && (!test.exists(oldPath) || test.sameFile(oldPath, newPath));
}

}  // namespace

bool qualifies(const TTrack& row, TRowQualifier by) {
  // A stream has no file here to delete, move or copy; a relative reading of its URL could
  // name some other file.
  if (isStreamLocation(row.location())) return false;
  return by == TRowQualifier::selected ? row.selected() : row.checked();
}

// Two qualifying rows with one location put it in the list twice.
std::vector<std::string> sourceList(const TDocument& rows, TRowQualifier by) {
  std::vector<std::string> sources;
  for (const TTrack& row : rows.tracks()) {
    if (qualifies(row, by)) sources.emplace_back(row.location());
  }
  return sources;
}

TFileRequest deleteRequest(const TDocument& rows, TRowQualifier by) {
  return {TFileWorkKind::moveToTrash, sourceList(rows, by), {}};
}

TFileRequest moveRequest(const TDocument& rows, TRowQualifier by, const std::string& folder) {
  return {TFileWorkKind::move, sourceList(rows, by), folder};
}

TFileRequest copyRequest(const TDocument& rows, TRowQualifier by, const std::string& folder) {
  return {TFileWorkKind::copy, sourceList(rows, by), folder};
}

// Unlike a move or copy, the last field is a whole path, not a folder: "/music/a.mp3" with "b.mp3"
// gives "/music/b.mp3". The new name is appended as it stands, so it must be a single path part
// already.
TFileRequest renameRequest(const TTrack& row, std::string_view newName) {
  std::string target(folderWithSeparatorOf(kNativePathStyle, row.location()));
  target += newName;
  return {TFileWorkKind::rename, {std::string(row.location())}, std::move(target)};
}

void settleAfterDelete(TDocument& rows, TRowQualifier by, const TFileTest& test) {
  rows.apply(statusEdit(rows, [&](std::size_t, const TTrack& row) {
    return qualifies(row, by) && !test.exists(row.location()) ? rsDeleted : row.status();
  }));
}

void settleAfterMove(TDocument& rows, TRowQualifier by, const std::string& folder,
                     const TFileTest& test) {
  // Gathered first and applied once after the loop, so the row references and indexes stay good
  // while the rows are read.
  TRelinkTracks moved;
  for (std::size_t i = 0; i < rows.count(); ++i) {
    const TTrack& row = rows.track(i);
    if (!qualifies(row, by)) continue;
    std::string target = pathInFolder(folder, row.location());
    if (!fileWentTo(row.location(), target, test)) continue;
    moved.relinks.push_back(
        {static_cast<TTrackIndex>(i), std::move(target), std::string(row.fileName()), rsMoved});
  }
  rows.apply(std::move(moved));
}

void settleAfterCopy(TDocument& rows, TRowQualifier by, const std::string& folder,
                     const TFileTest& test) {
  // A row that fails the test is given its own status back, which leaves it as it was.
  rows.apply(statusEdit(rows, [&](std::size_t, const TTrack& row) {
    return qualifies(row, by) && test.exists(pathInFolder(folder, row.location())) ? rsCopied
                                                                                   : row.status();
  }));
}

// Relinks this one row; others with the same location keep the old path. The index must be within
// the list.
bool settleAfterRename(TDocument& rows, std::size_t row, const std::string& newPath,
                       const TFileTest& test) {
  const TTrack& track = rows.track(row);
  if (!fileWentTo(track.location(), newPath, test)) return false;
  rows.apply(TRelinkTracks{
      {{static_cast<TTrackIndex>(row), newPath, std::string(track.fileName()), track.status()}}});
  return true;
}

void retestRowsOnDisk(TDocument& rows, std::span<const TTrackIndex> places, const TFileTest& test) {
  std::vector<TTrackIndex> missing;
  for (TTrackIndex place : places) {
    // Places may lie past the end of the present list; those are skipped.
    if (place >= rows.count()) continue;
    const TTrack& row = rows.track(place);
    if (isStreamLocation(row.location()) || row.status() == rsDeleted) continue;
    if (!test.exists(row.location())) missing.push_back(place);
  }
  // Places may come unordered and repeated: 5, 2, 5 becomes 2, 5. Without a missing row no edit is
  // applied.
  std::sort(missing.begin(), missing.end());
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
  if (!missing.empty()) rows.apply(TSetStatus{TTrackSet::of(std::move(missing)), {rsDeleted}});
}

}  // namespace tunevine
