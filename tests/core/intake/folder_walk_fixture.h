#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/playlist_rows.h"
#include "support/tag_block.h"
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

}  // namespace tunevine::testing
