/*
 * Builds a track from ten texts matched to columns by position alone, file name first and location
 * last; the tags' Track text is not passed on.
 */
#include "core/intake/audio_file_row.h"

namespace tunevine {

TTrack audioFileRow(std::string_view fileName, std::string_view location, TRowStatus status,
                    const TAudioTags& tags) {
  const TFieldTexts texts = {{
      fileName,
      tags.Length,
      tags.Artist,
      tags.Title,
      tags.Id,
      tags.Album,
      tags.Year,
      tags.Comment,
      tags.Genre,
      location,
  }};
  return TTrack(texts, status);
}

}  // namespace tunevine
