#include "cli/row_output.h"

#include "cli/row_line_format.h"
#include "core/app/system_error.h"
#include "core/playlist/list_writer.h"

namespace tunevine::cli {

void printRows(const TPlaylistRows& rows, TCliStreams& io) {
  for (const TPlaylistRow& row : rows.All()) io.out << formatRowLine(row);
  io.out.flush();
}

int writeRowsIfAsked(const TPlaylistRows& rows, const std::string& outputFile, TCliStreams& io) {
  if (outputFile.empty()) return kExitOk;
  try {
    writeListFile(outputFile, rows);
  } catch (const TSystemError& error) {
    io.err << error.what() << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace tunevine::cli
