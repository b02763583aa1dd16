#pragma once

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace tunevine::testing {

// A small FAT image mounted on a fresh folder: through a loop device where the kernel has
// vfat and we have root's rights, else through FUSE (fusefat). Where neither works,
// mounted() is false and whyNot() says why, for the test's skip message. Unmounted when it
// goes, or earlier by unmount() for a test that looks at the result after.
class TFatImageMount {
 public:
  TFatImageMount() {
    const std::string image = folder_.file("fat.img");
    path_ = folder_.file("stick");
    if (run("mkfs.fat -C '" + image + "' 8192 && mkdir '" + path_ + "'") != 0) {
      whyNot_ = "mkfs.fat is not here";
      return;
    }
    if (run("mount -t vfat -o loop '" + image + "' '" + path_ + "'") == 0) {
      mount_ = "mount -t vfat -o loop '" + image + "' '" + path_ + "'";
      unmount_ = "umount '" + path_ + "'";
    } else if (run("fusefat -o rw+ '" + image + "' '" + path_ + "'") == 0) {
      mount_ = "fusefat -o rw+ '" + image + "' '" + path_ + "'";
      unmount_ = "fusermount -u '" + path_ + "'";
    } else {
      whyNot_ = "cannot mount a vfat image here (neither a loop device nor fusefat)";
    }
  }
  ~TFatImageMount() { unmount(); }
  TFatImageMount(const TFatImageMount&) = delete;
  TFatImageMount& operator=(const TFatImageMount&) = delete;

  bool mounted() const { return !unmount_.empty(); }
  const std::string& whyNot() const { return whyNot_; }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // True when it was mounted and now is not.
  bool unmount() {
    if (unmount_.empty()) return false;
    const bool done = run(unmount_) == 0;
    unmount_.clear();
    return done;
  }
  // Mounts the image again, so that what is read next comes from the image itself and not
  // from what the kernel kept of the files (their times, say). True when mounted again.
  bool remount() {
    const std::string unmount = unmount_;
    if (!unmount.empty() && run(unmount) != 0) return false;
    if (mount_.empty() || run(mount_) != 0) return false;
    unmount_ = unmount;
    return true;
  }

 private:
  static int run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
  }

  TTempDir folder_;
  std::string path_;
  std::string mount_;
  std::string unmount_;
  std::string whyNot_;
};

}  // namespace tunevine::testing
