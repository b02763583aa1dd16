/*
 * Finds files that may stand for a list's missing rows and ranks them. Each old Location is split
 * into a name and folders, the index gives the files of that name, and the folders shared with the
 * old path order them. Tags are read only when several files tie for first place, since that means
 * opening each one. Callers pass the row numbers from findMissingRows to matchMissingRows, then
 * ask hasClearBest whether the first candidate can be taken unasked.
 */
#include "core/intake/relink_match.h"

#include <algorithm>
#include <string_view>
#include <tuple>

#include "core/app/system_error.h"
#include "core/files/file_exists.h"
#include "core/files/path_style.h"
#include "core/intake/audio_file_reader.h"
#include "core/order/case_folder.h"
#include "core/order/text_collation.h"

namespace tunevine {

namespace {

// More reads than this for one row's tie is a tie the tags will not settle sensibly.
constexpr std::size_t kMaxTagReadsPerRow = 16;

// One way to read an old Location: its file name and its folder names in order.
struct TOldPathReading {
  std::string_view name;
  std::vector<std::string_view> folders;
};

// Empty parts are dropped, so "/a//b/" gives a and b. The parts are views into path, whose text
// has to outlive them.
std::vector<std::string_view> splitFolders(std::string_view path, char separator) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t at = path.find(separator);
    const std::string_view part = path.substr(0, at);
    if (!part.empty()) parts.push_back(part);
    if (at == std::string_view::npos) break;
    path.remove_prefix(at + 1);
  }
  return parts;
}

// "C:\Music\Abba\SOS.mp3" has no "/", so its plain reading is one long name without folders; the
// second reading is SOS.mp3 in C:, Music, Abba. A Location that ends in "/" gives no reading, and
// so no candidates. The readings are views into location.
std::vector<TOldPathReading> readingsOf(std::string_view location) {
  const std::size_t slash = location.rfind('/');
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : location.substr(0, slash);
  const std::string_view name = location.substr(slash == std::string_view::npos ? 0 : slash + 1);
  std::vector<TOldPathReading> readings;
  if (name.empty()) return readings;
  readings.push_back({name, splitFolders(folder, '/')});
  const std::size_t backslash = name.rfind('\\');
  if (backslash != std::string_view::npos && backslash + 1 < name.size()) {
    TOldPathReading windows{name.substr(backslash + 1), readings.front().folders};
    for (std::string_view part : splitFolders(name.substr(0, backslash), '\\')) {
      windows.folders.push_back(part);
    }
    readings.push_back(std::move(windows));
  }
  return readings;
}

std::string_view trimmedRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

bool sameIgnoringCase(const TCaseFolder& folder, std::string_view a, std::string_view b) {
  return a == b || folder.folded(a) == folder.folded(b);
}

// Counts from the innermost folder outwards and stops at the first difference: /srv/music/old/Abba
// and /srv/music/new/Abba share 1 here, but 2 when counted from the root.
int sharedTrailingFolders(const TCaseFolder& folder, const std::vector<std::string_view>& old,
                          std::string_view candidateFolder) {
  const std::vector<std::string_view> candidate = splitFolders(candidateFolder, '/');
  int shared = 0;
  auto a = old.rbegin();
  auto b = candidate.rbegin();
  for (; a != old.rend() && b != candidate.rend() && sameIgnoringCase(folder, *a, *b); ++a, ++b) {
    ++shared;
  }
  return shared;
}

int sharedLeadingFolders(const TCaseFolder& folder, const std::vector<std::string_view>& old,
                         std::string_view candidateFolder) {
  const std::vector<std::string_view> candidate = splitFolders(candidateFolder, '/');
  int shared = 0;
  auto a = old.begin();
  auto b = candidate.begin();
  for (; a != old.end() && b != candidate.end() && sameIgnoringCase(folder, *a, *b); ++a, ++b) {
    ++shared;
  }
  return shared;
}

// Gives 0 to 2. An empty field of the row never counts as agreement, and spaces at the end are cut
// from the tag's text only, not from the row's.
int tagAgreement(const TCaseFolder& folder, const TTrack& row, const std::string& path,
                 TRulesMode mode) {
  TAudioTags tag;
  try {
    tag = readAudioTags(path, mode);
  } catch (const TSystemError&) {
    return 0;  // a file that cannot be read agrees with nothing
  }
  int agreement = 0;
  const std::string_view artist = row.field(TField::artist);
  const std::string_view title = row.field(TField::title);
  if (!artist.empty() && sameIgnoringCase(folder, trimmedRight(tag.Artist), artist)) ++agreement;
  if (!title.empty() && sameIgnoringCase(folder, trimmedRight(tag.Title), title)) ++agreement;
  return agreement;
}

struct TRankedCandidate {
  std::size_t reading;
  TRelinkCandidate candidate;

  // Counts are negated and exactName is inverted so that a plain less-than puts the better file
  // first. The reading leads: any file found by the plain reading goes before those found by the
  // "\" reading, however many folders they share.
  auto rankKey() const {  // smaller is better
    return std::make_tuple(reading, -candidate.sharedFolders, !candidate.exactName,
                           -candidate.sharedLeadingFolders, -candidate.tagAgreement);
  }
};

// The path decides between equal keys, so the order doesn't hang on how the index lists its files.
bool betterThan(const TRankedCandidate& a, const TRankedCandidate& b) {
  const auto keyA = a.rankKey();
  const auto keyB = b.rankKey();
  if (keyA != keyB) return keyA < keyB;
  return a.candidate.location < b.candidate.location;
}

TRelinkMatch matchRow(const TTrack& row, std::size_t rowIndex, const TFileIndex& index,
                      const TCaseFolder& folder, TRulesMode mode) {
  TRelinkMatch match{rowIndex, std::string(row.location()), {}, 0};
  std::vector<TRankedCandidate> ranked;
  std::vector<TFileIndex::TFileId> seen;  // a handful: a list beats a hash set
  // These views point into match.oldLocation, which must not change while they are in use.
  const std::vector<TOldPathReading> readings = readingsOf(match.oldLocation);
  for (std::size_t r = 0; r < readings.size(); ++r) {
    for (TFileIndex::TFileId file : index.filesNamedIgnoringCase(readings[r].name)) {
      // A file counts once, under the first reading that finds it.
      if (std::find(seen.begin(), seen.end(), file) != seen.end()) continue;
      seen.push_back(file);
      TRelinkCandidate candidate;
      candidate.location = index.pathOf(file);
      candidate.exactName = index.nameOf(file) == readings[r].name;
      candidate.sharedFolders =
          sharedTrailingFolders(folder, readings[r].folders, index.folderOf(file));
      candidate.sharedLeadingFolders =
          sharedLeadingFolders(folder, readings[r].folders, index.folderOf(file));
      ranked.push_back({r, std::move(candidate)});
    }
  }
  if (ranked.empty()) return match;

  // The tags only settle who is first, so only the ones tied for first are read.
  std::sort(ranked.begin(), ranked.end(), betterThan);
  // tagAgreement is still 0 everywhere, so equal keys mean an equal place in the old path, and
  // sorting has put them side by side.
  const auto tiedEnd = std::find_if(ranked.begin(), ranked.end(), [&](const TRankedCandidate& c) {
    return c.rankKey() != ranked.front().rankKey();
  });
  const auto tied = static_cast<std::size_t>(tiedEnd - ranked.begin());
  const bool rowHasTags = !row.field(TField::artist).empty() || !row.field(TField::title).empty();
  // With more than 16 tied, or nothing in the row to compare, the tie stays in path order.
  if (tied > 1 && tied <= kMaxTagReadsPerRow && rowHasTags) {
    for (auto c = ranked.begin(); c != tiedEnd; ++c) {
      c->candidate.tagAgreement = tagAgreement(folder, row, c->candidate.location, mode);
    }
    // Only the tied stretch needs sorting again: the files after it already lose on an earlier
    // part of the key.
    std::sort(ranked.begin(), tiedEnd, betterThan);
  }

  match.candidateCount = ranked.size();
  const std::size_t kept = std::min(ranked.size(), kMaxRelinkCandidates);
  match.candidates.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) match.candidates.push_back(std::move(ranked[i].candidate));
  return match;
}

}  // namespace

bool hasClearBest(const TRelinkMatch& match) {
  const auto& candidates = match.candidates;
  if (candidates.empty()) return false;
  if (candidates.size() == 1) return match.candidateCount <= 1;
  // Shared folders of 3 against 2 are clear, 2 against 2 are not, even if the name's case or the
  // tags put one first. Where the next candidate comes from the second reading it may share more
  // folders than the first; that isn't clear either.
  return candidates[0].sharedFolders >= candidates[1].sharedFolders + 1;
}

std::vector<std::size_t> findMissingRows(const TDocument& rows) {
  // One batch: a long list's rows are tested folder by folder, over the cores, so that the
  // window's fix tool finds them in a moment.
  // A stream's row is no file to look for: never tested, never missing.
  const std::vector<bool> exists = filesExist(rows.count(), [&rows](std::size_t i) {
    const std::string_view location = rows.track(i).location();
    return isStreamLocation(location) ? std::string_view() : location;
  });
  std::vector<std::size_t> missing;
  for (std::size_t i = 0; i < rows.count(); ++i) {
    const TRowStatus status = rows.track(i).status();
    // exists[i] tells nothing about a stream, so streams are passed by before it is looked at.
    if (isStreamLocation(rows.track(i).location())) continue;
    // The status alone is enough: a row marked rsNotFound or rsDeleted is listed even if a file is
    // at its Location now.
    if (status == rsNotFound || status == rsDeleted || !exists[i]) missing.push_back(i);
  }
  return missing;
}

// Gives one match for each entry of missing, in the same order, including rows without candidates.
// The entries have to be valid rows of the document.
std::vector<TRelinkMatch> matchMissingRows(const TDocument& rows,
                                           std::span<const std::size_t> missing,
                                           const TFileIndex& index, TRulesMode mode) {
  const TCaseFolder folder;
  std::vector<TRelinkMatch> matches;
  matches.reserve(missing.size());
  for (std::size_t row : missing)
    matches.push_back(matchRow(rows.track(row), row, index, folder, mode));
  return matches;
}

}  // namespace tunevine
