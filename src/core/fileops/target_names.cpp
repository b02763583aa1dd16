/*
 * Works out which names a folder can hold, fits a name to those rules and builds keys that tell
 * whether two names would collide there. The rules come either from an open folder, by its file
 * system type, or from a target the user names; the later steps read only the rules, not the
 * folder. Fitting replaces refused characters first, then trims and shortens, and last deals with
 * names that cannot stand alone. Lengths are counted in bytes for posix and in UTF-16 units for
 * vfat, so a limit means something only together with its target.
 */
#include "core/fileops/target_names.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/files/folder_name_rules.h"

namespace tunevine {

namespace {

constexpr long vfatNameMax = 255;
constexpr std::uint32_t cifsMagic = 0xFF534D42;
constexpr std::uint32_t smb2Magic = 0xFE534D42;

// FUSE hides the file system it serves; the mount table names it ("fuse.fusefat").
std::string fuseSubtypeOf(dev_t device) {
  std::ifstream table("/proc/self/mountinfo");
  // The third field of a mount line is the device as major:minor, for example "0:52", and so can
  // be matched with st_dev.
  const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string id, parent, numbers;
    fields >> id >> parent >> numbers;
    if (numbers != wanted) continue;
    // The number of optional fields before " - " varies, so the type is found by this separator
    // and not by counting fields.
    const auto separator = line.find(" - ");
    if (separator == std::string::npos) continue;
    std::istringstream rest(line.substr(separator + 3));
    std::string type;
    rest >> type;
    return type;
  }
  return {};
}

bool isVfatType(std::uint32_t type, int folderFd) {
  if (type == MSDOS_SUPER_MAGIC || type == EXFAT_SUPER_MAGIC) return true;
  if (type != FUSE_SUPER_MAGIC) return false;
  struct stat info;
  if (::fstat(folderFd, &info) != 0) return false;
  // Matches any type with "fat" in it, such as "fuse.fusefat" or "fuse.exfat". A device not found
  // in the table gives no match, and the folder is treated as posix.
  return fuseSubtypeOf(info.st_dev).find("fat") != std::string::npos;
}

bool refusedOnVfat(UChar32 c) {
  if (c < 0x20) return true;
  switch (c) {
    case '"':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
      return true;
    default:
      return false;
  }
}

// Each character kept or replaced by '_' for the target.
TSafeName replaceRefused(std::string_view name, const TTargetRules& rules) {
  TSafeName out;
  out.name.reserve(name.size());
  if (rules.target == TNameTarget::posix) {
    for (char c : name) {
      const bool refused = c == '/' || c == '\0';
      out.name.push_back(refused ? '_' : c);
      out.sanitised |= refused;
    }
    return out;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
  const auto length = static_cast<std::int32_t>(name.size());
  std::int32_t at = 0;
  while (at < length) {
    const std::int32_t start = at;
    UChar32 c;
    U8_NEXT(bytes, at, length, c);
    // U8_NEXT gives a negative value for malformed bytes and still moves on, so the loop ends. The
    // bytes 61 FF 62 become "a_b".
    if (c < 0 || refusedOnVfat(c)) {
      out.name.push_back('_');
      out.sanitised = true;
    } else {
      out.name.append(
          name.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
    }
  }
  return out;
}

void dropTrailingDotsAndBlanks(TSafeName& safe) {
  // Loops because dots and blanks can alternate: "Live. . ." ends as "Live".
  while (!safe.name.empty() && (safe.name.back() == '.' || safe.name.back() == ' ')) {
    safe.name.pop_back();
    safe.sanitised = true;
  }
}

// Where the extension starts: the last dot, when it is neither the first character nor
// followed by something too long or holding a blank to be an extension.
std::size_t extensionStart(std::string_view name) {
  // Returning the full size means no extension. That is the answer for ".hidden", and for "Vol.
  // 2", where the part after the dot holds a blank. The limit of 32 bytes includes the dot.
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return name.size();
  const auto extension = name.substr(dot);
  if (extension.size() > 32 || extension.find(' ') != std::string_view::npos) return name.size();
  return dot;
}

// The longest start of text that fits in budget units, ending on a character boundary.
std::size_t fittingPrefix(std::string_view text, long budget, const TTargetRules& rules) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t at = 0;
  long used = 0;
  while (at < length) {
    std::int32_t next = at;
    UChar32 c;
    U8_NEXT(bytes, next, length, c);
    long units = next - at;
    if (rules.target == TNameTarget::vfat) units = c > 0xFFFF ? 2 : 1;
    // Stops before a character that would not fit whole: for "aéé" on posix with a budget of 4 the
    // result is 3, since the second "é" would bring it to 5.
    if (used + units > budget) break;
    used += units;
    at = next;
  }
  return static_cast<std::size_t>(at);
}

std::u16string toUtf16(std::string_view text, bool& ok) {
  // UTF-16 never needs more units than UTF-8 has bytes, so this size is enough. Malformed input
  // makes the conversion fail, which the caller learns through ok.
  std::u16string out(text.size(), u'\0');
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), static_cast<std::int32_t>(out.size()),
                &length, text.data(), static_cast<std::int32_t>(text.size()), &status);
  ok = U_SUCCESS(status);
  out.resize(ok ? static_cast<std::size_t>(length) : 0);
  return out;
}

std::u16string normalized(const std::u16string& text, const UNormalizer2* form) {
  UErrorCode status = U_ZERO_ERROR;
  const auto* source = reinterpret_cast<const UChar*>(text.data());
  const auto size = static_cast<std::int32_t>(text.size());
  // This call only measures. It reports a buffer overflow in status, which must be reset or the
  // second call would do nothing.
  std::int32_t needed = unorm2_normalize(form, source, size, nullptr, 0, &status);
  std::u16string out(static_cast<std::size_t>(needed), u'\0');
  status = U_ZERO_ERROR;
  unorm2_normalize(form, source, size, reinterpret_cast<UChar*>(out.data()), needed, &status);
  return U_SUCCESS(status) ? out : text;
}

std::u16string caseFolded(const std::u16string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const auto* source = reinterpret_cast<const UChar*>(text.data());
  const auto size = static_cast<std::int32_t>(text.size());
  // Measured first because folding can lengthen text: "ß" becomes "ss".
  std::int32_t needed = u_strFoldCase(nullptr, 0, source, size, U_FOLD_CASE_DEFAULT, &status);
  std::u16string out(static_cast<std::size_t>(needed), u'\0');
  status = U_ZERO_ERROR;
  u_strFoldCase(reinterpret_cast<UChar*>(out.data()), needed, source, size, U_FOLD_CASE_DEFAULT,
                &status);
  return U_SUCCESS(status) ? out : text;
}

std::string toUtf8(const std::u16string& text) {
  // One UTF-16 unit yields at most three bytes; a surrogate pair yields four from two units,
  // within the six reserved.
  std::string out(text.size() * 3, '\0');
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), static_cast<std::int32_t>(out.size()), &length,
              reinterpret_cast<const UChar*>(text.data()), static_cast<std::int32_t>(text.size()),
              &status);
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return out;
}

}  // namespace

TTargetRules targetRulesOf(int folderFd) {
  TTargetRules rules;
  struct statfs info;
  const bool known = ::fstatfs(folderFd, &info) == 0;
  // Narrowed to 32 unsigned bits so that magic numbers with the top bit set compare equal whatever
  // the sign of f_type.
  const auto type = known ? static_cast<std::uint32_t>(info.f_type) : 0;
  // Returns before the limit is asked for, because vfat uses its fixed limit in UTF-16 units.
  if (known && isVfatType(type, folderFd)) return targetRulesFor(TNameTarget::vfat);
  const long nameMax = ::fpathconf(folderFd, _PC_NAME_MAX);
  // A failed or unlimited answer is -1 and leaves the default of 255.
  if (nameMax > 0) rules.nameMax = nameMax;
  if (type == cifsMagic || type == smb2Magic) {
    // Only folding changes here: the target stays posix, so characters such as ':' are kept.
    rules.foldsCase = true;
  } else if (type == EXT4_SUPER_MAGIC || type == F2FS_SUPER_MAGIC || type == TMPFS_MAGIC) {
    rules.foldsCase = !absentNamesAreMissing(folderFd);
  }
  return rules;
}

TTargetRules targetRulesFor(TNameTarget target) {
  TTargetRules rules;
  rules.target = target;
  if (target == TNameTarget::vfat) {
    rules.foldsCase = true;
    rules.nameMax = vfatNameMax;
  }
  return rules;
}

std::optional<TNameTarget> nameTargetNamed(std::string_view name) {
  if (name == "posix") return TNameTarget::posix;
  if (name == "vfat") return TNameTarget::vfat;
  return std::nullopt;
}

long nameLength(std::string_view name, const TTargetRules& rules) {
  if (rules.target == TNameTarget::posix) return static_cast<long>(name.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
  const auto length = static_cast<std::int32_t>(name.size());
  std::int32_t at = 0;
  long units = 0;
  while (at < length) {
    UChar32 c;
    U8_NEXT(bytes, at, length, c);
    // A character above 0xFFFF takes a surrogate pair, so an emoji there counts as 2 although it
    // has four bytes. A malformed sequence counts as 1.
    units += c > 0xFFFF ? 2 : 1;
  }
  return units;
}

TSafeName makeSafeName(std::string_view name, const TTargetRules& rules) {
  TSafeName safe = replaceRefused(name, rules);
  const bool vfat = rules.target == TNameTarget::vfat;
  if (vfat) dropTrailingDotsAndBlanks(safe);
  if (nameLength(safe.name, rules) > rules.nameMax) {
    // A copy, because the extension is a view into it while safe.name is assigned anew.
    const std::string whole = safe.name;
    const std::size_t dot = extensionStart(whole);
    const std::string_view extension = std::string_view(whole).substr(dot);
    // With a limit of 255, 300 letters and ".mp3" leave a budget of 251 for the stem, and the
    // result is exactly 255 long.
    const long budget = rules.nameMax - nameLength(extension, rules);
    if (budget > 0) {
      std::string stem = whole.substr(0, fittingPrefix(whole.substr(0, dot), budget, rules));
      safe.name = stem + std::string(extension);
    } else {
      // The extension alone fills the limit, so the whole name is cut as plain text.
      safe.name = whole.substr(0, fittingPrefix(whole, rules.nameMax, rules));
    }
    safe.truncated = true;
    // The cut can leave a blank or dot at the end that was inside the name before.
    if (vfat) dropTrailingDotsAndBlanks(safe);
  }
  // Comes last because trimming can empty a name: "..." on vfat has nothing left and becomes "_".
  if (safe.name.empty() || safe.name == "." || safe.name == "..") {
    safe.name = "_";
    safe.sanitised = true;
  }
  return safe;
}

std::string nameKey(std::string_view name, const TTargetRules& rules) {
  if (!rules.foldsCase) return std::string(name);
  bool ok = false;
  const std::u16string wide = toUtf16(name, ok);
  // Bytes that are not UTF-8 fold to nothing else; no valid key can equal them.
  if (!ok) return std::string(name);
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) return toUtf8(caseFolded(wide));
  // Decomposing before folding and composing after it gives "É" one key, "é", whether it was
  // stored as one character or as "E" with a combining accent. The key is for comparing, not for
  // naming a file. ICU owns both normalizers, so they are not freed.
  return toUtf8(normalized(caseFolded(normalized(wide, nfd)), nfc));
}

}  // namespace tunevine
