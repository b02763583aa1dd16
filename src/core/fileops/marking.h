#pragma once

#include <span>

#include "core/document/document.h"

namespace tunevine {

// The ten commands that set, clear, invert and convert the row marks over the whole list.
// They touch the selection, the check marks and the removed mark only: no column, status, file or
// row count changes, and the list's saved state is not theirs to change.
enum class TMarkCommand {
  selectAll,          // "&Select all"
  unselectAll,        // "U&nselect all"
  contrastSelected,   // "Con&trast selected": every row's Selected inverted
  checkAll,           // "C&heck all"
  uncheckAll,         // "&Uncheck all"
  contrastChecked,    // "Contrast c&hecked"
  selectedToChecked,  // each selected row: Selected cleared, Checked set; others keep Checked
  checkedToSelected,  // each checked row: Checked cleared, Selected set; others keep Selected
  removeSelected,     // "Remo&ve/Unremove selected": each selected row's Cut inverted on its own
  removeChecked,      // "Remove/Unremove checked": the same over the checked rows
};

// The command's marks for one track from the marks it has; every command is this applied to
// each track, as one edit of the marks.
using TRowMarkEdit = TMarks (*)(TMarks marks);

struct TMarkCommandInfo {
  TMarkCommand command;
  TRowMarkEdit edit;
  // The marks the command may change: a command of the selection alone changes no mark the
  // list keeps, and so makes no step of the history.
  TMarks touches;
};

// One entry per command, in the order of the enumeration.
std::span<const TMarkCommandInfo> markCommands();

// Runs the command over every track as one edit of the marks.
void runMarkCommand(TMarkCommand command, TDocument& rows);

}  // namespace tunevine
