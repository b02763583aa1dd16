#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMimeData>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/app/form1.h"
#include "support/scripted_window_platform.h"
#include "support/temp_dir.h"

namespace tunevine::testing {

// The real main window, shown and activated on the offscreen platform, with scripted
// answers for its boxes and dialogs (the tools' windows too) and a recording opener. At the
// end of each test every scripted answer must have been used, and no box or window may have
// come unexpected.
class TFormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The runner the window is given; scripted unless a test gives the window's own.
  virtual IJobRunner& jobRunner() { return jobs; }

  // Triggers a menu item by its object name, as a click on it would; the item must be
  // enabled.
  void trigger(std::string_view itemName);
  // Appends rows with the given locations (files need not exist).
  // Rows the list starts from, as if it had been opened with them: nothing to undo, saved.
  void addRows(const std::vector<std::string>& locations);
  // Rows added at the end as a command adds them: one step of the history, and the list
  // unsaved.
  void addByCommand(const std::vector<std::string>& locations);
  std::vector<bool> selectedFlags() const;
  std::vector<bool> checkedFlags() const;
  std::vector<bool> cutFlags() const;
  // A click on the shown view's client area, on the given row (or below the last one).
  void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Drops the URLs (or the data) on the shown view's client area as the desktop would, at a
  // point of it (by default belowTheRows(): at the end); whether the view took them. What
  // the window does with a drop it took is done when this returns.
  bool drop(const QList<QUrl>& urls, std::optional<QPoint> at = {});
  bool drop(const QMimeData& data, std::optional<QPoint> at = {});
  QPoint rowCenter(int row) const;
  // A point low in the shown view's client area, below the rows of a short list.
  QPoint belowTheRows() const;
  // For each row, whether the shown view paints it in the selection's colour (scrolled to
  // each page of a long list in turn): what the user sees selected.
  std::vector<bool> paintedSelection() const;

  // The pieces of the platform, named as the tests use them.
  TScriptedWindowPlatform platform;
  TScriptedDialogs& dialogs = platform.dialogs;
  TRecordingOpener& opener = platform.opener;
  TScriptedJobRunner& jobs = platform.jobs;
  TScriptedFileWork& fileWork = platform.files;
  TScriptedDragDriver& drag = platform.drag;
  TScriptedSortDialog& sortDialog = platform.sortDialog;
  TScriptedListFixWindows& listFixWindows = platform.listFixWindows;
  TScriptedRenameToolWindow& renameToolWindow = platform.renameToolWindow;
  std::unique_ptr<TForm1> form;
  TTempDir dir;
};

}  // namespace tunevine::testing
