/*
 * Packs a track's texts into one allocated block, with ends_ marking where each stops.
 * Construction from texts, copying and setField go through setTexts, which rebuilds the whole
 * block.
 */
#include "core/document/track.h"

#include <cstring>
#include <stdexcept>

namespace tunevine {

// A long list's tracks lie side by side in one block: every byte of a track counts a
// million times.
static_assert(sizeof(TTrack) <= sizeof(void*) + 12 * sizeof(std::uint32_t));

TTrack::TTrack() = default;

TTrack::TTrack(const TFieldTexts& texts, TRowStatus status) : status_(status) {
  setTexts(texts);
}

TTrack::TTrack(const TTrack& other)
    : status_(other.status_), marks_(other.marks_), eightBitInfo_(other.eightBitInfo_) {
  setTexts(other.texts());
}

TTrack& TTrack::operator=(const TTrack& other) {
  // The copy is made first, so a failed allocation leaves this track as it was.
  if (this != &other) {
    TTrack copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void TTrack::throwFieldIndex() {
  throw std::out_of_range("track field");
}

TFieldTexts TTrack::texts() const {
  TFieldTexts all;
  for (TField which : kAllFields) all[which] = field(which);
  return all;
}

// A file name that ends the location is not stored: for "music/a.mp3" and "a.mp3", ends_[0] is
// just 5, the length of the tail. Both throwing steps, the size check and the allocation, come
// before any member changes.
void TTrack::setTexts(const TFieldTexts& all) {
  const std::string_view name = all[TField::fileName];
  const bool nameInLocation = !name.empty() && all[TField::location].ends_with(name);
  const std::size_t firstStored = nameInLocation ? 1 : 0;
  std::size_t total = 0;
  for (std::size_t i = firstStored; i < kFieldCount; ++i) total += all[i].size();
  if (total > UINT32_MAX) throw std::length_error("track texts too long");
  // The texts may point into text_: they are copied before the old block goes.
  std::unique_ptr<char[]> text(total ? new char[total] : nullptr);
  std::uint32_t end = 0;
  for (std::size_t i = firstStored; i < kFieldCount; ++i) {
    if (!all[i].empty()) std::memcpy(text.get() + end, all[i].data(), all[i].size());
    end += static_cast<std::uint32_t>(all[i].size());
    ends_[i] = end;
  }
  if (nameInLocation) ends_[0] = static_cast<std::uint32_t>(name.size());
  fileNameInLocation_ = nameInLocation;
  text_ = std::move(text);
}

// The views in all point into the present block, which setTexts keeps until they are copied. A new
// location that no longer ends with the file name makes the name stored by itself.
void TTrack::setField(TField which, std::string_view text) {
  TFieldTexts all = texts();
  all[which] = text;
  setTexts(all);
}

bool operator==(const TTrack& a, const TTrack& b) {
  return a.status_ == b.status_ && a.marks_ == b.marks_ && a.texts() == b.texts();
}

}  // namespace tunevine
