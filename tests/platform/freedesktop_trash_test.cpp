// The desktop trash: where a file goes, with the record a file manager restores it from,
// and where it is refused.
#include "platform/freedesktop_trash.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "support/temp_dir.h"
#include "support/tmpfs_mount.h"

namespace tunevine {
namespace {

using testing::readFile;
using testing::TTempDir;
using testing::writeFile;

// Sets (or with nullopt removes) an environment variable for the life of the object.
class TEnvironment {
 public:
  // The old value is copied before the variable changes, since the pointer getenv returns may no
  // longer hold it after setenv or unsetenv.
  TEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~TEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name has to outlive the object; the uses here pass string
  // literals.
  const char* name_;
  // Stays empty when the variable was unset, so that the destructor unsets it again instead of
  // leaving it set to an empty text.
  std::optional<std::string> old_;
};

// Sorted, because a directory is read in no fixed order. A folder that cannot be opened gives an
// empty list, as the error code replaces the exception.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

unsigned modeOf(const std::string& path) {
  // Zeroed first, so a path that lstat cannot find yields mode 0, which no expected mode matches.
  struct stat info {};
  ::lstat(path.c_str(), &info);
  // The mask drops the file type and keeps the permissions with the setuid, setgid and sticky
  // bits.
  return info.st_mode & 07777;
}

// Where a file manager puts a trashed file back: the Path of its .trashinfo, unescaped, and
// made absolute from the folder that holds the trash.
std::string restoredPathOf(const std::string& info, const std::string& trashParent) {
  // The leading newline ties the match to the start of a line.
  const std::size_t start = info.find("\nPath=");
  if (start == std::string::npos) return {};
  // The 6 is the length of "\nPath=". In a last line without a newline the count becomes huge and
  // substr cuts it at the end of the text.
  const std::string value = info.substr(start + 6, info.find('\n', start + 6) - start - 6);
  std::string path;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Two more characters must follow the percent sign: "%E9" is read as hexadecimal 233 and
    // becomes the one byte \xe9. With the loop's own step, i moves on by three.
    if (value[i] == '%' && i + 2 < value.size()) {
      path += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += value[i];
    }
  }
  // With trashParent "/mnt", "album/song.mp3" becomes "/mnt/album/song.mp3"; an absolute path
  // ignores trashParent.
  return path.starts_with("/") ? path : trashParent + "/" + path;
}

// A home of the test's own, and a current folder of its own in which nothing may appear.
class FreedesktopTrashTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so both variables are already set. The old folder
  // is opened before chdir, as "." means another folder afterwards.
  FreedesktopTrashTest() {
    testing::makeFolder(elsewhere_.file("here"));
    saved_ = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    EXPECT_EQ(::chdir(elsewhere_.file("here").c_str()), 0);
  }
  ~FreedesktopTrashTest() override {
    // Done in the body, before the members' destructors remove the temporary folder that is still
    // the current one.
    EXPECT_EQ(::fchdir(saved_), 0);
    ::close(saved_);
    // Anything the trash wrote through a relative path during the test would show up here.
    EXPECT_EQ(namesIn(elsewhere_.file("here")), std::vector<std::string>{});
  }
  TTempDir home_;
  TTempDir elsewhere_;
  int saved_ = -1;
  // Has to be declared after home_, whose path it reads. Destruction runs in reverse, so the
  // variables are restored before the folders go.
  TEnvironment homeVariable_{"HOME", home_.path()};
  // Unset, so that the default place under HOME applies. A test that needs another value shadows
  // it with a local TEnvironment, which puts the unset state back at the end of the test.
  TEnvironment dataVariable_{"XDG_DATA_HOME", std::nullopt};
  TFreedesktopTrash trash_;
};

TEST_F(FreedesktopTrashTest, TheHomeTrashIsMadeWithItsParentsForOnlyTheUser) {
  testing::makeFolder(home_.file("music"));
  writeFile(home_.file("music/song.mp3"), "song");
  // No value means the file was moved; a refusal carries its reason as text.
  EXPECT_EQ(trash_.moveToTrash(home_.file("music/song.mp3")), std::nullopt);
  const std::string trash = home_.file(".local/share/Trash");
  EXPECT_EQ(readFile(trash + "/files/song.mp3"), "song");
  EXPECT_EQ(restoredPathOf(readFile(trash + "/info/song.mp3.trashinfo"), ""),
            home_.file("music/song.mp3"));
  // The home starts without any of these, so moveToTrash made them all, and the parents must be as
  // private as the trash itself.
  for (const std::string folder : {".local", ".local/share", ".local/share/Trash",
                                   ".local/share/Trash/files", ".local/share/Trash/info"}) {
    EXPECT_EQ(modeOf(home_.file(folder)), 0700u) << folder;
  }
  EXPECT_EQ(namesIn(home_.file("music")), std::vector<std::string>{});
}

TEST_F(FreedesktopTrashTest, AFileGoesToTheDataHomesTrashByteForByteAndKeepsEveryName) {
  const std::string data = home_.file("data");
  TEnvironment dataHome("XDG_DATA_HOME", data);
  testing::makeFolder(home_.file("music"));
  const std::string first = home_.file("music/a b%.mp3");
  // The single byte \xe9 is not valid UTF-8, so this name survives only if names are handled as
  // bytes.
  const std::string latin1 = home_.file("music/caf\xe9.mp3");
  writeFile(first, "first");
  writeFile(latin1, "latin1");
  EXPECT_EQ(trash_.moveToTrash(first), std::nullopt);
  writeFile(first, "second");  // the same name again: kept apart in the trash
  EXPECT_EQ(trash_.moveToTrash(first), std::nullopt);
  EXPECT_EQ(trash_.moveToTrash(latin1), std::nullopt);

  const std::string trash = data + "/Trash";
  const auto files = namesIn(trash + "/files");
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(readFile(trash + "/files/a b%.mp3"), "first");
  EXPECT_EQ(readFile(trash + "/files/caf\xe9.mp3"), "latin1");
  std::vector<std::string> infos;
  for (const std::string& name : files) infos.push_back(name + ".trashinfo");
  // Sorted again, because the added ending can change the order when one name is the beginning of
  // another.
  std::sort(infos.begin(), infos.end());
  EXPECT_EQ(namesIn(trash + "/info"), infos);
  int firsts = 0;
  for (const std::string& file : files) {
    const std::string info = readFile(trash + "/info/" + file + ".trashinfo");
    // The name given to the second copy is left open, so only this file is picked out by name; the
    // two others must both lead back to first.
    if (file.find("caf") == 0) {
      EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + home_.path() +
                                   "/music/caf%E9.mp3\nDeletionDate="))
          << info;
      continue;
    }
    ++firsts;
    // The space is byte 0x20 and the percent sign 0x25, hence %20 and %25.
    EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + home_.path() +
                                 "/music/a%20b%25.mp3\nDeletionDate="))
        << info;
    EXPECT_EQ(restoredPathOf(info, data), first);
  }
  EXPECT_EQ(firsts, 2);
  EXPECT_EQ(namesIn(home_.file("music")), std::vector<std::string>{});
}

TEST_F(FreedesktopTrashTest, AHomeTrashThatCannotBeMadeRefusesTheFileAndPutsItNowhereElse) {
  writeFile(home_.file("blocker"), "a file where a folder should be");
  // "blocker" is a regular file, so creating a folder beneath it fails with ENOTDIR, whose text is
  // looked for below.
  TEnvironment dataHome("XDG_DATA_HOME", home_.file("blocker/data"));
  writeFile(home_.file("song.mp3"), "song");
  const auto refusal = trash_.moveToTrash(home_.file("song.mp3"));
  ASSERT_TRUE(refusal.has_value());
  EXPECT_NE(refusal->find("Not a directory"), std::string::npos) << *refusal;
  EXPECT_EQ(readFile(home_.file("song.mp3")), "song");
  // HOME is still usable here, so a fallback to .local/share/Trash would add a name to this list.
  EXPECT_EQ(namesIn(home_.path()), (std::vector<std::string>{"blocker", "song.mp3"}));
}

TEST_F(FreedesktopTrashTest, AFileOnAnotherMountGoesToThatMountsTrashOrIsRefused) {
  testing::TTmpfsMount other("size=1m");
  if (!other.mounted()) GTEST_SKIP() << other.whyNot();
  const std::string uid = std::to_string(::getuid());
  testing::makeFolder(other.file("album"));
  writeFile(other.file("album/song.mp3"), "song");
  EXPECT_EQ(trash_.moveToTrash(other.file("album/song.mp3")), std::nullopt);
  const std::string trash = other.file(".Trash-" + uid);
  EXPECT_EQ(readFile(trash + "/files/song.mp3"), "song");
  EXPECT_EQ(modeOf(trash), 0700u);
  // Within a mount's own trash the path is written from the mount's top folder on.
  const std::string info = readFile(trash + "/info/song.mp3.trashinfo");
  EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=album/song.mp3\n")) << info;
  EXPECT_EQ(namesIn(home_.path()), std::vector<std::string>{});

  // An administrator's .Trash with the sticky bit takes a folder of the user's; without
  // the bit it is passed over.
  testing::makeFolder(other.file(".Trash"));
  // chmod is needed because makeFolder sets no sticky bit and its mode depends on the umask.
  ASSERT_EQ(::chmod(other.file(".Trash").c_str(), 01777), 0);
  writeFile(other.file("shared.mp3"), "shared");
  EXPECT_EQ(trash_.moveToTrash(other.file("shared.mp3")), std::nullopt);
  EXPECT_EQ(readFile(other.file(".Trash/" + uid + "/files/shared.mp3")), "shared");
  // .Trash still holds the user's folder from the step before, so only the missing sticky bit can
  // send the next file to .Trash-<uid>.
  ASSERT_EQ(::chmod(other.file(".Trash").c_str(), 0777), 0);
  writeFile(other.file("loose.mp3"), "loose");
  EXPECT_EQ(trash_.moveToTrash(other.file("loose.mp3")), std::nullopt);
  EXPECT_EQ(readFile(trash + "/files/loose.mp3"), "loose");

  // A mount where no trash can be made: the file is refused, not copied home.
  writeFile(other.file("kept.mp3"), "kept");
  // Both trash folders go first, so that the mount has none ready and would have to make one.
  std::filesystem::remove_all(trash);
  std::filesystem::remove_all(other.file(".Trash"));
  // A read-only mount stops root too, whom folder permissions would not hold back.
  ASSERT_EQ(::mount(nullptr, other.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  const auto refusal = trash_.moveToTrash(other.file("kept.mp3"));
  ::mount(nullptr, other.path().c_str(), nullptr, MS_REMOUNT, nullptr);
  EXPECT_EQ(refusal, "its disk has no trash folder that can take it");
  EXPECT_EQ(readFile(other.file("kept.mp3")), "kept");
  EXPECT_EQ(namesIn(home_.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace tunevine
