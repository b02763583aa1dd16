#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tunevine {

// What one file command asks of the file system, for all of its files in one batch.
enum class TFileWorkKind { rename, move, copy, moveToTrash };

struct TFileRequest {
  TFileWorkKind kind = TFileWorkKind::move;
  std::vector<std::string> sources;  // full paths, in row order
  // move, copy: the folder the files go to; rename: the file's new full path;
  // moveToTrash: empty.
  std::string destination;
  // move, copy: when given, the name each source takes in the destination folder (in the
  // order of sources) instead of its own.
  std::vector<std::string> targetNames = {};
};

// The folder joined with the source's file name: where a move or copy puts the source.
std::string pathInFolder(std::string_view folder, std::string_view source);

// Where the request puts a source: a rename's new path, or for a move or copy the
// destination folder joined with the source's file name.
std::string targetPathOf(const TFileRequest& request, const std::string& source);
// The same for the source at index, with the request's own target name where it has one.
std::string targetPathAt(const TFileRequest& request, std::size_t index);

}  // namespace tunevine
