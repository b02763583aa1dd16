/*
 * Picks a tag reader for a file and runs it on the open descriptor to get the columns.
 * readAudioTags screens the path and passes it through probeAudioFile to probeAudioFileAt, which
 * does the reading inside the callback of a single open. The historic mode goes straight to one
 * fixed reader; the modern mode first reads the head of the file and lets tagReaderFor judge it.
 */
#include "core/intake/audio_file_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "core/app/system_error.h"
#include "core/intake/folder_walk_path.h"
#include "core/intake/format_readers.h"
#include "core/intake/id3v1_block_reader.h"
#include "core/intake/id3v2_walker.h"

namespace tunevine {

namespace {

// tagReaderFor hands out references to these two, so they must live as long as the program.
const THistoricBlockReader kHistoricReader;
const TMarkedBlockReader kMarkedBlockReader;

constexpr std::size_t kHeadSize = 40;  // enough for every format's mark (Ogg's at 28)

char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only a is lowered, so b must be in lower case already: ".MP3" matches ".mp3", but not the other
// way round.
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowered(a[i]) != b[i]) return false;
  }
  return true;
}

const ITagFormatReader* readerOfExtension(std::string_view name) {
  const std::string_view extension = extensionOf(name);
  if (extension.empty()) return nullptr;
  for (const ITagFormatReader* reader : formatReaders()) {
    for (std::string_view known : reader->extensions()) {
      if (sameIgnoringAsciiCase(extension, known)) return reader;
    }
  }
  return nullptr;
}

std::vector<std::string_view> allExtensions() {
  std::vector<std::string_view> extensions;
  for (const ITagFormatReader* reader : formatReaders()) {
    for (std::string_view extension : reader->extensions()) extensions.push_back(extension);
  }
  return extensions;
}

// pread() leaves the file offset alone, so the chosen reader gets the descriptor where it stood. A
// failed read gives an empty span, a short one a shorter span. With a skip of 2058, bytes 2058 to
// 2097 become afterId3v2. The spans point into the local arrays, so head must not be kept after
// the return.
TAudioTags readModern(int fd, std::string_view name) {
  std::array<unsigned char, kHeadSize> front{};
  std::array<unsigned char, kHeadSize> after{};
  const ssize_t gotFront = ::pread(fd, front.data(), front.size(), 0);
  TFileHead head;
  head.front = std::span(front.data(), gotFront > 0 ? static_cast<std::size_t>(gotFront) : 0);
  if (const std::size_t skip = id3v2TagSize(head.front); skip > 0) {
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
  // The first reader that recognizes the head wins, so the order of formatReaders() matters.
  for (const ITagFormatReader* reader : formatReaders()) {
    if (reader->recognizes(head)) return *reader;
  }
  if (const ITagFormatReader* reader = readerOfExtension(name)) return *reader;
  return kMarkedBlockReader;
}

std::span<const std::string_view> audioExtensions() {
  // Built on the first call and then kept unchanged, so the returned span stays valid.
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
  // Set before the open, so that these columns stand if the callback does not run.
  if (mode == TRulesMode::historic) probe.tags = historicColumns(TTagInfo{});
  const TOpenProbe opened = probeOpenFileAt(folderFd, name, [&](int fd) {
    probe.tags = mode == TRulesMode::historic ? kHistoricReader.read(fd) : readModern(fd, name);
  });
  probe.exists = opened.exists;
  probe.openError = opened.openError;
  return probe;
}

TAudioTags noAudioTags(TRulesMode mode) {
  return mode == TRulesMode::historic ? historicColumns(TTagInfo{}) : TAudioTags{};
}

TAudioTags readAudioTags(std::string_view path, TRulesMode mode, PathStyle style) {
  const TAudioTags none = noAudioTags(mode);
  // A NUL inside the path would end the C string early, and another file could be opened.
  if (path.empty() || path.find('\0') != std::string_view::npos) return none;
  if (!checkfilename(path, style)) return none;
  TAudioProbe probe = probeAudioFile(std::string(path).c_str(), mode);
  if (probe.openError != 0) throwFileError("Cannot open file", path, probe.openError);
  // A member of a local is not moved on return by itself; without std::move the tags would be
  // copied.
  return std::move(probe.tags);
}

}  // namespace tunevine
