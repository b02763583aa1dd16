/*
 * Builds the texts for failed transfers: the caller's words, with paths in quotes, then a full
 * stop and the reason.
 */
#include "core/fileops/transfer_messages.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/app/system_error.h"

namespace tunevine {

std::string quotedPath(std::string_view path) {
  std::string text;
  text.reserve(path.size() + 2);
  text.append("\"").append(path).append("\"");
  return text;
}

std::string failureMessage(std::string_view what, int errorNumber) {
  std::string text(what);
  text += ". ";
  text += systemReason(errorNumber);
  return text;
}

std::string notOrdinaryFileMessage(std::string_view what, unsigned mode) {
  // A folder has a fitting errno, so its reason comes from systemReason like other failures.
  if (S_ISDIR(mode)) return failureMessage(what, EISDIR);
  std::string text(what);
  text += ". Not an ordinary file";
  return text;
}

}  // namespace tunevine
