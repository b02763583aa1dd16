// The batch file-exists test against the plain rule (stat, an ordinary file), entry by
// entry, over random trees of files, folders named like files, links of every kind and
// folders that cannot be listed or searched, and over a file system that folds case.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/app/byte_string_table.h"
#include "core/files/file_exists.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::TTempDir;

// The rule, written out here on its own so that the batch is held against stat() itself.
bool plainRule(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct TComparison {
  std::string mismatches;  // one line per path on which the batch and the rule differ
  std::size_t existing = 0;
  std::size_t missing = 0;
};

TComparison compareWithPlainRule(const std::vector<std::string>& paths) {
  const std::vector<bool> batch = filesExist(paths);
  TComparison result;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const bool plain = plainRule(paths[i]);
    ++(plain ? result.existing : result.missing);
    if (batch[i] != plain) {
      result.mismatches += "\"" + paths[i] + "\": batch " + (batch[i] ? "true" : "false") +
                           ", stat " + (plain ? "true" : "false") + "\n";
    }
  }
  return result;
}

void makeLink(const std::string& target, const std::string& link) {
  if (::symlink(target.c_str(), link.c_str()) != 0) throw std::runtime_error("symlink " + link);
}

// A random tree and the paths asked about in it. Every folder holds a mix of what a list
// may point at; some folders are locked after they are filled.
class TRandomTree {
 public:
  TRandomTree(const std::string& root, unsigned seed) : root_(root), random_(seed) {
    const int folderCount = 3 + pick(5);
    for (int f = 0; f < folderCount; ++f) folders_.push_back(root_ + "/Album " + std::to_string(f));
    for (const std::string& folder : folders_) {
      testing::makeFolder(folder);
      fill(folder);
    }
    // Folders reached through a link, a folder that is not there, a file used as a folder.
    makeLink(folders_[0], root_ + "/linked album");
    testing::writeFile(root_ + "/plain file.mp3", "x");
    asked_ = folders_;
    asked_.insert(asked_.end(),
                  {root_ + "/linked album", root_ + "/gone album", root_ + "/plain file.mp3"});
    // Folders that cannot be listed, searched, or either (the owner's rights change
    // nothing for root, so the test also runs without them), and a link into one.
    const std::pair<const char*, mode_t> locked[] = {
        {"no listing", 0311}, {"no search", 0644}, {"no rights", 0}};
    for (const auto& [name, mode] : locked) {
      const std::string folder = root_ + "/" + name;
      testing::makeFolder(folder);
      fill(folder);
      testing::writeFile(folder + "/inside.mp3", "x");
      const std::string link = std::string("into ") + name + ".mp3";
      makeLink(folder + "/inside.mp3", folders_[2] + "/" + link);
      ::chmod(folder.c_str(), mode);
      asked_.push_back(folder);
      names_.insert(names_.end(), {"inside.mp3", link});
    }
  }

  // Each folder's names, some of them again and again so that folders with one entry and
  // folders with many are both asked about, in a random order.
  std::vector<std::string> paths() {
    std::vector<std::string> names = names_;
    names.insert(names.end(), {"missing.mp3", "SONG 0.MP3", ".", "..", "", "/", "//x.mp3"});
    std::vector<std::string> paths = {"", std::string("a\0b", 3), root_ + "/"};
    for (const std::string& folder : asked_) {
      const int wanted = pick(static_cast<int>(names.size()) + 1);
      for (int n = 0; n < wanted; ++n) {
        const std::string path = folder + "/" + names[pick(static_cast<int>(names.size()))];
        const int copies = 1 + pick(6);
        for (int c = 0; c < copies; ++c) paths.push_back(path);
      }
    }
    while (paths.size() < 5000) paths.insert(paths.end(), paths.begin(), paths.end());
    std::shuffle(paths.begin(), paths.end(), random_);
    return paths;
  }

 private:
  int pick(int below) { return static_cast<int>(random_() % static_cast<unsigned>(below)); }

  std::string name(const std::string& kind) {
    std::string made = kind + " " + std::to_string(names_.size()) + ".mp3";
    names_.push_back(made);
    return made;
  }

  void fill(const std::string& folder) {
    const int entries = 2 + pick(8);
    for (int e = 0; e < entries; ++e) {
      switch (pick(9)) {
        case 0:
        case 1:
          testing::writeFile(folder + "/" + name("song"), "x");
          break;
        case 2:
          testing::makeFolder(folder + "/" + name("folder"));
          break;
        case 3:
          testing::writeFile(folder + "/target.bin", "x");
          makeLink("target.bin", folder + "/" + name("link to file"));
          break;
        case 4:
          makeLink(folders_[0], folder + "/" + name("link to folder"));
          break;
        case 5:
          makeLink(folder + "/nothing", folder + "/" + name("dangling"));
          break;
        case 6: {
          const std::string loop = name("loop");
          makeLink(loop, folder + "/" + loop);
          break;
        }
        case 7:
          ::mkfifo((folder + "/" + name("pipe")).c_str(), 0644);
          break;
        default:
          testing::writeFile(folder + "/" + name("SONG"), "x");
      }
    }
  }

  std::string root_;
  std::mt19937 random_;
  std::vector<std::string> folders_;
  std::vector<std::string> asked_;  // folders whose names are asked about
  std::vector<std::string> names_;  // every name made, in whichever folder
};

TEST(FilesExist, AgreesWithStatOnRandomTrees) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TTempDir dir;
    TRandomTree tree(dir.path(), seed);
    const std::vector<std::string> paths = tree.paths();

    const TComparison asIs = compareWithPlainRule(paths);
    EXPECT_EQ(asIs.mismatches, "");
    EXPECT_GT(asIs.existing, 0u);
    EXPECT_GT(asIs.missing, 0u);

    // Where rights count, and with paths relative to the current folder as well.
    const bool sameWithoutRights = testing::runUnprivileged([&] {
      std::vector<std::string> withRelative = paths;
      if (::chdir(dir.path().c_str()) != 0) return false;
      for (const std::string& path : paths) {
        if (path.starts_with(dir.path() + "/")) {
          withRelative.push_back(path.substr(dir.path().size() + 1));
        }
      }
      const TComparison unprivileged = compareWithPlainRule(withRelative);
      std::fputs(unprivileged.mismatches.c_str(), stderr);
      return unprivileged.mismatches.empty();
    });
    EXPECT_TRUE(sameWithoutRights) << "the batch differs from stat without root's rights";
  }
}

// Two names whose hashes share their low 32 bits (all that a compact index of names would
// keep) must still be told apart by their bytes.
TEST(FilesExist, NamesWithTheSameHashAreToldApart) {
  std::unordered_map<std::uint32_t, std::string> seen;
  std::string listed;
  std::string asked;
  for (unsigned n = 0; listed.empty(); ++n) {
    const std::string name = "track " + std::to_string(n) + ".mp3";
    const auto [at, fresh] = seen.emplace(static_cast<std::uint32_t>(hashBytes(name)), name);
    if (!fresh) std::tie(listed, asked) = std::tie(at->second, name);
  }
  TTempDir dir;
  testing::writeFile(dir.file(listed), "x");
  for (const char* other : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"}) {
    testing::writeFile(dir.file(other), "x");
  }
  // The name asked about comes last, so that the folder's search right is shown by another.
  const std::vector<std::string> paths = {dir.file(listed),  dir.file("a.mp3"), dir.file("b.mp3"),
                                          dir.file("c.mp3"), dir.file("d.mp3"), dir.file(asked)};
  EXPECT_EQ(filesExist(paths), (std::vector<bool>{true, true, true, true, true, false}));
}

TEST(FilesExist, ShortAndEmptyBatches) {
  TTempDir dir;
  testing::writeFile(dir.file("a.mp3"), "x");
  EXPECT_TRUE(filesExist(std::vector<std::string>{}).empty());
  EXPECT_EQ(filesExist(std::vector<std::string>{dir.file("a.mp3"), dir.file("b.mp3")}),
            (std::vector<bool>{true, false}));
}

// A file system that folds case, where a name spelled otherwise than on the disk still
// names the file: the batch must not take its absence from the listing as the answer.
struct TFoldingMount {
  const char* name;
  const char* what;
  const char* make;   // makes the image IMG
  const char* mount;  // mounts IMG on DIR
  const char* unmount;
  const char* prepare;  // run in the mounted folder before the files are made; may be empty
};

void PrintTo(const TFoldingMount& mount, std::ostream* out) {
  *out << mount.what;
}

class FilesExistOnFoldingFileSystem : public ::testing::TestWithParam<TFoldingMount> {};

std::string filledIn(std::string command, const std::string& image, const std::string& folder) {
  for (const auto& [key, value] : {std::pair{"IMG", image}, std::pair{"DIR", folder}}) {
    for (std::size_t at; (at = command.find(key)) != std::string::npos;) {
      command.replace(at, 3, "'" + value + "'");
    }
  }
  return command + " >/dev/null 2>&1";
}

TEST_P(FilesExistOnFoldingFileSystem, AgreesWithStat) {
  const TFoldingMount& how = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "mounting " << how.what << " needs root";
  TTempDir dir;
  const std::string image = dir.file("disk.img");
  const std::string folder = dir.file("mounted");
  testing::makeFolder(folder);
  if (std::system(filledIn(how.make, image, folder).c_str()) != 0) {
    GTEST_SKIP() << "cannot make " << how.what << " here: " << how.make;
  }
  if (std::system(filledIn(how.mount, image, folder).c_str()) != 0) {
    GTEST_SKIP() << "cannot mount " << how.what << " here (" << how.mount << ")";
  }
  struct TUnmount {
    std::string command;
    ~TUnmount() {
      if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not unmount\n");
    }
  } unmount{filledIn(how.unmount, image, folder)};

  const std::string album = folder + "/Album";
  testing::makeFolder(album);
  if (*how.prepare && std::system(filledIn(how.prepare, image, album).c_str()) != 0) {
    GTEST_SKIP() << "cannot prepare a folding folder on " << how.what;
  }
  testing::writeFile(album + "/Song One.MP3", "x");
  testing::writeFile(album + "/track.mp3", "x");
  testing::makeFolder(album + "/Folder.mp3");
  std::vector<std::string> paths;
  for (const char* name : {"Song One.MP3", "song one.mp3", "SONG ONE.MP3", "TRACK.mp3", "track.mp3",
                           "folder.MP3", "Folder.mp3", "missing.mp3"}) {
    for (const std::string& in : {album, folder + "/ALBUM"}) {
      for (int copy = 0; copy < 4; ++copy) paths.push_back(in + "/" + name);
    }
  }
  if (!plainRule(album + "/song one.mp3")) {
    GTEST_SKIP() << how.what << " did not fold case here";
  }
  const TComparison comparison = compareWithPlainRule(paths);
  EXPECT_EQ(comparison.mismatches, "");
}

INSTANTIATE_TEST_SUITE_P(
    Mounts, FilesExistOnFoldingFileSystem,
    ::testing::Values(
        TFoldingMount{"VfatLoop", "vfat through a loop device", "mkfs.fat -C IMG 4096",
                      "mount -t vfat -o loop IMG DIR", "umount DIR", ""},
        TFoldingMount{"VfatFuse", "vfat through FUSE (fusefat)", "mkfs.fat -C IMG 4096",
                      "fusefat -o rw+ IMG DIR", "fusermount -u DIR", ""},
        TFoldingMount{"Ext4Casefold", "an ext4 folder with the casefold attribute",
                      "truncate -s 32M IMG && mkfs.ext4 -q -O casefold IMG",
                      "mount -t ext4 -o loop IMG DIR", "umount DIR", "chattr +F DIR"}),
    [](const ::testing::TestParamInfo<TFoldingMount>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace tunevine
