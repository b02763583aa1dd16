#pragma once

#include <functional>
#include <string>

#include "core/playlist/text_sink.h"

namespace tunevine {

// What a save does with an existing target that is not a regular file: a device, a FIFO,
// a socket, or a link to one. Such a target is never renamed over.
enum class TNonRegularTarget {
  refuse,  // the save stops with a message naming the file (the window)
  stream,  // the text is written into it as a shell redirection would (the command line)
};

// Saves a file as a whole. The writer appends the text to the sink it is given; when it
// throws, nothing of the text is left anywhere.
//
// First the target is opened for writing as any program's write through that name would
// open it: links followed by the system, nothing created and nothing emptied. So a save
// never does what the system would refuse through the same path (a link in a sticky
// folder that the kernel's link protection stops, say).
//
// Then, for a regular file, the text goes to a temporary file in the folder of the file
// the links lead to, is flushed to disk and renamed over it, keeping its mode: a failure
// at any point leaves the old file as it was. That is only sound for a file with one link,
// owned by the user, in a folder the user may write, and on the folder's own mount; any
// other file (a hard link, another user's file, a file in a read-only folder, a file
// mounted over another) is written in place as careful editors do: the whole text made
// first, a copy of the old text flushed to disk beside the list or in the user's cache
// (TOldTextBackup), space for the new text reserved, then written, cut to length and flushed
// to disk, and the copy removed. A failure gives the reserved space back and puts the old
// text back; where that fails too, the message names the copy, which stays. A crash leaves
// the copy.
//
// A target that does not exist is created the same way, through a temporary file; a link
// to nowhere creates the file it names. A folder is an error. Into a target that is not a
// regular file the whole text is written as a stream, when that is asked for. Nothing can be
// taken back out of a pipe, so the text is made whole before it goes there, unless the caller
// gives a check: one that throws for every text the writer would throw on, run before any byte
// goes out. Then the text streams out a block at a time, and the memory a save takes does not
// grow with the list.
//
// Throws TSystemError naming the target and the system's reason.
class TSafeFileReplace {
 public:
  using TWriter = std::function<void(TTextSink&)>;
  using TCheck = std::function<void()>;
  static void write(const std::string& target, TNonRegularTarget nonRegular, const TWriter& writer,
                    const TCheck& check = {});
};

}  // namespace tunevine
