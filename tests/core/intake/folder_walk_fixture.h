#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/playlist_rows.h"
#include "support/temp_dir.h"

namespace tunevine::testing {

inline std::string currentFolder() {
  std::unique_ptr<char, decltype(&::free)> cwd(::getcwd(nullptr, 0), &::free);
  return cwd ? std::string(cwd.get()) : std::string();
}

// The walk moves the process's current folder; every test gets its own back afterwards.
class FolderWalkTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = currentFolder(); }
  void TearDown() override { ASSERT_EQ(::chdir(saved_.c_str()), 0); }

  std::string file(std::string_view name) const { return dir_.file(name); }
  const std::string& root() const { return dir_.path(); }

  TTempDir dir_;

 private:
  std::string saved_;
};

inline std::vector<std::string> locationsOf(const TPlaylistRows& rows) {
  std::vector<std::string> locations;
  for (const TPlaylistRow& row : rows.All()) locations.emplace_back(row.Location());
  return locations;
}

// An ID3v1 block: "TAG", title, artist, album (30 each), year (4), comment (30), genre.
inline std::string tagBlock(std::string_view title, std::string_view artist, std::string_view album,
                            std::string_view year, std::string_view comment, unsigned char genre) {
  std::string block(128, '\0');
  block.replace(0, 3, "TAG");
  block.replace(3, title.size(), title);
  block.replace(33, artist.size(), artist);
  block.replace(63, album.size(), album);
  block.replace(93, year.size(), year);
  block.replace(97, comment.size(), comment);
  block[127] = static_cast<char>(genre);
  return block;
}

}  // namespace tunevine::testing
