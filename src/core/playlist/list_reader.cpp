#include "core/playlist/list_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/app/file_exists.h"
#include "core/app/system_error.h"
#include "core/playlist/line_splitter.h"
#include "core/playlist/m3u_format.h"

namespace tunevine {

namespace {

constexpr std::size_t kChunkSize = 1 << 20;

bool isBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Turns the lines after the header into rows: an info line waits for the next path line.
class TEntryCollector {
 public:
  TEntryCollector(std::string_view listFileName, PathStyle style, std::vector<TPlaylistRow>& out)
      : folder_(folderWithSeparatorOf(style, listFileName)), style_(style), out_(out) {}

  void takeLine(std::string_view line) {
    if (line.starts_with(kInfoPrefix)) {
      pendingInfo_.assign(line.substr(kInfoPrefix.size()));
      return;
    }
    if (isBlankLine(line) || line.starts_with('#')) return;
    takePathLine(line);
  }

 private:
  void takePathLine(std::string_view line) {
    std::string_view location = line;
    if (!isAbsolutePath(style_, line)) {
      location_.assign(folder_).append(line);
      location = location_;
    }
    const TEntryInfo info = splitInfoText(pendingInfo_);
    TPlaylistRow::TSubItems items{};
    items[0] = info.length;
    items[1] = info.artist;
    items[2] = info.title;
    items[kLocationSubItem] = location;
    out_.emplace_back(captionOfPathLine(style_, line), items, rsUntouched);
    pendingInfo_.clear();
  }

  std::string_view folder_;
  PathStyle style_;
  std::vector<TPlaylistRow>& out_;
  std::string pendingInfo_;
  std::string location_;
};

}  // namespace

std::string_view readOutcomeMessage(TReadOutcome outcome) {
  switch (outcome) {
    case TReadOutcome::ok:
      return "";
    case TReadOutcome::fileIOError:
      return "File I/O error.";
    case TReadOutcome::unknownFileType:
      return "Unknown file type.";
  }
  return "";
}

TReadOutcome parseListBody(IByteSource& source, std::string_view listFileName, PathStyle style,
                           std::vector<TPlaylistRow>& out) {
  enum class TStage { header, body, wrongHeader } stage = TStage::header;
  TEntryCollector collector(listFileName, style, out);
  TLineSplitter splitter([&](std::string_view line) {
    if (stage == TStage::body) {
      collector.takeLine(line);
      return true;
    }
    stage = line == kM3UHeader ? TStage::body : TStage::wrongHeader;
    return stage == TStage::body;
  });

  auto chunk = std::make_unique_for_overwrite<char[]>(kChunkSize);
  for (;;) {
    const std::ptrdiff_t got = source.read(chunk.get(), kChunkSize);
    if (got < 0) return TReadOutcome::fileIOError;
    if (got == 0) break;
    if (!splitter.feed({chunk.get(), static_cast<std::size_t>(got)})) break;
  }
  splitter.finish();
  return stage == TStage::body ? TReadOutcome::ok : TReadOutcome::unknownFileType;
}

void applyExistenceStatus(std::vector<TPlaylistRow>& rows, TRowStatus missingStatus) {
  const std::vector<bool> exists =
      filesExist(rows.size(), [&rows](std::size_t i) { return rows[i].Location(); });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].ImageIndex = exists[i] ? rsUntouched : missingStatus;
  }
}

TReadOutcome skaityti(IByteSource& source, std::string_view listFileName, TPlaylistRows& rows,
                      PathStyle style) {
  std::vector<TPlaylistRow> parsed;
  const TReadOutcome outcome = parseListBody(source, listFileName, style, parsed);
  applyExistenceStatus(parsed, rsDeleted);
  rows.AppendMany(std::move(parsed));
  return outcome;
}

TLoadResult loadListFile(const std::string& fileName, TPlaylistRows& rows, PathStyle style) {
  TLoadResult result;
  // Non-blocking, so that a FIFO picked by mistake reads as empty instead of hanging.
  const int fd = fileName.find('\0') == std::string::npos
                     ? ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                     : (errno = ENOENT, -1);
  if (fd < 0) {
    result.outcome = TReadOutcome::fileIOError;
    result.reason = systemReason(errno);
    return result;
  }
  TDescriptorSource source(fd);
  result.outcome = skaityti(source, fileName, rows, style);
  if (result.outcome == TReadOutcome::fileIOError) result.reason = systemReason(source.lastError());
  if (::close(fd) != 0 && result.outcome == TReadOutcome::ok) {
    result.outcome = TReadOutcome::fileIOError;
    result.reason = systemReason(errno);
  }
  return result;
}

}  // namespace tunevine
