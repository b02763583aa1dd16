/*
 * Checks the conversions between playlist locations, which are plain paths or URLs, and the URIs
 * found in list files. References are first resolved against the address of their list; file URIs
 * are then decoded into paths, and paths are encoded into URIs for writing. The central rule is
 * that a path survives encoding and decoding byte for byte, whatever its character set. URIs that
 * do not name a local file pass through unchanged.
 */
#include "core/playlist/uri.h"

#include <gtest/gtest.h>

namespace tunevine {
namespace {

TEST(Uri, ResolvesReferencesAsTheStandardsExamplesSay) {
  // RFC 3986, section 5.4, against the base given there.
  const char* base = "http://a/b/c/d;p?q";
  const std::pair<const char*, const char*> cases[] = {
      {"gg:h", "gg:h"},  // "g:h" there: one letter and ":" is taken for a drive here
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {";x", "http://a/b/c/;x"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"./", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../g", "http://a/g"},
      {"../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/../y", "http://a/b/c/y"},
  };
  for (const auto& [reference, resolved] : cases) {
    SCOPED_TRACE(reference);
    EXPECT_EQ(resolveUriReference(base, reference), resolved);
  }
  // A list named by a relative path: the result keeps no scheme.
  EXPECT_EQ(resolveUriReference("lists/my.xspf", "a%20b.mp3"), "lists/a%20b.mp3");
  EXPECT_EQ(resolveUriReference("file:///l/my.xspf", "file:///m/a.mp3"), "file:///m/a.mp3");
}

TEST(Uri, PathsSurviveEncodingByteForByte) {
  const std::string every = [] {
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    return all;
  }();
  const std::string encoded = percentEncodePath("/" + every);
  EXPECT_EQ(encoded.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/%"),
            std::string::npos);
  EXPECT_EQ(locationOfUri(fileUriOfPath("/" + every)), "/" + every);
  EXPECT_EQ(fileUriOfPath("/m/caf\xE9 #1.mp3"), "file:///m/caf%E9%20%231.mp3");
  // A whole segment of "." or ".." is written with %2E, because plain dots would be folded away
  // when the URI is resolved and the path would change. Names such as ".d" and "..." are ordinary
  // and stay.
  EXPECT_EQ(fileUriOfPath("/a/../b/./c/.d/..."), "file:///a/%2E%2E/b/%2E/c/.d/...");
  EXPECT_EQ(locationOfUri(fileUriOfPath("/a/../b/./c")), "/a/../b/./c");
  EXPECT_EQ(percentDecode("100%"), "100%");
  // Only a "%" followed by two hex digits is decoded: %4a gives "J", while "%zz" and the cut-off
  // "%4" remain as text.
  EXPECT_EQ(percentDecode("%4a%zz%4"), "J%zz%4");
}

TEST(Uri, LocationsOfUris) {
  // An empty host and "localhost" both mean this machine, and the scheme matches in either case.
  // With another host the whole URI is the location, and a web address keeps its escapes.
  const std::pair<const char*, const char*> cases[] = {
      {"file:///m/a%20b.mp3", "/m/a b.mp3"},
      {"FILE://localhost/m/a.mp3", "/m/a.mp3"},
      {"file:///m/#1 hit.mp3", "/m/#1 hit.mp3"},  // left unescaped by its writer
      {"file://server/share/a.mp3", "file://server/share/a.mp3"},
      {"http://host/a%20b.mp3", "http://host/a%20b.mp3"},
      {"/m/plain.mp3", "/m/plain.mp3"},
  };
  for (const auto& [uri, location] : cases) {
    SCOPED_TRACE(uri);
    EXPECT_EQ(locationOfUri(uri), location);
  }
  // In the Windows style the slash before the drive letter goes, and the others become
  // backslashes.
  EXPECT_EQ(locationOfUri("file:///C:/m/a%20b.mp3", PathStyle::windows), "C:\\m\\a b.mp3");
  EXPECT_TRUE(isRemoteLocation("http://host/s"));
  EXPECT_TRUE(isRemoteLocation("rtsp+tcp://host/s"));
  EXPECT_FALSE(isRemoteLocation("file:///m/a.mp3"));
  EXPECT_FALSE(isRemoteLocation("C://x"));  // a drive letter, not a scheme
  EXPECT_FALSE(isRemoteLocation("/m/http://x"));
  // A scheme alone is not enough: "mailto:" has no "//" after it.
  EXPECT_FALSE(isRemoteLocation("mailto:x"));
}

}  // namespace
}  // namespace tunevine
