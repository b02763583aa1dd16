/*
 * Changes the marks of every track at once, using a table that pairs a command with a function
 * from a track's old marks to its new ones. A run finds the command's entry, hands its function
 * and the marks it may change to marksEdit, and applies the result as one edit. The table is
 * constant, so the outcome rests on the rows' present marks alone.
 */
#include "core/fileops/marking.h"

#include <array>
#include <stdexcept>

namespace tunevine {

namespace {

constexpr TMark kSelected = TMark::selected;
constexpr TMark kChecked = TMark::checked;
constexpr TMark kRemoved = TMark::removed;

constexpr TMarks kSelection = TMark::selected;
constexpr TMarks kChecks = TMark::checked;
constexpr TMarks kBoth = TMarks(TMark::selected) | TMark::checked;
constexpr TMarks kRemoval = TMark::removed;

// The third value names marks changed, not marks read: removeSelected reads Selected but lists
// only the removed mark. A row both selected and checked leaves selectedToChecked with Checked
// alone.
constexpr std::array<TMarkCommandInfo, 10> kMarkCommands = {{
    {TMarkCommand::selectAll, [](TMarks m) { return m.with(kSelected, true); }, kSelection},
    {TMarkCommand::unselectAll, [](TMarks m) { return m.with(kSelected, false); }, kSelection},
    {TMarkCommand::contrastSelected, [](TMarks m) { return m ^ kSelected; }, kSelection},
    {TMarkCommand::checkAll, [](TMarks m) { return m.with(kChecked, true); }, kChecks},
    {TMarkCommand::uncheckAll, [](TMarks m) { return m.with(kChecked, false); }, kChecks},
    {TMarkCommand::contrastChecked, [](TMarks m) { return m ^ kChecked; }, kChecks},
    {TMarkCommand::selectedToChecked,
     [](TMarks m) { return m.has(kSelected) ? m.with(kSelected, false).with(kChecked, true) : m; },
     kBoth},
    {TMarkCommand::checkedToSelected,
     [](TMarks m) { return m.has(kChecked) ? m.with(kChecked, false).with(kSelected, true) : m; },
     kBoth},
    {TMarkCommand::removeSelected, [](TMarks m) { return m.has(kSelected) ? m ^ kRemoved : m; },
     kRemoval},
    {TMarkCommand::removeChecked, [](TMarks m) { return m.has(kChecked) ? m ^ kRemoved : m; },
     kRemoval},
}};

}  // namespace

std::span<const TMarkCommandInfo> markCommands() {
  return kMarkCommands;
}

void runMarkCommand(TMarkCommand command, TDocument& rows) {
  for (const TMarkCommandInfo& info : kMarkCommands) {
    if (info.command == command) {
      // Holding info by reference is sound because the table has static storage.
      rows.apply(marksEdit(
          rows, info.touches,
          [&info](std::size_t, const TTrack& track) { return info.edit(track.marks()); },
          TEditReach::everyTrack));
      return;
    }
  }
  // Reached only by a value without an entry; no row has changed by then.
  throw std::invalid_argument("unknown mark command");
}

}  // namespace tunevine
