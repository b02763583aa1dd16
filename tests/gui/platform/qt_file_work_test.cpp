// The window's file work: the desktop trash as Qt keeps it, and a batch on the window's
// runner whose question is answered in a real box on the user-interface thread.
#include "platform/qt/qt_file_work.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_job_runner.h"
#include "support/temp_dir.h"
#include "support/tmpfs_mount.h"

namespace tunevine {
namespace {

using testing::readFile;
using testing::TTempDir;
using testing::writeFile;

// Sets an environment variable for the life of the object.
class TEnvironment {
 public:
  TEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~TEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Where a file manager puts a trashed file back: the Path of its .trashinfo, unescaped, and
// made absolute from the folder that holds the trash.
std::string restoredPathOf(const std::string& info, const std::string& trashParent) {
  const std::size_t start = info.find("\nPath=");
  if (start == std::string::npos) return {};
  const std::string value = info.substr(start + 6, info.find('\n', start + 6) - start - 6);
  std::string path;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size()) {
      path += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += value[i];
    }
  }
  return path.starts_with("/") ? path : trashParent + "/" + path;
}

// A home of the test's own: the home trash is $XDG_DATA_HOME/Trash in it.
class QtTrashTest : public ::testing::Test {
 protected:
  QtTrashTest() { testing::makeFolder(data_); }
  TTempDir home_;
  const std::string data_ = home_.file("data");
  TEnvironment homeVariable_{"HOME", home_.path()};
  TEnvironment dataVariable_{"XDG_DATA_HOME", data_};
  TQtTrash trash_;
};

TEST_F(QtTrashTest, AFileGoesToTheHomeTrashWithATrashinfoToRestoreItFrom) {
  testing::makeFolder(home_.file("music"));
  const std::string first = home_.file("music/a b%.mp3");
  writeFile(first, "first");
  EXPECT_EQ(trash_.moveToTrash(first), std::nullopt);
  writeFile(first, "second");  // the same name again: kept apart in the trash
  EXPECT_EQ(trash_.moveToTrash(first), std::nullopt);

  const std::string trash = data_ + "/Trash";
  const auto files = namesIn(trash + "/files");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(readFile(trash + "/files/a b%.mp3"), "first");
  std::vector<std::string> infos = {files[0] + ".trashinfo", files[1] + ".trashinfo"};
  std::sort(infos.begin(), infos.end());
  EXPECT_EQ(namesIn(trash + "/info"), infos);
  for (const std::string& name : infos) {
    const std::string info = readFile(trash + "/info/" + name);
    EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + home_.path() +
                                 "/music/a%20b%25.mp3\nDeletionDate="))
        << info;
    EXPECT_EQ(restoredPathOf(info, data_), first);
  }
  EXPECT_EQ(namesIn(home_.file("music")), std::vector<std::string>{});
}

TEST_F(QtTrashTest, AFileOnAnotherMountGoesToThatMountsTrashOrIsRefused) {
  testing::TTmpfsMount other("size=1m");
  if (!other.mounted()) GTEST_SKIP() << other.whyNot();
  writeFile(other.file("song.mp3"), "song");
  EXPECT_EQ(trash_.moveToTrash(other.file("song.mp3")), std::nullopt);
  const std::string trash = other.file(".Trash-" + std::to_string(::getuid()));
  EXPECT_EQ(readFile(trash + "/files/song.mp3"), "song");
  // Within a mount's own trash the path may be written from the mount's top folder on.
  EXPECT_EQ(restoredPathOf(readFile(trash + "/info/song.mp3.trashinfo"), other.path()),
            other.file("song.mp3"));
  EXPECT_EQ(namesIn(data_), std::vector<std::string>{});

  // A mount where no trash can be made: the file is refused, not copied home.
  writeFile(other.file("kept.mp3"), "kept");
  std::filesystem::remove_all(trash);
  ASSERT_EQ(::mount(nullptr, other.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  const auto refusal = trash_.moveToTrash(other.file("kept.mp3"));
  ::mount(nullptr, other.path().c_str(), nullptr, MS_REMOUNT, nullptr);
  EXPECT_EQ(refusal, "its disk has no trash folder that can take it");
  EXPECT_EQ(readFile(other.file("kept.mp3")), "kept");
  EXPECT_EQ(namesIn(data_ + "/Trash/files"), std::vector<std::string>{});
}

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
