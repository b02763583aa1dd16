#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tunevine {

// Replaces (or creates) a file as a whole: the content is written to a temporary file in
// the same folder, flushed to disk and renamed over the target. Until the rename nothing
// of the old file changes; on any failure the temporary file is removed.
//
// The writer is called with a function that appends bytes; it may call it many times.
// Throws TSystemError naming the target and the system's reason.
class TSafeFileReplace {
 public:
  using TAppend = std::function<void(std::string_view bytes)>;
  static void write(const std::string& target, const std::function<void(const TAppend&)>& writer);
};

}  // namespace tunevine
