/*
 * Copies XML through unchanged except for a stray "&" or "<", which it escapes on the way. feed
 * adds each chunk to pending_ and calls step until that asks for more bytes; step goes by mode_,
 * and a call that takes bytes writes them out and may switch the mode. stepText judges "&" and
 * "<", stepMarkup follows a tag or DOCTYPE to its ">", and endTag notes in leaf_ that a text-only
 * element has opened, which makes stepText strict about the next "<". finish comes once, after the
 * last feed; mode_ and leaf_ are not reset, so an object serves one text.
 */
#include "core/playlist/xml_repair.h"

#include <algorithm>
#include <array>

#include "core/app/byte_scan.h"

namespace tunevine {

namespace {

// Longer than any reference a list holds; an "&" with no ";" within it starts none.
constexpr std::size_t kLongestReference = 40;

// Compared without prefix but with case: "x:title" matches, "Title" does not. An element that may
// hold others must not be listed, or the tags inside it would be turned into text.
constexpr std::array<std::string_view, 12> kTextOnlyElements = {
    "location", "identifier", "title",    "creator",  "annotation", "info",
    "image",    "album",      "trackNum", "duration", "license",    "date"};

// Bytes from 0x80 up pass as name bytes, so that names in UTF-8 are followed without decoding
// them.
bool isNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool isNameChar(char c) {
  return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// 1: text (after "&") starts a reference; 0: it does not; -1: not known yet.
int startsReference(std::string_view text, bool last) {
  std::size_t i = 0;
  // The text ran out before a decision: wait for more, unless the end of the input or the length
  // limit makes this a plain "&". For "&am" at the end of a chunk the answer is -1, at the end of
  // the input 0.
  const auto more = [&] { return !last && text.size() < kLongestReference ? -1 : 0; };
  if (i == text.size()) return more();
  if (text[i] == '#') {
    ++i;
    const bool hex = i < text.size() && text[i] == 'x';
    if (hex) ++i;
    const std::size_t digits = i;
    while (i < text.size() && (hex ? isHex(text[i]) : (text[i] >= '0' && text[i] <= '9'))) ++i;
    if (i == text.size()) return more();
    // At least one digit is required, so "&#;" is no reference.
    return i > digits && text[i] == ';' ? 1 : 0;
  }
  if (!isNameStart(text[i])) return 0;
  while (i < text.size() && isNameChar(text[i])) ++i;
  if (i == text.size()) return more();
  return text[i] == ';' ? 1 : 0;
}

std::string_view localPart(std::string_view name) {
  const auto colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

void TXmlRepair::feed(std::string_view bytes, std::string& out) {
  pending_.append(bytes);
  std::size_t done = 0;
  while (done < pending_.size()) {
    const std::size_t used = step(std::string_view(pending_).substr(done), false, out);
    if (used == 0) break;
    done += used;
  }
  // Erased once per call, not after each step, which would move the remaining bytes every time.
  pending_.erase(0, done);
}

void TXmlRepair::finish(std::string& out) {
  std::size_t done = 0;
  while (done < pending_.size()) {
    // With last set nothing is held back, so a step takes at least one byte; the minimum of 1
    // keeps the loop from standing still in any case.
    done += std::max<std::size_t>(1, step(std::string_view(pending_).substr(done), true, out));
  }
  pending_.clear();
}

std::size_t TXmlRepair::step(std::string_view pending, bool last, std::string& out) {
  // Copies up to and including end, then returns to the mode from before. While end is not found,
  // its first bytes may already be there: of "ab]]" only "ab" goes out, and "]]" waits for a
  // possible ">".
  const auto copyThrough = [&](std::string_view end) -> std::size_t {
    const auto at = pending.find(end);
    if (at == std::string_view::npos) {
      // All but the bytes that might start the end marker.
      const std::size_t safe =
          last ? pending.size() : pending.size() - std::min(pending.size(), end.size() - 1);
      out.append(pending.substr(0, safe));
      return safe;
    }
    out.append(pending.substr(0, at + end.size()));
    mode_ = afterSection_;
    return at + end.size();
  };
  switch (mode_) {
    case TMode::cdata:
      return copyThrough("]]>");
    case TMode::comment:
      return copyThrough("-->");
    case TMode::instruction:
      return copyThrough("?>");
    case TMode::markup:
    case TMode::doctype:
      return stepMarkup(pending, out);
    case TMode::text:
      return stepText(pending, last, out);
  }
  return pending.size();
}

std::size_t TXmlRepair::stepText(std::string_view pending, bool last, std::string& out) {
  const std::size_t special = findFirstOf<'&', '<'>(pending);
  if (special != 0) {
    const std::size_t run = std::min(special, pending.size());
    out.append(pending.substr(0, run));
    return run;
  }
  if (pending[0] == '&') {
    const int reference = startsReference(pending.substr(1), last);
    if (reference < 0) return 0;
    // Only the "&" itself is taken; what follows it is read on as ordinary text.
    out.append(reference ? "&" : "&amp;");
    return 1;
  }
  // A "<": what follows decides; a few bytes are enough except for a long end tag.
  const std::size_t needed = leaf_.empty() ? 9 : leaf_.size() + 3;
  // 9 is the length of "<![CDATA["; an end tag needs "</", the name and the byte after it. The 8
  // more make up for a short name such as "date", whose 7 bytes would not cover the CDATA marker.
  // A "</playlist>" that ends the input is shorter than the 17 bytes asked for and so waits for
  // finish.
  if (!last && pending.size() < needed + 8) return 0;
  afterSection_ = TMode::text;
  if (pending.starts_with("<![CDATA[")) {
    out.append("<![CDATA[");
    mode_ = TMode::cdata;
    return 9;
  }
  if (pending.starts_with("<!--")) {
    out.append("<!--");
    mode_ = TMode::comment;
    return 4;
  }
  if (!leaf_.empty()) {
    std::string_view rest = pending.substr(1);
    // The byte after the name must end it: "</titles>" does not close "title". leaf_ includes any
    // prefix, so "x:title" is closed only by an end tag with the same prefix.
    const bool closes = rest.starts_with('/') && rest.substr(1).starts_with(leaf_) &&
                        !(rest.size() > leaf_.size() + 1 && isNameChar(rest[leaf_.size() + 1]));
    if (!closes) {
      out.append("&lt;");
      return 1;
    }
    leaf_.clear();
  }
  if (pending.starts_with("<?")) {
    out.append("<?");
    mode_ = TMode::instruction;
    return 2;
  }
  mode_ = pending.starts_with("<!") ? TMode::doctype : TMode::markup;
  // What stepMarkup tracks starts afresh with each tag. The "<" goes into tag_ too, so that endTag
  // finds the name from index 1.
  tag_ = "<";
  lastInTag_ = '<';
  quote_ = 0;
  bracketDepth_ = 0;
  out += '<';
  return 1;
}

// Inside quotes only the matching quote counts, so that a ">" or a bracket in a value neither ends
// the tag nor changes the depth.
std::size_t TXmlRepair::stepMarkup(std::string_view pending, std::string& out) {
  // The bytes up to the next one that matters are copied as a run.
  const std::size_t run = quote_                    ? pending.find(quote_)
                          : mode_ == TMode::doctype ? findFirstOf<'"', '\'', '[', ']', '>'>(pending)
                                                    : findFirstOf<'"', '\'', '>'>(pending);
  if (run != 0) {
    const std::string_view plain = pending.substr(0, std::min(run, pending.size()));
    // The name is all that counts of a tag, and whether it closes itself.
    if (mode_ == TMode::markup && tag_.size() < 256) tag_.append(plain.substr(0, 256));
    // Quoted bytes are left out, and the closing quote is recorded further down: a tag whose last
    // value ends in "/" is thus not taken for one that closes itself.
    if (!quote_) {
      const auto last = plain.find_last_not_of(" \t\r\n");
      if (last != std::string_view::npos) lastInTag_ = plain[last];
    }
    out.append(plain);
    return plain.size();
  }
  const char c = pending[0];
  if (quote_) {
    quote_ = 0;
  } else if (c == '"' || c == '\'') {
    quote_ = c;
  } else if (c == '[') {
    ++bracketDepth_;
  } else if (c == ']') {
    --bracketDepth_;
  } else if (bracketDepth_ <= 0) {  // a ">"
    // Only a ">" outside the brackets ends the markup; the declarations inside a DOCTYPE's
    // brackets have their own, which are copied below. Tags do not stop at brackets, so their
    // depth stays 0.
    out += c;
    if (mode_ == TMode::markup) endTag();
    mode_ = TMode::text;
    return 1;
  }
  if (mode_ == TMode::markup && tag_.size() < 256) tag_ += c;
  lastInTag_ = c;
  out += c;
  return 1;
}

void TXmlRepair::endTag() {
  // "<name ...": a start tag, not an end tag nor one that closes itself.
  const std::string_view tag(tag_);
  if (tag.size() < 2 || tag[1] == '/' || lastInTag_ == '/') return;
  std::size_t end = 1;
  while (end < tag.size() && isNameChar(tag[end])) ++end;
  const std::string_view name = tag.substr(1, end - 1);
  if (std::ranges::find(kTextOnlyElements, localPart(name)) != kTextOnlyElements.end()) {
    // The name is copied out of tag_ with its prefix, for stepText to compare with the end tag.
    leaf_ = name;
  }
}

}  // namespace tunevine
