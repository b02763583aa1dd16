/*
 * Reads an XSPF list into rows. Each chunk from the source passes through the repair step and then
 * into Expat, whose callbacks follow the element depth to find playlist, trackList, track and the
 * track's fields. Field texts gather while a track is open, and its end tag turns them into a row,
 * with the location resolved against the base URI in force where it stood. Rows are appended
 * before the rest of the document has been checked, so a parse that fails later takes them out
 * again.
 */
#include "core/playlist/xspf_reader.h"

#ifndef XML_DTD
#define XML_DTD  // the entity expansion limits are declared only with it
#endif
#include <expat.h>

#include <array>
#include <memory>
#include <string>

#include "core/playlist/list_reader.h"
#include "core/playlist/uri.h"
#include "core/playlist/xml_repair.h"

namespace tunevine {

namespace {

constexpr std::size_t kChunkSize = 1 << 16;
constexpr char kNamespaceSeparator = '|';
// Expat reports the attribute as namespace, separator and local name, so this must use the same
// character as kNamespaceSeparator.
constexpr std::string_view kXmlBase = "http://www.w3.org/XML/1998/namespace|base";
// Entities may add this much text before their expansion is measured at all, and then
// no more than this factor over the bytes of the file itself.
constexpr unsigned long long kExpansionAllowance = 64 * 1024;
// When 20,000 bytes of the file have been parsed, the total including entity text may reach
// 160,000 bytes before Expat reports an error.
constexpr float kMaximumExpansion = 8.0F;

// The values index kFieldNames and fields_, so the order must match the names below. fNone equals
// fCount and is one past the end: test for it before indexing.
enum TXspfField { fLocation, fCreator, fTitle, fAlbum, fDuration, fCount, fNone = fCount };

constexpr std::array<std::string_view, fCount> kFieldNames = {"location", "creator", "title",
                                                              "album", "duration"};

// The last separator is the one that counts, since a namespace URI may contain the character and a
// local name cannot. The namespace itself is not checked, so lists that declare none or another
// one are read too.
std::string_view localName(const XML_Char* name) {
  const std::string_view whole(name);
  const auto separator = whole.rfind(kNamespaceSeparator);
  return separator == std::string_view::npos ? whole : whole.substr(separator + 1);
}

std::string_view trimmedXml(std::string_view text) {
  const auto start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

// "215000" milliseconds as "215"; anything but a whole number gives no length.
std::string secondsOfMilliseconds(std::string_view text) {
  text = trimmedXml(text);
  // Eighteen digits fit in 64 bits even after the 500 is added, so neither stoull nor the sum can
  // overflow.
  if (text.empty() || text.size() > 18 ||
      text.find_first_not_of("0123456789") != std::string_view::npos) {
    return {};
  }
  // Rounds to the nearest second: 215499 gives 215 and 215500 gives 216.
  return std::to_string((std::stoull(std::string(text)) + 500) / 1000);
}

class TXspfParser {
 public:
  // The list's name is percent-encoded so that a "#" or "?" in it is not taken for URI syntax.
  // With the relative name "my lists/a.xspf" the base is "my%20lists/a.xspf", and the reference
  // "b.mp3" resolves to "my%20lists/b.mp3".
  TXspfParser(std::string_view listFileName, PathStyle style, std::vector<TTrack>& out)
      : parser_(XML_ParserCreateNS(nullptr, kNamespaceSeparator)), style_(style), out_(out) {
    // The list's own place is the base of its relative locations.
    bases_.push_back(isAbsolutePath(PathStyle::posix, listFileName)
                         ? fileUriOfPath(listFileName)
                         : percentEncodePath(listFileName));
    // Expat keeps this pointer and passes it to each callback, so the object must not move while
    // the parser lives.
    XML_SetUserData(parser_.get(), this);
    XML_SetElementHandler(parser_.get(), &TXspfParser::onStart, &TXspfParser::onEnd);
    XML_SetCharacterDataHandler(parser_.get(), &TXspfParser::onText);
    XML_SetEntityDeclHandler(parser_.get(), &TXspfParser::onEntityDeclaration);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser_.get(), kExpansionAllowance);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser_.get(), kMaximumExpansion);
  }

  bool valid() const { return parser_ != nullptr; }

  // False after a syntax error or a refusal; the parser cannot go on after either.
  bool feed(const char* bytes, std::size_t size, bool last) {
    return XML_Parse(parser_.get(), bytes, static_cast<int>(size), last) == XML_STATUS_OK &&
           !refused_;
  }

 private:
  struct TParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
  };

  static TXspfParser& self(void* data) { return *static_cast<TXspfParser*>(data); }

  static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    TXspfParser& p = self(data);
    const std::size_t depth = ++p.depth_;  // the root is 1
    bool ownBase = false;
    for (const XML_Char** attribute = attributes; *attribute; attribute += 2) {
      if (std::string_view(attribute[0]) == kXmlBase) {
        std::string base = resolveUriReference(p.bases_.back(), trimmedXml(attribute[1]));
        // An element adds at most one entry to bases_, because onEnd removes only one.
        if (ownBase) {
          p.bases_.back() = std::move(base);
        } else {
          p.bases_.push_back(std::move(base));
        }
        ownBase = true;
      }
    }
    // Pushed for every element, with or without a base, to pair with the pop in onEnd.
    p.ownsBase_.push_back(ownBase);
    const std::string_view element = localName(name);
    if (depth == 1 && element != "playlist") p.refuse();
    if (depth == 2) p.inTrackList_ = element == "trackList";
    if (depth == 3) {
      p.inTrack_ = p.inTrackList_ && element == "track";
      p.fields_ = {};
      p.haveLocation_ = false;
    }
    if (depth == 4) p.field_ = fNone;
    if (depth == 4 && p.inTrack_) {
      for (int f = 0; f < fCount; ++f) {
        if (element == kFieldNames[f]) p.field_ = static_cast<TXspfField>(f);
      }
      // Dropping the field before the clear below keeps the first location's text. Any other
      // repeated field is cleared and collected anew, so its last occurrence counts.
      if (p.field_ == fLocation && p.haveLocation_) p.field_ = fNone;  // the first one counts
      if (p.field_ != fNone) p.fields_[p.field_].clear();
      // Copied now, because a base set on the location element itself is popped at its end tag,
      // before takeTrack runs.
      if (p.field_ == fLocation) p.locationBase_ = p.bases_.back();
    }
  }

  static void XMLCALL onEnd(void* data, const XML_Char*) {
    TXspfParser& p = self(data);
    const std::size_t depth = p.depth_;
    if (depth == 4) {
      if (p.field_ == fLocation) p.haveLocation_ = true;
      p.field_ = fNone;
    }
    if (depth == 3 && p.inTrack_) {
      p.takeTrack();
      p.inTrack_ = false;
    }
    // Undoes what onStart pushed for this element. The list's own base has no flag here and stays
    // at the bottom, so bases_.back() is valid at any depth.
    if (p.ownsBase_.back()) p.bases_.pop_back();
    p.ownsBase_.pop_back();
    --p.depth_;
  }

  static void XMLCALL onText(void* data, const XML_Char* text, int length) {
    TXspfParser& p = self(data);
    // Expat may deliver one text in several calls, hence the append. The depth test leaves out
    // text of elements nested inside a field.
    if (p.field_ != fNone && p.depth_ == 4) {
      p.fields_[p.field_].append(text, static_cast<std::size_t>(length));
    }
  }

  // Entities that name other entities are how a small file expands to gigabytes; a list
  // has no need of them.
  static void XMLCALL onEntityDeclaration(void* data, const XML_Char*, int, const XML_Char* value,
                                          int length, const XML_Char*, const XML_Char*,
                                          const XML_Char*, const XML_Char*) {
    // Expat passes a null value for an external or unparsed entity, and the value has no
    // terminating zero, so the length is needed.
    if (value && std::string_view(value, static_cast<std::size_t>(length)).find('&') !=
                     std::string_view::npos) {
      self(data).refuse();
    }
  }

  void refuse() {
    // XML_FALSE makes the stop final. Expat may still make a few callbacks before XML_Parse
    // returns, so the handlers must keep their stacks balanced after a refusal.
    refused_ = true;
    XML_StopParser(parser_.get(), XML_FALSE);
  }

  void takeTrack() {
    // A track without a location element gives no row.
    if (!haveLocation_) return;
    const std::string_view reference = trimmedXml(fields_[fLocation]);
    const std::string location =
        locationOfUri(resolveUriReference(locationBase_, reference), style_);
    const std::string length = secondsOfMilliseconds(fields_[fDuration]);
    TFieldTexts texts{};
    texts[TField::fileName] = namePartOf(style_, location);
    texts[TField::length] = length;
    texts[TField::artist] = trimmedXml(fields_[fCreator]);
    texts[TField::title] = trimmedXml(fields_[fTitle]);
    texts[TField::album] = trimmedXml(fields_[fAlbum]);
    texts[TField::location] = location;
    out_.emplace_back(texts, rsUntouched);
  }

  std::unique_ptr<XML_ParserStruct, TParserFree> parser_;
  PathStyle style_;
  std::vector<TTrack>& out_;
  // The base URIs in force: the list's own, then one for each open element with an
  // xml:base, so that deep nesting costs a bit per element rather than a copy of the base.
  std::vector<std::string> bases_;
  std::vector<bool> ownsBase_;  // for each open element
  std::size_t depth_ = 0;
  bool refused_ = false;
  bool inTrackList_ = false;
  bool inTrack_ = false;
  TXspfField field_ = fNone;
  bool haveLocation_ = false;
  std::string locationBase_;
  std::array<std::string, fCount> fields_;
};

}  // namespace

TReadOutcome parseXspfBody(IByteSource& source, std::string_view listFileName, PathStyle style,
                           std::vector<TTrack>& out) {
  // The caller's vector may already hold rows; only those added from here on are removed on
  // failure.
  const std::size_t rowsBefore = out.size();
  TXspfParser parser(listFileName, style, out);
  if (!parser.valid()) throw std::bad_alloc();
  auto chunk = std::make_unique_for_overwrite<char[]>(kChunkSize);
  TXmlRepair repair;
  std::string mended;
  for (;;) {
    const std::ptrdiff_t got = source.read(chunk.get(), kChunkSize);
    if (got < 0) return TReadOutcome::fileIOError;
    mended.clear();
    // The end of the source still needs a last call to the parser: it passes on the bytes the
    // repair held back and lets Expat report elements left open or an empty document.
    if (got == 0) {
      repair.finish(mended);
    } else {
      repair.feed({chunk.get(), static_cast<std::size_t>(got)}, mended);
    }
    if (!parser.feed(mended.data(), mended.size(), got == 0)) {
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(rowsBefore), out.end());
      return TReadOutcome::unknownFileType;
    }
    if (got == 0) return TReadOutcome::ok;
  }
}

}  // namespace tunevine
