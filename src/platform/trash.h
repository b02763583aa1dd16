#pragma once

#include <optional>
#include <string>

namespace tunevine {

// The desktop's trash, from which the user can bring a file back.
class ITrash {
 public:
  virtual ~ITrash() = default;
  // Moves the file (or link) to the trash. Nothing when it went; otherwise the reason it
  // cannot go there, in words for the user.
  virtual std::optional<std::string> moveToTrash(const std::string& path) = 0;
};

}  // namespace tunevine
