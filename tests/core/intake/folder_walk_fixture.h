#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/document/document.h"
#include "support/current_folder_test.h"
#include "support/tag_block.h"
#include "support/temp_dir.h"

namespace tunevine::testing {

// Every test gets a fresh folder, and its own current folder back afterwards.
class FolderWalkTest : public CurrentFolderTest {
 protected:
  std::string file(std::string_view name) const { return dir_.file(name); }
  const std::string& root() const { return dir_.path(); }
};

inline std::vector<std::string> locationsOf(const TDocument& rows) {
  std::vector<std::string> locations;
  for (const TTrack& row : rows.tracks()) locations.emplace_back(row.location());
  return locations;
}

}  // namespace tunevine::testing
