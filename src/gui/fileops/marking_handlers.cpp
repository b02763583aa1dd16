/*
 * Pairs handler names with the TMarkCommand values they stand for, as plain data that needs no
 * rows or command object.
 */
#include "gui/fileops/marking_handlers.h"

#include <array>

namespace tunevine {

std::span<const TMarkingHandler> markingHandlers() {
  // Selectduplicates1Click has no entry, because it runs through selectDuplicates and not a
  // TMarkCommand. The array is static to outlive the returned span.
  static constexpr std::array<TMarkingHandler, 10> table = {{
      {"Selectall1Click", TMarkCommand::selectAll},
      {"Unselectall1Click", TMarkCommand::unselectAll},
      {"Contrastselected1Click", TMarkCommand::contrastSelected},
      {"checkall1Click", TMarkCommand::checkAll},
      {"Uncheckall1Click", TMarkCommand::uncheckAll},
      {"Contrastchecked1Click", TMarkCommand::contrastChecked},
      {"Selectedtochecked1Click", TMarkCommand::selectedToChecked},
      {"checkedtoselected1Click", TMarkCommand::checkedToSelected},
      {"Removeselected1Click", TMarkCommand::removeSelected},
      {"Removechecked1Click", TMarkCommand::removeChecked},
  }};
  return table;
}

}  // namespace tunevine
