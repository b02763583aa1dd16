/*
 * Splits, resolves, encodes and decodes URIs as plain text, and turns file paths into URIs and
 * back. splitUri cuts a URI into views of the caller's text, resolveUriReference picks parts from
 * the reference and the base, and composeUri joins them into a new string. Decoding is left to
 * locationOfUri, which takes a URI already resolved, so that escaped dots are not mistaken for "."
 * or ".." segments. Nothing here keeps state, and text that is no proper URI is passed on rather
 * than reported.
 */
#include "core/playlist/uri.h"

#include <algorithm>

namespace tunevine {

namespace {

// Fixed ASCII ranges rather than the locale's idea of a letter: a byte from 0x80 up is outside
// them all and so gets escaped.
bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// -1 marks a byte that is no hex digit; percentDecode tests for it before it computes with the
// value.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Folds ASCII letters only ('F' is 70 and 'f' is 102, 32 apart); other bytes must match exactly.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

// Views into the text given to splitUri, which must outlive them. The flags tell an empty part
// from an absent one: "a?" has a query and "a" has none, and composeUri writes the "?" back only
// for the first.
struct TUriParts {
  std::string_view scheme;
  bool hasAuthority = false;
  std::string_view authority;
  std::string_view path;
  bool hasQuery = false;
  std::string_view query;
  bool hasFragment = false;
  std::string_view fragment;
};

TUriParts splitUri(std::string_view uri) {
  TUriParts parts;
  parts.scheme = uriSchemeOf(uri);
  // The extra byte is the ":". uriSchemeOf finds no scheme in "C:/a", which therefore stays whole
  // as a path.
  if (!parts.scheme.empty()) uri.remove_prefix(parts.scheme.size() + 1);
  if (const auto hash = uri.find('#'); hash != std::string_view::npos) {
    parts.hasFragment = true;
    parts.fragment = uri.substr(hash + 1);
    uri = uri.substr(0, hash);
  }
  if (const auto question = uri.find('?'); question != std::string_view::npos) {
    parts.hasQuery = true;
    parts.query = uri.substr(question + 1);
    uri = uri.substr(0, question);
  }
  if (uri.starts_with("//")) {
    parts.hasAuthority = true;
    const auto slash = uri.find('/', 2);
    // Without a slash the count is npos, which substr takes as the rest: "//host" is all
    // authority, with an empty path.
    parts.authority = uri.substr(2, slash == std::string_view::npos ? slash : slash - 2);
    uri = slash == std::string_view::npos ? std::string_view() : uri.substr(slash);
  }
  parts.path = uri;
  return parts;
}

// RFC 3986, section 5.2.4.
std::string removeDotSegments(std::string_view input) {
  // Segments move from input to output with their leading slash, and a ".." takes the last one off
  // again: "/a/b/../c" builds "/a/b", falls back to "/a" and ends as "/a/c".
  std::string output;
  while (!input.empty()) {
    if (input.starts_with("../")) {
      input.remove_prefix(3);
    } else if (input.starts_with("./")) {
      input.remove_prefix(2);
    } else if (input.starts_with("/./")) {
      input.remove_prefix(2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.starts_with("/../") || input == "/..") {
      // The slash after the dots stays as the start of the next segment. A ".." that finds nothing
      // in output to take away just vanishes, so "/../a" gives "/a".
      input = input.size() == 3 ? std::string_view("/") : input.substr(3);
      const auto last = output.rfind('/');
      output.erase(last == std::string::npos ? 0 : last);
    } else if (input == "." || input == "..") {
      input = {};
    } else {
      // The search skips a leading slash, so that a segment has at least one byte and the loop
      // moves on.
      const auto next = input.find('/', input.starts_with('/') ? 1 : 0);
      const std::string_view segment = input.substr(0, next);
      output.append(segment);
      input.remove_prefix(segment.size());
    }
  }
  return output;
}

// Puts path where the last segment of the base was: "/music/list.xspf" and "a.mp3" give
// "/music/a.mp3". A base with a host but no path needs the "/" added, or host and name would run
// together.
std::string mergePaths(const TUriParts& base, std::string_view path) {
  if (base.hasAuthority && base.path.empty()) return "/" + std::string(path);
  const auto slash = base.path.rfind('/');
  if (slash == std::string_view::npos) return std::string(path);
  return std::string(base.path.substr(0, slash + 1)).append(path);
}

std::string composeUri(std::string_view scheme, bool hasAuthority, std::string_view authority,
                       std::string_view path, bool hasQuery, std::string_view query,
                       bool hasFragment, std::string_view fragment) {
  std::string uri;
  if (!scheme.empty()) uri.append(scheme).append(":");
  if (hasAuthority) uri.append("//").append(authority);
  uri.append(path);
  if (hasQuery) uri.append("?").append(query);
  if (hasFragment) uri.append("#").append(fragment);
  return uri;
}

}  // namespace

std::string percentEncodePath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(path.size());
  // start may equal the size: after a closing "/" one empty segment follows, and the break ends
  // the loop there.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    // A segment "." or ".." would be taken away when the URI is resolved: its dots go
    // escaped, so that the name comes back as it was.
    const bool dotSegment = segment == "." || segment == "..";
    for (const char c : segment) {
      const auto byte = static_cast<unsigned char>(c);
      if (isUnreserved(byte) && !dotSegment) {
        encoded += c;
      } else {
        encoded += '%';
        // The unsigned byte keeps both indexes within 0 to 15: 0xC3 becomes "%C3".
        encoded += kHex[byte >> 4];
        encoded += kHex[byte & 15];
      }
    }
    if (end == path.size()) break;
    encoded += '/';
    start = end + 1;
  }
  return encoded;
}

std::string percentDecode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a "%4" at its end stays as it is. Each sequence is
    // decoded once: "%2541" gives "%41", not "A".
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
        hexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

std::string fileUriOfPath(std::string_view absolutePath) {
  return "file://" + percentEncodePath(absolutePath);
}

// The result is a view into text, empty when there is no scheme. A byte that no scheme may hold
// ends the search, so "music/a:b" has none.
std::string_view uriSchemeOf(std::string_view text) {
  if (text.empty() || !((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
    return {};
  }
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') return i == 1 ? std::string_view() : text.substr(0, i);  // "C:" is a drive
    const bool schemeChar = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!schemeChar) return {};
  }
  return {};
}

bool hasUriScheme(std::string_view text) {
  return !uriSchemeOf(text).empty();
}

bool isFileUri(std::string_view text) {
  return equalIgnoringCase(uriSchemeOf(text), "file");
}

bool isRemoteLocation(std::string_view text) {
  const std::string_view scheme = uriSchemeOf(text);
  return !scheme.empty() && text.substr(scheme.size()).starts_with("://") &&
         !equalIgnoringCase(scheme, "file");
}

// Tries the most complete reference first; what the reference lacks at its front comes from the
// base. Both splits are views into the arguments, while the result is a string of its own.
std::string resolveUriReference(std::string_view base, std::string_view reference) {
  const TUriParts ref = splitUri(reference);
  if (!ref.scheme.empty()) {
    return composeUri(ref.scheme, ref.hasAuthority, ref.authority, removeDotSegments(ref.path),
                      ref.hasQuery, ref.query, ref.hasFragment, ref.fragment);
  }
  const TUriParts b = splitUri(base);
  if (ref.hasAuthority) {
    return composeUri(b.scheme, true, ref.authority, removeDotSegments(ref.path), ref.hasQuery,
                      ref.query, ref.hasFragment, ref.fragment);
  }
  if (ref.path.empty()) {
    return composeUri(b.scheme, b.hasAuthority, b.authority, b.path, ref.hasQuery || b.hasQuery,
                      ref.hasQuery ? ref.query : b.query, ref.hasFragment, ref.fragment);
  }
  const std::string path = removeDotSegments(ref.path.starts_with('/') ? std::string(ref.path)
                                                                       : mergePaths(b, ref.path));
  return composeUri(b.scheme, b.hasAuthority, b.authority, path, ref.hasQuery, ref.query,
                    ref.hasFragment, ref.fragment);
}

std::string locationOfUri(std::string_view uri, PathStyle style) {
  const TUriParts parts = splitUri(uri);
  const bool local = parts.scheme.empty() ||
                     (equalIgnoringCase(parts.scheme, "file") &&
                      (parts.authority.empty() || equalIgnoringCase(parts.authority, "localhost")));
  if (!local) return std::string(uri);
  // Many writers leave "#" and "?" of a file name unescaped: for a file they are taken as
  // part of the name, since a local file has neither query nor fragment.
  std::string rawPath(parts.path);
  // Joined in the order they had in the text, and before decoding: "Mix #1.mp3" was split at its
  // "#" and is whole again here.
  if (parts.hasQuery) rawPath.append("?").append(parts.query);
  if (parts.hasFragment) rawPath.append("#").append(parts.fragment);
  std::string path = percentDecode(rawPath);
  // Only a path with a drive, as "/C:/music/a.mp3", loses its first slash and has the others
  // turned; any other path keeps its slashes in this style too.
  if (style == PathStyle::windows && path.size() >= 3 && path[0] == '/' && path[2] == ':') {
    path.erase(0, 1);
    std::ranges::replace(path, '/', '\\');
  }
  return path;
}

}  // namespace tunevine
