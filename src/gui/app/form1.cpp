#include "gui/app/form1.h"

#include <QCloseEvent>
#include <QDir>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/files/path_style.h"
#include "gui/app/command_wiring.h"
#include "platform/qt/native_text.h"

namespace tunevine {

TForm1::TForm1(const TWindowPlatform& platform, QWidget* parent)
    : QMainWindow(parent),
      folders_(platform.dialogs),
      dialogs_(folders_),
      jobs_(platform.jobs),
      platform_(platform),
      model_(new TPlaylistModel(rows_, this)),
      selection_(new TRowMarksSelection(*model_, this)),
      selectionSync_(new TSelectionSync(*model_, *selection_, this)),
      ListView1(new TPlaylistView(this)),
      Form4(new TForm4(wizard_, *model_, *ListView1, this)),
      captionEdit_(new TCaptionEdit(*ListView1, *model_, this)),
      context_{rows_, history_,   state_,        dialogs_, jobs_,     platform_,
               *this, *ListView1, *captionEdit_, *Form4,   mouseDown_},
      document_(context_),
      listFiles_(context_),
      listExport_(context_),
      intake_(context_),
      folderIntake_(context_),
      marking_(context_),
      window_(context_),
      play_(context_),
      wizardCommands_(context_),
      files_(context_),
      sort_(context_),
      listFix_(context_),
      renames_(context_),
      mode_(context_,
            [this](TRulesMode mode) {
              if (QAction* item = action("Historicmode1"))
                item->setChecked(mode == TRulesMode::historic);
            }),
      help_(context_),
      dragOut_(context_, {[this] { installDropRoad(); }, [this] { removeDropRoad(); }}) {
  setObjectName(QStringLiteral("Form1"));
  showTitle();
  move(190, 106);
  resize(750, 549);

  ListView1->setModel(model_, selection_);
  buildCentralArea();

  collectCommands();
#ifndef NDEBUG
  if (const std::vector<std::string> faults = wiringFaults(); !faults.empty()) {
    std::string text;
    for (const std::string& fault : faults) text += "\n  " + fault;
    qFatal("The command tables and the handler classes do not match:%s", text.c_str());
  }
#endif
  buildMainMenu();
  // F2 opens the in-place edit of the file name too, as in the desktop's file lists.
  if (QAction* rename = action("Rename1")) {
    rename->setShortcuts({rename->shortcut(), QKeySequence(Qt::Key_F2)});
  }
  mode_.show();
  // Redo has the desktop's second key too.
  if (QAction* redo = action("Redo1")) {
    redo->setShortcuts({redo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  }
  // "/" finds, as in the browsers and file managers.
  if (QAction* find = action("Filter1")) {
    find->setShortcuts({find->shortcut(), QKeySequence(Qt::Key_Slash)});
  }
  buildPopupMenu();
  buildToolBars();
  buildStatusBar();
  rebuildRecentMenu();
  updateActions();
  history_.setWatcher([this] {
    showSavedState();
    updateActions();
  });
  jobs_.setBusyWatcher([this](bool busy) {
    updateActions();
    if (!busy) closeIfAsked();
  });

  connect(ListView1, &TPlaylistView::mouseDown, this, &TForm1::ListView1MouseDown);
  connect(ListView1, &TPlaylistView::mouseMove, this, [this](Qt::MouseButtons buttons, QPoint at) {
    runGuarded([&] { dragOut_.ListView1MouseMove(buttons, at); });
  });
  // A rename waits while a job runs (an edit can end as a command starts one).
  captionEdit_->setHoldWhile([this] { return jobs_.busy(); });
  connect(captionEdit_, &TCaptionEdit::committed, this,
          [this](std::size_t row, const std::string& newText) {
            runGuarded([&] { files_.ListView1Edited(row, newText); });
          });
  connect(captionEdit_, &TCaptionEdit::refused, this,
          [this](const std::string& reason) { showErrorBox(dialogs_, reason); });
  connect(ListView1, &TPlaylistView::doubleClicked, this,
          [this] { runGuarded([this] { play_.ListView1DblClick(); }); });
  connect(ListView1, &TPlaylistView::filesDropped, this,
          [this](const QList<QUrl>& urls, std::size_t before) {
            // Once the drop has been answered: the desktop's drag ends at once, and a folder's
            // walk, with its progress window, runs from the window's own loop.
            QMetaObject::invokeMethod(
                this,
                [this, urls, before] {
                  if (jobs_.busy()) return;
                  runGuarded([&] { intake_.filesDropped(urls, before); });
                },
                Qt::QueuedConnection);
          });
  connect(ListView1, &TPlaylistView::columnClicked, this, [this](int column) {
    if (jobs_.busy()) return;
    runGuarded([&] { sort_.columnClicked(column); });
  });
  connect(ListView1, &TPlaylistView::popupRequested, this, [this](QPoint at) {
    PopupMenu1Popup();
    PopupMenu1->popup(at);
  });
  FormCreate();
}

TForm1::~TForm1() {
  jobs_.setBusyWatcher(nullptr);
  history_.setWatcher(nullptr);
  FormDestroy();
  // The views and the model look at rows_, which goes before the base class deletes its
  // children; they go first, the edit that watches the views before them.
  delete filter_;
  delete counts_;
  delete captionEdit_;
  delete Form4;
  delete ListView1;
  delete selectionSync_;
  delete selection_;
  delete model_;
}

void TForm1::collectCommands() {
  commands_.collect(document_);
  commands_.collect(listFiles_);
  commands_.collect(listExport_);
  commands_.collect(intake_);
  commands_.collect(folderIntake_);
  commands_.collect(marking_);
  commands_.collect(window_);
  commands_.collect(play_);
  commands_.collect(files_);
  commands_.collect(wizardCommands_);
  commands_.collect(sort_);
  commands_.collect(listFix_);
  commands_.collect(renames_);
  commands_.collect(mode_);
  commands_.collect(help_);
  commands_.collect(*filter_);
}

std::vector<std::string> TForm1::wiringFaults() const {
  std::vector<std::string> faults = commandWiringFaults(windowCommandTables(), commands_.names());
  for (const std::string& handler : commands_.boundTwice()) {
    faults.push_back("handler \"" + handler + "\" is bound by two classes");
  }
  return faults;
}

void TForm1::updateActions() {
  const TCommandTables tables = windowCommandTables();
  const bool busy = jobs_.busy();
  forEachCommandItem(tables.mainMenu, [&](const TMenuItemSpec& item) {
    if (QAction* command = action(item.name)) {
      bool available = true;
      if (item.handler == "Undo1Click") {
        available = history_.canUndo();
        command->setText(undoText("&Undo", history_.undoName()));
      } else if (item.handler == "Redo1Click") {
        available = history_.canRedo();
        command->setText(undoText("&Redo", history_.redoName()));
      }
      command->setEnabled(commandEnabled(item, tables.pending, busy, available));
    }
  });
  if (!PopupMenu1) return;
  forEachPopupCommandItem(tables.popupMenu, [&](const TPopupItemSpec& item) {
    QAction* popupItem = PopupMenu1->findChild<QAction*>(
        QString::fromLatin1(item.name.data(), static_cast<qsizetype>(item.name.size())));
    const QAction* twin = action(item.runs);
    if (popupItem && twin) popupItem->setEnabled(twin->isEnabled());
  });
}

QString TForm1::undoText(const char* verb, const std::string& step) {
  QString text = QString::fromLatin1(verb);
  if (!step.empty())
    text += QLatin1Char(' ') + displayText(step).replace(QLatin1Char('&'), QStringLiteral("&&"));
  return text;
}

void TForm1::runHandler(std::string_view name) {
  if (jobs_.busy()) return;
  if (probe_ && !probe_(name)) return;
  if (pendingMark(pendingCommands(), name)) return;
  folders_.setCommand(name);
  runGuarded([&] {
    const std::function<void()>* run = commands_.find(name);
    if (!run) throw std::logic_error("No handler class binds \"" + std::string(name) + "\"");
    // One command, one step of the history (none when it changed nothing).
    const THistory::TStep step = history_.step(stepNameOf(name));
    (*run)();
  });
  // A checkable item checks itself when chosen; what it shows is the mode, whatever ran.
  mode_.show();
}

void TForm1::runGuarded(const std::function<void()>& work) {
  {
    ++commandDepth_;
    const struct TEnd {
      int& depth;
      ~TEnd() { --depth; }
    } end{commandDepth_};
    try {
      work();
    } catch (const std::exception& failure) {
      reportFailure(failure);
    }
  }
  noteNamedList();
  followHistory();
  closeIfAsked();
}

void TForm1::followHistory() {
  if (state_.listsBegun != seenListsBegun_) {
    seenListsBegun_ = state_.listsBegun;
    seenListsWritten_ = state_.listsWritten;
    history_.clear();
  } else if (state_.listsWritten != seenListsWritten_) {
    seenListsWritten_ = state_.listsWritten;
    history_.markSaved();
  }
  showSavedState();
}

void TForm1::showSavedState() {
  state_.ListSaved = !history_.modified();
  showTitle();
}

void TForm1::showTitle() {
  const QString caption = QStringLiteral("Tunevine Version 0.41b");
  if (state_.ListFileName.empty()) {
    setWindowTitle(caption);
  } else {
    // Qt shows "*" at the placeholder while the window is modified, as desktops expect.
    setWindowTitle(pathToQString(namePartOf(kNativePathStyle, state_.ListFileName)) +
                   QStringLiteral("[*] - ") + caption);
  }
  // The mark has a place only in a named list's title.
  setWindowModified(!state_.ListFileName.empty() && !state_.ListSaved);
}

std::string TForm1::stepNameOf(std::string_view handler) const {
  std::string name;
  forEachCommandItem(mainMenuTable(), [&](const TMenuItemSpec& item) {
    if (item.handler != handler || !name.empty()) return;
    for (char c : item.caption) {
      if (c != '&') name += c;
    }
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  });
  return name;
}

void TForm1::closeIfAsked() {
  if (!closeAfterJob_ || jobs_.busy() || commandDepth_ > 0) return;
  closeAfterJob_ = false;
  // From the event loop, where no command is on the way any more.
  QTimer::singleShot(0, this, [this] { close(); });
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
  // The open dialog starts where the user last opened a list, else where the user's files
  // live (a drive's root on the desktop these lists come from; the home folder here).
  const std::string lastOpened = folders_.folder(TRememberedFolders::kOpenList);
  listFiles_.setOpenDialogFolder(lastOpened.empty() ? pathFromQString(QDir::homePath())
                                                    : lastOpened);
  state_.firstActivation();
  wizard_.firstActivation();
  followHistory();
}

void TForm1::FormCreate() {
  installDropRoad();
}

void TForm1::FormDestroy() {
  removeDropRoad();
}

void TForm1::installDropRoad() {
  ListView1->setAcceptFileDrops(true);
}

void TForm1::removeDropRoad() {
  ListView1->setAcceptFileDrops(false);
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (jobs_.busy()) {
    // The job's command is on the way: the window closes once it has ended (through the
    // closing questions, so an unsaved list is still asked about), if the user stops it.
    if (closeAfterJob_) return;
    const std::string question =
        "\"" + jobs_.runningTitle() + "\" is still running.\n\nCancel it and close the window?";
    if (askQuestion(dialogs_, question, {TButton::yes, TButton::no}) == TButton::yes) {
      closeAfterJob_ = true;
      jobs_.requestStop();
    }
    return;
  }
  bool mayClose = false;
  runGuarded([&] { mayClose = listFiles_.FormClose(); });
  if (mayClose) {
    saveSettings();
    event->accept();
  }
}

void TForm1::ListView1MouseDown(QPoint point) {
  mouseDown_.MouseDownX = point.x();
  mouseDown_.MouseDownY = point.y();
}

void TForm1::buildStatusBar() {
  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  counts_ = new TStatusCounts(*model_, *selection_, bar);
  bar->addPermanentWidget(counts_, 1);
  setStatusBar(bar);
}

void TForm1::buildCentralArea() {
  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("ListArea"));
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  filter_ = new TListFilter(*model_, *ListView1, area);
  layout->addWidget(filter_);
  layout->addWidget(ListView1);
  setCentralWidget(area);
}

}  // namespace tunevine
