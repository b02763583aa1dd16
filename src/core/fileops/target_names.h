#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tunevine {

// What a folder's file system allows in the names it holds.
enum class TNameTarget {
  posix,  // any bytes but '/' and NUL, up to the folder's NAME_MAX bytes
  vfat,   // FAT and exFAT: UTF-16 names without "*/:<>?\| or controls, no trailing dot or
          // blank, at most 255 UTF-16 units
};

struct TTargetRules {
  TNameTarget target = TNameTarget::posix;
  // Names that differ only in case, or only in Unicode normal form, are one name here.
  bool foldsCase = false;
  // The longest name: bytes on posix, UTF-16 units on vfat.
  long nameMax = 255;
};

// The rules of the folder open as folderFd: vfat for FAT and exFAT (also through FUSE),
// case folding there, on CIFS and in folders with the casefold attribute, and the name
// limit the file system reports.
TTargetRules targetRulesOf(int folderFd);
// The rules of a target the user names (--target posix|vfat).
TTargetRules targetRulesFor(TNameTarget target);
std::optional<TNameTarget> nameTargetNamed(std::string_view name);

struct TSafeName {
  std::string name;
  bool sanitised = false;  // characters were replaced or dropped, or the name became "_"
  bool truncated = false;  // the name was cut to the limit
};

// One name (a single part of a path) made fit for the rules. A character the target
// refuses becomes '_'; on vfat, bytes that are not UTF-8 count as refused and trailing dots
// and blanks are dropped. A name over the limit is cut before its extension at a UTF-8
// character boundary. A name that ends up empty, "." or ".." becomes "_".
TSafeName makeSafeName(std::string_view name, const TTargetRules& rules);

// Two names with one key are the same name in a folder of these rules: the bytes where
// names are taken as they are; NFC and Unicode case folding where the target folds case.
std::string nameKey(std::string_view name, const TTargetRules& rules);

// The length of a name in the target's unit (bytes, or UTF-16 units on vfat).
long nameLength(std::string_view name, const TTargetRules& rules);

}  // namespace tunevine
