// tunevine-gui-walk-bench: times "Add recursive..." of a generated tree in the real window
// (the walk on the runner's worker, its rows reaching the model in batches, the views laid
// out and painted) beside "tunevine-cli scan" of the same tree run as its own process, and
// "Refresh" of a long list through the refresh wizard's window beside the core refresh of
// the same rows. Wrong results fail the run; slow ones only show.
#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_fixtures.h"
#include "bench/bench_process.h"
#include "bench/bench_report.h"
#include "bench/gui_bench_window.h"
#include "core/wizard/refresh_wizard_state.h"
#include "platform/qt/qt_job_runner.h"

namespace {

using namespace tunevine;
using namespace tunevine::bench;

// The refresh's goal is a time, not a ratio: well under a second for the window's whole work.
void printRefresh(const TRatioReport& report) {
  printRatio(report);
  std::printf("  in the window: %.3f s, goal under 1 s: %s\n", report.timings.subject.median,
              report.timings.subject.median < 1.0 ? "met" : "MISSED");
}

TPairTimings benchAddRecursive(TBenchWindow& window, const TAudioTree& tree, int repeats) {
  TForm1& form = window.form;
  const TTimedRun inWindow = [&] {
    form.rows().clear();
    settle(form);
    window.dialogs.then(tree.root());
    const double seconds = stopwatch([&] {
      form.action("Addrecursive1")->trigger();
      settle(form);
    });
    if (form.rows().count() != tree.fileCount() ||
        form.model()->rowCount() != static_cast<int>(tree.fileCount())) {
      throw TWrongResult("the window shows " + std::to_string(form.rows().count()) + " rows for " +
                         std::to_string(tree.fileCount()) + " files");
    }
    return seconds;
  };
  const TTimedRun cliScan = [&] {
    return stopwatch([&] { runProcess({TUNEVINE_CLI_PATH, "scan", tree.root()}); });
  };
  return timeBeside(repeats, inWindow, cliScan);
}

// A long list of rows with every status, a block of them selected, whose files are nowhere.
std::vector<TTrack> refreshFixture(std::size_t count) {
  std::vector<TTrack> rows;
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string location = "/nowhere/music/track " + std::to_string(i) + ".mp3";
    rows.emplace_back(TFieldTexts{{location.substr(location.rfind('/') + 1), "215", "Artist",
                                   "Title", "", "", "", "", "", location}},
                      kAllRowStatuses[(i * 7) % std::size(kAllRowStatuses)]);
    rows.back().setSelected(i >= count / 2 && i < count / 2 + 1000);
  }
  return rows;
}

// Runs drive in the refresh wizard once the menu item has shown it.
void inWizard(TForm1& form, const std::function<void(TForm4&)>& drive) {
  QTimer::singleShot(0, &form, [&form, drive] { drive(*form.refreshWizard()); });
  form.action("refreshlist1")->trigger();
}

template <typename T>
T& control(TForm4& wizard, const char* name) {
  T* found = wizard.findChild<T*>(QString::fromLatin1(name));
  if (!found) throw std::runtime_error(std::string("the wizard has no ") + name);
  return *found;
}

// Puts "Moved files" in the removal list through the window, as a user would.
void chooseMovedFiles(TForm1& form) {
  inWizard(form, [](TForm4& wizard) {
    auto& available = control<QListWidget>(wizard, "ListV1");
    for (QListWidgetItem* item :
         available.findItems(QStringLiteral("Moved files"), Qt::MatchExactly)) {
      item->setSelected(true);
    }
    control<QPushButton>(wizard, "Button3").click();
    control<QPushButton>(wizard, "Button1").click();
  });
  if (form.wizardState().removal.size() != 1) throw TWrongResult("Moved files was not moved");
}

TPairTimings benchRefresh(TBenchWindow& window, const std::vector<TTrack>& fixture, bool checkFiles,
                          int repeats) {
  TForm1& form = window.form;
  TRefreshWizardState core;  // the same choice, refreshed without a window
  core.removal = form.wizardState().removal;
  core.checkFiles = checkFiles;
  std::size_t expected = 0;
  const TTimedRun coreRefresh = [&] {
    TDocument rows;
    rows.appendMany(fixture);
    const double seconds = stopwatch([&] { core.refresh(rows); });
    expected = rows.count();
    return seconds;
  };
  const TTimedRun inWindow = [&] {
    form.rows().clear();
    form.rows().appendMany(fixture);
    settle(form);
    const double seconds = stopwatch([&] {
      inWizard(form, [checkFiles](TForm4& wizard) {
        auto& box = control<QCheckBox>(wizard, "CheckBox1");
        if (box.isChecked() != checkFiles) box.click();
        control<QPushButton>(wizard, "Button2").click();
      });
      settle(form);
    });
    if (form.rows().count() != expected || form.model()->rowCount() != static_cast<int>(expected)) {
      throw TWrongResult("the window's refresh kept other rows than the core's");
    }
    return seconds;
  };
  return timeBeside(repeats, inWindow, coreRefresh);
}

int run(bool quick) {
  // The walk bench's tree and a million rows; a few seconds' worth with --quick.
  const std::size_t treeFiles = quick ? 1000 : 20000, treeFolders = quick ? 100 : 2000;
  const std::size_t refreshRows = quick ? 20000 : 1000000;
  const int repeats = quick ? 2 : 5;
  std::printf("tunevine-gui-walk-bench: %s sizes, load %s\n", quick ? "quick" : "full",
              loadAverage().c_str());
  TScratchFolder scratch;
  const TAudioTree tree(scratch.file("music"), treeFiles, treeFolders, 1);
  tree.create();

  TQtJobRunner jobs;
  TBenchWindow window(jobs, scratch.file("trash"));
  jobs.setWindow(&window.form);

  printRatio({"add recursive, " + std::to_string(tree.fileCount()) + " files in " +
                  std::to_string(tree.folderCount()) + " folders",
              "tunevine-cli scan", benchAddRecursive(window, tree, repeats), 1.3});

  chooseMovedFiles(window.form);
  const std::vector<TTrack> fixture = refreshFixture(refreshRows);
  const std::string rows = std::to_string(refreshRows) + " rows";
  printRefresh({"window refresh, " + rows + ", no file test", "core refresh",
                benchRefresh(window, fixture, false, repeats), 0});
  printRefresh({"window refresh, " + rows + ", late file test", "core refresh",
                benchRefresh(window, fixture, true, quick ? 1 : 2), 0});
  window.checkAnswers();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return windowBenchMain("tunevine-gui-walk-bench", argc, argv, run);
}
