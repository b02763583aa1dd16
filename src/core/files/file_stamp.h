#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tunevine {

// What tells one state of a file from another: its identity, size and change time. A file
// that another program wrote (even in place, even of the same size) has another stamp.
struct TFileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};

// Nothing when no file can be looked at there.
std::optional<TFileStamp> fileStampOf(const std::string& path);

}  // namespace tunevine
