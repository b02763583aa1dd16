// The window's file work: a batch on the window's runner whose question is answered in a
// real box on the user-interface thread.
#include "platform/qt/qt_file_work.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_job_runner.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::readFile;
using testing::TTempDir;
using testing::writeFile;

TEST(QtFileWork, AClashFromAWorkerIsAnsweredInTheWindowsBoxWithItsOwnButtons) {
  TTempDir dir;
  testing::makeFolder(dir.file("to"));
  std::vector<std::string> sources;
  for (const char* name : {"a.mp3", "b.mp3"}) {
    writeFile(dir.file(name), std::string("new ") + name);
    writeFile(dir.file("to/") + name, "old");
    sources.push_back(dir.file(name));
  }
  TQtDialogs windowDialogs;
  TQtFileWork work(windowDialogs);
  TQtJobRunner runner;
  TTransferReport report;
  std::vector<std::string> shownButtons;
  int boxes = 0;
  // The box runs its own loop on this thread while the job waits on the worker.
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    ++boxes;
    QAbstractButton* replaceAll = nullptr;
    for (QAbstractButton* button : box->buttons()) {
      shownButtons.push_back(button->text().toStdString());
      if (button->text() == QStringLiteral("Replace all")) replaceAll = button;
    }
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Skip"));
    if (replaceAll) {
      replaceAll->click();
    } else {
      box->reject();
    }
  });
  answerer.start(10);
  const TFileRequest request{TFileWorkKind::copy, sources, dir.file("to")};
  EXPECT_EQ(runner.run(fileWorkJob(work, request, report)), TJobEnd::finished);
  answerer.stop();
  EXPECT_EQ(boxes, 1);
  std::sort(shownButtons.begin(), shownButtons.end());
  EXPECT_EQ(shownButtons,
            (std::vector<std::string>{"Cancel", "Replace", "Replace all", "Skip", "Skip all"}));
  EXPECT_TRUE(report.allDone());
  EXPECT_EQ(readFile(dir.file("to/a.mp3")), "new a.mp3");
  EXPECT_EQ(readFile(dir.file("to/b.mp3")), "new b.mp3");
}

}  // namespace
}  // namespace tunevine
