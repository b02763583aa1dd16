#include "core/intake/audio_file_row.h"

namespace tunevine {

TPlaylistRow audioFileRow(std::string_view caption, std::string_view location, TRowStatus status,
                          const TTagInfo& tag) {
  const TPlaylistRow::TSubItems subItems = {
      std::string_view(), tag.Artist,  tag.Title,       tag.Id,   tag.Album,
      tag.Year,           tag.Comment, tag.GenreName(), location,
  };
  return TPlaylistRow(caption, subItems, status);
}

}  // namespace tunevine
