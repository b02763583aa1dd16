/*
 * Holds one small edit function per mark command and applies the chosen one to the whole list.
 * Running a command means finding its table entry and passing the edit to the rows, so a new
 * command needs only an enumerator and an entry here. Each edit looks at its own row alone.
 */
#include "core/fileops/marking.h"

#include <array>
#include <stdexcept>

namespace tunevine {

namespace {

// The lambdas capture nothing, which lets them convert to plain function pointers in a constant
// table.
constexpr std::array<TMarkCommandInfo, 10> kMarkCommands = {{
    {TMarkCommand::selectAll, [](TPlaylistRow& row) { row.Selected = true; }},
    {TMarkCommand::unselectAll, [](TPlaylistRow& row) { row.Selected = false; }},
    {TMarkCommand::contrastSelected, [](TPlaylistRow& row) { row.Selected = !row.Selected; }},
    {TMarkCommand::checkAll, [](TPlaylistRow& row) { row.Checked = true; }},
    {TMarkCommand::uncheckAll, [](TPlaylistRow& row) { row.Checked = false; }},
    {TMarkCommand::contrastChecked, [](TPlaylistRow& row) { row.Checked = !row.Checked; }},
    {TMarkCommand::selectedToChecked,
     [](TPlaylistRow& row) {
       // Without this return, a row that is checked but not selected would lose its check or gain
       // nothing sensible from the conversion.
       if (!row.Selected) return;
       row.Selected = false;
       row.Checked = true;
     }},
    {TMarkCommand::checkedToSelected,
     [](TPlaylistRow& row) {
       if (!row.Checked) return;
       row.Checked = false;
       row.Selected = true;
     }},
    {TMarkCommand::removeSelected,
     [](TPlaylistRow& row) {
       // Inverting means that running the command twice restores Cut.
       if (row.Selected) row.Cut = !row.Cut;
     }},
    {TMarkCommand::removeChecked,
     [](TPlaylistRow& row) {
       if (row.Checked) row.Cut = !row.Cut;
     }},
}};

}  // namespace

std::span<const TMarkCommandInfo> markCommands() {
  return kMarkCommands;
}

void runMarkCommand(TMarkCommand command, TPlaylistRows& rows) {
  for (const TMarkCommandInfo& info : kMarkCommands) {
    if (info.command == command) {
      // On an empty list EditAll is not called at all.
      if (!rows.Empty()) rows.EditAll(info.edit);
      return;
    }
  }
  // Reached only by a value without a table entry.
  throw std::invalid_argument("unknown mark command");
}

}  // namespace tunevine
