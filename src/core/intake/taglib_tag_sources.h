#pragma once

#include <taglib/audioproperties.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/tpropertymap.h>

#include <string>

#include "core/intake/audio_tags.h"
#include "core/intake/tag_stack.h"

namespace tunevine {

// The tags of one file as TagLib reads them, in precedence order (see TTagStack).
class TTagSources {
 public:
  void add(std::string kind, const TagLib::PropertyMap& properties);
  void addId3v2(const TagLib::ID3v2::Tag& tag);
  void addId3v1(const TagLib::ID3v1::Tag& tag);

  // The columns, with the length from the file's audio properties (null: not known).
  TAudioTags columns(const TagLib::AudioProperties* properties) const;

 private:
  static TTagFields fieldsOf(const TagLib::PropertyMap& properties);

  TTagStack stack_;
};

}  // namespace tunevine
