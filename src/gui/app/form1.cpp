#include "gui/app/form1.h"

#include <QCloseEvent>
#include <QDir>
#include <QStatusBar>

#include "core/fileops/marking.h"
#include "gui/fileops/marking_handlers.h"
#include "platform/qt/native_text.h"

namespace tunevine {

TForm1::TForm1(IDialogs& dialogs, IOpener& opener, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      opener_(opener),
      listFiles_(rows_, state_, dialogs_),
      intake_(rows_, dialogs_) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Tunevine Version 0.41b"));
  move(190, 106);
  resize(750, 549);

  model_ = new TPlaylistModel(rows_, this);
  selection_ = new QItemSelectionModel(model_, this);
  selectionSync_ = new TSelectionSync(*model_, *selection_, this);
  ListView1 = new TListView1(this);
  ListView1->setModel(model_, selection_);
  setCentralWidget(ListView1);

  registerHandlers();
  buildMainMenu();
  buildPopupMenu();
  buildToolBars();
  buildStatusBar();

  connect(ListView1, &TListView1::mouseDown, this, &TForm1::ListView1MouseDown);
  connect(ListView1, &TListView1::clicked, this, &TForm1::ListView1Click);
  connect(ListView1, &TListView1::doubleClicked, this, &TForm1::ListView1DblClick);
  connect(ListView1, &TListView1::filesDropped, this, &TForm1::LBWindowProc);
  connect(ListView1, &TListView1::popupRequested, this, [this](QPoint at) {
    PopupMenu1Popup();
    PopupMenu1->popup(at);
  });
  FormCreate();
}

TForm1::~TForm1() {
  FormDestroy();
  // The views and the model look at rows_, which goes before the base class deletes its
  // children; they go first.
  delete ListView1;
  delete selectionSync_;
  delete selection_;
  delete model_;
}

void TForm1::registerHandlers() {
  handlers_ = {
      {"Newlist1Click", [this] { listFiles_.Newlist1Click(); }},
      {"Open1Click", [this] { listFiles_.Open1Click(); }},
      {"Savelist1Click", [this] { listFiles_.Savelist1Click(); }},
      {"SaveAslist1Click", [this] { listFiles_.SaveAslist1Click(); }},
      {"Exit1Click", [this] { Exit1Click(); }},
      {"Addmusicfile1Click", [this] { intake_.Addmusicfile1Click(); }},
      {"Playmusicfile1Click", [this] { Playmusicfile1Click(); }},
      {"About1Click", [this] { About1Click(); }},
      {"Icon1Click", [this] { Icon1Click(); }},
      {"List1Click", [this] { List1Click(); }},
      {"Report1Click", [this] { Report1Click(); }},
      {"SmallIcon1Click", [this] { SmallIcon1Click(); }},
  };
  for (const TMarkingHandler& marking : markingHandlers()) {
    const TMarkCommand command = marking.command;
    handlers_.emplace(marking.handler, [this, command] { runMarkCommand(command, rows_); });
  }
  // Add recursive, the file operations and the refresh wizard are bound in the tables;
  // their handlers join here when those commands are built.
}

void TForm1::runHandler(std::string_view name) {
  if (probe_ && !probe_(name)) return;
  const auto found = handlers_.find(name);
  if (found == handlers_.end()) return;
  try {
    found->second();
  } catch (const std::exception& failure) {
    reportFailure(failure);
  }
}

void TForm1::reportFailure(const std::exception& failure) {
  // The general error report: the command ends where it failed, what it did stays.
  showErrorBox(dialogs_, failure.what());
}

bool TForm1::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QMainWindow::event(event);
}

void TForm1::FormActivate() {
  if (activated_) return;
  activated_ = true;
  // The open dialog starts where the user's files live (a drive's root on the desktop
  // these lists come from; the home folder here).
  listFiles_.setOpenDialogFolder(pathFromQString(QDir::homePath()));
  state_.FirstActivation();
  wizard_.FirstActivation();
}

void TForm1::FormCreate() {
  ListView1->setAcceptFileDrops(true);
}

void TForm1::FormDestroy() {
  ListView1->setAcceptFileDrops(false);
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  try {
    mayClose = listFiles_.FormClose();
  } catch (const std::exception& failure) {
    reportFailure(failure);
  }
  if (mayClose) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm1::Exit1Click() {
  close();
}

void TForm1::ListView1Click() {
  state_.ListClicked();
}

void TForm1::ListView1MouseDown(QPoint point) {
  state_.MouseDownX = point.x();
  state_.MouseDownY = point.y();
}

void TForm1::ListView1DblClick() {
  const int row = ListView1->rowAt(QPoint(state_.MouseDownX, state_.MouseDownY));
  if (row < 0) return;
  opener_.executefile(std::string(rows_.Row(static_cast<std::size_t>(row)).Location()));
}

void TForm1::LBWindowProc(const QList<QUrl>& urls) {
  try {
    intake_.WMDROPFILES(urls);
  } catch (const std::exception& failure) {
    reportFailure(failure);
  }
}

void TForm1::Playmusicfile1Click() {
  const TPlaylistRow* focused = rows_.FocusedRow();
  if (focused == nullptr || rows_.SelectedCount() == 0) return;
  opener_.executefile(std::string(focused->Location()));
}

void TForm1::About1Click() {
  opener_.executefile(kHelpFileName);
}

void TForm1::showViewStyle(TViewStyle style, const char* itemName) {
  ListView1->setViewStyle(style);
  for (const char* name : {"Icon1", "List1", "Report1", "SmallIcon1"}) {
    if (QAction* item = action(name)) item->setChecked(std::string_view(name) == itemName);
  }
}

void TForm1::buildStatusBar() {
  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  for (int i = 0; i < 2; ++i) {
    auto* panel = new QWidget(bar);
    panel->setFixedWidth(50);
    bar->addWidget(panel);
  }
  setStatusBar(bar);
}

}  // namespace tunevine
