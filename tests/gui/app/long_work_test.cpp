// While a long job runs, the main window takes no commands: no shortcut, click, drop or
// double-click gets through, a close request asks whether to stop the job, and everything
// works again afterwards.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>

#include "platform/qt/qt_job_runner.h"
#include "support/form_fixture.h"

namespace tunevine {
namespace {

using testing::writeFile;

class LongWorkTest : public testing::TFormTest {
 protected:
  IJobRunner& jobRunner() override { return windowJobs; }
  void SetUp() override {
    TFormTest::SetUp();
    windowJobs.setWindow(form.get());
  }

  // Everything a user could do to the window, with what each changed.
  struct TTried {
    std::vector<bool> selected;
    bool saved = false;
    std::size_t rows = 0;
    bool dropTaken = false;
    bool closed = false;
    std::vector<std::string> opened;
  };
  TTried tryEverything(const std::string& dropped) {
    QAbstractItemView* view = form->listView()->currentView();
    opener.clear();
    TTried tried;
    QTest::keySequence(view, QKeySequence(QStringLiteral("Ctrl+A")));
    clickRow(1);
    tried.selected = selectedFlags();
    tried.saved = form->state().ListSaved;
    tried.dropTaken = drop({QUrl::fromLocalFile(QString::fromStdString(dropped))});
    tried.rows = form->rows().count();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rowCenter(0));
    tried.opened = opener.opened();
    tried.closed = form->close();
    return tried;
  }

  TQtJobRunner windowJobs;
};

TEST_F(LongWorkTest, TheWindowTakesNoCommandWhileAJobRuns) {
  addRows({"/m/0.mp3", "/m/1.mp3", "/m/2.mp3"});
  const std::string song = dir.file("song.mp3");
  writeFile(song, "audio");

  TTried meanwhile;
  dialogs.then(TButton::no);  // the job goes on, and the window stays
  windowJobs.run({"Adding files", [&](IJobControl& control) {
                    control.onUserThread([&] { meanwhile = tryEverything(song); });
                  }});
  EXPECT_EQ(meanwhile.selected, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(meanwhile.saved);
  EXPECT_FALSE(meanwhile.dropTaken);
  EXPECT_EQ(meanwhile.rows, 3u);
  EXPECT_TRUE(meanwhile.opened.empty());
  EXPECT_FALSE(meanwhile.closed);
  EXPECT_TRUE(form->isVisible());

  // The same gestures work once the job has ended (closing asks first: Cancel keeps it).
  dialogs.then(TButton::cancel);
  const TTried after = tryEverything(song);
  EXPECT_EQ(after.selected, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(after.saved);  // the click and the selection change nothing a save writes
  EXPECT_TRUE(after.dropTaken);
  EXPECT_EQ(after.rows, 4u);
  EXPECT_EQ(after.opened, std::vector<std::string>{"/m/0.mp3"});
  EXPECT_FALSE(after.closed);
  ASSERT_EQ(dialogs.boxTexts().size(), 2u);
  EXPECT_EQ(dialogs.boxTexts()[0],
            "\"Adding files\" is still running.\n\nCancel it and close the window?");
}

}  // namespace
}  // namespace tunevine
