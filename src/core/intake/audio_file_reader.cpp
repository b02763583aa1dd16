/*
 * Turns a file name into the tag columns of a playlist row. readAudioTags checks the name and has
 * probeAudioFile open the file once. The descriptor then goes straight to the block reader under
 * the historic rules, or to readModern, which fetches the first bytes and lets tagReaderFor pick a
 * format reader. A probe reports a failed open as an errno value, which readAudioTags turns into
 * an exception.
 */
#include "core/intake/audio_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

#include "core/app/system_error.h"
#include "core/app/unique_fd.h"
#include "core/intake/folder_walk_path.h"
#include "core/intake/id3v1_block_reader.h"
#include "core/intake/taglib_readers.h"

namespace tunevine {

namespace {

// tagReaderFor hands out references to these two, so they must live as long as the program.
const THistoricBlockReader kHistoricReader;
const TMarkedBlockReader kMarkedBlockReader;

constexpr std::size_t kHeadSize = 40;  // enough for every format's mark (Ogg's at 28)

char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lowers only a, so b must already be lower case: ".MP3" against ".mp3" matches, ".mp3" against
// ".MP3" does not.
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowered(a[i]) != b[i]) return false;
  }
  return true;
}

// Null when the name has no extension or no reader claims it. When two readers claim the same one,
// the earlier in the list wins.
const ITagFormatReader* readerOfExtension(std::string_view name) {
  const std::string_view extension = extensionOf(name);
  if (extension.empty()) return nullptr;
  for (const ITagFormatReader* reader : tagLibReaders()) {
    for (std::string_view known : reader->extensions()) {
      if (sameIgnoringAsciiCase(extension, known)) return reader;
    }
  }
  return nullptr;
}

// The views copy no text, so the readers' extension strings must outlive the list.
std::vector<std::string_view> allExtensions() {
  std::vector<std::string_view> extensions;
  for (const ITagFormatReader* reader : tagLibReaders()) {
    for (std::string_view extension : reader->extensions()) extensions.push_back(extension);
  }
  return extensions;
}

// The size of an ID3v2 tag at the front (header, body and footer), 0 without one.
std::size_t id3v2Size(std::span<const unsigned char> front) {
  if (front.size() < 10 || front[0] != 'I' || front[1] != 'D' || front[2] != '3') return 0;
  std::size_t size = 0;
  // The size is stored seven bits to a byte, highest first, and a set top bit means this is no
  // valid tag. Bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the result is 267, or 277 with a
  // footer.
  for (int i = 6; i < 10; ++i) {
    if (front[i] & 0x80) return 0;
    size = (size << 7) | front[i];
  }
  const bool footer = (front[5] & 0x10) != 0;
  return 10 + size + (footer ? 10 : 0);
}

TAudioTags readModern(int fd, std::string_view name) {
  std::array<unsigned char, kHeadSize> front{};
  std::array<unsigned char, kHeadSize> after{};
  // pread leaves the file offset where it was, so the chosen reader still gets the descriptor at
  // its start. A failed read gives an empty span, and the choice then falls to the extension.
  const ssize_t gotFront = ::pread(fd, front.data(), front.size(), 0);
  TFileHead head;
  head.front = std::span(front.data(), gotFront > 0 ? static_cast<std::size_t>(gotFront) : 0);
  if (const std::size_t skip = id3v2Size(head.front); skip > 0) {
    const ssize_t gotAfter = ::pread(fd, after.data(), after.size(), static_cast<off_t>(skip));
    head.afterId3v2 =
        std::span(after.data(), gotAfter > 0 ? static_cast<std::size_t>(gotAfter) : 0);
  }
  return tagReaderFor(name, head, TRulesMode::modern).read(fd);
}

}  // namespace

const ITagFormatReader& tagReaderFor(std::string_view name, const TFileHead& head,
                                     TRulesMode mode) {
  if (mode == TRulesMode::historic) return kHistoricReader;
  for (const ITagFormatReader* reader : tagLibReaders()) {
    if (reader->recognizes(head)) return *reader;
  }
  if (const ITagFormatReader* reader = readerOfExtension(name)) return *reader;
  return kMarkedBlockReader;
}

std::span<const std::string_view> audioExtensions() {
  // Built on the first call and kept, so the returned span stays valid.
  static const std::vector<std::string_view> extensions = allExtensions();
  return extensions;
}

bool isAudioFileName(std::string_view name, TRulesMode mode) {
  const std::string_view extension = extensionOf(name);
  if (mode == TRulesMode::historic)
    return extension == ".mp3" || extension == ".wma" || extension == ".wav";
  return readerOfExtension(name) != nullptr;
}

TAudioProbe probeAudioFile(const char* name, TRulesMode mode) {
  return probeAudioFileAt(AT_FDCWD, name, mode);
}

TAudioProbe probeAudioFileAt(int folderFd, const char* name, TRulesMode mode) {
  TAudioProbe probe;
  if (mode == TRulesMode::historic) probe.tags = historicColumns(TTagInfo{});
  // Non-blocking so that a FIFO cannot stall a caller; it is no ordinary file anyway.
  TUniqueFd fd(::openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    // Saved at once, because the fstatat below may overwrite errno.
    const int openError = errno;
    struct stat info;
    probe.exists = ::fstatat(folderFd, name, &info, 0) == 0 && S_ISREG(info.st_mode);
    if (probe.exists) probe.openError = openError;
    return probe;
  }
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) {
    probe.exists = true;
    probe.openError = errno;
    return probe;
  }
  // Opening a folder or a FIFO for reading can succeed, so the type is checked here; such a name
  // counts as not existing.
  if (!S_ISREG(info.st_mode)) return probe;
  probe.exists = true;
  probe.tags =
      mode == TRulesMode::historic ? kHistoricReader.read(fd.get()) : readModern(fd.get(), name);
  return probe;
}

TAudioTags noAudioTags(TRulesMode mode) {
  return mode == TRulesMode::historic ? historicColumns(TTagInfo{}) : TAudioTags{};
}

TAudioTags readAudioTags(std::string_view path, TRulesMode mode, PathStyle style) {
  const TAudioTags none = noAudioTags(mode);
  // A NUL inside the path would cut the C string short, and a different file would be opened.
  if (path.empty() || path.find('\0') != std::string_view::npos) return none;
  if (!checkfilename(path, style)) return none;
  TAudioProbe probe = probeAudioFile(std::string(path).c_str(), mode);
  if (probe.openError != 0) throwFileError("Cannot open file", path, probe.openError);
  return std::move(probe.tags);
}

}  // namespace tunevine
