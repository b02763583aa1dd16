/*
 * Binds the handler names of the marking commands to their methods. The table is static because
 * the returned span refers to it after the call.
 */
#include "gui/fileops/marking_commands.h"

#include <array>

namespace tunevine {

std::span<const TCommand<TMarkingCommands>> TMarkingCommands::commands() {
  using T = TMarkingCommands;
  // The count must grow with each entry added; a name missing here is not offered to whoever binds
  // from commands().
  static constexpr std::array<TCommand<T>, 11> table = {{
      {"Selectall1Click", &T::Selectall1Click},
      {"Unselectall1Click", &T::Unselectall1Click},
      {"Contrastselected1Click", &T::Contrastselected1Click},
      {"checkall1Click", &T::checkall1Click},
      {"Uncheckall1Click", &T::Uncheckall1Click},
      {"Contrastchecked1Click", &T::Contrastchecked1Click},
      {"Selectedtochecked1Click", &T::Selectedtochecked1Click},
      {"checkedtoselected1Click", &T::checkedtoselected1Click},
      {"Removeselected1Click", &T::Removeselected1Click},
      {"Removechecked1Click", &T::Removechecked1Click},
      {"Selectduplicates1Click", &T::Selectduplicates1Click},
  }};
  return table;
}

}  // namespace tunevine
