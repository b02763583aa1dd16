// The desktop drag driver: the URLs it offers for the names, and how QDrag's answer ends
// the drag.
#include "gui/dragdrop/qt_drag_driver.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>
#include <optional>
#include <string>
#include <vector>

#include "core/dragdrop/drag_files_src.h"
#include "gui/kit/playlist_view.h"
#include "platform/qt/native_text.h"
#include "support/current_folder_test.h"

namespace tunevine {
namespace {

// Checks the MIME data built from file names byte for byte, and what a drag source reports for a
// given drop action. The first tests call the builders directly and compare formats, raw
// text/uri-list bytes and the paths read back from the URLs. The later ones hand a driver to a
// TDragFilesSrc by address, add one name and read the value Execute() returns. The driver is
// declared before the source, so it outlives it.
TEST(QtDragDriver, OffersEachNameAsAFileUrlOfItsExactBytes) {
  struct TCase {
    std::string name;
    QByteArray url;
  };
  const TCase cases[] = {
      {"/music/a b.mp3", "file:///music/a%20b.mp3"},
      {"/m/50% a#b?c;d.mp3", "file:///m/50%25%20a%23b%3Fc%3Bd.mp3"},
      // Latin-1 bytes, which are no UTF-8 and which no QString can carry.
      {"/m/caf\xe9.mp3", "file:///m/caf%E9.mp3"},
      {"/m/Bj\xc3\xb6rk.mp3", "file:///m/Bj%C3%B6rk.mp3"},
      // Two leading slashes make a path here, not a host.
      {"//server/share/x.mp3", "file:////server/share/x.mp3"},
  };
  std::vector<std::string> names;
  QByteArray uriList;
  for (const TCase& c : cases) {
    names.push_back(c.name);
    // Each entry ends in CRLF, the last one included, as text/uri-list has it, so the comparison
    // below covers the whole byte string.
    uriList += c.url + "\r\n";
  }
  const std::unique_ptr<QMimeData> data = fileListMimeData(names);
  EXPECT_EQ(data->formats(), QStringList{QStringLiteral("text/uri-list")});
  EXPECT_EQ(data->data(QStringLiteral("text/uri-list")), uriList);
  // What a target on this desktop makes of them (the list's own drop road, say).
  const QList<QUrl> urls = data->urls();
  // The loop indexes names by the number of URLs, so a longer URL list must stop the test here.
  ASSERT_EQ(urls.size(), static_cast<qsizetype>(names.size()));
  for (qsizetype i = 0; i < urls.size(); ++i) {
    EXPECT_TRUE(urls[i].isLocalFile()) << names[i];
    EXPECT_EQ(localPathOf(urls[i]), names[i]);
  }
}

TEST(QtDragDriver, TheListsRowsCarryTheirMarkBesideTheSameURLs) {
  const std::vector<std::string> names = {"/m/a.mp3", "/m/b c.mp3"};
  const std::unique_ptr<QMimeData> rows = listRowsMimeData(names);
  const std::unique_ptr<QMimeData> files = fileListMimeData(names);
  // The comparison is ordered: the plain URL list has to come before the rows' own format.
  EXPECT_EQ(rows->formats(),
            (QStringList{QStringLiteral("text/uri-list"), TPlaylistView::rowsDragFormat()}));
  EXPECT_EQ(rows->data(QStringLiteral("text/uri-list")),
            files->data(QStringLiteral("text/uri-list")));
  EXPECT_FALSE(files->hasFormat(TPlaylistView::rowsDragFormat()));
}

TEST(QtDragDriver, ARelativeNameIsOfferedFromTheCurrentFolder) {
  const std::string folder = testing::currentFolder();
  const std::unique_ptr<QMimeData> data = fileListMimeData({"sub/x.mp3"});
  ASSERT_EQ(data->urls().size(), 1);
  // The URL holds an absolute path: with /work as the current folder, "sub/x.mp3" reads back as
  // "/work/sub/x.mp3".
  EXPECT_EQ(localPathOf(data->urls()[0]), folder + "/sub/x.mp3");
}

// Ends every drag as QDrag::exec answered, through the driver's reading of that answer.
class TAnsweringDriver final : public IDragDriver {
 public:
  explicit TAnsweringDriver(Qt::DropAction performed) : performed_(performed) {}
  // Returns at once without a real drag or an event loop; the data object and the drop source are
  // not used.
  std::optional<TDragLoopEnd> runDrag(ole::TMyDataObject&, ole::TMyDropSource&,
                                      ole::TDword allowedEffect) override {
    // The source allows a copy and nothing else, which is why a performed move or link in the
    // table below counts as not completed.
    EXPECT_EQ(dropActionOf(allowedEffect), Qt::CopyAction);
    return dragLoopEndOf(performed_);
  }

 private:
  Qt::DropAction performed_;
};

TEST(QtDragDriver, OnlyAPerformedCopyCompletesACopyDrag) {
  struct TCase {
    Qt::DropAction performed;
    std::uint8_t result;
  };
  const TCase cases[] = {
      {Qt::CopyAction, TDragFilesSrc::kDropped},
      {Qt::IgnoreAction, TDragFilesSrc::kNotCompleted},
      {Qt::MoveAction, TDragFilesSrc::kNotCompleted},
      {Qt::TargetMoveAction, TDragFilesSrc::kNotCompleted},
      {Qt::LinkAction, TDragFilesSrc::kNotCompleted},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.performed));
    TAnsweringDriver driver(c.performed);
    TDragFilesSrc source;
    source.setDriver(&driver);
    source.AddFileName("/m/a.mp3");
    EXPECT_EQ(source.Execute(), c.result);
  }
}

TEST(QtDragDriver, NoDragStartsWithoutASource) {
  // The driver gets nothing to start a drag from, so Execute() has to report that nothing was
  // dragged, unlike a drag that ran and was not completed.
  TQtDragDriver driver;
  TDragFilesSrc source;
  source.setDriver(&driver);
  source.AddFileName("/m/a.mp3");
  EXPECT_EQ(source.Execute(), TDragFilesSrc::kNothingDragged);
}

}  // namespace
}  // namespace tunevine
