// The built tunevine-cli in a process of its own, where its standard input and output are
// real pipes, devices and files: lists read from pipes, written into them, and output that
// cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::TTempDir;

struct ProcessRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string readAll(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

// Runs the tool with standard input fed from input through a pipe, a small piece at a time
// with pauses between, so that the tool meets a pipe with no data yet. Standard output is
// captured, or goes to outFd when one is given. A fileLimit lowers the tool's limit on
// open descriptors, as "ulimit -n" would.
ProcessRun runTool(const std::vector<std::string>& args, const std::string& input = {},
                   int outFd = -1, rlim_t fileLimit = 0) {
  ::signal(SIGPIPE, SIG_IGN);  // feeding a tool that stopped reading fails instead
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(outFd >= 0 ? outFd : out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    if (fileLimit > 0) {
      const struct rlimit limit = {fileLimit, fileLimit};
      if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(126);
    }
    std::vector<char*> argv{const_cast<char*>(TUNEVINE_CLI_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(TUNEVINE_CLI_BINARY, argv.data());
    ::_exit(127);
  }
  for (int fd : {in[0], out[1], err[1]}) ::close(fd);
  std::thread feeder([&input, fd = in[1]] {
    constexpr std::size_t kPiece = 48 * 1024;
    for (std::size_t at = 0; at < input.size(); at += kPiece) {
      const std::string_view piece = std::string_view(input).substr(at, kPiece);
      if (::write(fd, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::close(fd);
  });
  std::future<std::string> errText = std::async(std::launch::async, readAll, err[0]);
  ProcessRun run;
  run.out = readAll(out[0]);
  run.err = errText.get();
  feeder.join();
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  }
  return run;
}

// A list of many entries, larger than a pipe holds, and the row lines read prints for it.
struct BigList {
  std::string text = "#EXTM3U\r\n";
  std::string rowLines;
  std::size_t rows = 0;
};

BigList bigList(std::size_t entries) {
  BigList list;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::string path = "/nowhere/song " + std::to_string(i) + ".mp3";
    list.text += "#EXTINF:," + std::to_string(i) + " - T\r\n" + path + "\r\n";
    list.rowLines += "rsDeleted\tsong " + std::to_string(i) + ".mp3\t\t" + std::to_string(i) +
                     "\tT\t\t\t\t\t\t" + path + "\n";
  }
  list.rows = entries;
  return list;
}

// A list given as a pipe is read to its end, however slowly it comes: by its name in
// /dev/stdin and as "-".
TEST(CliProcess, ReadsAListFromAPipeToItsEnd) {
  const BigList list = bigList(20'000);
  for (const char* name : {"/dev/stdin", "-"}) {
    SCOPED_TRACE(name);
    const ProcessRun run = runTool({"read", name}, list.text);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out == list.rowLines)
        << "rows printed: " << std::count(run.out.begin(), run.out.end(), '\n') << " of "
        << list.rows;
  }
}

// -o into the tool's own standard output (a pipe) streams the list after the row lines;
// -o - writes the list there in place of them.
TEST(CliProcess, WritesTheListIntoStandardOutput) {
  TTempDir dir;
  const std::string list = dir.file("in.m3u");
  testing::writeFile(list, "#EXTM3U\r\n#EXTINF:5,A - T\r\n/m/a.mp3\r\n");
  const std::string rowLine = "rsDeleted\ta.mp3\t5\tA\tT\t\t\t\t\t\t/m/a.mp3\n";
  const std::string listText = "#EXTM3U\r\n#EXTINF:5,A - T\r\n/m/a.mp3\r\n";

  const ProcessRun intoStdout = runTool({"read", list, "-o", "/dev/stdout"});
  EXPECT_EQ(intoStdout.status, 0) << intoStdout.err;
  EXPECT_EQ(intoStdout.out, rowLine + listText);

  const ProcessRun dash = runTool({"read", list, "-o", "-"});
  EXPECT_EQ(dash.status, 0) << dash.err;
  EXPECT_EQ(dash.out, listText);

  // Standard output appended to a file: the list follows the row lines there, and what the
  // file held before stays.
  const std::string log = dir.file("log.txt");
  testing::writeFile(log, "before\n");
  const int appended = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(appended, 0);
  const ProcessRun intoFile = runTool({"read", list, "-o", "/dev/stdout"}, {}, appended);
  ::close(appended);
  EXPECT_EQ(intoFile.status, 0) << intoFile.err;
  EXPECT_EQ(testing::readFile(log), "before\n" + rowLine + listText);
}

// -o naming the very file standard output is redirected to: the list after the row lines is
// the one that file would get on its own, its paths relative to the file's folder and its
// .m3u8 text in UTF-8.
TEST(CliProcess, AListIntoTheFileStandardOutputGoesToIsThatFilesList) {
  TTempDir dir;
  testing::makeFolder(dir.file("lists"));
  const std::string list = dir.file("in.m3u");
  testing::writeFile(list, "#EXTM3U\r\n#EXTINF:5,Caf\xe9 - T\r\nmusic/a.mp3\r\n");
  const std::string alone = dir.file("lists/alone.m3u8");
  const ProcessRun separate = runTool({"read", list, "-o", alone});
  ASSERT_EQ(separate.status, 0) << separate.err;
  const std::string aloneText = testing::readFile(alone);
  ASSERT_NE(aloneText.find("../music/a.mp3"), std::string::npos) << aloneText;
  ASSERT_NE(aloneText.find("Caf\xc3\xa9"), std::string::npos) << aloneText;

  const std::string own = dir.file("lists/own.m3u8");
  const int out = ::open(own.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(out, 0);
  const ProcessRun intoOwn = runTool({"read", list, "-o", own}, {}, out);
  ::close(out);
  ASSERT_EQ(intoOwn.status, 0) << intoOwn.err;
  const std::string ownText = testing::readFile(own);
  ASSERT_GE(ownText.size(), aloneText.size());
  EXPECT_EQ(ownText.substr(ownText.size() - aloneText.size()), aloneText);
  EXPECT_EQ(ownText.substr(0, ownText.size() - aloneText.size()).find("#EXTM3U"),
            std::string::npos);
}

// Standard output that cannot be written (a full device) ends the tool with status 1 and
// the system's reason; nothing is claimed done.
TEST(CliProcess, AFailedOutputIsReported) {
  TTempDir dir;
  const std::string list = dir.file("in.m3u");
  testing::writeFile(list, bigList(100).text);
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "this machine has no /dev/full";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"read", list}, std::vector<std::string>{"read", list, "-o", "-"},
        std::vector<std::string>{"--help"}}) {
    SCOPED_TRACE(args.back());
    const ProcessRun run = runTool(args, {}, full);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tunevine-cli: cannot write the output. No space left on device\n");
  }
  ::close(full);
}

// Runs "read -" on a pipe that is fed start and then filler for ever (`read <(cat
// /dev/zero)`), as long as the tool reads; kills it should it not end within a minute.
struct EndlessRun {
  ProcessRun run;
  long maxResidentKiB = 0;
  bool killed = false;
};

EndlessRun readEndless(const std::string& start, char filler) {
  ::signal(SIGPIPE, SIG_IGN);
  int in[2], err[2];
  if (::pipe(in) != 0 || ::pipe(err) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    for (int fd : {in[0], in[1], err[0], err[1], null}) ::close(fd);
    ::execl(TUNEVINE_CLI_BINARY, TUNEVINE_CLI_BINARY, "read", "-", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(err[1]);
  std::thread feeder([&start, filler, fd = in[1]] {
    std::string piece = start + std::string(64 * 1024, filler);
    while (::write(fd, piece.data(), piece.size()) > 0) piece.assign(64 * 1024, filler);
    ::close(fd);
  });
  std::future<std::string> errText = std::async(std::launch::async, readAll, err[0]);
  EndlessRun result;
  if (errText.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ::kill(child, SIGKILL);
    result.killed = true;
  }
  result.run.err = errText.get();
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) {
    result.run.status = WEXITSTATUS(status);
  }
  result.maxResidentKiB = usage.ru_maxrss;
  feeder.join();
  return result;
}

// Input that never ends and holds no line break stops the tool with an error, in bounded
// memory: at once when the first bytes cannot be the header, at the line limit after it.
TEST(CliProcess, EndlessInputWithoutLineBreaksEndsWithAnError) {
  struct Case {
    const char* name;
    std::string start;
    char filler;
    std::string err;
    long mostKiB;
  };
  const Case cases[] = {
      {"zeros", "", '\0', "Unknown file type.\n", 200 << 10},
      {"one endless line after the header", "#EXTM3U\r\n", 'x',
       "The list has a line too long to read.\nCannot read file \"standard input\". A line is "
       "longer than 268435456 bytes (256 MiB), the most a list line may hold; the rows before "
       "it were read\n",
       1 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EndlessRun result = readEndless(c.start, c.filler);
    EXPECT_FALSE(result.killed) << "still reading after a minute";
    EXPECT_EQ(result.run.status, 1);
    EXPECT_EQ(result.run.err, c.err);
    EXPECT_LT(result.maxResidentKiB, c.mostKiB);
  }
}

// A walk that cannot list a folder for want of descriptors ends with the reason and status
// 1, rather than passing the folder over as if it were empty.
TEST(CliProcess, AScanShortOfDescriptorsSaysSo) {
  TTempDir dir;
  testing::makeFolder(dir.file("music/sub"));
  testing::writeFile(dir.file("music/a.mp3"), "a");
  testing::writeFile(dir.file("music/sub/b.mp3"), "b");
  const ProcessRun run = runTool({"scan", dir.file("music")}, {}, -1, 5);
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.err.find("Too many open files"), std::string::npos) << run.err;
  // What was found before the walk stopped is still printed.
  EXPECT_EQ(run.out.find("sub/b.mp3"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tunevine
