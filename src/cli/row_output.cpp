#include "cli/row_output.h"

#include <sys/stat.h>

#include <vector>

#include "cli/row_line_format.h"
#include "core/app/prefetch.h"
#include "core/app/system_error.h"
#include "core/files/same_file.h"
#include "core/playlist/list_format.h"
#include "core/playlist/list_writer.h"

namespace tunevine::cli {

namespace {

// -o naming the very file the tool's output (out) goes to (/dev/stdout, or the file that
// output is redirected to): the list follows the row lines there, as a shell would write it,
// instead of replacing the file under the output.
bool namesOwnOutput(const std::string& outputFile, const struct stat& out) {
  struct stat named;
  return ::stat(outputFile.c_str(), &named) == 0 && sameFile(named, out);
}

constexpr std::size_t kTextsAhead = 16;

TTextSink sinkInto(std::ostream& out) {
  return TTextSink([&out](std::string_view bytes) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  });
}

}  // namespace

void printRows(const TDocument& rows, const std::string& outputFile, TCliStreams& io) {
  if (outputFile == kListToStandardOutput) return;
  TTextSink sink = sinkInto(io.out);
  const std::vector<TTrack>& all = rows.tracks();
  for (std::size_t i = 0; i < all.size(); ++i) {
    // After a sort the rows' texts lie all over the heap in the rows' new order: asking for
    // those of a row a few ahead lets the waits for memory overlap instead of adding up.
    if (i + kTextsAhead < all.size()) prefetchBytes(all[i + kTextsAhead].textsAfterFileName());
    writeRowLine(sink, all[i]);
    sink.flushIfFull();
  }
  sink.flush();
  io.out.flush();
}

int writeRowsIfAsked(const TDocument& rows, const std::string& outputFile, TCliStreams& io) {
  if (outputFile.empty()) return kExitOk;
  try {
    const bool dash = outputFile == kListToStandardOutput;
    struct stat out;
    const bool outputKnown = io.outFd >= 0 && ::fstat(io.outFd, &out) == 0;
    if (dash || (outputKnown && namesOwnOutput(outputFile, out))) {
      const TListFormat format = dash ? TListFormat::m3u : listFormatOfName(outputFile);
      // A file that standard output goes to by its name gets the list that file would get
      // (its extension's text, relative paths from the folder of that name). Standard
      // output as such, or a device or pipe behind it, has no folder of its own: its paths
      // are absolute unless --relative asks for them from the current folder.
      const bool namedFile = !dash && outputKnown && S_ISREG(out.st_mode);
      const std::string listName = namedFile ? outputFile : std::string("standard output");
      TListTextForm form = io.listForm;
      if (io.relativeAsked) {
        form.paths = TLocationForm::relativeToList;
      } else if (!namedFile) {
        form.paths = TLocationForm::absolute;
      }
      // Nothing may reach the stream before every Location is known to fit.
      if (format != TListFormat::xspf) checkLocationsFitTheList(listName, rows);
      TTextSink sink = sinkInto(io.out);
      writeListTextAs(format, listName, rows, sink, form);
      sink.flush();
      io.out.flush();
    } else {
      TListTextForm form = io.listForm;
      if (io.relativeAsked) form.paths = TLocationForm::relativeToList;
      writeListFile(outputFile, rows, TNonRegularTarget::stream, form);
    }
  } catch (const TSystemError& error) {
    io.err << error.what() << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

int printAndWriteRows(const TDocument& rows, const std::string& outputFile, TCliStreams& io) {
  printRows(rows, outputFile, io);
  return writeRowsIfAsked(rows, outputFile, io);
}

}  // namespace tunevine::cli
