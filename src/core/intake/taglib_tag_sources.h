#pragma once

#include <taglib/audioproperties.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/tpropertymap.h>

#include <string>
#include <vector>

#include "core/intake/audio_tags.h"

namespace tunevine {

// The tags of one file in precedence order; each column is taken from the first tag that
// has it, and the ID names every tag added.
class TTagSources {
 public:
  void add(std::string kind, const TagLib::PropertyMap& properties);
  void addId3v2(const TagLib::ID3v2::Tag& tag);
  void addId3v1(const TagLib::ID3v1::Tag& tag);

  // The columns, with the length from the file's audio properties (null: not known).
  TAudioTags columns(const TagLib::AudioProperties* properties) const;

 private:
  struct TFields {
    std::vector<std::string> artist, title, album, date, comment, genre, track;
  };
  static TFields fieldsOf(const TagLib::PropertyMap& properties);

  std::vector<std::string> kinds_;
  std::vector<TFields> fields_;
};

}  // namespace tunevine
