#include "core/intake/file_index.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "core/app/text_collation.h"

namespace tunevine {

std::string_view TFileIndex::nameOf(TFileId file) const {
  const TFile& entry = files_[file];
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

std::string_view TFileIndex::foldedNameOf(TFileId file) const {
  const std::size_t begin = file == 0 ? 0 : foldedEnds_[file - 1];
  return std::string_view(foldedNames_).substr(begin, foldedEnds_[file] - begin);
}

std::uint32_t TFileIndex::addFolder(std::string path) {
  folders_.push_back(std::move(path));
  return static_cast<std::uint32_t>(folders_.size() - 1);
}

void TFileIndex::addFile(std::uint32_t folder, std::string_view name) {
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
  const TCaseFolder folder;
  foldedNames_.clear();
  foldedNames_.reserve(names_.size());
  foldedEnds_.resize(files_.size());
  for (TFileId file = 0; file < files_.size(); ++file) {
    folder.appendFolded(nameOf(file), foldedNames_);
    foldedEnds_[file] = foldedNames_.size();
  }
  byName_.resize(files_.size());
  std::iota(byName_.begin(), byName_.end(), TFileId{0});
  byFoldedName_ = byName_;
  std::sort(byName_.begin(), byName_.end(),
            [this](TFileId a, TFileId b) { return nameOf(a) < nameOf(b); });
  std::sort(byFoldedName_.begin(), byFoldedName_.end(),
            [this](TFileId a, TFileId b) { return foldedNameOf(a) < foldedNameOf(b); });
}

std::vector<TFileIndex::TFileId> TFileIndex::lookUp(
    const std::vector<TFileId>& sorted, std::string_view name,
    const std::function<std::string_view(TFileId)>& keyOf) {
  const auto first = std::partition_point(sorted.begin(), sorted.end(),
                                          [&](TFileId file) { return keyOf(file) < name; });
  auto last = first;
  while (last != sorted.end() && keyOf(*last) == name) ++last;
  return std::vector<TFileId>(first, last);
}

std::vector<TFileIndex::TFileId> TFileIndex::filesNamed(std::string_view name) const {
  return lookUp(byName_, name, [this](TFileId file) { return nameOf(file); });
}

std::vector<TFileIndex::TFileId> TFileIndex::filesNamedIgnoringCase(std::string_view name) const {
  const std::string folded = TCaseFolder().folded(name);
  return lookUp(byFoldedName_, folded, [this](TFileId file) { return foldedNameOf(file); });
}

}  // namespace tunevine
