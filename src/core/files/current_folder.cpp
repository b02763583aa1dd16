/*
 * Makes relative names absolute against the working folder, which is read anew on each call.
 */
#include "core/files/current_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "core/files/path_style.h"

namespace tunevine {

std::optional<std::string> currentFolder() {
  // Given a null buffer, getcwd allocates the text itself, so free must release it.
  std::unique_ptr<char, decltype(&::free)> cwd(::getcwd(nullptr, 0), &::free);
  if (!cwd) return std::nullopt;
  return std::string(cwd.get());
}

std::string absoluteFromCurrentFolder(const std::string& name) {
  // An absolute name does not depend on getcwd succeeding.
  if (isAbsolutePath(kNativePathStyle, name)) return name;
  const std::optional<std::string> here = currentFolder();
  return here ? joinPath(kNativePathStyle, *here, name) : name;
}

}  // namespace tunevine
