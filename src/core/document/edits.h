#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/document/track.h"

namespace tunevine {

// A track's place in the document, as the edits keep it: four bytes, so that the inverse
// of a sort of a million tracks costs four megabytes.
using TTrackIndex = std::uint32_t;

// Ascending places in the document: one run of them, or any set.
class TTrackSet {
 public:
  TTrackSet() = default;
  static TTrackSet run(std::size_t first, std::size_t count);
  // Places in ascending order, each once (else std::invalid_argument).
  static TTrackSet of(std::vector<TTrackIndex> places);

  std::size_t size() const { return listed_ ? places_.size() : count_; }
  bool empty() const { return size() == 0; }
  TTrackIndex operator[](std::size_t i) const {
    return listed_ ? places_[i] : static_cast<TTrackIndex>(first_ + i);
  }
  TTrackIndex front() const { return (*this)[0]; }
  TTrackIndex back() const { return (*this)[size() - 1]; }
  // One run with no gap (also when given as a set).
  bool contiguous() const { return empty() || back() - front() + 1 == size(); }

  friend bool operator==(const TTrackSet& a, const TTrackSet& b);

 private:
  bool listed_ = false;
  TTrackIndex first_ = 0;
  std::size_t count_ = 0;
  std::vector<TTrackIndex> places_;
};

// The named edits: every change of a document's tracks is one of these, applied by
// TDocument::apply, which can hand back the edit that undoes it.

// Puts tracks[i] at places[i] of the document as it is afterwards (places ascending).
struct TInsertTracks {
  TTrackSet places;
  std::vector<TTrack> tracks;
};

// Takes the tracks at the given places out; those after them move up.
struct TRemoveTracks {
  TTrackSet places;
};

// Puts the track that stood at oldIndexOfNew[i] at place i: a permutation of every place.
struct TReorderTracks {
  std::vector<TTrackIndex> oldIndexOfNew;
};

// Gives each listed track its status (one status for all when only one is given).
struct TSetStatus {
  TTrackSet places;
  std::vector<TRowStatus> statuses;
};

// Points tracks at other files: a new location, the file name that goes with it, and the
// status that says how the track got there.
struct TRelinkTracks {
  struct TRelink {
    TTrackIndex place;
    std::string location;
    std::string fileName;
    TRowStatus status;
  };
  std::vector<TRelink> relinks;
};

// The shown name of one track, while its file keeps its own.
struct TSetFileName {
  TTrackIndex place;
  std::string fileName;
};

// Any texts of any tracks.
struct TSetFields {
  struct TChange {
    TTrackIndex place;
    TField field;
    std::string text;
  };
  std::vector<TChange> changes;
};

// Sets the marks in mask on the listed tracks to values[i] (one value for all when only one
// is given); marks outside mask stay.
struct TSetMarks {
  TTrackSet places;
  TMarks mask;
  std::vector<TMarks> values;
};

using TEdit = std::variant<TInsertTracks, TRemoveTracks, TReorderTracks, TSetStatus, TRelinkTracks,
                           TSetFileName, TSetFields, TSetMarks>;

// Whether an edit changes nothing but the selection, which is how the user points at
// tracks rather than a change of the list.
bool changesOnlySelection(const TEdit& edit);

// What an edit costs to keep, in bytes, for a history with a budget.
std::size_t editBytes(const TEdit& edit);

}  // namespace tunevine
