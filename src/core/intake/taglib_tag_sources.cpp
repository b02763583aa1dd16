/*
 * Turns TagLib's tag objects into lists of UTF-8 texts and gathers them for the merge into
 * columns. fieldsOf does the common part by looking up TagLib's property keys; addId3v2 and
 * addId3v1 then replace the genres it found, so that numbers are named from GenreNames. The order
 * of the add calls is the precedence, so the strongest tag has to be added first.
 */
#include "core/intake/taglib_tag_sources.h"

#include <taglib/textidentificationframe.h>

#include "core/intake/genre_names.h"
#include "core/intake/tag_text.h"

namespace tunevine {

namespace {

std::vector<std::string> utf8Values(const TagLib::PropertyMap& properties, const char* key) {
  std::vector<std::string> values;
  const auto found = properties.find(key);
  // A missing key gives an empty list, which leaves the column to a later tag.
  if (found == properties.end()) return values;
  for (const TagLib::String& value : found->second) values.push_back(value.to8Bit(true));
  return values;
}

std::vector<std::string> genresOf(const std::vector<std::string>& values) {
  std::vector<std::string> genres;
  for (const std::string& value : values) {
    // One value may hold several genres: "(13)(17)" adds two entries.
    for (std::string& genre : genreTexts(value)) genres.push_back(std::move(genre));
  }
  return genres;
}

}  // namespace

TTagFields TTagSources::fieldsOf(const TagLib::PropertyMap& properties) {
  TTagFields fields;
  fields.artist = utf8Values(properties, "ARTIST");
  fields.title = utf8Values(properties, "TITLE");
  fields.album = utf8Values(properties, "ALBUM");
  fields.date = utf8Values(properties, "DATE");
  if (fields.date.empty()) fields.date = utf8Values(properties, "YEAR");
  // The comment without a description; described ones (iTunNORM and the like) are the
  // encoders' own notes, kept under other keys.
  fields.comment = utf8Values(properties, "COMMENT");
  fields.genre = genresOf(utf8Values(properties, "GENRE"));
  fields.track = utf8Values(properties, "TRACKNUMBER");
  return fields;
}

void TTagSources::add(std::string kind, const TagLib::PropertyMap& properties) {
  stack_.add(std::move(kind), fieldsOf(properties));
}

void TTagSources::addId3v2(const TagLib::ID3v2::Tag& tag) {
  TTagFields fields = fieldsOf(tag.properties());
  // The frame's own values: TagLib's properties turn genre numbers into names of its own
  // table, and the genre names shown are those of GenreNames.
  std::vector<std::string> raw;
  const auto genreFrames = tag.frameListMap().find("TCON");
  if (genreFrames != tag.frameListMap().end()) {
    for (const TagLib::ID3v2::Frame* frame : genreFrames->second) {
      const auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame);
      // The list holds base class pointers; a genre frame that TagLib did not read as text gives
      // null and is skipped.
      if (!text) continue;
      for (const TagLib::String& value : text->fieldList()) raw.push_back(value.to8Bit(true));
    }
  }
  fields.genre = genresOf(raw);
  stack_.add("ID3v2." + std::to_string(tag.header()->majorVersion()), std::move(fields));
}

void TTagSources::addId3v1(const TagLib::ID3v1::Tag& tag) {
  TTagFields fields = fieldsOf(tag.properties());
  fields.genre.clear();
  // The stored number is looked up rather than TagLib's name for it; a number outside the table
  // leaves the genre empty.
  if (const unsigned int number = tag.genreNumber(); number < kGenreCount)
    fields.genre.emplace_back(GenreNames[number]);
  stack_.add("ID3v1", std::move(fields));
}

TAudioTags TTagSources::columns(const TagLib::AudioProperties* properties) const {
  // A length of 0 means not known and leaves the Length column empty.
  return stack_.columns(properties ? properties->lengthInMilliseconds() : 0);
}

}  // namespace tunevine
