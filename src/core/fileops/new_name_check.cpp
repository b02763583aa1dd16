/*
 * Judges a typed file name and words the refusal. The check returns the first verdict that fits,
 * and the refusal text is built from that verdict and both names.
 */
#include "core/fileops/new_name_check.h"

#include "core/fileops/transfer_messages.h"

namespace tunevine {

TNewName checkNewName(std::string_view oldName, std::string_view newName) {
  // Comes first, so leaving the old name as it was is never refused, whatever it contains.
  if (newName == oldName) return TNewName::unchanged;
  if (newName.empty()) return TNewName::empty;
  if (newName == ".") return TNewName::dot;
  if (newName == "..") return TNewName::dotDot;
  // Tested before the slash, so a name with both gets the NUL message, which does not quote the
  // new name.
  if (newName.find('\0') != std::string_view::npos) return TNewName::nul;
  if (newName.find('/') != std::string_view::npos) return TNewName::slash;
  return TNewName::ok;
}

std::string newNameRefusal(TNewName verdict, std::string_view oldName, std::string_view newName) {
  const std::string start = "Cannot rename " + quotedPath(oldName);
  switch (verdict) {
    case TNewName::empty:
      return start + ": the new name is empty.";
    case TNewName::dot:
      return start + " to \".\": \".\" names the folder itself, not a file.";
    case TNewName::dotDot:
      return start + " to \"..\": \"..\" names the folder above, not a file.";
    case TNewName::nul:
      return start + ": a file name cannot hold a NUL byte.";
    case TNewName::slash:
      return start + " to " + quotedPath(newName) + ": a file name cannot hold \"/\".";
    // Neither is a refusal, so both give an empty text. Without a default label, compilers can
    // warn when a new verdict is not handled.
    case TNewName::ok:
    case TNewName::unchanged:
      break;
  }
  return {};
}

}  // namespace tunevine
