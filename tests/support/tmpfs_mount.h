#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/temp_dir.h"

namespace tunevine::testing {

// A small file system of its own (a tmpfs of the given size) on a fresh folder, for tests
// of work across file systems and of a full disk. Mounting needs root's rights; where it
// fails, mounted() is false and whyNot() says why, for the test's skip message.
class TTmpfsMount {
 public:
  explicit TTmpfsMount(const std::string& options = "size=4m") {
    path_ = folder_.path();
    if (::mount("tunevine-test", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                (options + ",mode=0755").c_str()) == 0) {
      mounted_ = true;
    } else {
      whyNot_ = "cannot mount a tmpfs here (" + std::string(std::strerror(errno)) +
                "): the test needs root's rights";
    }
  }
  ~TTmpfsMount() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  TTmpfsMount(const TTmpfsMount&) = delete;
  TTmpfsMount& operator=(const TTmpfsMount&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& whyNot() const { return whyNot_; }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  TTempDir folder_;
  std::string path_;
  bool mounted_ = false;
  std::string whyNot_;
};

}  // namespace tunevine::testing
