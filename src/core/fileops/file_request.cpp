/*
 * Works out where a request puts a source file. The same joining serves the settling of rows, so
 * both look at one path.
 */
#include "core/fileops/file_request.h"

#include "core/app/path_style.h"

namespace tunevine {

std::string pathInFolder(std::string_view folder, std::string_view source) {
  // Only the last part of source is kept: "/m/a/x.mp3" into "/n" gives "/n/x.mp3".
  return joinPath(kNativePathStyle, folder, namePartOf(kNativePathStyle, source));
}

std::string targetPathOf(const TFileRequest& request, const std::string& source) {
  if (request.kind == TFileWorkKind::rename) return request.destination;
  return pathInFolder(request.destination, source);
}

}  // namespace tunevine
