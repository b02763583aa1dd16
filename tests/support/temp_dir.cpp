/*
 * Gives tests a scratch folder, small file helpers that throw on failure, and a way to run a check
 * without root's rights. The folder is made by the constructor and cleared by the destructor,
 * which ignores errors. runUnprivileged relies on the folder's open mode, since its child may be
 * another user.
 */
#include "support/temp_dir.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tunevine::testing {

TTempDir::TTempDir(std::string_view prefix) {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp replaces the six X in place, so pattern then holds
  // the real path.
  std::string pattern =
      std::string(base && *base ? base : "/tmp") + "/" + std::string(prefix) + "-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    throw std::runtime_error("Cannot create folder \"" + pattern + "\": " + std::strerror(errno));
  }
  path_ = pattern;
  // Readable by everyone, so that runUnprivileged checks can reach what a test made here.
  ::chmod(path_.c_str(), 0755);
}

TTempDir::~TTempDir() {
  if (kept_) return;
  std::error_code ignored;
  // Folders a test locked up are opened again so that they can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // Links are left out because permissions follows them and would change a folder outside this
    // one. The rights are added before the iterator steps on, which is when it enters the folder.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void makeFolder(const std::string& path) {
  std::filesystem::create_directories(path);
}

// The check runs in a forked copy, so changes it makes to variables are lost and only its result
// returns, as the exit code. _exit keeps the child from running the parent's exit handlers.
bool runUnprivileged(const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    if (::geteuid() == 0) {
      const gid_t nogroup = 65534;
      const uid_t nobody = 65534;
      // The user is changed last, since without root's rights the groups could no longer be
      // changed.
      if (::setgroups(0, nullptr) != 0 || ::setresgid(nogroup, nogroup, nogroup) != 0 ||
          ::setresuid(nobody, nobody, nobody) != 0) {
        ::_exit(3);
      }
    }
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  // Only exit code 0 is a pass: 1 is a failed check, 3 means the rights could not be dropped, and
  // a child killed by a signal did not exit normally.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tunevine::testing
