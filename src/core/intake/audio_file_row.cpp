/*
 * Lines up a file's tag columns and its location as the sub-items of one playlist row.
 */
#include "core/intake/audio_file_row.h"

namespace tunevine {

TPlaylistRow audioFileRow(std::string_view caption, std::string_view location, TRowStatus status,
                          const TAudioTags& tags) {
  // Entries count by position: the location must stay last, after the genre.
  const TPlaylistRow::TSubItems subItems = {
      tags.Length, tags.Artist,  tags.Title, tags.Id,  tags.Album,
      tags.Year,   tags.Comment, tags.Genre, location,
  };
  return TPlaylistRow(caption, subItems, status);
}

}  // namespace tunevine
