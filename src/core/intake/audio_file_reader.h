#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/app/rules_mode.h"
#include "core/files/path_style.h"
#include "core/intake/audio_tags.h"

namespace tunevine {

// The reader for a file: in the historic mode the ID3v1 block reader for every file; in the
// modern mode the reader whose format the first bytes show, else the one of the extension
// (case ignored), else the ID3v1 block when it is marked.
const ITagFormatReader& tagReaderFor(std::string_view name, const TFileHead& head, TRulesMode mode);

// Every extension a reader takes, lower case with the dot, in the readers' order.
std::span<const std::string_view> audioExtensions();

// Whether the walk takes a file of this name: historic, ".mp3", ".wma" and ".wav" case for
// case; modern, every extension a reader takes, case ignored.
bool isAudioFileName(std::string_view name, TRulesMode mode);

// What one open tells of a file: whether an ordinary file is there, its columns (empty when
// not), and the errno of a file that exists but could not be opened (0 otherwise). name is
// a NUL-terminated path, absolute or from the current folder; probeAudioFileAt takes it from
// the folder open at folderFd instead.
struct TAudioProbe {
  bool exists = false;
  TAudioTags tags;
  int openError = 0;
};
TAudioProbe probeAudioFile(const char* name, TRulesMode mode);
TAudioProbe probeAudioFileAt(int folderFd, const char* name, TRulesMode mode);

// The columns of a file without tags or that could not be read: empty (historic: "Unknown"
// as the genre).
TAudioTags noAudioTags(TRulesMode mode);

// The columns of the file at path. No ordinary file at the path, or a name checkfilename
// rejects, gives empty columns (the historic rules: "Unknown" as the genre). A file that
// exists but cannot be opened throws TSystemError naming the path and the system's reason.
TAudioTags readAudioTags(std::string_view path, TRulesMode mode,
                         PathStyle style = kNativePathStyle);

}  // namespace tunevine
