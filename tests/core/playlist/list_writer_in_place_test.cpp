// A list written in place (a hard-linked list, one in a folder the user may not write): a
// crash in the middle leaves a copy of the old text to be found, and a failed write gives
// back the old text and the space it reserved.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/system_error.h"
#include "core/playlist/safe_file_replace.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::readFile;
using testing::TTempDir;
using testing::writeFile;

constexpr uid_t kNobody = 65534;

std::string linesOf(char letter, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += std::string(60, letter) + "\r\n";
  return text;
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct TChildSave {
  bool killed = false;
  int exitCode = -1;
  std::string message;  // what the save threw
};

struct TChildSetting {
  rlim_t sizeLimit = RLIM_INFINITY;  // the most a file may grow to
  bool killedAtLimit = true;         // the system kills the child there, or refuses the write
  bool asNobody = false;
  std::string cacheHome;  // XDG_CACHE_HOME, when given
};

// Saves text over list in a child process; a write past the size limit is a crash in the
// middle of the save.
TChildSave saveInChild(const std::string& list, const std::string& text, const TChildSetting& s) {
  int pipe[2];
  if (::pipe(pipe) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    if (s.asNobody &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
         ::setresuid(kNobody, kNobody, kNobody) != 0)) {
      ::_exit(3);
    }
    if (!s.cacheHome.empty()) ::setenv("XDG_CACHE_HOME", s.cacheHome.c_str(), 1);
    const struct rlimit noCore { 0, 0 };
    ::setrlimit(RLIMIT_CORE, &noCore);
    const struct rlimit size { s.sizeLimit, s.sizeLimit };
    ::setrlimit(RLIMIT_FSIZE, &size);
    ::signal(SIGXFSZ, s.killedAtLimit ? SIG_DFL : SIG_IGN);
    try {
      TSafeFileReplace::write(list, TNonRegularTarget::refuse,
                              [&](TTextSink& sink) { sink.append(text); });
    } catch (const TSystemError& error) {
      const std::string message = error.what();
      (void)!::write(pipe[1], message.data(), message.size());
      ::_exit(1);
    }
    ::_exit(0);
  }
  ::close(pipe[1]);
  TChildSave result;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
    result.message.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe[0]);
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child) {
    result.killed = WIFSIGNALED(status);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  }
  return result;
}

// Killed while it writes over a hard-linked list, a save leaves the list cut short and the
// old text in a copy beside it; a second crash keeps the first copy and makes another.
TEST(ListWriterInPlace, ACrashInTheMiddleLeavesTheOldTextBesideTheList) {
  TTempDir dir;
  const std::string list = dir.file("list.m3u");
  const std::string first = linesOf('a', 100 << 10);
  writeFile(list, first);
  ASSERT_EQ(::link(list.c_str(), dir.file("other-name").c_str()), 0);
  TChildSetting crash;
  crash.sizeLimit = 1 << 20;
  const std::string newText = linesOf('n', 2 << 20);

  const TChildSave killed = saveInChild(list, newText, crash);
  ASSERT_TRUE(killed.killed) << killed.message;
  EXPECT_NE(readFile(list), first);  // the crash did cut the list
  EXPECT_EQ(namesIn(dir.path()),
            (std::vector<std::string>{"list.m3u", "list.m3u.tunevine-backup", "other-name"}));
  EXPECT_EQ(readFile(dir.file("list.m3u.tunevine-backup")), first);

  const std::string cut = readFile(list);
  ASSERT_TRUE(saveInChild(list, newText, crash).killed);
  EXPECT_EQ(readFile(dir.file("list.m3u.tunevine-backup")), first);
  EXPECT_EQ(readFile(dir.file("list.m3u.tunevine-backup-2")), cut);

  // A save that ends well takes its copy away again.
  const TChildSave done = saveInChild(list, newText, {});
  EXPECT_EQ(done.exitCode, 0) << done.message;
  EXPECT_EQ(readFile(dir.file("other-name")), newText);
  EXPECT_EQ(namesIn(dir.path()).size(), 4u);
}

// A list in a folder the user may not write keeps its copy in the user's cache folder.
TEST(ListWriterInPlace, WithoutRoomBesideTheListTheCopyGoesToTheCache) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder to another user";
  TTempDir dir;
  testing::makeFolder(dir.file("lists"));
  testing::makeFolder(dir.file("cache"));
  ASSERT_EQ(::chown(dir.file("cache").c_str(), kNobody, kNobody), 0);
  const std::string list = dir.file("lists/list.m3u");
  const std::string old = linesOf('a', 1000);
  writeFile(list, old);
  ASSERT_EQ(::chmod(list.c_str(), 0666), 0);
  TChildSetting crash;
  crash.sizeLimit = 1 << 20;
  crash.asNobody = true;
  crash.cacheHome = dir.file("cache");

  ASSERT_TRUE(saveInChild(list, linesOf('n', 2 << 20), crash).killed);
  EXPECT_EQ(namesIn(dir.file("lists")), std::vector<std::string>{"list.m3u"});
  const std::string copy = dir.file("cache/tunevine/backups/list.m3u.tunevine-backup");
  EXPECT_EQ(readFile(copy), old);
  struct stat info {};
  ASSERT_EQ(::stat(dir.file("cache/tunevine").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
}

std::int64_t freeKiB(const std::string& folder) {
  ::sync();  // blocks freed by a file system's journal count once it has committed
  struct statvfs info {};
  ::statvfs(folder.c_str(), &info);
  return static_cast<std::int64_t>(info.f_bfree * info.f_frsize / 1024);
}

// A small file system of the kind given, mounted on a fresh folder for the test's lifetime.
class TSmallDisk {
 public:
  TSmallDisk(const std::string& format, const std::string& type) {
    if (::geteuid() != 0) {
      whyNot_ = "mounting needs root";
      return;
    }
    const std::string image = dir_.file("disk.img");
    path_ = dir_.file("mounted");
    testing::makeFolder(path_);
    const std::string make = format.empty() ? std::string("true")
                                            : "truncate -s 4M " + image + " && " + format + " " +
                                                  image + " >/dev/null 2>&1";
    const std::string mount = type == "tmpfs"
                                  ? "mount -t tmpfs -o size=4m tunevine-test " + path_
                                  : "mount -t " + type + " -o loop " + image + " " + path_;
    mounted_ = std::system((make + " && " + mount + " 2>/dev/null").c_str()) == 0;
    if (!mounted_) whyNot_ = "cannot mount " + type + " here (" + mount + ")";
  }
  ~TSmallDisk() {
    if (mounted_ && std::system(("umount " + path_).c_str()) != 0) {
      std::fprintf(stderr, "could not unmount %s\n", path_.c_str());
    }
  }
  bool mounted() const { return mounted_; }
  const std::string& whyNot() const { return whyNot_; }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  TTempDir dir_;
  std::string path_;
  bool mounted_ = false;
  std::string whyNot_;
};

// A write refused before it began (no room for the reservation) or halfway (ext2 reserves
// nothing; the file may grow no more) leaves the old list, gives back the space the save
// took (ext4 keeps what a refused reservation got), and leaves no copy behind.
TEST(ListWriterInPlace, AFailedWriteGivesBackTheOldTextAndTheSpace) {
  struct Case {
    const char* name;
    const char* format;  // the command that makes the image; empty for tmpfs
    const char* type;
    bool fillTheDisk;
    rlim_t sizeLimit;
    const char* reason;
  };
  const Case cases[] = {
      {"full tmpfs", "", "tmpfs", true, RLIM_INFINITY, "No space left on device"},
      {"full ext4", "mkfs.ext4 -q -F", "ext4", true, RLIM_INFINITY, "No space left on device"},
      {"full ext2", "mkfs.ext2 -q -F", "ext2", true, RLIM_INFINITY, "No space left on device"},
      {"ext2, the file may grow no more", "mkfs.ext2 -q -F", "ext2", false, 1 << 20,
       "File too large"},
  };
  std::string notMounted;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TSmallDisk disk(c.format, c.type);
    if (!disk.mounted()) {
      notMounted += std::string(c.name) + ": " + disk.whyNot() + "; ";
      continue;
    }
    const std::string list = disk.file("list.m3u");
    const std::string old = "#EXTM3U\r\n#EXTINF:1,A - T\r\n/m/a.mp3\r\n";
    writeFile(list, old);
    ASSERT_EQ(::link(list.c_str(), disk.file("other-name").c_str()), 0);
    if (c.fillTheDisk) {
      // Room left for the copy of the old text, not for the new one.
      const std::int64_t room = freeKiB(disk.path()) - 256;
      writeFile(disk.file("filler"), std::string(static_cast<std::size_t>(room) << 10, 'f'));
    }
    const std::int64_t before = freeKiB(disk.path());

    TChildSetting setting;
    setting.sizeLimit = c.sizeLimit;
    setting.killedAtLimit = false;
    const TChildSave failed = saveInChild(list, linesOf('n', 2 << 20), setting);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.message, "Cannot write file \"" + list + "\". " + c.reason);
    EXPECT_EQ(readFile(list), old);
    EXPECT_GE(freeKiB(disk.path()), before - 16);
    std::vector<std::string> names = namesIn(disk.path());
    std::erase(names, "lost+found");
    EXPECT_EQ(names.size(), c.fillTheDisk ? 3u : 2u);
  }
  if (!notMounted.empty()) GTEST_SKIP() << notMounted;
}

}  // namespace
}  // namespace tunevine
