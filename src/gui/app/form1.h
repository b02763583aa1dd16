#pragma once

#include <QItemSelectionModel>
#include <QMainWindow>
#include <QMenu>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/run_state.h"
#include "core/document/document.h"
#include "core/dragdrop/drag_driver.h"
#include "core/wizard/refresh_wizard_state.h"
#include "gui/app/command_table.h"
#include "gui/app/help_commands.h"
#include "gui/app/list_filter.h"
#include "gui/app/mode_commands.h"
#include "gui/app/play_commands.h"
#include "gui/app/recent_lists.h"
#include "gui/app/remembered_folders.h"
#include "gui/app/sort_commands.h"
#include "gui/app/sort_dialog.h"
#include "gui/app/status_counts.h"
#include "gui/app/window_commands.h"
#include "gui/app/window_settings.h"
#include "gui/document/document_commands.h"
#include "gui/dragdrop/list_drag_out.h"
#include "gui/fileops/caption_edit.h"
#include "gui/fileops/file_commands.h"
#include "gui/fileops/marking_commands.h"
#include "gui/intake/folder_intake_commands.h"
#include "gui/intake/intake_commands.h"
#include "gui/intake/list_fix_commands.h"
#include "gui/intake/list_fix_windows.h"
#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"
#include "gui/kit/playlist_model.h"
#include "gui/kit/playlist_view.h"
#include "gui/kit/selection_sync.h"
#include "gui/playlist/list_export_command.h"
#include "gui/playlist/list_file_commands.h"
#include "gui/rename/rename_commands.h"
#include "gui/rename/rename_tool_window.h"
#include "gui/wizard/form4.h"
#include "gui/wizard/wizard_commands.h"
#include "platform/dialogs.h"
#include "platform/file_work.h"
#include "platform/job_runner.h"
#include "platform/opener.h"

namespace tunevine {

// The main window: the rows and the run state for the whole run, the list control over
// them, and the menus, tool bars and context menu built from the command tables. Each
// command runs through one named handler, which a handler class binds in its own table;
// the window only collects those tables.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(const TWindowPlatform& platform, QWidget* parent = nullptr);
  ~TForm1() override;

  TDocument& rows() { return rows_; }
  const TDocument& rows() const { return rows_; }
  const TRunState& state() const { return state_; }
  THistory& history() { return history_; }
  const TMouseDownPoint& mouseDown() const { return mouseDown_; }
  TPlaylistView* listView() const { return ListView1; }
  QMenu* popupMenu() const { return PopupMenu1; }
  TRowMarksSelection* selectionModel() const { return selection_; }
  TPlaylistModel* model() const { return model_; }
  const TRefreshWizardState& wizardState() const { return wizard_; }
  // The refresh wizard, made with the main window and hidden until "Refresh list...".
  TForm4* refreshWizard() const { return Form4; }
  TListFileCommands& listFileCommands() { return listFiles_; }
  TSortCommands& sortCommands() { return sort_; }
  TListFilter* filterBox() const { return filter_; }
  TStatusCounts* statusCounts() const { return counts_; }
  const TRecentLists& recentLists() const { return recent_; }
  TCaptionEdit& captionEdit() { return *captionEdit_; }
  // The action of a main-menu item by its name, or null.
  QAction* action(std::string_view name) const;

  // Runs a handler by name, reporting a failure that ends it in an error box. A pending
  // command runs nothing; a name no class binds is a fault, reported as a failure. No
  // command runs while a long job does.
  void runHandler(std::string_view name);
  // Told the name of every handler a command reaches, before it runs; when it returns
  // false the handler does not run. Lets tests follow the wiring without the work.
  void setHandlerProbe(std::function<bool(std::string_view)> probe) { probe_ = std::move(probe); }

  // What is wrong with the wiring of the command tables to the handler classes, one
  // sentence each. A debug build refuses to start unless it is empty.
  std::vector<std::string> wiringFaults() const;
  // The one place that decides which commands are enabled: from the tables, the pending
  // marks and whether a long job runs. Pop-up items follow their main-menu twins.
  void updateActions();
  // Runs an event's work, reporting a failure that ends it in an error box.
  void runGuarded(const std::function<void()>& work);

  // From now on the window keeps its place, views, columns, dialog folders, recent lists
  // and sort keys in these settings, and takes back what they hold now. Without settings
  // (tests, benches) it starts as it always does and remembers nothing past the run.
  void attachSettings(std::unique_ptr<TWindowSettings> settings);
  // Writes the window's place, view and columns; done when the window closes.
  void saveSettings();
  // Opens a list of File > "Recent lists", which leaves the menu when its file is gone.
  void openRecentList(const std::string& name);

  void FormActivate();
  void FormCreate();
  void FormDestroy();
  void ListView1MouseDown(QPoint point);
  void PopupMenu1Popup() {}

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void collectCommands();
  void buildMainMenu();
  void addMenuItems(QMenu* menu, const std::vector<TMenuItemSpec>& items);
  void buildPopupMenu();
  void addPopupItems(QMenu* menu, const std::vector<TPopupItemSpec>& items);
  void buildToolBars();
  void buildStatusBar();
  void buildCentralArea();
  void restoreSettings();
  void restoreWindowPlace();
  // Each list read or written goes first in the recent lists (see TRunState::listNamings).
  void noteNamedList();
  // A list begun anew empties the history, a write makes the list as it is the saved one;
  // then ListSaved says whether what a save writes differs from it, and so does the title.
  void followHistory();
  // ListSaved from the history, and the title that shows it.
  void showSavedState();
  void showTitle();
  // The name of the step a command makes: its caption without "&" and "...".
  std::string stepNameOf(std::string_view handler) const;
  // "&Undo Sort list": the item's verb and the step it takes.
  static QString undoText(const char* verb, const std::string& step);
  void rebuildRecentMenu();
  void storeRecentLists();
  // The drop road of the list: dropped files become rows while it is installed.
  void installDropRoad();
  void removeDropRoad();
  void reportFailure(const std::exception& failure);
  // Closes the window once no job and no command runs, when the user asked to close it while
  // a job ran.
  void closeIfAsked();

  // Every dialog of the window opens where the user left it (before dialogs_, which is it).
  TRememberedFolders folders_;
  IDialogs& dialogs_;
  IJobRunner& jobs_;
  const TWindowPlatform platform_;
  TDocument rows_;
  THistory history_{rows_};
  TRunState state_;
  TMouseDownPoint mouseDown_;
  TRefreshWizardState wizard_;
  TPlaylistModel* model_;
  TRowMarksSelection* selection_;
  TSelectionSync* selectionSync_;
  TPlaylistView* ListView1;
  TForm4* Form4;
  TCaptionEdit* captionEdit_;
  QMenu* PopupMenu1 = nullptr;
  // Given to every handler class; declared after all it names.
  const TCommandContext context_;

  // The handler classes; their tables are collected into commands_.
  TDocumentCommands document_;
  TListFileCommands listFiles_;
  TListExportCommand listExport_;
  TIntakeCommands intake_;
  TFolderIntakeCommands folderIntake_;
  TMarkingCommands marking_;
  TWindowCommands window_;
  TPlayCommands play_;
  TWizardCommands wizardCommands_;
  TFileCommands files_;
  TSortCommands sort_;
  TListFixCommands listFix_;
  TRenameCommands renames_;
  TModeCommands mode_;
  THelpCommands help_;
  TListFilter* filter_ = nullptr;
  TStatusCounts* counts_ = nullptr;
  TCommandBindings commands_;
  TListDragOut dragOut_;

  std::function<bool(std::string_view)> probe_;
  bool activated_ = false;
  int commandDepth_ = 0;  // commands on the way (a box's loop can start another)
  bool closeAfterJob_ = false;

  std::unique_ptr<TWindowSettings> settings_;
  TRecentLists recent_;
  unsigned seenNamings_ = 0;
  unsigned seenListsBegun_ = 0;
  unsigned seenListsWritten_ = 0;
};

}  // namespace tunevine
