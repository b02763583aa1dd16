/*
 * Asks for a folder and runs the walk over it as a job; a cancelled dialog starts none.
 */
#include "gui/intake/folder_intake_commands.h"

#include <array>

#include "gui/intake/add_recursive_job.h"

namespace tunevine {

TFolderIntakeCommands::TFolderIntakeCommands(const TCommandContext& context)
    : rows_(context.rows), state_(context.state), dialogs_(context.dialogs), jobs_(context.jobs) {}

std::span<const TCommand<TFolderIntakeCommands>> TFolderIntakeCommands::commands() {
  static constexpr std::array<TCommand<TFolderIntakeCommands>, 1> table = {{
      {"Addrecursive1Click", &TFolderIntakeCommands::Addrecursive1Click},
  }};
  return table;
}

void TFolderIntakeCommands::Addrecursive1Click() {
  const std::optional<std::string> folder = dialogs_.selectfolder("Select a directory");
  if (!folder) return;
  // No place is passed, so the rows go to the end. The mode is copied into the job here and stays
  // fixed for the whole walk.
  jobs_.run(addRecursiveJob(*folder, rows_, state_.mode));
}

}  // namespace tunevine
