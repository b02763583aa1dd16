/*
 * Keeps file names packed in one string and finds them by name through a hash table of case-folded
 * names. The build calls addFolder, then addFile with the number it returned, and finish at the
 * end; the look-ups depend on the tables finish makes.
 */
#include "core/intake/file_index.h"

#include <algorithm>
#include <stdexcept>

namespace tunevine {

std::string_view TFileIndex::nameOf(TFileId file) const {
  const TFile& entry = files_[file];
  // The view points into names_, so adding another file may invalidate it.
  return std::string_view(names_).substr(entry.nameBegin, entry.nameLength);
}

std::string TFileIndex::pathOf(TFileId file) const {
  const std::string& folder = folderOf(file);
  std::string path;
  path.reserve(folder.size() + 1 + files_[file].nameLength);
  path.append(folder);
  if (path.empty() || path.back() != '/') path.push_back('/');
  path.append(nameOf(file));
  return path;
}

// Folded names have their own offsets because folding may change a name's length. With ends 2 and
// 5, file 1 begins at 2 and is 3 bytes long.
std::string_view TFileIndex::foldedNameOf(TFileId file) const {
  const std::size_t begin = file == 0 ? 0 : foldedEnds_[file - 1];
  return std::string_view(foldedNames_).substr(begin, foldedEnds_[file] - begin);
}

std::uint32_t TFileIndex::addFolder(std::string path) {
  folders_.push_back(std::move(path));
  return static_cast<std::uint32_t>(folders_.size() - 1);
}

void TFileIndex::addFile(std::uint32_t folder, std::string_view name) {
  // Offsets are 32 bits wide and UINT32_MAX is kNoFile, so neither may be exceeded or used as an
  // id. Checking first leaves the index unchanged on a throw.
  if (names_.size() + name.size() > UINT32_MAX || files_.size() >= UINT32_MAX) {
    throw std::length_error("too many files to index");
  }
  files_.push_back(
      {folder, static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(name.size())});
  names_.append(name);
}

void TFileIndex::addSkippedFolder(std::string path, std::string reason) {
  skipped_.push_back({std::move(path), std::move(reason)});
}

void TFileIndex::finish() {
  caseFolder_ = TCaseFolder();
  foldedNames_.clear();
  foldedNames_.reserve(names_.size());
  foldedEnds_.resize(files_.size());
  for (TFileId file = 0; file < files_.size(); ++file) {
    caseFolder_.appendFolded(nameOf(file), foldedNames_);
    foldedEnds_[file] = foldedNames_.size();
  }
  // A power of two lets slotOf mask instead of divide, and a table at most half full guarantees
  // its probing ends. 100 files give 256 slots.
  std::size_t slotCount = 16;
  while (slotCount < 2 * files_.size()) slotCount *= 2;
  slots_.assign(slotCount, kNoFile);
  nextSameFolded_.assign(files_.size(), kNoFile);
  // Backwards, so that each chain runs in the order the files were met.
  for (TFileId file = static_cast<TFileId>(files_.size()); file-- > 0;) {
    TFileId& slot = slots_[slotOf(foldedNameOf(file))];
    // Puts the file ahead of those already chained: with files 2 and 5 alike, 5 takes the slot
    // first, then 2 replaces it and points to 5.
    nextSameFolded_[file] = slot;
    slot = file;
  }
}

std::size_t TFileIndex::slotOf(std::string_view foldedName) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = std::hash<std::string_view>()(foldedName) & mask;
  while (slots_[slot] != kNoFile && foldedNameOf(slots_[slot]) != foldedName) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

std::vector<TFileIndex::TFileId> TFileIndex::filesNamedIgnoringCase(std::string_view name) const {
  std::vector<TFileId> files;
  // Before finish() there are no slots, and slotOf would have nothing to probe.
  if (slots_.empty()) return files;
  for (TFileId file = slots_[slotOf(caseFolder_.folded(name))]; file != kNoFile;
       file = nextSameFolded_[file]) {
    files.push_back(file);
  }
  return files;
}

std::vector<TFileIndex::TFileId> TFileIndex::filesNamed(std::string_view name) const {
  std::vector<TFileId> files = filesNamedIgnoringCase(name);
  std::erase_if(files, [&](TFileId file) { return nameOf(file) != name; });
  return files;
}

}  // namespace tunevine
