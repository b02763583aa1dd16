// Adding files through the add-file dialog and by dropping them on the list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QMimeData>
#include <QTest>

#include "support/form_fixture.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::writeFile;

// Builds the bytes of a small audio file: five bytes of "audio", then a 128-byte ID3v1 tag, 133
// bytes in all. Each replace overwrites as many bytes as it writes, so the block keeps its length
// and the zeros left over pad the fields. The title begins at 3 and the artist at 33, so a title
// may have at most 30 bytes before the artist overwrites its end, and an artist over 30 would run
// into the album.
std::string tagged(std::string_view title, std::string_view artist) {
  std::string block(128, '\0');
  block.replace(0, 3, "TAG");
  block.replace(3, title.size(), title);
  block.replace(33, artist.size(), artist);
  block[127] = 0;  // Blues
  return "audio" + block;
}

// The rows these roads make under the historic rules, case for case; the modern ones are in
// tests/gui/app/historic_mode_test.cpp and the core's tests.
class IntakeTest : public testing::TFormTest {
 protected:
  // The base SetUp comes first because the menu action and the mode are reached through the form.
  // The action is only triggered, so the mode it leaves is asserted; a fatal failure here keeps
  // the test body from running under the wrong rules.
  void SetUp() override {
    TFormTest::SetUp();
    trigger("Historicmode1");
    ASSERT_EQ(form->state().mode, TRulesMode::historic);
  }

  // Copies each path into a string of its own, so a result taken before an undo or a clear can
  // still be compared afterwards.
  std::vector<std::string> locations() const {
    std::vector<std::string> out;
    for (const TTrack& row : form->rows().tracks()) out.emplace_back(row.location());
    return out;
  }
};

TEST_F(IntakeTest, AddDialogAppendsOneRowPerChosenFileInOrder) {
  const std::string a = dir.file("a.mp3"), b = dir.file("b.wav"), gone = dir.file("gone.mp3");
  writeFile(a, tagged("Song A", "Band A"));
  writeFile(b, "short");
  addRows({"/m/existing.mp3"});
  // Together with the click below, this gives row 0 all three marks, so the flag checks at the end
  // can tell a kept mark from one spread to the new rows.
  testing::changeTrack(form->rows(), 0, [](TTrack& row) {
    row.setChecked(true);
    row.setRemoved(true);
  });
  clickRow(0);
  const bool saved = form->state().ListSaved;

  // The answer is queued before the shortcut is sent, since the dialog takes it while the key is
  // handled. The order is not alphabetical and b comes twice, so sorting or dropping duplicates
  // would show in the rows.
  dialogs.then(std::vector<std::string>{b, gone, a, b});
  QTest::keySequence(form->listView()->currentView(), QKeySequence(QStringLiteral("Ctrl+I")));

  ASSERT_EQ(dialogs.asked().size(), 1u);
  const TFileDialogSettings& asked = dialogs.asked()[0].settings;
  EXPECT_TRUE(asked.multiSelect);
  std::vector<std::string> labels, patterns;
  for (const TFileFilter& f : asked.filters) {
    labels.push_back(f.label);
    patterns.push_back(f.patterns);
  }
  EXPECT_EQ(labels,
            (std::vector<std::string>{"MP3 files (*.mp3)", "Wav files (*.wav)", "WMA files (*.wma)",
                                      "Audio files (*.mp3; *.wma; *.wav)",
                                      "Playlists (*.m3u; *.pls; *.xspf)", "All files"}));
  EXPECT_EQ(patterns, (std::vector<std::string>{"*.mp3", "*.wav", "*.wma", "*.mp3;*.wma;*.wav",
                                                "*.m3u;*.pls;*.xspf", "*.*"}));

  // The same file twice makes two rows; a missing one is rsNotFound on this road.
  EXPECT_EQ(locations(), (std::vector<std::string>{"/m/existing.mp3", b, gone, a, b}));
  // Row 0 is the one there before, so the chosen files start at 1: b is 1, gone is 2, a is 3 and
  // the second b is 4. The reference follows the form's own list, which lets the count after the
  // cancelled dialog be read through it too.
  const TDocument& rows = form->rows();
  EXPECT_EQ(rows.track(2).status(), rsNotFound);
  EXPECT_EQ(rows.track(2).field(TField::genre), "Unknown");
  EXPECT_EQ(rows.track(3).status(), rsUntouched);
  EXPECT_EQ(rows.track(3).fileName(), "a.mp3");
  EXPECT_EQ(rows.track(3).field(TField::artist), "Band A");
  EXPECT_EQ(rows.track(3).field(TField::title), "Song A");
  EXPECT_EQ(rows.track(3).field(TField::genre), "Blues");
  EXPECT_EQ(form->model()->rowCount(), 5);
  // The marks of the rows before stay; the new rows carry none; the saved state stays.
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(checkedFlags(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(cutFlags(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(form->state().ListSaved, saved);

  // A cancelled dialog adds nothing, also from the context menu.
  dialogs.then(TScriptedDialogs::TCancel{});
  form->popupMenu()->findChild<QAction*>(QStringLiteral("Addaudiofile1"))->trigger();
  EXPECT_EQ(rows.count(), 5u);
  EXPECT_EQ(dialogs.asked().size(), 2u);
}

// A list chosen in the add dialog adds its entries, in any of the three forms; the list
// open stays the current one. One that cannot be read says why and stops the add there.
TEST_F(IntakeTest, AddDialogAddsTheEntriesOfAChosenList) {
  const std::string a = dir.file("a.mp3");
  writeFile(a, tagged("Song A", "Band A"));
  // The entries are relative and resolve against the list's folder. b.mp3 is never written, so its
  // row is rsDeleted, where a missing file chosen directly gets rsNotFound. The second entry has
  // no title, which shows that the tag of a.mp3 is not read in its place.
  writeFile(dir.file("l.PLS"), "[playlist]\nFile1=b.mp3\nTitle1=B - Bee\nFile2=a.mp3\n");
  writeFile(dir.file("l.xspf"),
            "<playlist><trackList><track><location>c%20d.mp3</location>"
            "<creator>C</creator></track></trackList></playlist>");
  writeFile(dir.file("l.m3u"), "#EXTM3U\n#EXTINF:5,M - Em\n/m/m.mp3\n");
  // The elements are never closed, so this list cannot be read. The a.mp3 chosen after it must
  // therefore get no row.
  writeFile(dir.file("bad.xspf"), "<playlist><trackList>");
  writeFile(dir.file("current.m3u"), "#EXTM3U\n");
  // Opens a list first, so that there is a current file name which the added lists could wrongly
  // replace.
  dialogs.then(std::vector<std::string>{dir.file("current.m3u")});
  trigger("Open1");
  dialogs
      .then(std::vector<std::string>{dir.file("l.PLS"), a, dir.file("l.xspf"), dir.file("l.m3u"),
                                     dir.file("bad.xspf"), a})
      .then(TButton::ok);
  trigger("Addmusicfile1");
  // Two rows come from the PLS list, one from a.mp3 itself, and one from each of the XSPF and M3U
  // lists. The %20 in the XSPF location has become a space, and the absolute path in the M3U list
  // stays as written.
  EXPECT_EQ(locations(),
            (std::vector<std::string>{dir.file("b.mp3"), a, a, dir.file("c d.mp3"), "/m/m.mp3"}));
  const TDocument& rows = form->rows();
  EXPECT_EQ(rows.track(0).field(TField::artist), "B");
  EXPECT_EQ(rows.track(0).field(TField::title), "Bee");
  EXPECT_EQ(rows.track(0).status(), rsDeleted);
  EXPECT_EQ(rows.track(1).field(TField::title), "");  // the list's entry, not the file's tag
  EXPECT_EQ(rows.track(2).field(TField::title), "Song A");
  EXPECT_EQ(rows.track(3).field(TField::artist), "C");
  EXPECT_EQ(rows.track(4).field(TField::length), "5");
  EXPECT_EQ(dialogs.boxTexts(), (std::vector<std::string>{"Unknown file type."}));
  EXPECT_EQ(dialogs.asked().size(), 3u);  // Open's dialog, the add dialog, the error box
  EXPECT_EQ(form->state().ListFileName, dir.file("current.m3u"));
}

// The locked file stands between two readable ones: a shows that the add began, the locked row
// that the failing file is still listed, and the absence of c that nothing follows the error.
TEST_F(IntakeTest, UnreadableFileGetsItsRowThenStopsTheAddWithWhyOnBothRoads) {
  const std::string a = dir.file("a.mp3"), locked = dir.file("locked.mp3"), c = dir.file("c.mp3");
  for (const std::string& path : {a, locked, c}) writeFile(path, tagged("Song", "Band"));
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  const QList<QUrl> dropped = {QUrl::fromLocalFile(QString::fromStdString(a)),
                               QUrl::fromLocalFile(QString::fromStdString(locked)),
                               QUrl::fromLocalFile(QString::fromStdString(c))};
  // Root reads any file, so the window runs as an ordinary user for this check. Either road
  // gives the locked file the row the folder walk gives it, then stops with the reason.
  const auto stoppedAfterItsRow = [&](const std::function<void()>& add) {
    return testing::runUnprivileged([&] {
      // Both roads use the same form and dialogs, so each starts from an empty list and record;
      // otherwise the second would count the rows and the error box of the first.
      form->rows().clear();
      dialogs.clearRecord();
      add();
      const std::vector<std::string> boxes = dialogs.boxTexts();
      const TDocument& rows = form->rows();
      // The locations are compared first, so track(1) is read only when there are exactly two
      // rows. In the same way boxes[0] is read only once the size is known to be 1.
      return locations() == std::vector<std::string>{a, locked} &&
             rows.track(1).status() == rsUntouched && rows.track(1).field(TField::artist).empty() &&
             rows.track(1).field(TField::genre) == "Unknown" && boxes.size() == 1 &&
             boxes[0].find(locked) != std::string::npos &&
             boxes[0].find("Permission denied") != std::string::npos &&
             dialogs.asked().back().box.caption == "Error";
    });
  };
  EXPECT_TRUE(stoppedAfterItsRow([&] {
    dialogs.then(std::vector<std::string>{a, locked, c}).then(TButton::ok);
    trigger("Addmusicfile1");
  }));
  EXPECT_TRUE(stoppedAfterItsRow([&] {
    // A drop asks for no files, so the only answer to queue is the one for the error box.
    dialogs.then(TButton::ok);
    drop(dropped);
  }));
}

TEST_F(IntakeTest, DropAddsExistingFilesInOrderAndPassesOverTheRest) {
  const std::string a = dir.file("a.mp3"), notes = dir.file("notes.txt");
  writeFile(a, tagged("Song", "Band"));
  writeFile(notes, "plain text");
  // An empty folder with an audio file's name: it must not be taken for a file and get a row.
  testing::makeFolder(dir.file("folder.mp3"));
  EXPECT_TRUE(form->listView()->currentView()->viewport()->acceptDrops());

  const QList<QUrl> urls = {
      QUrl::fromLocalFile(QString::fromStdString(notes)),
      QUrl::fromLocalFile(QString::fromStdString(dir.file("folder.mp3"))),
      QUrl(QStringLiteral("https://example.org/remote.mp3")),
      QUrl::fromLocalFile(QString::fromStdString(dir.file("gone.mp3"))),
      QUrl::fromLocalFile(QString::fromStdString(a)),
  };
  // The rows of the first view stay for the second, so the new rows are looked up from the count
  // before the drop: 0 in the first round, 2 in the second. Of the five addresses only notes.txt
  // and a.mp3 give rows; a dropped file needs no audio extension.
  for (const char* view : {"Report1", "Icon1"}) {
    SCOPED_TRACE(view);
    trigger(view);
    const std::size_t before = form->rows().count();
    ASSERT_TRUE(drop(urls));
    ASSERT_EQ(form->rows().count(), before + 2);
    EXPECT_EQ(form->rows().track(before).location(), notes);
    EXPECT_EQ(form->rows().track(before + 1).location(), a);
    EXPECT_EQ(form->rows().track(before + 1).field(TField::artist), "Band");
    EXPECT_EQ(form->rows().track(before).status(), rsUntouched);
  }
  // The dropped files are a change a save writes.
  EXPECT_FALSE(form->state().ListSaved);
  EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(IntakeTest, DroppedFilesGoWhereTheyAreDroppedAndOneUndoTakesThemOut) {
  const std::string a = dir.file("a.mp3"), b = dir.file("b.mp3");
  writeFile(a, tagged("Song A", "Band"));
  writeFile(b, tagged("Song B", "Band"));
  const QList<QUrl> urls = {QUrl::fromLocalFile(QString::fromStdString(a)),
                            QUrl::fromLocalFile(QString::fromStdString(dir.file("gone.mp3"))),
                            QUrl::fromLocalFile(QString::fromStdString(b))};
  const std::vector<std::string> start = {"/m/0.mp3", "/m/1.mp3", "/m/2.mp3"};
  // The point is a function because row positions can be worked out only once the round's rows are
  // in the list, after addRows.
  struct TCase {
    const char* where;
    std::function<QPoint()> point;
    std::vector<std::string> after;
  };
  // The upper half of a row inserts before it and the lower half after it, so the lower half of
  // row 1 and the upper half of row 2 both insert at index 2. Below the last row the files are
  // appended.
  const TCase cases[] = {
      {"over the first half of row 0",
       [this] { return rowCenter(0) - QPoint(0, 4); },
       {a, b, "/m/0.mp3", "/m/1.mp3", "/m/2.mp3"}},
      {"over the second half of row 1",
       [this] { return rowCenter(1) + QPoint(0, 4); },
       {"/m/0.mp3", "/m/1.mp3", a, b, "/m/2.mp3"}},
      {"over the first half of row 2",
       [this] { return rowCenter(2) - QPoint(0, 4); },
       {"/m/0.mp3", "/m/1.mp3", a, b, "/m/2.mp3"}},
      {"below the last row",
       [this] { return belowTheRows(); },
       {"/m/0.mp3", "/m/1.mp3", "/m/2.mp3", a, b}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.where);
    form->rows().clear();
    addRows(start);
    ASSERT_TRUE(drop(urls, c.point()));
    EXPECT_EQ(locations(), c.after);
    EXPECT_EQ(form->history().undoName(), "Add dropped files");
    EXPECT_FALSE(form->state().ListSaved);
    // One undo takes out both rows and brings the saved mark back with them; redo must then put
    // them at the same place, not at the end.
    trigger("Undo1");
    EXPECT_EQ(locations(), start);
    EXPECT_TRUE(form->state().ListSaved);
    trigger("Redo1");
    EXPECT_EQ(locations(), c.after);
  }
}

TEST_F(IntakeTest, DroppedNamesArriveWithTheirBytesWhateverTheirEncoding) {
  const char* names[] = {
      "caf\xe9.mp3",       // Latin-1: not UTF-8, so no QString can carry it
      "Bj\xc3\xb6rk.mp3",  // UTF-8
      "50% a#b?c.mp3",     // bytes that a URL encodes
  };
  std::vector<std::string> paths;
  QByteArray uriList;
  // Encoding works on raw bytes and leaves only the slashes of the path alone, so \xe9 becomes
  // %E9, a space %20, % itself %25, # %23 and ? %3F. Each address ends in a line break, as a URI
  // list needs.
  for (const char* name : names) {
    paths.push_back(dir.file(name));
    writeFile(paths.back(), tagged("Song", "Band"));
    // The desktop names each dropped file by its percent-encoded bytes.
    uriList += QByteArray("file://") +
               QByteArray::fromStdString(paths.back()).toPercentEncoding(QByteArray("/")) +
               QByteArray("\r\n");
  }
  // The list is set as raw bytes rather than as QUrl objects made from a QString, which could not
  // hold the Latin-1 name.
  QMimeData data;
  data.setData(QStringLiteral("text/uri-list"), uriList);
  ASSERT_TRUE(drop(data));
  EXPECT_EQ(locations(), paths);
  for (const TTrack& row : form->rows().tracks()) {
    // The artist can only come from the file's tag, so it proves that the path kept in the row
    // still opens the right file.
    EXPECT_EQ(row.status(), rsUntouched) << row.location();
    EXPECT_EQ(row.field(TField::artist), "Band") << row.location();
  }
}

TEST_F(IntakeTest, DropRoadEndsWithTheWindow) {
  // Taken before FormDestroy, so the check afterwards is made on the very widget that accepted
  // drops until then.
  QWidget* viewport = form->listView()->currentView()->viewport();
  form->FormDestroy();
  EXPECT_FALSE(viewport->acceptDrops());
  const std::string a = dir.file("a.mp3");
  writeFile(a, "x");
  EXPECT_FALSE(drop({QUrl::fromLocalFile(QString::fromStdString(a))}));
  EXPECT_TRUE(form->rows().empty());
  // Creating the form again must restore the drop road, and the same file that was refused above
  // now gets its row.
  form->FormCreate();
  EXPECT_TRUE(drop({QUrl::fromLocalFile(QString::fromStdString(a))}));
  EXPECT_EQ(form->rows().count(), 1u);
}

}  // namespace
}  // namespace tunevine
