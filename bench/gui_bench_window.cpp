#include "bench/gui_bench_window.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tunevine::bench {

int windowBenchMain(const char* name, int argc, char** argv,
                    const std::function<int(bool quick)>& run) {
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--quick") {
      quick = true;
    } else {
      std::fprintf(stderr, "usage: %s [--quick]\n", name);
      return 2;
    }
  }
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  try {
    QApplication app(argc, argv);
    return run(quick);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", name, failure.what());
    return 1;
  }
}

TBenchWindow::TBenchWindow(IJobRunner& jobs) : form({dialogs, opener, jobs}) {
  form.show();
  form.activateWindow();
  settle(form);
  form.FormActivate();
}

void TBenchWindow::checkAnswers() const {
  if (!dialogs.unexpected().empty()) throw std::runtime_error(dialogs.unexpected().front());
}

void settle(TForm1& form) {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  form.listView()->currentView()->viewport()->repaint();
}

void runCliQuietly(std::initializer_list<const char*> words) {
  std::vector<const char*> argv = {"tunevine-cli"};
  argv.insert(argv.end(), words.begin(), words.end());
  argv.push_back(nullptr);
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) ::_exit(127);
    ::execv(TUNEVINE_CLI_PATH, const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(std::string("tunevine-cli ") + *words.begin() + " failed");
  }
}

}  // namespace tunevine::bench
