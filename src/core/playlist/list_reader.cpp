/*
 * Loads list files into rows. loadListFile opens the name and passes the descriptor to
 * loadListFromDescriptor, which refuses devices and calls skaityti; that parses into a separate
 * vector, tests which files exist and appends the rows. For extended M3U, parseListBody feeds
 * chunks to a TLineSplitter, whose sink checks the header line and gives later lines to a
 * TEntryCollector. Failures come back as a TLoadResult.
 */
#include "core/playlist/list_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/app/file_exists.h"
#include "core/app/system_error.h"
#include "core/app/unique_fd.h"
#include "core/playlist/line_splitter.h"
#include "core/playlist/list_format.h"
#include "core/playlist/m3u_format.h"

namespace tunevine {

namespace {

// TLoadResult::failedStep only views its text, so the steps are constants that outlive every
// result.
constexpr std::string_view kOpenStep = "Cannot open file";
constexpr std::string_view kReadStep = "Cannot read file";
constexpr std::string_view kCloseStep = "Cannot close file";
constexpr std::size_t kChunkSize = 1 << 20;
constexpr std::size_t kKeptBufferSize = 1 << 20;

bool isBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Turns the lines after the header into rows: an info line waits for the next path line.
class TEntryCollector {
 public:
  TEntryCollector(std::string_view listFileName, PathStyle style, std::vector<TPlaylistRow>& out)
      : folder_(folderWithSeparatorOf(style, listFileName)), style_(style), out_(out) {}

  void takeLine(std::string_view line, std::string* owned) {
    if (line.starts_with(kInfoPrefix)) {
      // A line put together across chunks comes with its own string, and line is a view of it.
      // After the move line must not be used again.
      if (owned) {
        // A long line: taken over rather than copied, the prefix left in front.
        pendingInfo_ = std::move(*owned);
        // The prefix is skipped by offset, as cutting it off would shift the whole long text.
        infoStart_ = kInfoPrefix.size();
      } else {
        pendingInfo_.assign(line.substr(kInfoPrefix.size()));
        infoStart_ = 0;
      }
      return;
    }
    // Stands after the info test, since an info line starts with '#' too. Lines skipped here leave
    // the waiting info in place for the next path line.
    if (isBlankLine(line) || line.starts_with('#')) return;
    takePathLine(line);
  }

 private:
  void takePathLine(std::string_view line) {
    std::string_view location = line;
    if (!isAbsolutePath(style_, line)) {
      // With the folder "/music/", the line "a.mp3" becomes "/music/a.mp3". The text is built in a
      // member so that the view in location stays valid until the row is made.
      location_.assign(folder_).append(line);
      location = location_;
    }
    const TEntryInfo info = splitInfoText(std::string_view(pendingInfo_).substr(infoStart_));
    TPlaylistRow::TSubItems items{};
    items[0] = info.length;
    items[1] = info.artist;
    items[2] = info.title;
    items[kLocationSubItem] = location;
    out_.emplace_back(captionOfPathLine(style_, line), items, rsUntouched);
    // Cleared only now, because the row was built from views of these buffers. Clearing also keeps
    // this entry's info from passing to a following path line that has none.
    releaseIfLarge(pendingInfo_);
    releaseIfLarge(location_);
    // Must go back to 0 with the cleared buffer: an offset of 8 into an empty view would make
    // substr throw for a path line without info.
    infoStart_ = 0;
  }

  // A buffer that held one huge line gives its memory back rather than keeping it for the
  // rest of the file.
  static void releaseIfLarge(std::string& buffer) {
    // The test is on capacity, because clear() keeps the memory however short the text has become.
    if (buffer.capacity() > kKeptBufferSize) {
      std::string().swap(buffer);
    } else {
      buffer.clear();
    }
  }

  std::string_view folder_;
  PathStyle style_;
  std::vector<TPlaylistRow>& out_;
  std::string pendingInfo_;
  std::size_t infoStart_ = 0;  // where the text after "#EXTINF:" starts in pendingInfo_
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

// The first line must equal kM3UHeader exactly. Any other makes the sink return false, which ends
// the splitter and gives unknownFileType, as does an empty source. A Ctrl+Z that ends the text
// after the header still gives ok.
TReadOutcome parseListBody(IByteSource& source, std::string_view listFileName, PathStyle style,
                           std::vector<TPlaylistRow>& out) {
  enum class TStage { header, body, wrongHeader } stage = TStage::header;
  TEntryCollector collector(listFileName, style, out);
  TLineSplitter splitter([&](std::string_view line, std::string* owned) {
    if (stage == TStage::body) {
      collector.takeLine(line, owned);
      return true;
    }
    stage = line == kM3UHeader ? TStage::body : TStage::wrongHeader;
    return stage == TStage::body;
  });

  auto chunk = std::make_unique_for_overwrite<char[]>(kChunkSize);
  for (;;) {
    const std::ptrdiff_t got = source.read(chunk.get(), kChunkSize);
    // Returns without finish(), so a line cut short by the failure does not become a row.
    if (got < 0) return TReadOutcome::fileIOError;
    if (got == 0) break;
    if (!splitter.feed({chunk.get(), static_cast<std::size_t>(got)})) break;
  }
  // Passes on a last line without LF; it does nothing if the splitter has already ended.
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

// The separate vector limits the existence test to the new rows. They are appended whatever the
// outcome, so rows can grow even when an error is returned.
TReadOutcome skaityti(IByteSource& source, std::string_view listFileName, TPlaylistRows& rows,
                      PathStyle style) {
  std::vector<TPlaylistRow> parsed;
  const TReadOutcome outcome = parseAnyListBody(source, listFileName, style, parsed);
  applyExistenceStatus(parsed, rsDeleted);
  rows.AppendMany(std::move(parsed));
  return outcome;
}

namespace {

TLoadResult ioFailure(std::string_view step, int error) {
  TLoadResult result;
  result.outcome = TReadOutcome::fileIOError;
  result.failedStep = step;
  result.reason = systemReason(error);
  return result;
}

bool isDevice(const struct stat& info) {
  return S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode);
}

TLoadResult unknownType() {
  TLoadResult result;
  result.outcome = TReadOutcome::unknownFileType;
  return result;
}

}  // namespace

TLoadResult loadListFromDescriptor(int fd, std::string_view listFileName, TPlaylistRows& rows,
                                   PathStyle style) {
  // A device gives no end of its own (/dev/zero would be read until memory runs out).
  struct stat info;
  if (::fstat(fd, &info) != 0) return ioFailure(kReadStep, errno);
  if (isDevice(info)) return unknownType();
  TDescriptorSource source(fd);
  TLoadResult result;
  result.outcome = skaityti(source, listFileName, rows, style);
  if (result.outcome == TReadOutcome::fileIOError) {
    // The error is the one saved at the failed read; errno itself may have changed during the
    // existence tests that skaityti runs afterwards.
    result = ioFailure(kReadStep, source.lastError());
  }
  return result;
}

TLoadResult loadListFile(const std::string& fileName, TPlaylistRows& rows, PathStyle style,
                         TPipeReading pipes) {
  // c_str() would end at the NUL, and a different, shorter name would be opened.
  if (fileName.find('\0') != std::string::npos) return ioFailure(kOpenStep, ENOENT);
  struct stat info;
  // Tested before open(), as opening a device can itself have effects. A failed stat is passed
  // over here, and open() then reports the reason.
  if (::stat(fileName.c_str(), &info) == 0 && isDevice(info)) return unknownType();
  // Non-blocking for the window, so that a FIFO picked by mistake reads as empty instead
  // of hanging it.
  const int blocking = pipes == TPipeReading::whatIsThere ? O_NONBLOCK : 0;
  TUniqueFd fd(::open(fileName.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | blocking));
  if (fd.get() < 0) return ioFailure(kOpenStep, errno);
  TLoadResult result = loadListFromDescriptor(fd.get(), fileName, rows, style);
  // release() comes first so that TUniqueFd does not close the number a second time. A close
  // failure is reported only after a good read, so it never hides an earlier error.
  if (::close(fd.release()) != 0 && result.outcome == TReadOutcome::ok) {
    result = ioFailure(kCloseStep, errno);
  }
  return result;
}

}  // namespace tunevine
