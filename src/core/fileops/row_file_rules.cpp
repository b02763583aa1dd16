#include "core/fileops/row_file_rules.h"

#include "core/files/path_style.h"

namespace tunevine {

namespace {

// The move rule, for a move and a rename alike.
bool fileWentTo(std::string_view oldPath, std::string_view newPath, const TFileTest& test) {
  return test.exists(newPath) && (!test.exists(oldPath) || test.sameFile(oldPath, newPath));
}

}  // namespace

bool qualifies(const TPlaylistRow& row, TRowQualifier by) {
  // A stream has no file here to delete, move or copy; a relative reading of its URL could
  // name some other file.
  if (isStreamLocation(row.Location())) return false;
  return by == TRowQualifier::selected ? row.Selected : row.Checked;
}

std::vector<std::string> sourceList(const TPlaylistRows& rows, TRowQualifier by) {
  std::vector<std::string> sources;
  for (const TPlaylistRow& row : rows.All()) {
    if (qualifies(row, by)) sources.emplace_back(row.Location());
  }
  return sources;
}

TFileRequest deleteRequest(const TPlaylistRows& rows, TRowQualifier by) {
  return {TFileWorkKind::moveToTrash, sourceList(rows, by), {}};
}

TFileRequest moveRequest(const TPlaylistRows& rows, TRowQualifier by, const std::string& folder) {
  return {TFileWorkKind::move, sourceList(rows, by), folder};
}

TFileRequest copyRequest(const TPlaylistRows& rows, TRowQualifier by, const std::string& folder) {
  return {TFileWorkKind::copy, sourceList(rows, by), folder};
}

TFileRequest renameRequest(const TPlaylistRow& row, std::string_view newName) {
  std::string target(folderWithSeparatorOf(kNativePathStyle, row.Location()));
  target += newName;
  return {TFileWorkKind::rename, {std::string(row.Location())}, std::move(target)};
}

void settleAfterDelete(TPlaylistRows& rows, TRowQualifier by, const TFileTest& test) {
  rows.EditAll([&](TPlaylistRow& row) {
    if (qualifies(row, by) && !test.exists(row.Location())) row.ImageIndex = rsDeleted;
  });
}

void settleAfterMove(TPlaylistRows& rows, TRowQualifier by, const std::string& folder,
                     const TFileTest& test) {
  rows.EditAll([&](TPlaylistRow& row) {
    if (!qualifies(row, by)) return;
    const std::string target = pathInFolder(folder, row.Location());
    if (!fileWentTo(row.Location(), target, test)) return;
    row.ImageIndex = rsMoved;
    row.setSubItem(kLocationSubItem, target);
  });
}

void settleAfterCopy(TPlaylistRows& rows, TRowQualifier by, const std::string& folder,
                     const TFileTest& test) {
  rows.EditAll([&](TPlaylistRow& row) {
    if (qualifies(row, by) && test.exists(pathInFolder(folder, row.Location()))) {
      row.ImageIndex = rsCopied;
    }
  });
}

bool settleAfterRename(TPlaylistRows& rows, std::size_t row, const std::string& newPath,
                       const TFileTest& test) {
  if (!fileWentTo(rows.Row(row).Location(), newPath, test)) return false;
  rows.EditRow(row, [&](TPlaylistRow& edited) { edited.setSubItem(kLocationSubItem, newPath); });
  return true;
}

}  // namespace tunevine
