#pragma once

#include <span>
#include <vector>

#include "core/app/playlist_rows.h"
#include "core/order/row_sort.h"
#include "core/app/run_state.h"
#include "gui/app/command_binding.h"
#include "gui/app/sort_dialog.h"

namespace tunevine {

// "Sort list...": the user chooses the keys, and the rows are put in their order in one
// reorder, which the views take as one layout change keeping the marks, the selection and
// the focus with their rows. The keys chosen last are offered again (with settings, in
// later runs too).
// Sorting is this deliberate command only: a click on a column header sorts nothing, so one
// stray click cannot throw away an order made by hand.
class TSortCommands {
 public:
  TSortCommands(TPlaylistRows& rows, TRunState& state, ISortDialog& dialog)
      : rows_(rows), state_(state), dialog_(dialog) {}

  static std::span<const TCommand<TSortCommands>> commands();

  void Sortlist1Click();

  const std::vector<TSortKey>& lastKeys() const { return lastKeys_; }
  // The keys a settings file kept from an earlier run.
  void setLastKeys(std::vector<TSortKey> keys) { lastKeys_ = std::move(keys); }

 private:
  TPlaylistRows& rows_;
  TRunState& state_;
  ISortDialog& dialog_;
  std::vector<TSortKey> lastKeys_{TSortKey{TSortColumn::fileName, false}};
};

}  // namespace tunevine
