/*
 * Compares trashInfoPathValue with a table of paths and the escaped values expected for them.
 */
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
  // Escaping works byte by byte: \xc3\xa9 becomes %C3%A9. A "%20" already in a name becomes %2520,
  // so unescaping once gives the name back.
  const TCase cases[] = {
      {"/music/a-b_c.d~e.mp3", "/music/a-b_c.d~e.mp3"},
      {"/music/a b%20.mp3", "/music/a%20b%2520.mp3"},
      {"/m/\xe9t\xc3\xa9 #1?&=+.mp3", "/m/%E9t%C3%A9%20%231%3F%26%3D%2B.mp3"},
      {"/m/line\nbreak", "/m/line%0Abreak"},
  };
  for (const TCase& c : cases) EXPECT_EQ(trashInfoPathValue(c.path), c.value) << c.path;
}

}  // namespace
}  // namespace tunevine
