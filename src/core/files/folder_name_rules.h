#pragma once

namespace tunevine {

// Whether a name missing from the listing of the open folder folderFd is surely not there.
// True only on file systems known to look names up byte for byte in that folder; false
// where a name spelled otherwise may still be found (folders that fold case, as vfat,
// exFAT, NTFS and CIFS do, and ext4, f2fs or tmpfs folders with the casefold attribute)
// and wherever the file system is not known.
bool absentNamesAreMissing(int folderFd);

}  // namespace tunevine
