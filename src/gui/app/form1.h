#pragma once

#include <QItemSelectionModel>
#include <QMainWindow>
#include <QMenu>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/app/playlist_rows.h"
#include "core/app/run_state.h"
#include "core/wizard/refresh_wizard_state.h"
#include "gui/app/command_table.h"
#include "gui/app/list_views.h"
#include "gui/app/playlist_model.h"
#include "gui/app/selection_sync.h"
#include "gui/intake/intake_commands.h"
#include "gui/playlist/list_file_commands.h"
#include "platform/dialogs.h"
#include "platform/opener.h"

namespace tunevine {

inline constexpr const char* kHelpFileName = "Tunevine Help.chm";

// The main window: the rows and the run state for the whole run, the list control over
// them, and the commands of the menus, tool bars and context menu, built from the command
// tables. Every command runs through one named handler.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  TForm1(IDialogs& dialogs, IOpener& opener, QWidget* parent = nullptr);
  ~TForm1() override;

  TPlaylistRows& rows() { return rows_; }
  const TRunState& state() const { return state_; }
  TListView1* listView() const { return ListView1; }
  QMenu* popupMenu() const { return PopupMenu1; }
  QItemSelectionModel* selectionModel() const { return selection_; }
  TPlaylistModel* model() const { return model_; }
  const TRefreshWizardState& wizardState() const { return wizard_; }
  TListFileCommands& listFileCommands() { return listFiles_; }
  // The action of a menu item by its name, or null.
  QAction* action(std::string_view name) const;

  // Runs a handler by name, reporting a failure that ends it in an error box.
  void runHandler(std::string_view name);
  // Told the name of every handler a command reaches, before it runs; when it returns
  // false the handler does not run. Lets tests follow the wiring without the work.
  void setHandlerProbe(std::function<bool(std::string_view)> probe) { probe_ = std::move(probe); }

  void FormActivate();
  void FormCreate();
  void FormDestroy();
  void ListView1Click();
  void ListView1MouseDown(QPoint point);
  void ListView1DblClick();
  void LBWindowProc(const QList<QUrl>& urls);
  void PopupMenu1Popup() {}
  void Playmusicfile1Click();
  void About1Click();
  void Exit1Click();
  void Icon1Click() { showViewStyle(TViewStyle::vsIcon, "Icon1"); }
  void List1Click() { showViewStyle(TViewStyle::vsList, "List1"); }
  void Report1Click() { showViewStyle(TViewStyle::vsReport, "Report1"); }
  void SmallIcon1Click() { showViewStyle(TViewStyle::vsSmallIcon, "SmallIcon1"); }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void registerHandlers();
  void buildMainMenu();
  void addMenuItems(QMenu* menu, const std::vector<TMenuItemSpec>& items);
  void buildPopupMenu();
  void addPopupItems(QMenu* menu, const std::vector<TPopupItemSpec>& items);
  void buildToolBars();
  void buildStatusBar();
  void showViewStyle(TViewStyle style, const char* itemName);
  void reportFailure(const std::exception& failure);

  IDialogs& dialogs_;
  IOpener& opener_;
  TPlaylistRows rows_;
  TRunState state_;
  TRefreshWizardState wizard_;
  TListFileCommands listFiles_;
  TIntakeCommands intake_;
  TPlaylistModel* model_ = nullptr;
  QItemSelectionModel* selection_ = nullptr;
  TSelectionSync* selectionSync_ = nullptr;
  TListView1* ListView1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  std::map<std::string, std::function<void()>, std::less<>> handlers_;
  std::function<bool(std::string_view)> probe_;
  bool activated_ = false;
};

}  // namespace tunevine
