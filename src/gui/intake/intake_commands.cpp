#include "gui/intake/intake_commands.h"

#include <array>

#include "core/intake/add_file.h"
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
              {"All files", "*.*"},
          },
          {},
          {},
          true};
}

void TIntakeCommands::Addmusicfile1Click() {
  addChosenFiles(dialogs_.openFiles(audioDialogSettings()), rows_);
}

void TIntakeCommands::filesDropped(const QList<QUrl>& urls) {
  std::vector<std::string> paths;
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) paths.push_back(localPathOf(url));
  }
  addDroppedFiles(paths, rows_);
}

}  // namespace tunevine
