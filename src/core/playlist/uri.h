#pragma once

#include <string>
#include <string_view>

#include "core/files/path_style.h"

namespace tunevine {

// The bytes of a path as a URI path: every byte but the unreserved ASCII characters and "/"
// as %XX, so that any name (blanks, "#", "%", bytes that are not UTF-8) survives the trip.
std::string percentEncodePath(std::string_view path);

// %XX sequences as the bytes they stand for; a "%" not followed by two hex digits stays.
std::string percentDecode(std::string_view text);

// "file://" and the encoded path, for an absolute path.
std::string fileUriOfPath(std::string_view absolutePath);

// Whether text starts with a URI scheme and ":" ("http:", "file:"), and which one.
bool hasUriScheme(std::string_view text);
std::string_view uriSchemeOf(std::string_view text);

// Whether text starts with the scheme "file:", in any letter case.
bool isFileUri(std::string_view text);

// A line naming a stream or another remote resource ("http://host/s.mp3"): a scheme, then
// "//", and not a local file URI. Such a Location is kept as it stands.
bool isRemoteLocation(std::string_view text);

// Resolves a URI reference against a base URI as a browser does (RFC 3986, section 5.2).
// The base may lack a scheme (a relative list name); the result then lacks one too.
std::string resolveUriReference(std::string_view base, std::string_view reference);

// The Location a resolved URI names: the decoded path of a local file URI (or of a URI
// without scheme), the URI unchanged for anything else. Windows paths written as
// "file:///C:/music/a.mp3" become "C:\music\a.mp3" in that style.
std::string locationOfUri(std::string_view uri, PathStyle style = kNativePathStyle);

}  // namespace tunevine
