#include "cli/row_line_format.h"

#include "core/app/byte_scan.h"

namespace tunevine::cli {

namespace {

// The escape for one of the four special bytes.
std::string_view escapeOf(char c) {
  switch (c) {
    case '\\':
      return "\\\\";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    // Stands for CR, the one special byte left; a caller must not pass any other.
    default:
      return "\\r";
  }
}

template <typename TOut>
void appendEscaped(TOut& out, std::string_view field) {
  // Runs of plain bytes are copied whole; only the four special bytes are looked at.
  for (;;) {
    // The field's size means nothing special is left. For a, TAB, b the first pass appends a and
    // the escape, the second appends b and returns.
    const std::size_t special = findFirstOf<'\\', '\t', '\n', '\r'>(field);
    out.append(field.substr(0, special));
    if (special == field.size()) return;
    out.append(escapeOf(field[special]));
    field.remove_prefix(special + 1);
  }
}

}  // namespace

void appendEscapedField(std::string& line, std::string_view field) {
  appendEscaped(line, field);
}

void appendEscapedField(TTextSink& sink, std::string_view field) {
  appendEscaped(sink, field);
}

TFieldLine& TFieldLine::add(std::string_view field) {
  // A flag is used and not a test for an empty line_, because the first field may itself be empty
  // and still needs a TAB after it.
  if (!first_) line_ += '\t';
  first_ = false;
  appendEscapedField(line_, field);
  return *this;
}

std::string TFieldLine::finish() {
  line_ += '\n';
  // Moves the text out, so an object serves for one line only.
  return std::move(line_);
}

void writeRowLine(TTextSink& sink, const TTrack& row) {
  // The status, then the fields as the list's columns show them: the file name first, the
  // location last.
  sink.append(rowStatusName(row.status()));
  for (TField field : kAllFields) {
    sink.append('\t');
    appendEscapedField(sink, row.field(field));
  }
  sink.append('\n');
}

std::string formatRowLine(const TTrack& row) {
  std::string line;
  TTextSink sink([&line](std::string_view bytes) { line.append(bytes); });
  writeRowLine(sink, row);
  sink.flush();
  return line;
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
