#include "platform/trash_info.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tunevine {
namespace {

TEST(TrashInfo, PathValueEscapesEveryByteButTheUnreservedOnes) {
  struct TCase {
    std::string path;
    std::string value;
  };
  const TCase cases[] = {
      {"/music/a-b_c.d~e.mp3", "/music/a-b_c.d~e.mp3"},
      {"/music/a b%20.mp3", "/music/a%20b%2520.mp3"},
      {"/m/\xe9t\xc3\xa9 #1?&=+.mp3", "/m/%E9t%C3%A9%20%231%3F%26%3D%2B.mp3"},
      {"/m/line\nbreak", "/m/line%0Abreak"},
  };
  for (const TCase& c : cases) EXPECT_EQ(trashInfoPathValue(c.path), c.value) << c.path;
}

TEST(TrashInfo, OnlyAnUnescapedPathOfTheTrashedFileIsRewritten) {
  const std::string date = "DeletionDate=2024-01-02T03:04:05\n";
  struct TCase {
    std::string info;
    std::optional<std::string> fixed;
  };
  const TCase cases[] = {
      {"[Trash Info]\nPath=/m/a b%.mp3\n" + date, "[Trash Info]\nPath=/m/a%20b%25.mp3\n" + date},
      {"[Trash Info]\nPath=/m/a%20b%25.mp3\n" + date, std::nullopt},  // written right
      {"[Trash Info]\nPath=a%20b%25.mp3\n" + date, std::nullopt},     // relative to its mount
      {"[Trash Info]\nPath=/m/a b%.mp3.old\n" + date, std::nullopt},  // another file's
  };
  for (const TCase& c : cases)
    EXPECT_EQ(escapedTrashInfo(c.info, "/m/a b%.mp3"), c.fixed) << c.info;
  const std::string plain = "[Trash Info]\nPath=/m/a.mp3\n" + date;
  EXPECT_EQ(escapedTrashInfo(plain, "/m/a.mp3"), std::nullopt);
}

}  // namespace
}  // namespace tunevine
