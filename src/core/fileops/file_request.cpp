/*
 * Works out the full path at which a request puts a source. The lookup by index prefers the
 * request's own target names and falls back on the lookup by source.
 */
#include "core/fileops/file_request.h"

#include "core/files/path_style.h"

namespace tunevine {

std::string pathInFolder(std::string_view folder, std::string_view source) {
  return joinPath(kNativePathStyle, folder, namePartOf(kNativePathStyle, source));
}

std::string targetPathOf(const TFileRequest& request, const std::string& source) {
  if (request.kind == TFileWorkKind::rename) return request.destination;
  return pathInFolder(request.destination, source);
}

std::string targetPathAt(const TFileRequest& request, std::size_t index) {
  // targetNames may be empty or shorter than sources; a source past its end keeps its own name.
  if (request.kind != TFileWorkKind::rename && index < request.targetNames.size()) {
    return joinPath(kNativePathStyle, request.destination, request.targetNames[index]);
  }
  return targetPathOf(request, request.sources[index]);
}

}  // namespace tunevine
