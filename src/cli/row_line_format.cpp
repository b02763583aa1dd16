#include "cli/row_line_format.h"

#include "core/app/byte_scan.h"

namespace tunevine::cli {

void appendEscapedField(std::string& line, std::string_view field) {
  // Runs of plain bytes are copied whole; only the four special bytes are looked at.
  for (;;) {
    const std::size_t special = findFirstOf<'\\', '\t', '\n', '\r'>(field);
    line.append(field.data(), special);
    if (special == field.size()) return;
    switch (field[special]) {
      case '\\':
        line += "\\\\";
        break;
      case '\t':
        line += "\\t";
        break;
      case '\n':
        line += "\\n";
        break;
      default:
        line += "\\r";
    }
    field.remove_prefix(special + 1);
  }
}

TFieldLine& TFieldLine::add(std::string_view field) {
  if (!first_) line_ += '\t';
  first_ = false;
  appendEscapedField(line_, field);
  return *this;
}

std::string TFieldLine::finish() {
  line_ += '\n';
  return std::move(line_);
}

std::string formatRowLine(const TPlaylistRow& row) {
  TFieldLine line;
  line.add(rowStatusName(row.ImageIndex)).add(row.Caption());
  for (int i = 0; i < kSubItemCount; ++i) line.add(row.SubItem(i));
  return line.finish();
}

std::string formatTagLine(const TTagInfo& tag) {
  return TFieldLine()
      .add(tag.Id)
      .add(tag.Title)
      .add(tag.Artist)
      .add(tag.Album)
      .add(tag.Year)
      .add(tag.Comment)
      .add(std::to_string(tag.Genre))
      .add(tag.GenreName())
      .finish();
}

}  // namespace tunevine::cli
