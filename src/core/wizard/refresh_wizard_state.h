#pragma once

#include <vector>

#include "core/app/playlist_rows.h"
#include "core/wizard/refresh_category.h"
#include "core/wizard/refresh_rows.h"

namespace tunevine {

// What the refresh wizard keeps from one opening to the next (the window only shows it):
// the two category lists and the two check boxes. Created once for the run. A window over
// it copies its lists' selections into the entries' Selected flags before a move.
struct TRefreshWizardState {
  TCategoryList ListV1 = windowCategories();  // "Available files:"
  TCategoryList ListV2;                       // "Remove files while refreshing::"
  bool CheckBox1 = true;                      // "Check for files with badly speciefied location"
  bool CheckBox2 = true;  // "Do not check found badly specified location files with Remove tool"

  // The main window's first activation: the five removed categories join ListV1. Later
  // calls do nothing.
  void FirstActivation();

  // "Move-->" and a drop on ListV2: the selected entries of ListV1 go to the end of ListV2.
  void MoveToRemoval() { moveSelectedCategories(ListV1, ListV2); }
  // "<--Remove" and a drop on ListV1: the selected entries of ListV2 go to the end of ListV1.
  void MoveToAvailable() { moveSelectedCategories(ListV2, ListV1); }

  // "&Refresh": deletes the rows of the ListV2 categories, testing files as the boxes say
  // (or taking filesJustTested, see refreshRows).
  TRefreshResult Refresh(TPlaylistRows& rows,
                         const std::vector<bool>* filesJustTested = nullptr) const {
    return refreshRows(rows, ListV2, existenceCheckOf(CheckBox1, CheckBox2), filesJustTested);
  }

 private:
  bool completed_ = false;
};

}  // namespace tunevine
