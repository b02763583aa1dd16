#include "core/playlist/list_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <utility>

#include "core/app/byte_scan.h"
#include "core/app/system_error.h"
#include "core/files/file_exists.h"
#include "core/files/unique_fd.h"
#include "core/playlist/line_splitter.h"
#include "core/playlist/list_format.h"
#include "core/playlist/m3u_format.h"
#include "core/playlist/uri.h"

namespace tunevine {

namespace {

constexpr std::string_view kOpenStep = "Cannot open file";
constexpr std::string_view kReadStep = "Cannot read file";
constexpr std::string_view kCloseStep = "Cannot close file";
// Reads start small and grow to the large size while the source fills them: a short list
// (or a fuzzer's input) costs no megabyte, a long one few system calls.
constexpr std::size_t kFirstChunkSize = 1 << 14;
constexpr std::size_t kChunkSize = 1 << 20;
constexpr std::size_t kKeptBufferSize = 1 << 20;
// How far the end of the first line is looked for. Its dropped bytes (CRs, the rest after a
// Ctrl+Z) are not held, but endless ones would keep the read going for ever.
constexpr std::size_t kHeaderWindow = 64 << 10;

bool isBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Turns the lines after the header into rows: an info line waits for the next path line.
class TEntryCollector {
 public:
  TEntryCollector(std::string_view listFileName, PathStyle style, const TListReadOptions& options,
                  std::vector<TTrack>& out)
      : folder_(folderWithSeparatorOf(style, listFileName)),
        style_(style),
        fileAt_(options.fileAt),
        options_(options),
        modern_(options.mode == TRulesMode::modern),
        out_(out) {}

  void takeLine(std::string_view line, std::string* owned) {
    const bool afterInfo = std::exchange(afterInfo_, false);
    if (line.starts_with(kInfoPrefix)) {
      if (owned) {
        // A long line: taken over rather than copied, the prefix left in front.
        pendingInfo_ = std::move(*owned);
        infoStart_ = kInfoPrefix.size();
      } else {
        pendingInfo_.assign(line.substr(kInfoPrefix.size()));
        infoStart_ = 0;
      }
      afterInfo_ = true;
      return;
    }
    if (isBlankLine(line)) return;
    if (line.starts_with('#')) {
      // A file whose name begins with "#" looks like a comment; right after an info line it
      // is told from one by being there.
      if (!afterInfo || !fileAt_) return;
      const std::string_view location = locationOf(line);
      if (fileAt_(location)) takePathLine(line, location);
      return;
    }
    takePathLine(line, locationOf(line));
  }

 private:
  // A relative path line completed with the list's folder; a URL stays as it stands. In
  // the modern rules a file URI names its file, and a Windows path's "\" separators become
  // "/" unless a file has that very name.
  std::string_view locationOf(std::string_view line) {
    captionFromLocation_ = false;
    pathKind_ = TPathKind::none;
    if (modern_ && isFileUri(line)) {
      location_ = locationOfUri(line, style_);
      captionFromLocation_ = true;
      countPath(isAbsolutePath(style_, location_));
      return location_;
    }
    if (isStreamLocation(line)) return line;
    if (isAbsolutePath(style_, line)) {
      countPath(true);
      return line;
    }
    countPath(false);
    location_.assign(folder_).append(line);
    if (modern_ && style_ == PathStyle::posix && line.find('\\') != line.npos &&
        line.find('/') == line.npos && !(fileAt_ && fileAt_(location_))) {
      std::replace(location_.begin() + static_cast<std::ptrdiff_t>(folder_.size()), location_.end(),
                   '\\', '/');
      captionFromLocation_ = true;
    }
    return location_;
  }

  void countPath(bool absolute) {
    pathKind_ = absolute ? TPathKind::absolute : TPathKind::relative;
  }

  void takePathLine(std::string_view line, std::string_view location) {
    const TEntryInfo info = splitInfoText(std::string_view(pendingInfo_).substr(infoStart_));
    constexpr std::array<TField, 3> kInfoFields = {TField::length, TField::artist, TField::title};
    TFieldTexts texts{};
    texts[TField::length] = info.length;
    texts[TField::artist] = info.artist;
    texts[TField::title] = info.title;
    const bool convert = modern_ && infoNeedsConversion(info);
    std::array<std::string, kInfoFields.size()> converted;
    if (convert) {
      for (std::size_t i = 0; i < converted.size(); ++i) {
        converted[i] = fromEightBit(texts[kInfoFields[i]], options_.infoEncoding);
        texts[kInfoFields[i]] = converted[i];
      }
    }
    texts[TField::location] = location;
    // A URL's parts are parted by "/" whatever the list's path style.
    const PathStyle captionStyle = isStreamLocation(line) ? PathStyle::posix : style_;
    // From a location made of another form (a URI, "\" separators), the name as a path line
    // of that location would give it: a final "/" stays, so a folder's row is never nameless.
    texts[TField::fileName] = captionFromLocation_ ? captionOfPathLine(PathStyle::posix, location)
                                                   : captionOfPathLine(captionStyle, line);
    out_.emplace_back(texts, rsUntouched).setEightBitInfo(convert);
    if (options_.facts && pathKind_ != TPathKind::none) {
      ++(pathKind_ == TPathKind::absolute ? options_.facts->absolutePaths
                                          : options_.facts->relativePaths);
    }
    releaseIfLarge(pendingInfo_);
    releaseIfLarge(location_);
    infoStart_ = 0;
  }

  bool infoNeedsConversion(const TEntryInfo& info) const {
    if (options_.infoEncoding == TTextEncoding::utf8) return false;
    const std::string_view all = std::string_view(pendingInfo_).substr(infoStart_);
    if (options_.encodingChosen) {
      return !isAscii(all);
    }
    return !isValidUtf8(info.length) || !isValidUtf8(info.artist) || !isValidUtf8(info.title);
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
  const TFileAtLocation& fileAt_;
  const TListReadOptions& options_;
  bool modern_;
  bool captionFromLocation_ = false;
  enum class TPathKind { none, absolute, relative } pathKind_ = TPathKind::none;
  std::vector<TTrack>& out_;
  std::string pendingInfo_;
  std::size_t infoStart_ = 0;  // where the text after "#EXTINF:" starts in pendingInfo_
  bool afterInfo_ = false;     // the line before was an info line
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
    case TReadOutcome::lineTooLong:
      return "The list has a line too long to read.";
  }
  return "";
}

std::string lineTooLongReason(std::size_t maxLineLength) {
  std::string reason = "A line is longer than " + std::to_string(maxLineLength) + " bytes";
  if (maxLineLength % (1 << 20) == 0) {
    reason += " (" + std::to_string(maxLineLength >> 20) + " MiB)";
  }
  return reason + ", the most a list line may hold; the rows before it were read";
}

TReadOutcome parseListBody(IByteSource& source, std::string_view listFileName, PathStyle style,
                           std::vector<TTrack>& out, const TListReadOptions& options) {
  enum class TStage { header, body, wrongHeader } stage = TStage::header;
  TEntryCollector collector(listFileName, style, options, out);
  const bool headerOptional = options.headerOptional && options.mode == TRulesMode::modern;
  TLineSplitter* self = nullptr;
  // The first line may be no longer than the header: a longer one is known to be wrong at
  // once, whatever follows it.
  TLineSplitter splitter(
      [&](std::string_view line, std::string* owned) {
        if (stage == TStage::body) {
          collector.takeLine(line, owned);
          return true;
        }
        stage = line == kM3UHeader ? TStage::body : TStage::wrongHeader;
        self->setMaxLineLength(options.maxLineLength);
        if (stage == TStage::wrongHeader && headerOptional) {
          // A plain list: its first line is an entry's.
          stage = TStage::body;
          collector.takeLine(line, owned);
        }
        return stage == TStage::body;
      },
      headerOptional ? options.maxLineLength : kM3UHeader.size());
  self = &splitter;

  // The first reads go to the stack: most lists are short, and a fresh heap block per read
  // costs more than the parse under a memory checker.
  std::array<char, kFirstChunkSize> firstChunk;
  std::unique_ptr<char[]> largeChunk;
  char* chunk = firstChunk.data();
  std::size_t chunkSize = kFirstChunkSize;
  std::size_t fedBeforeHeader = 0;
  for (;;) {
    const std::ptrdiff_t got = source.read(chunk, chunkSize);
    if (got < 0) return TReadOutcome::fileIOError;
    if (got == 0) break;
    std::string_view bytes(chunk, static_cast<std::size_t>(got));
    // Until the header is decided, bytes go in no further than the window, whatever the
    // chunks, so that where it ends does not depend on how the source hands them out.
    while (stage == TStage::header && !bytes.empty()) {
      if (fedBeforeHeader == kHeaderWindow) return TReadOutcome::unknownFileType;
      const std::size_t piece = std::min(bytes.size(), kHeaderWindow - fedBeforeHeader);
      if (!splitter.feed(bytes.substr(0, piece))) break;
      fedBeforeHeader += piece;
      bytes.remove_prefix(piece);
      // A first line that has already left the header's text is no header, whatever follows.
      if (stage == TStage::header && !headerOptional &&
          !kM3UHeader.starts_with(splitter.pendingLine())) {
        return TReadOutcome::unknownFileType;
      }
    }
    if (splitter.ended() || (!bytes.empty() && !splitter.feed(bytes))) break;
    if (static_cast<std::size_t>(got) == chunkSize && chunkSize < kChunkSize) {
      chunkSize *= 4;
      largeChunk = std::make_unique_for_overwrite<char[]>(chunkSize);
      chunk = largeChunk.get();
    }
  }
  splitter.finish();
  if (splitter.lineTooLong()) {
    return stage == TStage::body ? TReadOutcome::lineTooLong : TReadOutcome::unknownFileType;
  }
  return stage == TStage::body ? TReadOutcome::ok : TReadOutcome::unknownFileType;
}

void applyExistenceStatus(std::vector<TTrack>& rows, TRowStatus missingStatus) {
  std::vector<std::size_t> files;
  files.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!isStreamLocation(rows[i].location())) files.push_back(i);
  }
  const std::vector<bool> exists =
      filesExist(files.size(), [&](std::size_t k) { return rows[files[k]].location(); });
  for (TTrack& row : rows) row.setStatus(rsUntouched);
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!exists[k]) rows[files[k]].setStatus(missingStatus);
  }
}

TReadOutcome appendListRows(IByteSource& source, std::string_view listFileName, TDocument& rows,
                            PathStyle style, std::size_t maxLineLength,
                            const TListReadOptions& given) {
  std::vector<TTrack> parsed;
  TListReadOptions options = given;
  options.maxLineLength = maxLineLength;
  options.fileAt = [](std::string_view location) { return fileExists(location); };
  const TReadOutcome outcome = parseAnyListBody(source, listFileName, style, parsed, options);
  applyExistenceStatus(parsed, rsDeleted);
  rows.appendMany(std::move(parsed));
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

TLoadResult loadListFromDescriptor(int fd, std::string_view listFileName, TDocument& rows,
                                   PathStyle style, std::size_t maxLineLength,
                                   const TListReadOptions& given) {
  // A device gives no end of its own (/dev/zero would be read until memory runs out).
  struct stat info;
  if (::fstat(fd, &info) != 0) return ioFailure(kReadStep, errno);
  if (isDevice(info)) return unknownType();
  TDescriptorSource source(fd);
  TLoadResult result;
  TListReadOptions options = given;
  options.facts = &result.facts;
  result.outcome = appendListRows(source, listFileName, rows, style, maxLineLength, options);
  if (result.outcome == TReadOutcome::fileIOError) {
    const TListReadFacts facts = result.facts;
    result = ioFailure(kReadStep, source.lastError());
    result.facts = facts;
  } else if (result.outcome == TReadOutcome::lineTooLong) {
    result.failedStep = kReadStep;
    result.reason = lineTooLongReason(maxLineLength);
  }
  return result;
}

TLoadResult loadListFile(const std::string& fileName, TDocument& rows, PathStyle style,
                         TPipeReading pipes, std::size_t maxLineLength,
                         const TListReadOptions& given) {
  if (fileName.find('\0') != std::string::npos) return ioFailure(kOpenStep, ENOENT);
  struct stat info;
  if (::stat(fileName.c_str(), &info) == 0 && isDevice(info)) return unknownType();
  // Non-blocking for the window, so that a FIFO picked by mistake reads as empty instead
  // of hanging it.
  const int blocking = pipes == TPipeReading::whatIsThere ? O_NONBLOCK : 0;
  TUniqueFd fd(::open(fileName.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | blocking));
  if (fd.get() < 0) return ioFailure(kOpenStep, errno);
  TLoadResult result =
      loadListFromDescriptor(fd.get(), fileName, rows, style, maxLineLength, given);
  if (::close(fd.release()) != 0 && result.outcome == TReadOutcome::ok) {
    result = ioFailure(kCloseStep, errno);
  }
  return result;
}

TLocationForm locationFormOf(const TListReadFacts& facts) {
  return facts.relativePaths > facts.absolutePaths ? TLocationForm::relativeToList
                                                   : TLocationForm::absolute;
}

TListReadOptions readOptionsOf(TRulesMode mode) {
  TListReadOptions options;
  options.mode = mode;
  return options;
}

bool listMayTakeNameOf(const std::string& fileName, TReadOutcome outcome) {
  if (outcome == TReadOutcome::ok) return true;
  if (fileName.find('\0') != std::string::npos) return true;  // no file can be there
  struct stat info;
  if (::stat(fileName.c_str(), &info) != 0) return errno == ENOENT;
  return S_ISREG(info.st_mode) && info.st_size == 0;
}

}  // namespace tunevine
