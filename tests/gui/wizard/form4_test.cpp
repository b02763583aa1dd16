// The refresh wizard through its real window: what it shows at start, the moves by its
// buttons and by dragging between its lists, the state it keeps between openings, and the
// refresh of the main window's rows.
#include "gui/wizard/form4.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "gui/wizard/category_list_view.h"
#include "support/form_fixture.h"
#include "support/modal_driver.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::whenShown;
using testing::writeFile;

// The order counts: the first five entries and the last five go through the same statuses in the
// same sequence, and the picture check works out status and dimming from the index alone.
const std::vector<std::string> kTenCategories = {
    "Deleted files",          "Moved files",          "Copied files",
    "Untouched files",        "Not found files",      "Removed deleted files",
    "Removed moved files",    "Removed copied files", "Removed untouched files",
    "Removed not found files"};

// Works the wizard by object names and real events. The helpers look the controls up afresh at
// each call, so they follow the main window when a test replaces it.
class Form4Test : public testing::TFormTest {
 protected:
  TForm4* wizard() const { return form->refreshWizard(); }
  template <typename T>
  T* control(const char* name) const {
    // A name that is missing or belongs to another type gives null and a recorded failure, but the
    // test is not stopped here.
    T* found = wizard()->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  TCategoryListView* ListV1() const { return control<TCategoryListView>("ListV1"); }
  TCategoryListView* ListV2() const { return control<TCategoryListView>("ListV2"); }

  // Opens the wizard from its menu item and lets drive work in it while it is shown modally.
  void openWizard(const std::function<void(TForm4*)>& drive) {
    // Queued before the menu item is triggered, because the trigger returns only when the modal
    // loop has ended; the zero timer fires inside that loop. Capturing drive by reference is
    // enough for the same reason: it outlives the whole showing.
    whenShown<TForm4>([&](TForm4* shown) {
      EXPECT_EQ(QApplication::activeModalWidget(), shown);
      drive(shown);
    });
    trigger("refreshlist1");
    // The wizard is only hidden by closing. The same object is there for the next opening, which
    // is why tests can look at it before and after.
    EXPECT_FALSE(wizard()->isVisible());
  }

  static std::vector<std::string> captions(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
  }
  // Lists the selected captions from top to bottom, whatever the order in which they were clicked.
  static std::vector<std::string> selected(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) {
      if (list->item(i)->isSelected()) out.push_back(list->item(i)->text().toStdString());
    }
    return out;
  }
  // The same reading for the state kept behind the window, so that a test can hold list widget and
  // state against one expected value.
  static std::vector<std::string> captions(const TCategoryList& list) {
    std::vector<std::string> out;
    for (const TRefreshCategory& category : list) out.push_back(category.Caption);
    return out;
  }

  // The point is in the coordinates of the list's viewport, so events that use it have to be sent
  // to the viewport and not to the list. A caption that is not found exactly once fails the test;
  // with none found the point is (0, 0).
  static QPoint entryCenter(const QListWidget* list, const std::string& caption) {
    const auto found = list->findItems(QString::fromStdString(caption), Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1) << caption;
    return found.isEmpty() ? QPoint() : list->visualItemRect(found.front()).center();
  }
  // With Ctrl, the default, a click toggles one entry and leaves the others selected, so several
  // calls build up a selection. With no modifier the clicked entry becomes the only one selected.
  static void clickEntry(QListWidget* list, const std::string& caption,
                         Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, entryCenter(list, caption));
  }
  static void clickButton(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

  // Presses on an entry of from and moves the mouse, with the button held, to the point of
  // target's client area, where it lets go (pressing Esc first if asked). The mouse stays
  // with from all the way, as it does while a button is held.
  static void dragEntry(QListWidget* from, const std::string& caption, QWidget* target, QPoint at,
                        bool escapeBeforeRelease = false) {
    QWidget* viewport = from->viewport();
    const QPoint start = entryCenter(from, caption);
    // All events go to the viewport of from, so the target's point is converted by way of the
    // screen into that viewport's coordinates. It may well lie outside the viewport, even at
    // negative values.
    const QPoint end = viewport->mapFromGlobal(target->mapToGlobal(at));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
    // The mouse first moves 2 and 1 pixels, then 20 and 10 from the start, then to the halfway
    // point and to the end, so the list sees a small move before a clear one and gets moves on the
    // way, not just a jump.
    for (const QPoint point :
         {start + QPoint(2, 1), start + QPoint(20, 10), (start + end) / 2, end}) {
      // Built by hand to state the held button: a move has no button that caused it, hence
      // NoButton, while the left button is among those held down.
      QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(viewport->mapToGlobal(point)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &move);
    }
    // Esc comes while the button is still down, and the release follows all the same, so a release
    // after a cancelled drag is tested too.
    if (escapeBeforeRelease) QTest::keyClick(from, Qt::Key_Escape);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, end);
  }
};

TEST_F(Form4Test, MadeWithTheMainWindowHiddenAndShownModallyAsLaidOut) {
  ASSERT_NE(wizard(), nullptr);
  EXPECT_FALSE(wizard()->isVisible());
  EXPECT_EQ(wizard()->objectName(), QStringLiteral("Form4"));
  openWizard([&](TForm4* shown) {
    EXPECT_EQ(testing::platformTitle(shown).toStdString(), "Refresh wizard");
    EXPECT_TRUE(shown->windowFlags().testFlag(Qt::Tool));
    struct TText {
      const char* control;
      const char* text;
    };
    // Compared letter for letter, with the ampersands that mark the mnemonics. The one in Label1
    // is what Alt+A relies on further down.
    const TText texts[] = {
        {"GroupBox2", "Remove tool"},
        {"GroupBox1", "Additional options"},
        {"Label1", "&Available files:"},
        {"Label2", "Remove files while refreshing::"},
        {"Button3", "Move-->"},
        {"Button4", "<--Remove"},
        {"Button2", "&Refresh"},
        {"Button1", "&Cancel"},
        {"CheckBox1", "Check for files with badly speciefied location"},
        {"CheckBox2", "Do not check found badly specified location files with Remove tool"},
    };
    for (const TText& t : texts) {
      // Looked up as plain QWidget because the kinds differ; the casts below pick the right
      // getter. QAbstractButton covers both push buttons and check boxes. A control of another
      // kind would leave the text empty and fail the comparison.
      const QWidget* widget = control<QWidget>(t.control);
      if (!widget) continue;
      QString text;
      if (auto* box = qobject_cast<const QGroupBox*>(widget)) text = box->title();
      if (auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
      if (auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
      EXPECT_EQ(text.toStdString(), t.text) << t.control;
    }
    EXPECT_TRUE(control<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("CheckBox2")->isChecked());

    // The ten categories, the five removed ones with the dimmed picture of their status.
    EXPECT_EQ(captions(ListV1()), kTenCategories);
    EXPECT_EQ(ListV2()->count(), 0);
    const TStatusImages images;
    // Indexed by i % 5, with dimming from i >= 5 on: entry 7, "Removed copied files", gives 7 % 5
    // = 2, so rsCopied with the dimmed picture.
    const TRowStatus statuses[] = {rsDeleted, rsMoved, rsCopied, rsUntouched, rsNotFound};
    for (int i = 0; i < ListV1()->count(); ++i) {
      SCOPED_TRACE(kTenCategories[static_cast<std::size_t>(i)]);
      const bool removed = i >= 5;
      const QImage expected = images.icon(statuses[i % 5], removed).pixmap(16).toImage();
      EXPECT_EQ(ListV1()->item(i)->icon().pixmap(16).toImage(), expected);
      // The picture must also differ from the other variant of the same status. Without this the
      // check above would pass even if dimmed and normal pictures were the same.
      EXPECT_NE(ListV1()->item(i)->icon().pixmap(16).toImage(),
                images.icon(statuses[i % 5], !removed).pixmap(16).toImage());
    }
    for (const QListWidget* list : {ListV1(), ListV2()}) {
      EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
      EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // Tab goes round Cancel, Refresh, the boxes, the removal list and its buttons; the
    // available list is reached by its label's mnemonic and hands on to "Move-->".
    // (A tool window counts as active with its owner; wait for the keyboard itself.)
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == shown; }));
    // Starting on Button1 makes Button2 the first stop recorded.
    control<QWidget>("Button1")->setFocus();
    std::vector<std::string> round;
    // The round has seven stops; the eighth Tab must land on Button2 again, which proves that the
    // round closes and that ListV1 is not part of it.
    for (int i = 0; i < 8; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      round.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(round, (std::vector<std::string>{"Button2", "CheckBox1", "CheckBox2", "ListV2",
                                               "Button4", "Button3", "Button1", "Button2"}));
    QTest::keyClick(shown, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), ListV1());
    QTest::keyClick(ListV1(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "Button3");
    // The wizard must be closed before drive returns, since whenShown fails the test for a dialog
    // left open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(Form4Test, ButtonsMoveTheSelectedEntriesToTheEndOfTheOtherListUnselected) {
  openWizard([&](TForm4*) {
    // Nothing selected: nothing moves.
    clickButton(control<QWidget>("Button3"));
    EXPECT_EQ(ListV2()->count(), 0);

    // Clicked in another order than the list has: "Untouched files" comes before "Moved files"
    // here, yet the entries must arrive in the order of the list they leave.
    for (const char* caption : {"Untouched files", "Moved files", "Removed deleted files"}) {
      clickEntry(ListV1(), caption);
    }
    clickButton(control<QWidget>("Button3"));
    EXPECT_EQ(captions(ListV2()), (std::vector<std::string>{"Moved files", "Untouched files",
                                                            "Removed deleted files"}));
    // Ten entries less the three moved; the ones left close up, so "Copied files" follows "Deleted
    // files".
    EXPECT_EQ(ListV1()->count(), 7);
    EXPECT_EQ(captions(ListV1())[0], "Deleted files");
    EXPECT_EQ(captions(ListV1())[1], "Copied files");
    EXPECT_TRUE(selected(ListV1()).empty());
    EXPECT_TRUE(selected(ListV2()).empty());

    // Back, with a selection in the list that receives: it stays as it was.
    clickEntry(ListV1(), "Deleted files");
    clickEntry(ListV2(), "Moved files");
    clickButton(control<QWidget>("Button4"));
    // A returning entry goes to the end and not back to its old place between "Deleted files" and
    // "Copied files".
    EXPECT_EQ(captions(ListV1()).back(), "Moved files");
    EXPECT_EQ(selected(ListV1()), std::vector<std::string>{"Deleted files"});
    EXPECT_EQ(captions(ListV2()),
              (std::vector<std::string>{"Untouched files", "Removed deleted files"}));
    // Button1 is Cancel, but it takes back none of the moves: the state read below must still hold
    // them.
    clickButton(control<QWidget>("Button1"));
  });
  // The state behind the window is what it showed.
  EXPECT_EQ(captions(form->wizardState().removal),
            (std::vector<std::string>{"Untouched files", "Removed deleted files"}));
  EXPECT_EQ(captions(form->wizardState().available).back(), "Moved files");
}

TEST_F(Form4Test, ADropOnAListMovesTheOtherListsSelectedEntriesWhereverTheDragCameFrom) {
  // The list under the mouse at release decides what moves, not the list the drag began in: a drop
  // on ListV2 brings over the selection of ListV1, a drop on ListV1 that of ListV2. A drag from
  // ListV1 back onto itself therefore moves "Not found files", although "Moved files" was pressed.
  enum class TMoved { toRemoval, toAvailable, nothing };
  struct TCase {
    const char* what;
    const char* from;       // the list the drag starts in
    const char* pressed;    // the entry pressed there
    const char* droppedOn;  // where the mouse lets go: a list, or "Button1" for no list
    TMoved moved;
    bool escaped = false;  // Esc pressed before letting go
  };
  const TCase cases[] = {
      {"from ListV1 onto ListV2", "ListV1", "Moved files", "ListV2", TMoved::toRemoval},
      {"from ListV2 onto ListV1", "ListV2", "Not found files", "ListV1", TMoved::toAvailable},
      {"from ListV1 onto ListV1 itself", "ListV1", "Moved files", "ListV1", TMoved::toAvailable},
      {"from ListV2 onto ListV2 itself", "ListV2", "Not found files", "ListV2", TMoved::toRemoval},
      {"onto no list", "ListV1", "Moved files", "Button1", TMoved::nothing},
      {"called off with Esc", "ListV1", "Moved files", "ListV2", TMoved::nothing, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs untouched lists, and the wizard keeps its lists between openings, so the
    // main window is made anew. The old one goes first.
    form.reset();
    TFormTest::SetUp();
    openWizard([&](TForm4*) {
      // ListV2 gets Untouched and Not found files; then Moved files is selected in ListV1
      // and Not found files in ListV2.
      clickEntry(ListV1(), "Untouched files");
      clickEntry(ListV1(), "Not found files");
      clickButton(control<QWidget>("Button3"));
      clickEntry(ListV1(), "Moved files", Qt::NoModifier);
      clickEntry(ListV2(), "Not found files", Qt::NoModifier);
      // Read after the preparation and then changed as the case expects: dropping on ListV2 turns
      // the removal list into "Untouched files", "Not found files", "Moved files". For
      // TMoved::nothing both stay as read.
      std::vector<std::string> available = captions(ListV1());
      std::vector<std::string> removal = captions(ListV2());
      if (c.moved == TMoved::toRemoval) {
        available.erase(std::find(available.begin(), available.end(), "Moved files"));
        removal.push_back("Moved files");
      } else if (c.moved == TMoved::toAvailable) {
        removal.erase(std::find(removal.begin(), removal.end(), "Not found files"));
        available.push_back("Not found files");
      }

      auto* from = control<QListWidget>(c.from);
      QWidget* onto = control<QWidget>(c.droppedOn);
      // Lets go about three quarters down the target: the centre plus a quarter of the height.
      dragEntry(from, c.pressed, onto, onto->rect().center() + QPoint(0, onto->height() / 4),
                c.escaped);
      EXPECT_TRUE(form->refreshWizard()->isVisible());
      EXPECT_EQ(captions(ListV1()), available);
      EXPECT_EQ(captions(ListV2()), removal);
      // However the drag ended, by a drop, outside the lists or with Esc, the list must have left
      // its dragging state and no override cursor may remain.
      EXPECT_FALSE(static_cast<TCategoryListView*>(from)->dragging());
      EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
      clickButton(control<QWidget>("Button1"));
      EXPECT_EQ(captions(form->wizardState().available), available);
      EXPECT_EQ(captions(form->wizardState().removal), removal);
    });
  }
}

TEST_F(Form4Test, ListsAndBoxesStayAsLeftWhicheverWayTheWizardCloses) {
  addRows({dir.file("gone.mp3")});
  // In order: Cancel, Esc, the window's close, and Refresh. Refresh has to be last, because it
  // changes the rows that are checked after the loop.
  const std::function<void(TForm4*)> closers[] = {
      [&](TForm4*) { clickButton(control<QWidget>("Button1")); },
      [&](TForm4* shown) { QTest::keyClick(shown, Qt::Key_Escape); },
      [&](TForm4* shown) { EXPECT_TRUE(shown->close()); },
      [&](TForm4*) { clickButton(control<QWidget>("Button2")); },
  };
  // What the next opening must show. The first box is clicked at each opening, so the openings
  // find it on, off, on, off, and the last one leaves it on for the refresh.
  bool checkFiles = true;
  std::vector<std::string> removal;
  for (std::size_t i = 0; i < std::size(closers); ++i) {
    SCOPED_TRACE(i);
    openWizard([&](TForm4* shown) {
      EXPECT_EQ(captions(ListV2()), removal);
      EXPECT_EQ(control<QCheckBox>("CheckBox1")->isChecked(), checkFiles);
      EXPECT_EQ(control<QCheckBox>("CheckBox2")->isChecked(), i == 0);
      // One more entry over, and the boxes changed, before each way out.
      const std::string next = captions(ListV1())[i];
      clickEntry(ListV1(), next, Qt::NoModifier);
      clickButton(control<QWidget>("Button3"));
      // The entry at index i of those still available goes over: "Deleted files", then "Copied
      // files", "Not found files" and "Removed moved files". The third is the one that lets the
      // final refresh take the missing file's row away.
      removal.push_back(next);
      clickButton(control<QCheckBox>("CheckBox1"));
      checkFiles = !checkFiles;
      // The second box is switched off once, at the first opening, and must stay off through all
      // the later ones.
      if (i == 0) clickButton(control<QCheckBox>("CheckBox2"));
      closers[i](shown);
    });
    EXPECT_EQ(captions(form->wizardState().removal), removal);
    EXPECT_EQ(form->wizardState().checkFiles, checkFiles);
    EXPECT_FALSE(form->wizardState().checkLate);
  }
  // The refresh (the last way out) ran with the state shown: the first box alone ticked, so
  // the row of the missing file became "not found" and went with that category, a change to
  // save.
  EXPECT_TRUE(form->rows().empty());
  EXPECT_FALSE(form->state().ListSaved);
}

TEST_F(Form4Test, RefreshChangesTheRowsAsTheBoxesSayInOneResetAndCloses) {
  const std::string here = dir.file("here.mp3");
  writeFile(here, "audio");
  // A folder with a file's name: the path exists, but the file test must still count the row as
  // not found.
  testing::makeFolder(dir.file("folder.mp3"));
  struct TRowSpec {
    const char* name;
    std::string location;
    TRowStatus status;
    bool cut;
  };
  // The flag cut marks a row as removed. Such a row belongs to the "Removed ..." category of its
  // status, not to the plain one.
  const TRowSpec fixture[] = {
      {"moved-gone", dir.file("moved-gone.mp3"), rsMoved, false},
      {"deleted-gone", dir.file("deleted-gone.mp3"), rsDeleted, false},
      {"here", here, rsUntouched, false},
      {"cut-gone", dir.file("cut-gone.mp3"), rsUntouched, true},
      {"folder", dir.file("folder.mp3"), rsCopied, false},
  };
  struct TOutcome {
    const char* name;
    TRowStatus status;
  };
  // The row "deleted-gone" goes in each case by its status alone. In the early test "moved-gone"
  // and "folder" become not found and go at once, while "cut-gone" becomes not found but stays, as
  // its category is "Removed not found files", which is not in the removal list.
  struct TCase {
    const char* what;
    bool checkFiles;
    bool checkLate;
    std::vector<TOutcome> rows;
  };
  // "Deleted files" and "Not found files" are in the removal list.
  const TCase cases[] = {
      {"no file test (second box off)",
       false,
       false,
       {{"moved-gone", rsMoved},
        {"here", rsUntouched},
        {"cut-gone", rsUntouched},
        {"folder", rsCopied}}},
      {"no file test (second box on)",
       false,
       true,
       {{"moved-gone", rsMoved},
        {"here", rsUntouched},
        {"cut-gone", rsUntouched},
        {"folder", rsCopied}}},
      {"early test: missing files go in this refresh",
       true,
       false,
       {{"here", rsUntouched}, {"cut-gone", rsNotFound}}},
      {"late test: missing files are marked for the next one",
       true,
       true,
       {{"moved-gone", rsNotFound},
        {"here", rsUntouched},
        {"cut-gone", rsNotFound},
        {"folder", rsNotFound}}},
  };
  // Watches the model through all the cases and aborts the run when the model breaks the rules of
  // Qt's item models.
  QAbstractItemModelTester tester(form->model(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  // The lists outlast each opening, so the two categories are moved over once. On a second try
  // they would no longer be in ListV1 and clickEntry would fail.
  bool firstOpening = true;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    form->rows().clear();
    std::vector<TTrack> rows;
    for (const TRowSpec& spec : fixture) {
      TFieldTexts subItems{};
      subItems[TField::location] = spec.location;
      rows.emplace_back(testing::named(spec.name, subItems), spec.status);
      rows.back().setRemoved(spec.cut);
      rows.back().setChecked(true);
    }
    form->rows().appendMany(std::move(rows));
    // Index 2 is the row "here", the one that stays in all four cases, so its selection can be
    // followed through each refresh.
    testing::changeTrack(form->rows(), 2, [](TTrack& row) { row.setSelected(true); });
    form->history().clear();  // the list as opened

    // The spies start after the rows are filled in, so they count only what the refresh itself
    // signals.
    QSignalSpy resets(form->model(), &QAbstractItemModel::modelReset);
    QSignalSpy removals(form->model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy edits(form->model(), &QAbstractItemModel::dataChanged);
    // Gets one entry for each reset that begins, so comparing it with a single false checks two
    // things: there was one reset, and the wizard was disabled when it started.
    std::vector<bool> enabledDuringRefresh;
    const QMetaObject::Connection watch =
        QObject::connect(form->model(), &QAbstractItemModel::modelAboutToBeReset,
                         [&] { enabledDuringRefresh.push_back(wizard()->isEnabled()); });
    openWizard([&](TForm4*) {
      if (firstOpening) {
        clickEntry(ListV1(), "Deleted files");
        clickEntry(ListV1(), "Not found files");
        clickButton(control<QWidget>("Button3"));
        firstOpening = false;
      }
      auto* box1 = control<QCheckBox>("CheckBox1");
      auto* box2 = control<QCheckBox>("CheckBox2");
      // Clicked only when the box differs from the case, since the boxes keep their state from the
      // case before: going from the first case to the second takes a click on the second box
      // alone.
      if (box1->isChecked() != c.checkFiles) clickButton(box1);
      if (box2->isChecked() != c.checkLate) clickButton(box2);
      clickButton(control<QWidget>("Button2"));
    });
    // The lambda refers to this case's vector, so it has to be disconnected before the vector
    // goes; clearing the rows for the next case could otherwise still call it.
    QObject::disconnect(watch);

    std::vector<std::string> names;
    std::vector<TRowStatus> statuses;
    for (const TTrack& row : form->rows().tracks()) {
      names.emplace_back(row.fileName());
      statuses.push_back(row.status());
      // Ticks, cut marks and selection belong to the rows and must come through the refresh
      // unchanged, even where the status changed or rows above went.
      EXPECT_TRUE(row.checked());
      EXPECT_EQ(row.removed(), row.fileName() == "cut-gone");
      EXPECT_EQ(row.selected(), row.fileName() == "here");
    }
    std::vector<std::string> expectedNames;
    std::vector<TRowStatus> expectedStatuses;
    for (const TOutcome& outcome : c.rows) {
      expectedNames.emplace_back(outcome.name);
      expectedStatuses.push_back(outcome.status);
    }
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(statuses, expectedStatuses);
    // The views heard of it once, while the wizard was disabled; they show the rows left.
    EXPECT_EQ(enabledDuringRefresh, std::vector<bool>{false});
    EXPECT_EQ(resets.count(), 1);
    // One reset has to stand for everything, even in the late test, where a row goes and others
    // change status in the same refresh.
    EXPECT_EQ(removals.count(), 0);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_TRUE(wizard()->isEnabled());
    EXPECT_EQ(form->model()->rowCount(), static_cast<int>(c.rows.size()));
    // The painted selection must follow the row to its new place: "here" was at index 2 and ends
    // at 1 when only "deleted-gone" went, or at 0 in the early test, where "moved-gone" goes as
    // well.
    EXPECT_TRUE(paintedSelection().at(
        static_cast<std::size_t>(std::find(names.begin(), names.end(), "here") - names.begin())));
    // Rows that went are a change a save writes; new statuses are not.
    EXPECT_EQ(form->state().ListSaved, names.size() == std::size(fixture));
  }
}

}  // namespace
}  // namespace tunevine
