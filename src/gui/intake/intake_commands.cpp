/*
 * Brings files into the list from the add-file dialog and from a drop. The dialog's files are
 * handled one by one, as single rows or as whole playlists. A drop keeps a running insert
 * position, which both the batches of plain files and the folder jobs move forward, so rows land
 * in the order of the dropped items.
 */
#include "gui/intake/intake_commands.h"

#include <algorithm>
#include <array>

#include "core/files/file_exists.h"
#include "core/intake/add_file.h"
#include "core/intake/audio_file_reader.h"
#include "core/playlist/list_format.h"
#include "core/playlist/list_reader.h"
#include "gui/intake/add_recursive_job.h"
#include "platform/qt/native_text.h"

namespace tunevine {

TIntakeCommands::TIntakeCommands(const TCommandContext& context)
    : rows_(context.rows),
      history_(context.history),
      state_(context.state),
      dialogs_(context.dialogs),
      jobs_(context.jobs) {}

std::span<const TCommand<TIntakeCommands>> TIntakeCommands::commands() {
  static constexpr std::array<TCommand<TIntakeCommands>, 1> table = {{
      {"Addmusicfile1Click", &TIntakeCommands::Addmusicfile1Click},
  }};
  return table;
}

TFileDialogSettings TIntakeCommands::audioDialogSettings(TRulesMode mode) {
  TFileFilter audio{"Audio files (*.mp3; *.wma; *.wav)", "*.mp3;*.wma;*.wav"};
  if (mode == TRulesMode::modern) {
    std::string patterns;
    std::string shown;
    // Builds two forms of one list: ".mp3" and ".wav" give "*.mp3;*.wav" as the filter and "*.mp3;
    // *.wav" as the text shown. The first pattern gets no separator.
    for (std::string_view extension : audioExtensions()) {
      const std::string pattern = "*" + std::string(extension);
      patterns += (patterns.empty() ? "" : ";") + pattern;
      shown += (shown.empty() ? "" : "; ") + pattern;
    }
    audio = {"Audio files (" + shown + ")", patterns};
  }
  return {{
              {"MP3 files (*.mp3)", "*.mp3"},
              {"Wav files (*.wav)", "*.wav"},
              {"WMA files (*.wma)", "*.wma"},
              audio,
              {"Playlists (*.m3u; *.pls; *.xspf)", "*.m3u;*.pls;*.xspf"},
              {"All files", "*.*"},
          },
          {},
          {},
          true};
}

void TIntakeCommands::Addmusicfile1Click() {
  for (const std::string& path : dialogs_.openFiles(audioDialogSettings(state_.mode))) {
    if (!isListFileName(path)) {
      appendAddedFile(rows_, path, TIntakeRoad::dialog, state_.mode);
      continue;
    }
    // A list's entries join the rows as Open would read them; the list stays the one open.
    const TLoadResult result = loadListFile(path, rows_);
    // A playlist that fails to load ends the loop: files chosen before it keep their rows, and
    // those after it are not added.
    if (result.outcome != TReadOutcome::ok) {
      showErrorBox(dialogs_, std::string(readOutcomeMessage(result.outcome)));
      return;
    }
  }
}

void TIntakeCommands::filesDropped(const QList<QUrl>& urls, std::size_t before) {
  const THistory::TStep step = history_.step("Add dropped files");
  // A place past the end is clamped, so 12 in a list of 10 rows becomes 10.
  std::size_t at = std::min(before, rows_.count());
  // The files between two folders go in together, each folder's walk after them.
  std::vector<std::string> files;
  const auto addFiles = [&] {
    // Moves on by the rows really added rather than by the paths given, so a path that yields no
    // row leaves no gap.
    at += addDroppedFiles(files, rows_, state_.mode, at);
    files.clear();
  };
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    std::string path = localPathOf(url);
    if (!folderExists(path)) {
      files.push_back(std::move(path));
      continue;
    }
    // Files waiting from before the folder must go in first. With a file, a folder of three tracks
    // and another file dropped at 5, the rows start at 5, 6 and 9.
    addFiles();
    // The job's result does not say how many rows it inserted, so the growth of the list is
    // measured instead.
    const std::size_t rowsBefore = rows_.count();
    const TJobEnd end = jobs_.run(addRecursiveJob(std::move(path), rows_, state_.mode, at));
    at += rows_.count() - rowsBefore;
    // Nothing is waiting in the file batch here, so stopping drops only the items after this
    // folder.
    if (end == TJobEnd::stopped) return;
  }
  addFiles();
}

}  // namespace tunevine
