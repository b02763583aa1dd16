#pragma once

#include <span>
#include <vector>

#include "core/app/run_state.h"
#include "core/document/document.h"
#include "core/order/row_sort.h"
#include "gui/app/sort_dialog.h"
#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"

namespace tunevine {

// "Sort list...": the user chooses the keys, and the rows are put in their order in one
// reorder, which the views take as one layout change keeping the marks, the selection and
// the focus with their rows. The keys chosen last are offered again (with settings, in
// later runs too).
// A click on a column's heading in the report view sorts by that one column, as
// `tunevine-cli sort --by` does: ascending, then descending when the header still shows the
// ascending order of that column. Either is one step that undo takes back whole.
class TSortCommands {
 public:
  explicit TSortCommands(const TCommandContext& context)
      : rows_(context.rows),
        history_(context.history),
        state_(context.state),
        listView_(context.listView),
        dialog_(context.platform.sortDialog) {}

  static std::span<const TCommand<TSortCommands>> commands();

  void Sortlist1Click();
  // Not a command of the menus: the step is its own, "Sort by <the column's heading>".
  void columnClicked(int column);

  const std::vector<TSortKey>& lastKeys() const { return lastKeys_; }
  // The keys a settings file kept from an earlier run.
  void setLastKeys(std::vector<TSortKey> keys) { lastKeys_ = std::move(keys); }

 private:
  TDocument& rows_;
  THistory& history_;
  TRunState& state_;
  TPlaylistView& listView_;
  ISortDialog& dialog_;
  std::vector<TSortKey> lastKeys_{TSortKey{TSortColumn::fileName, false}};
};

}  // namespace tunevine
