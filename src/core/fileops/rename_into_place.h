#pragma once

namespace tunevine {

// Gives a file a new name in the same file system without ever replacing a file that
// holds the new name: the kernel's no-replace rename, or where the file system lacks it, a
// hard link and an unlink. Returns 0, or the errno of the failure (EEXIST when the name
// is taken, EXDEV across file systems).
int renameWithoutReplacing(const char* from, const char* to);

// rename(2): replaces a file that holds the new name in one step, so that the name always
// names either the old file or the new one. Returns 0 or the errno.
int renameReplacing(const char* from, const char* to);

}  // namespace tunevine
