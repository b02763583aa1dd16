#pragma once

#include <span>
#include <string>
#include <vector>

namespace tunevine {

// The values of an ID3v2 text field: its encoding byte (0 ISO-8859-1, 1 UTF-16 with a byte
// order mark, 2 UTF-16 big-endian, 3 UTF-8) and the bytes after it, split at the encoding's
// NUL, as UTF-8; empty values left out.
std::vector<std::string> id3v2TextValues(unsigned char encoding,
                                         std::span<const unsigned char> bytes);

// The comment of a COMM frame's body (encoding, language, description, text) when its
// description is empty; nothing otherwise (described comments are the encoders' notes).
std::vector<std::string> id3v2PlainComment(std::span<const unsigned char> body);

}  // namespace tunevine
