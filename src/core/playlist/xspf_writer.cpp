/*
 * Turns a document's rows into XSPF text and hands it to a sink piece by piece. Text fields first
 * become escaped UTF-8 in xmlText, then appendElement wraps them in their tags. Locations take one
 * step more: locationUri makes a URI of them before the escaping, so an "&" in a stream's address
 * ends as "&amp;" in the list. One TListLocations serves the whole list, and what it returns for a
 * path decides between a relative URI and a file URI.
 */
#include "core/playlist/xspf_writer.h"

#include <cstdint>
#include <string>

#include "core/files/path_style.h"
#include "core/playlist/uri.h"

namespace tunevine {

namespace {

// Writes the shortest form for the code. The ranges match the minimum values in decodeUtf8, so a
// sequence decoded there comes out byte for byte the same. 0xE9 takes the second branch: 0xC0 | 3
// and 0x80 | 0x29 give C3 A9.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The code point of a well-formed UTF-8 sequence at the start of text and its length, or a
// length of 0 (an overlong form, a surrogate, a cut or stray byte).
std::pair<std::uint32_t, std::size_t> decodeUtf8(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads the first byte unchecked, so text must not be empty; the loop condition in xmlText sees
  // to that.
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t code = 0;
  std::uint32_t minimum = 0;
  if (lead < 0x80) return {lead, 1};
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return {0, 0};
  }
  if (text.size() < length) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0, 0};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // C0 AF has the right bit pattern but decodes to 0x2F, below the two-byte minimum of 0x80, and
  // is refused.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
  return {code, length};
}

// Digits only, since the caller makes milliseconds by adding "000" to the text: "215" becomes
// "215000". A length such as "3:35" gives no duration.
bool isWholeSeconds(std::string_view text) {
  return !text.empty() && text.size() <= 12 &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The text goes out as it is, so it must be escaped already.
void appendElement(TTextSink& sink, std::string_view name, std::string_view text) {
  if (text.empty()) return;
  sink.append("      <");
  sink.append(name);
  sink.append('>');
  sink.append(text);
  sink.append("</");
  sink.append(name);
  sink.append(">\n");
}

std::string locationUri(std::string_view location, TListLocations& locations) {
  if (isRemoteLocation(location)) {
    // Kept as it stands, but for the bytes no URI may hold.
    std::string uri;
    for (const char c : location) {
      const auto byte = static_cast<unsigned char>(c);
      // "%" is not among the bytes encoded here, so a URI that is already percent-encoded is not
      // encoded twice.
      if (byte <= 0x20 || byte >= 0x7F) {
        uri += percentEncodePath(std::string_view(&c, 1));
      } else {
        uri += c;
      }
    }
    return uri;
  }
  const std::string_view named = locations(location);
  if (!isAbsolutePath(PathStyle::posix, named)) return percentEncodePath(named);
  return fileUriOfPath(location);
}

}  // namespace

std::string xmlText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    auto [code, length] = decodeUtf8(bytes);
    if (length == 0) {
      code = static_cast<unsigned char>(bytes[0]);  // Latin-1
      // Only one byte is taken, so decoding starts afresh at the next: the bytes E9 74 give "é"
      // and then "t".
      length = 1;
    }
    bytes.remove_prefix(length);
    if (code == '&') {
      out += "&amp;";
    } else if (code == '<') {
      out += "&lt;";
    } else if (code == '>') {
      out += "&gt;";
    } else if (code == '\r') {
      out += "&#13;";  // a bare CR would be read back as LF
    } else if ((code < 0x20 && code != '\t' && code != '\n') || code == 0xFFFE || code == 0xFFFF) {
      out += ' ';
    } else {
      appendUtf8(out, code);
    }
  }
  return out;
}

void writeXspfText(std::string_view listFileName, const TDocument& rows, TTextSink& sink,
                   TLocationForm form) {
  TListLocations locations(listFileName, form);
  sink.append(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">\n"
      "  <trackList>\n");
  for (const TTrack& row : rows.tracks()) {
    if (row.removed()) continue;
    sink.append("    <track>\n");
    appendElement(sink, "location", xmlText(locationUri(row.location(), locations)));
    appendElement(sink, "creator", xmlText(row.field(TField::artist)));
    appendElement(sink, "title", xmlText(row.field(TField::title)));
    appendElement(sink, "album", xmlText(row.field(TField::album)));
    if (isWholeSeconds(row.field(TField::length))) {
      appendElement(sink, "duration", std::string(row.field(TField::length)) + "000");
    }
    sink.append("    </track>\n");
    sink.flushIfFull();
  }
  sink.append("  </trackList>\n</playlist>\n");
}

}  // namespace tunevine
