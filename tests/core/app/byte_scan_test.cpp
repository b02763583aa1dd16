#include "core/app/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace tunevine {
namespace {

// Every length across a few 16-byte blocks, with a needle (or a near miss) at every
// position, against the plain search.
TEST(ByteScan, FindsTheFirstNeedleAtEveryPositionAndLength) {
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {
      for (const char put : {'\t', '\r', '\\', '\x0b', '\0', '\xdc'}) {
        std::string text(length, 'a');
        if (at < length) text[at] = put;
        if (at + 3 < length) text[at + 3] = '\n';  // a later needle must not win
        const std::size_t expected = text.find_first_of(std::string_view("\\\t\n\r", 4));
        EXPECT_EQ((findFirstOf<'\\', '\t', '\n', '\r'>(text)),
                  expected == std::string::npos ? text.size() : expected)
            << "length " << length << ", byte " << int(put) << " at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace tunevine
