#include "platform/qt/qt_opener.h"

#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/app/system_error.h"
#include "platform/qt/native_text.h"

extern char** environ;

namespace tunevine {

namespace {

// Enough to say why; an opener that writes more is not telling a reason.
constexpr std::size_t kMaxReasonBytes = 1000;

std::string errorOutputOf(int file) {
  std::string text(kMaxReasonBytes, '\0');
  const ssize_t got = ::pread(file, text.data(), text.size(), 0);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace

TQtOpener::TQtOpener(std::string launcher) : launcher_(std::move(launcher)) {
  // Whether an opener gave up is known only when it ends; a few looks a second tell it soon
  // enough and cost nothing while none runs.
  reaper_.setInterval(200);
  connect(&reaper_, &QTimer::timeout, this, &TQtOpener::reap);
}

TQtOpener::~TQtOpener() {
  // An opener still running (xdg-open waits for the player on some desktops) is left to run.
  for (const TRunning& running : running_) ::close(running.errorOutput);
}

void TQtOpener::executefile(const std::string& path) {
  const std::string launcher =
      launcher_.empty()
          ? pathFromQString(QStandardPaths::findExecutable(QStringLiteral("xdg-open")))
          : launcher_;
  if (launcher.empty()) {
    reportFailure(path,
                  "no program to open it with was found: xdg-open (Debian package xdg-utils) is "
                  "not installed, or not on PATH.");
    return;
  }
  const std::string absolute =
      pathFromQString(QDir::current().absoluteFilePath(pathToQString(path)));
  const int errorOutput = ::memfd_create("tunevine-opener", MFD_CLOEXEC);
  if (errorOutput < 0) {
    reportFailure(path, "its opener cannot be started: " + systemReason(errno));
    return;
  }
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, errorOutput, STDERR_FILENO);
  std::string program = launcher;
  std::string argument = absolute;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int failed = ::posix_spawn(&pid, launcher.c_str(), &actions, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    ::close(errorOutput);
    reportFailure(path, launcher + " cannot be started: " + systemReason(failed));
    return;
  }
  running_.push_back({pid, errorOutput, path});
  if (!reaper_.isActive()) reaper_.start();
}

void TQtOpener::reap() {
  std::vector<std::pair<std::string, std::string>> failures;  // path, reason
  for (auto it = running_.begin(); it != running_.end();) {
    int status = 0;
    const pid_t done = ::waitpid(it->pid, &status, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR)) {
      ++it;
      continue;
    }
    if (done == it->pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      ::close(it->errorOutput);
    } else {
      std::string reason = errorOutputOf(it->errorOutput);
      ::close(it->errorOutput);
      if (reason.empty()) {
        reason = done != it->pid ? "its opener was lost."
                 : WIFSIGNALED(status)
                     ? "its opener was ended by signal " + std::to_string(WTERMSIG(status)) + "."
                     : "its opener ended with status " + std::to_string(WEXITSTATUS(status)) + ".";
      }
      failures.emplace_back(it->path, std::move(reason));
    }
    it = running_.erase(it);
  }
  if (running_.empty()) reaper_.stop();
  // Told after the list is settled: a report shows a box, whose loop runs this timer again.
  for (const auto& [path, reason] : failures) reportFailure(path, reason);
}

}  // namespace tunevine
