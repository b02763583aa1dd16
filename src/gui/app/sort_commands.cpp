/*
 * Sorts the list's rows by one clicked column or by several keys chosen in a dialog. Both ways end
 * in sortList; the column click also opens its own undo step and sets the header's arrow.
 */
#include "gui/app/sort_commands.h"

#include <array>
#include <optional>
#include <string>

#include "gui/kit/playlist_view.h"

namespace tunevine {

std::span<const TCommand<TSortCommands>> TSortCommands::commands() {
  static constexpr std::array<TCommand<TSortCommands>, 1> table = {{
      {"Sortlist1Click", &TSortCommands::Sortlist1Click},
  }};
  return table;
}

void TSortCommands::columnClicked(int column) {
  const std::optional<TField> field = fieldOfColumn(column);
  if (!field) return;
  // Read before the sort, which clears it. A first click on column 2 sorts ascending, a second
  // descending, a third ascending again.
  const std::optional<TPlaylistView::TColumnOrder> shown = listView_.sortIndicator();
  const bool descending = shown && shown->column == column && shown->order == Qt::AscendingOrder;
  {
    const THistory::TStep step = history_.step("Sort by " + std::string(fieldCaption(*field)));
    const TSortKey key{sortColumnOf(*field), descending};
    sortList(rows_, state_, std::span(&key, 1));
  }
  // After the reorder, which takes away what the header showed before.
  listView_.showSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TSortCommands::Sortlist1Click() {
  const std::optional<std::vector<TSortKey>> keys = dialog_.chooseSortKeys(lastKeys_);
  // Cancelling, or an empty choice, keeps the rows and the remembered keys.
  if (!keys || keys->empty()) return;
  lastKeys_ = *keys;
  sortList(rows_, state_, lastKeys_);
}

}  // namespace tunevine
