// What a save does to the kind of file it finds at the target: devices, FIFOs and links to
// them, links the kernel would not follow, hard links, other users' files, read-only and
// sticky folders, a file mounted over another, names at the length limit, a killed save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/app/system_error.h"
#include "core/playlist/list_writer.h"
#include "core/playlist/safe_file_replace.h"
#include "support/temp_dir.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::readFile;
using testing::TTempDir;
using testing::writeFile;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr const char* kListText = "#EXTM3U\r\n#EXTINF:1,A - T\r\n/m/a.mp3\r\n";

TDocument oneRow() {
  TDocument rows;
  TFieldTexts items{{"", "1", "A", "T", "", "", "", "", "", "/m/a.mp3"}};
  rows.append(TTrack(testing::named("a.mp3", items), rsUntouched));
  return rows;
}

std::size_t entriesIn(const std::string& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

struct stat lstatOf(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info;
}

bool isRoot() {
  return ::geteuid() == 0;
}

// The message of the TSystemError the save throws; empty when it succeeds.
std::string saveError(const std::string& target, TNonRegularTarget nonRegular) {
  try {
    writeListFile(target, oneRow(), nonRegular);
  } catch (const TSystemError& error) {
    return error.what();
  }
  return {};
}

// A FIFO, a link to it and, as root, a character device: the window's save refuses each and
// leaves it as it was.
TEST(ListWriterTargets, TheWindowRefusesDevicesFifosAndLinksToThem) {
  TTempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0666), 0);
  ASSERT_EQ(::symlink("fifo", dir.file("link-to-fifo").c_str()), 0);
  std::vector<std::string> targets{"fifo", "link-to-fifo"};
  if (isRoot()) {
    ASSERT_EQ(::mknod(dir.file("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    targets.push_back("null");
  }
  for (const std::string& name : targets) {
    SCOPED_TRACE(name);
    const std::string target = dir.file(name);
    const struct stat before = lstatOf(target);
    const std::string message = saveError(target, TNonRegularTarget::refuse);
    EXPECT_EQ(message, "Cannot create file \"" + target +
                           "\". It is not a regular file (a device, a pipe or a socket), and a "
                           "list is saved only as one");
    const struct stat after = lstatOf(target);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
  EXPECT_EQ(entriesIn(dir.path()), targets.size());
  if (!isRoot()) GTEST_SKIP() << "the device case needs root to make a device node";
}

// Opens the FIFO for writing once its reader is there, and closes it: the reader sees the
// end. Releases a reader that a save failed to write to.
void releaseReader(const std::string& fifo) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      ::close(fd);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The command line streams into them: a reader of the FIFO gets the list's text, a null
// device takes it, a full one reports the system's reason, and each stays what it was.
TEST(ListWriterTargets, TheCommandLineStreamsIntoThem) {
  TTempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0666), 0);
  ASSERT_EQ(::symlink("fifo", dir.file("link-to-fifo").c_str()), 0);
  // A second name for the FIFO, which stays should a save replace the first.
  ASSERT_EQ(::link(dir.file("fifo").c_str(), dir.file("fifo-kept").c_str()), 0);
  for (const char* name : {"fifo", "link-to-fifo"}) {
    SCOPED_TRACE(name);
    std::future<std::string> reader =
        std::async(std::launch::async, [&] { return readFile(dir.file("fifo-kept")); });
    EXPECT_EQ(saveError(dir.file(name), TNonRegularTarget::stream), "");
    if (reader.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "nothing was written into the FIFO";
      releaseReader(dir.file("fifo-kept"));
    }
    EXPECT_EQ(reader.get(), kListText);
    EXPECT_TRUE(S_ISFIFO(lstatOf(dir.file("fifo")).st_mode));
  }
  EXPECT_TRUE(S_ISLNK(lstatOf(dir.file("link-to-fifo")).st_mode));

  if (!isRoot()) GTEST_SKIP() << "the device cases need root to make device nodes";
  ASSERT_EQ(::mknod(dir.file("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
  ASSERT_EQ(::mknod(dir.file("full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
  EXPECT_EQ(saveError(dir.file("null"), TNonRegularTarget::stream), "");
  EXPECT_TRUE(S_ISCHR(lstatOf(dir.file("null")).st_mode));
  EXPECT_EQ(saveError(dir.file("full"), TNonRegularTarget::stream),
            "Cannot write file \"" + dir.file("full") + "\". No space left on device");
  EXPECT_TRUE(S_ISCHR(lstatOf(dir.file("full")).st_mode));
  EXPECT_EQ(entriesIn(dir.path()), 5u);
}

// Into a FIFO the text goes out a block at a time once the check has passed: its reader has
// bytes before the writer is done, so a long list never stands whole in memory. A check that
// refuses, a Location no line can hold, or a writer without a check that fails halfway leaves
// the reader with nothing at all.
TEST(ListWriterTargets, AStreamGoesOutInBlocksOnlyAfterItsCheck) {
  TTempDir dir;
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  const std::string block(TTextSink::kPieceSize, 'x');

  std::atomic<std::size_t> received{0};
  std::future<void> reader = std::async(std::launch::async, [&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::vector<char> buffer(1 << 16);
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) received += got;
    ::close(fd);
  });
  bool sawBytesWhileWriting = false;
  TSafeFileReplace::write(
      fifo, TNonRegularTarget::stream,
      [&](TTextSink& sink) {
        sink.append(block);
        for (int wait = 0; wait < 2000 && received == 0; ++wait) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        sawBytesWhileWriting = received > 0;
        sink.append(block);
      },
      [] {});
  reader.get();
  EXPECT_TRUE(sawBytesWhileWriting);
  EXPECT_EQ(received, 2 * block.size());

  TDocument unfit;
  unfit.append(TTrack(TFieldTexts{{"b.mp3", "1", "A", "T", "", "", "", "", "", "/m/a\nb.mp3"}},
                      rsUntouched));
  const std::pair<const char*, std::function<void()>> failures[] = {
      {"a refusing check",
       [&] {
         TSafeFileReplace::write(
             fifo, TNonRegularTarget::stream, [&](TTextSink& sink) { sink.append(block); },
             [&] { throw TSystemError("refused"); });
       }},
      {"an unchecked writer failing halfway",
       [&] {
         TSafeFileReplace::write(fifo, TNonRegularTarget::stream, [&](TTextSink& sink) {
           sink.append(block);
           sink.append(block);
           throw TSystemError("failed");
         });
       }},
      {"a Location with an LF", [&] { writeListFile(fifo, unfit, TNonRegularTarget::stream); }},
  };
  for (const auto& [what, save] : failures) {
    SCOPED_TRACE(what);
    std::future<std::string> text = std::async(std::launch::async, [&] { return readFile(fifo); });
    EXPECT_THROW(save(), TSystemError);
    if (text.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "the save never opened the FIFO";
      releaseReader(fifo);
    }
    EXPECT_EQ(text.get().size(), 0u);  // the size alone: a failure would print megabytes
  }
}

// With fs.protected_symlinks on, the kernel will not follow another user's link in a
// world-writable sticky folder; a save through such a link must not replace what it names.
TEST(ListWriterTargets, ALinkTheKernelWouldNotFollowIsNotFollowed) {
  if (!isRoot()) GTEST_SKIP() << "needs root to give a link to another user";
  std::ifstream setting("/proc/sys/fs/protected_symlinks");
  int protectedSymlinks = 0;
  if (!(setting >> protectedSymlinks) || protectedSymlinks == 0) {
    GTEST_SKIP() << "fs.protected_symlinks is off on this machine, so the kernel follows "
                    "such a link too";
  }
  TTempDir dir;
  testing::makeFolder(dir.file("sticky"));
  ASSERT_EQ(::chmod(dir.file("sticky").c_str(), 01777), 0);
  writeFile(dir.file("victim"), "root's file");
  const std::string link = dir.file("sticky/list.m3u");
  ASSERT_EQ(::symlink(dir.file("victim").c_str(), link.c_str()), 0);
  ASSERT_EQ(::lchown(link.c_str(), kNobody, kNogroup), 0);

  const std::string message = saveError(link, TNonRegularTarget::refuse);
  EXPECT_EQ(message, "Cannot create file \"" + link + "\". Permission denied");
  EXPECT_EQ(readFile(dir.file("victim")), "root's file");
  EXPECT_TRUE(S_ISLNK(lstatOf(link).st_mode));
}

// The temporary file has a short name of its own, so a list named at the system's limit
// of 255 bytes is saved, new or replaced.
TEST(ListWriterTargets, ANameAtTheLengthLimitIsSaved) {
  TTempDir dir;
  const std::string list = dir.file(std::string(251, 'n') + ".m3u");
  EXPECT_EQ(saveError(list, TNonRegularTarget::refuse), "");
  EXPECT_EQ(saveError(list, TNonRegularTarget::refuse), "");
  EXPECT_EQ(readFile(list), kListText);
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// A save killed halfway leaves the old list as it was and nothing beside it.
TEST(ListWriterTargets, ASaveKilledHalfwayLeavesNothingBehind) {
  for (const bool listExists : {false, true}) {
    SCOPED_TRACE(listExists ? "replacing a list" : "a new list");
    TTempDir dir;
    const std::string list = dir.file("list.m3u");
    if (listExists) writeFile(list, "old text");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TSafeFileReplace::write(list, TNonRegularTarget::refuse, [](TTextSink& sink) {
        sink.append(std::string(3 << 20, 'x'));  // some of it on its way to the disk
        ::raise(SIGKILL);
      });
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(entriesIn(dir.path()), listExists ? 1u : 0u);
    if (listExists) {
      EXPECT_EQ(readFile(list), "old text");
    }
  }
}

// Where renaming a new file over the list is unsound or refused, the list is written in
// place: the save succeeds, and the file keeps its identity, its owner and its other names.
TEST(ListWriterTargets, ListsThatCannotBeRenamedOverAreWrittenInPlace) {
  if (!isRoot()) GTEST_SKIP() << "the cases need root to give files to another user";
  struct Case {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
    gid_t fileGroup;
    bool asNobody;  // saved by another user than the file's owner (root)
    bool hardLinked;
  };
  const Case cases[] = {
      {"writable list in a folder the user may not write", 0755, 0666, 0, true, false},
      {"world-writable list in a sticky folder", 01777, 0666, 0, true, false},
      {"another user's group-writable list", 0777, 0664, kNogroup, true, false},
      {"hard-linked list", 0755, 0644, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    testing::makeFolder(dir.file("lists"));
    const std::string list = dir.file("lists/list.m3u");
    writeFile(list, "old text, longer than the new one so that the cut shows");
    ASSERT_EQ(::chown(list.c_str(), 0, c.fileGroup), 0);
    ASSERT_EQ(::chmod(list.c_str(), c.fileMode), 0);
    if (c.hardLinked) {
      ASSERT_EQ(::link(list.c_str(), dir.file("other-name").c_str()), 0);
    }
    ASSERT_EQ(::chmod(dir.file("lists").c_str(), c.folderMode), 0);
    const ino_t inode = lstatOf(list).st_ino;

    const auto save = [&] { return saveError(list, TNonRegularTarget::refuse).empty(); };
    EXPECT_TRUE(c.asNobody ? testing::runUnprivileged(save) : save());
    EXPECT_EQ(readFile(list), kListText);
    if (c.hardLinked) {
      EXPECT_EQ(readFile(dir.file("other-name")), kListText);
    }
    const struct stat after = lstatOf(list);
    EXPECT_EQ(after.st_ino, inode);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_mode & 07777, c.fileMode);
    EXPECT_EQ(entriesIn(dir.file("lists")), 1u);
  }
}

// A list mounted over another name cannot be renamed over ("Device or resource busy"); it
// is written in place. Runs in a private mount namespace of a child process.
TEST(ListWriterTargets, AListMountedOverAnotherIsWrittenInPlace) {
  if (!isRoot()) GTEST_SKIP() << "mounting needs root";
  TTempDir dir;
  const std::string source = dir.file("source.m3u");
  const std::string list = dir.file("list.m3u");
  writeFile(source, "old text");
  writeFile(list, "hidden under the mount");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(source.c_str(), list.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      ::_exit(77);
    }
    ::_exit(saveError(list, TNonRegularTarget::refuse).empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "this machine lets no mount namespace be made";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readFile(source), kListText);
  EXPECT_EQ(readFile(list), "hidden under the mount");
}

}  // namespace
}  // namespace tunevine
