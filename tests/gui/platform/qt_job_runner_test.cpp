// The window's runner: the runners' contract with a real worker thread, and the progress
// window as the user sees it.
#include "platform/qt/qt_job_runner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>

#include "platform/qt/progress_window.h"
#include "support/job_runner_contract.h"

namespace tunevine::testing {

using namespace std::chrono_literals;

// Presses Cancel in the progress window as soon as it shows.
void pressCancelOnceShown(TQtJobRunner& runner) {
  // Allocated on the heap and owned by the application, because this function returns before the
  // job starts. The runner is held by reference and must outlive the polling.
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [&runner, poll] {
    TProgressWindow* window = runner.progressWindow();
    if (!window || !window->isVisible()) return;
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ProgressCancel")),
                      Qt::LeftButton);
    // Deleted later, not here, because this code is running inside the timer's own signal.
    poll->deleteLater();
  });
  poll->start(10);
}

// What the shared contract tests use to drive this runner: the runner itself, a thread check, and
// a way to have the job stopped from outside, here by a real click on Cancel.
struct TQtSide {
  // The stop comes from a button in the progress window, so a short showing delay keeps the tests
  // that stop a job quick.
  TQtJobRunner runner{{.showAfter = 50ms, .updateEvery = 20ms, .handOverEvery = 50ms}};

  bool onUserThread() const { return QThread::currentThread() == qApp->thread(); }
  void arrangeStop() { pressCancelOnceShown(runner); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, JobRunnerContract, TQtSide);

namespace {

TEST(QtJobRunner, RunsTheJobOffTheUserThread) {
  TQtJobRunner runner;
  // Starts as true, so a job that never ran fails the test too.
  bool onUserThread = true;
  runner.run({"Adding files",
              [&](IJobControl&) { onUserThread = QThread::currentThread() == qApp->thread(); }});
  EXPECT_FALSE(onUserThread);
}

TEST(QtJobRunner, QuickJobShowsNoWindow) {
  TQtJobRunner runner;
  bool shown = false;
  runner.run({"Adding files", [&](IJobControl& control) {
                control.report({"/music", "1 file found"});
                // Shorter than the default delay before the window shows, which the next test
                // finds to be at least 450 ms.
                std::this_thread::sleep_for(100ms);
                // The window belongs to the user-interface thread, so the worker asks for it there
                // rather than reading it directly.
                control.onUserThread([&] { shown = runner.progressWindow() != nullptr; });
              }});
  EXPECT_FALSE(shown);
}

TEST(QtJobRunner, LongJobShowsItsLatestProgressAFewTimesASecondUntilCancel) {
  TQtJobRunner runner;  // the timing the window uses
  std::atomic<int> reports = 0;
  const auto start = std::chrono::steady_clock::now();
  // Negative until the window is first seen.
  std::chrono::milliseconds shownAfter{-1};
  std::string countsShown;
  int updatesWhileShown = -1;
  std::chrono::milliseconds watched{0};

  // Watches the window for a second once it shows, then presses Cancel.
  QTimer poll;
  // The timer fires during runner.run, which keeps this thread's event loop going while the worker
  // reports.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TProgressWindow* window = runner.progressWindow();
    if (!window || !window->isVisible()) return;
    const auto now = std::chrono::steady_clock::now();
    if (shownAfter.count() < 0) {
      shownAfter = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
    }
    // If the window was first seen at 510 ms and it is now 1520 ms, watched is 1010 ms and the
    // checks go ahead.
    watched = std::chrono::duration_cast<std::chrono::milliseconds>(now - start) - shownAfter;
    if (watched < 1000ms) return;
    poll.stop();
    // Read before the click, because the window is gone once run returns.
    updatesWhileShown = window->updates();
    countsShown =
        window->findChild<QLabel*>(QStringLiteral("ProgressCounts"))->text().toStdString();
    EXPECT_EQ(window->windowTitle().toStdString(), "Adding files");
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ProgressCancel")),
                      Qt::LeftButton);
  });
  poll.start(10);

  const TJobEnd end =
      runner.run({"Adding files", [&](IJobControl& control) {
                    // Ends the loop if Cancel never comes, so a window that fails to show gives a
                    // failed test instead of one that hangs.
                    const auto giveUp = std::chrono::steady_clock::now() + 20s;
                    while (!control.stopRequested() && std::chrono::steady_clock::now() < giveUp) {
                      const int n = ++reports;
                      control.report({"/music/folder", std::to_string(n) + " files found"});
                      std::this_thread::sleep_for(50us);
                    }
                  }});
  EXPECT_EQ(end, TJobEnd::stopped);
  EXPECT_GE(shownAfter, 450ms);
  EXPECT_LT(shownAfter, 5000ms);
  // Thousands of reports, but the window changed a few times a second at most.
  EXPECT_GT(reports.load(), 100);
  EXPECT_GE(updatesWhileShown, 2);
  // Allows one update for each full 250 ms watched, plus two: with 1010 ms watched, 1010 / 250
  // gives 4, so at most 6.
  EXPECT_LE(updatesWhileShown, static_cast<int>(watched / 250ms) + 2);
  EXPECT_NE(countsShown.find(" files found"), std::string::npos) << countsShown;
  EXPECT_EQ(runner.progressWindow(), nullptr);
}

TEST(QtJobRunner, TheWindowWaitsWhileTheUserAnswersAQuestion) {
  TQtJobRunner runner{{.showAfter = 100ms, .updateEvery = 20ms, .handOverEvery = 50ms}};
  // These two start as true and the third as false, so a step that never ran fails its check.
  bool shownDuringQuestion = true;
  bool shownRightAfter = true;
  bool shownLater = false;
  runner.run({"Deleting files", [&](IJobControl& control) {
                // A question the user takes three times the window's delay to answer.
                control.onUserThread([&] {
                  QEventLoop box;  // as a modal box waits
                  QTimer::singleShot(300ms, &box, &QEventLoop::quit);
                  // The nested loop still delivers timer events, so the window would have its
                  // chance to appear over the question.
                  box.exec();
                  shownDuringQuestion = runner.progressWindow() != nullptr;
                });
                // By now 300 ms have passed since the start against a delay of 100 ms, so the
                // window would show here if the time spent on the question counted.
                control.onUserThread([&] { shownRightAfter = runner.progressWindow() != nullptr; });
                // The work after the answer gets its full time again, and then shows.
                std::this_thread::sleep_for(400ms);
                control.onUserThread([&] { shownLater = runner.progressWindow() != nullptr; });
              }});
  EXPECT_FALSE(shownDuringQuestion);
  EXPECT_FALSE(shownRightAfter);
  EXPECT_TRUE(shownLater);
}

}  // namespace
}  // namespace tunevine::testing
