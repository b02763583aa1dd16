#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/files/current_folder.h"
#include "support/temp_dir.h"

namespace tunevine::testing {

// The current folder as a plain text for comparisons; empty when the system cannot say.
inline std::string currentFolder() {
  return ::tunevine::currentFolder().value_or(std::string());
}

// For tests of code that moves the process's current folder: each test has a fresh
// temporary folder and gets its own current folder back afterwards.
class CurrentFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = currentFolder(); }
  void TearDown() override { ASSERT_EQ(::chdir(saved_.c_str()), 0); }

  TTempDir dir_;
  std::string saved_;
};

}  // namespace tunevine::testing
