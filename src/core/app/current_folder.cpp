#include "core/app/current_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "core/app/path_style.h"

namespace tunevine {

std::optional<std::string> currentFolder() {
  // Given a null buffer, getcwd allocates the text itself, so free must release it.
  std::unique_ptr<char, decltype(&::free)> cwd(::getcwd(nullptr, 0), &::free);
  if (!cwd) return std::nullopt;
  return std::string(cwd.get());
}

std::string absoluteFromCurrentFolder(const std::string& name) {
  if (isAbsolutePath(kNativePathStyle, name)) return name;
  const std::optional<std::string> here = currentFolder();
  return here ? joinPath(kNativePathStyle, *here, name) : name;
}

// Held open by descriptor, so that the way back works even if the folder is renamed.
TCurrentFolderKeeper::TCurrentFolderKeeper() : fd_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

TCurrentFolderKeeper::~TCurrentFolderKeeper() {
  if (fd_ < 0) return;
  (void)::fchdir(fd_);
  ::close(fd_);
}

}  // namespace tunevine
