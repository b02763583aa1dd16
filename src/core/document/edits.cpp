/*
 * Builds and compares sets of track places, tells a pure selection change from other edits, and
 * estimates the memory an edit holds. A set is either a run, kept as first_ and count_, or an
 * explicit list, and the code here reads both through size() and operator[]. TMeasure needs an
 * overload for each alternative of TEdit, or std::visit does not compile.
 */
#include "core/document/edits.h"

#include <stdexcept>

namespace tunevine {

TTrackSet TTrackSet::run(std::size_t first, std::size_t count) {
  if (first + count > UINT32_MAX) throw std::length_error("track places");
  TTrackSet set;
  set.first_ = static_cast<TTrackIndex>(first);
  set.count_ = count;
  return set;
}

// Strict ascent also rules out duplicates: {2, 5, 5} throws at the second 5. An empty or one-place
// list passes, since the loop starts at the second element.
TTrackSet TTrackSet::of(std::vector<TTrackIndex> places) {
  for (std::size_t i = 1; i < places.size(); ++i) {
    if (places[i] <= places[i - 1]) throw std::invalid_argument("track places out of order");
  }
  TTrackSet set;
  set.listed_ = true;
  set.places_ = std::move(places);
  return set;
}

// Compares the places and not the form, so run(3, 2) equals of({3, 4}).
bool operator==(const TTrackSet& a, const TTrackSet& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// An empty mask gives true as well, since no mark is left outside the selection.
bool changesOnlySelection(const TEdit& edit) {
  const auto* marks = std::get_if<TSetMarks>(&edit);
  return marks != nullptr && (marks->mask & ~TMarks(TMark::selected)).empty();
}

namespace {

std::size_t setBytes(const TTrackSet& set) {
  return set.contiguous() ? sizeof(TTrackSet)
                          : sizeof(TTrackSet) + set.size() * sizeof(TTrackIndex);
}

// TTrack does not store a file name that ends its location a second time, so its bytes count only
// when it stands apart.
std::size_t trackBytes(const TTrack& track) {
  return sizeof(TTrack) + track.textsAfterFileName().size() +
         (track.location().ends_with(track.fileName()) ? 0 : track.fileName().size());
}

}  // namespace

std::size_t editBytes(const TEdit& edit) {
  struct TMeasure {
    std::size_t operator()(const TInsertTracks& e) const {
      std::size_t bytes = setBytes(e.places);
      for (const TTrack& track : e.tracks) bytes += trackBytes(track);
      return bytes;
    }
    std::size_t operator()(const TRemoveTracks& e) const { return setBytes(e.places); }
    std::size_t operator()(const TReorderTracks& e) const {
      return e.oldIndexOfNew.size() * sizeof(TTrackIndex);
    }
    std::size_t operator()(const TSetStatus& e) const {
      return setBytes(e.places) + e.statuses.size();
    }
    std::size_t operator()(const TRelinkTracks& e) const {
      std::size_t bytes = 0;
      for (const auto& relink : e.relinks) {
        bytes += sizeof(relink) + relink.location.size() + relink.fileName.size();
      }
      return bytes;
    }
    std::size_t operator()(const TSetFileName& e) const { return sizeof(e) + e.fileName.size(); }
    std::size_t operator()(const TSetFields& e) const {
      std::size_t bytes = 0;
      for (const auto& change : e.changes) bytes += sizeof(change) + change.text.size();
      return bytes;
    }
    std::size_t operator()(const TSetMarks& e) const {
      return setBytes(e.places) + e.values.size();
    }
  };
  return sizeof(TEdit) + std::visit(TMeasure{}, edit);
}

}  // namespace tunevine
