#include "core/files/folder_name_rules.h"

#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>

#include <cstdint>

namespace tunevine {

bool absentNamesAreMissing(int folderFd) {
  struct statfs info;
  if (::fstatfs(folderFd, &info) != 0) return false;
  switch (static_cast<std::uint32_t>(info.f_type)) {
    case BTRFS_SUPER_MAGIC:  // has no case folding
      return true;
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC: {
      // These fold case folder by folder, where the casefold attribute is set.
      int flags = 0;
      return ::ioctl(folderFd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL) == 0;
    }
    default:
      return false;
  }
}

}  // namespace tunevine
