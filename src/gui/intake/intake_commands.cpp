/*
 * Turns files chosen in a dialog or dropped on the list into rows. The dialog road tells list
 * files from other files by name, while dropped paths go to addDroppedFiles together.
 */
#include "gui/intake/intake_commands.h"

#include <array>

#include "core/intake/add_file.h"
#include "core/playlist/list_format.h"
#include "core/playlist/list_reader.h"
#include "platform/qt/native_text.h"

namespace tunevine {

TIntakeCommands::TIntakeCommands(TPlaylistRows& rows, IDialogs& dialogs)
    : rows_(rows), dialogs_(dialogs) {}

std::span<const TCommand<TIntakeCommands>> TIntakeCommands::commands() {
  static constexpr std::array<TCommand<TIntakeCommands>, 1> table = {{
      {"Addmusicfile1Click", &TIntakeCommands::Addmusicfile1Click},
  }};
  return table;
}

TFileDialogSettings TIntakeCommands::audioDialogSettings() {
  return {{
              {"MP3 files (*.mp3)", "*.mp3"},
              {"Wav files (*.wav)", "*.wav"},
              {"WMA files (*.wma)", "*.wma"},
              {"Audio files (*.mp3; *.wma; *.wav)", "*.mp3;*.wma;*.wav"},
              {"Playlists (*.m3u; *.pls; *.xspf)", "*.m3u;*.pls;*.xspf"},
              {"All files", "*.*"},
          },
          {},
          {},
          true};
}

void TIntakeCommands::Addmusicfile1Click() {
  // Files are handled in the order the dialog returns them, and an empty answer adds nothing.
  for (const std::string& path : dialogs_.openFiles(audioDialogSettings())) {
    if (!isListFileName(path)) {
      rows_.Append(AddFile(path, TIntakeRoad::dialog));
      continue;
    }
    // A list's entries join the rows as Open would read them; the list stays the one open.
    const TLoadResult result = loadListFile(path, rows_);
    if (result.outcome != TReadOutcome::ok) {
      showErrorBox(dialogs_, std::string(readOutcomeMessage(result.outcome)));
      // A list that fails ends the whole command: with a.mp3, b.m3u and c.mp3 chosen and b.m3u
      // unreadable, the row of a.mp3 stays and c.mp3 is not added.
      return;
    }
  }
}

void TIntakeCommands::filesDropped(const QList<QUrl>& urls) {
  std::vector<std::string> paths;
  for (const QUrl& url : urls) {
    // URLs that are not local have no path to add, so they are dropped here.
    if (url.isLocalFile()) paths.push_back(localPathOf(url));
  }
  addDroppedFiles(paths, rows_);
}

}  // namespace tunevine
