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
// Sorting is this deliberate command only: a click on a column header sorts nothing, so one
// stray click cannot throw away an order made by hand.
class TSortCommands {
 public:
  explicit TSortCommands(const TCommandContext& context)
      : rows_(context.rows), state_(context.state), dialog_(context.platform.sortDialog) {}

  static std::span<const TCommand<TSortCommands>> commands();

  void Sortlist1Click();

  const std::vector<TSortKey>& lastKeys() const { return lastKeys_; }
  // The keys a settings file kept from an earlier run.
  void setLastKeys(std::vector<TSortKey> keys) { lastKeys_ = std::move(keys); }

 private:
  TDocument& rows_;
  TRunState& state_;
  ISortDialog& dialog_;
  std::vector<TSortKey> lastKeys_{TSortKey{TSortColumn::fileName, false}};
};

}  // namespace tunevine
