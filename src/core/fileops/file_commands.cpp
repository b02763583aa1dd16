/*
 * Runs the delete, move, copy and rename commands: each builds one request from the rows, hands it
 * to the caller's work function and then settles the rows through the file test. The rows thus
 * follow what the test finds, not what the work reports. Rename alone checks its input first and
 * can end before a request is built.
 */
#include "core/fileops/file_commands.h"

#include "core/fileops/marking.h"
#include "core/files/path_style.h"

namespace tunevine {

namespace {

// Runs the work, then the settling, also when the work throws.
void workThenSettle(const TFileRequest& request, const TRunFileWork& work,
                    const std::function<void()>& settle) {
  try {
    // With no sources the work is skipped, but the rows are still settled below.
    if (!request.sources.empty()) work(request);
  } catch (...) {
    settle();
    throw;
  }
  settle();
}

}  // namespace

void runDeleteCommand(TDocument& rows, TRowQualifier by, bool andRemove, const TRunFileWork& work,
                      const TFileTest& test) {
  const auto settle = [&] {
    settleAfterDelete(rows, by, test);
    if (andRemove) {
      runMarkCommand(by == TRowQualifier::selected ? TMarkCommand::removeSelected
                                                   : TMarkCommand::removeChecked,
                     rows);
    }
  };
  workThenSettle(deleteRequest(rows, by), work, settle);
}

void runMoveCommand(TDocument& rows, TRowQualifier by, const std::string& folder,
                    const TRunFileWork& work, const TFileTest& test) {
  workThenSettle(moveRequest(rows, by, folder), work,
                 [&] { settleAfterMove(rows, by, folder, test); });
}

void runCopyCommand(TDocument& rows, TRowQualifier by, const std::string& folder,
                    const TRunFileWork& work, const TFileTest& test) {
  workThenSettle(copyRequest(rows, by, folder), work,
                 [&] { settleAfterCopy(rows, by, folder, test); });
}

TRenameResult runRenameCommand(TDocument& rows, std::size_t row, std::string_view newText,
                               const TRunFileWork& work, const TFileTest& test) {
  TRenameResult result;
  const std::string oldName(rows.track(row).fileName());
  result.verdict = checkNewName(oldName, newText);
  if (result.verdict != TNewName::ok) {
    result.refusal = newNameRefusal(result.verdict, oldName, newText);
    return result;
  }
  const TFileRequest request = renameRequest(rows.track(row), newText);
  // The lambda writes into result by reference, so the location change is known only after the
  // work has ended.
  workThenSettle(request, work, [&] {
    result.locationChanged = settleAfterRename(rows, row, request.destination, test);
    // The caption names the file the row points at: a rename that failed, was skipped or
    // was cancelled leaves the old name, whatever was typed.
    const TTrack& track = rows.track(row);
    const std::string_view shown = namePartOf(kNativePathStyle, track.location());
    // Renaming a.mp3 to b.mp3: if the location now ends in b.mp3 the caption follows it; if it
    // still ends in a.mp3, a caption that reads a.mp3 needs no edit.
    if (track.fileName() != shown) {
      rows.apply(TSetFileName{static_cast<TTrackIndex>(row), std::string(shown)});
    }
  });
  return result;
}

}  // namespace tunevine
