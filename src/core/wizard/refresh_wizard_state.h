#pragma once

#include <vector>

#include "core/document/document.h"
#include "core/wizard/refresh_category.h"
#include "core/wizard/refresh_rows.h"

namespace tunevine {

// What the refresh wizard keeps from one opening to the next (its window only shows it and
// names it after its controls): the two category lists and the two check boxes. Created once
// for the run. A window over it copies its lists' selections into the entries' Selected
// flags before a move.
struct TRefreshWizardState {
  // "Available files:" (the window's ListV1): the categories a refresh leaves alone.
  TCategoryList available = windowCategories();
  // "Remove files while refreshing::" (ListV2): the categories whose rows a refresh deletes.
  TCategoryList removal;
  // "Check for files with badly speciefied location" (CheckBox1): test each row's file.
  bool checkFiles = true;
  // "Do not check found badly specified location files with Remove tool" (CheckBox2): test
  // only the rows that stay, after matching.
  bool checkLate = true;

  // The main window's first activation: the five removed categories join the available
  // ones. Later calls do nothing.
  void firstActivation();

  // "Move-->" and a drop on the removal list: the selected available entries go to its end.
  void moveToRemoval() { moveSelectedCategories(available, removal); }
  // "<--Remove" and a drop on the available list: the selected removal entries go to its end.
  void moveToAvailable() { moveSelectedCategories(removal, available); }

  // "&Refresh": deletes the rows of the removal categories, testing files as the boxes say
  // (or taking filesJustTested, see refreshRows).
  TRefreshResult refresh(TDocument& rows,
                         const std::vector<bool>* filesJustTested = nullptr) const {
    return refreshRows(rows, removal, existenceCheckOf(checkFiles, checkLate), filesJustTested);
  }

 private:
  bool completed_ = false;
};

}  // namespace tunevine
