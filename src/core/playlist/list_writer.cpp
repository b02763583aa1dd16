#include "core/playlist/list_writer.h"

#include "core/playlist/m3u_format.h"
#include "core/playlist/safe_file_replace.h"

namespace tunevine {

void writeListFile(const std::string& fileName, const TPlaylistRows& rows) {
  TSafeFileReplace::write(fileName, [&rows](TReplacementSink& sink) {
    std::string& text = sink.text();
    text.append(kM3UHeader).append(kLineEnd);
    for (const TPlaylistRow& row : rows.All()) {
      if (row.Cut) continue;
      text.append(kInfoPrefix)
          .append(row.SubItem(0))
          .append(",")
          .append(row.SubItem(1))
          .append(kArtistTitleSeparator)
          .append(row.SubItem(2))
          .append(kLineEnd)
          .append(row.Location())
          .append(kLineEnd);
      sink.flushIfFull();
    }
  });
}

void saveas(const std::string& fileName, const TPlaylistRows& rows, TRunState& state) {
  writeListFile(fileName, rows);
  state.listWritten(fileName);
}

}  // namespace tunevine
