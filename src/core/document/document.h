#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/document/document_observer.h"
#include "core/document/edits.h"
#include "core/document/track.h"

namespace tunevine {

// Hears the edit that undoes each edit a document applies, as it applies it.
class IEditRecorder {
 public:
  virtual ~IEditRecorder() = default;
  virtual void recordInverse(TEdit inverse) = 0;
};

// The playlist: the one and only copy of its tracks, in display order, with the focused
// track. Tracks are read here and changed only through apply(), the one doorway, so that
// an observer sees every change and a recorder can keep what undoes it.
class TDocument {
 public:
  std::size_t count() const { return tracks_.size(); }
  bool empty() const { return tracks_.empty(); }
  const TTrack& track(std::size_t index) const { return tracks_.at(index); }
  const std::vector<TTrack>& tracks() const { return tracks_; }
  std::size_t selectedCount() const;

  // Applies one edit (std::invalid_argument or std::out_of_range, and nothing changed, when
  // it does not fit the document), tells the observer, and hands the recorder its inverse.
  void apply(TEdit edit);

  // Edits made for the common cases, each applied as one.
  void append(TTrack track);
  void appendMany(std::vector<TTrack> tracks);
  // The tracks in one insertion before the track at before (at the end past the last);
  // nothing for none.
  void insertMany(std::size_t before, std::vector<TTrack> tracks);
  void clear();
  // Empties the document and gives its tracks to the caller: how tracks made on one side (a
  // folder walk off the user-interface thread) move to the document shown.
  std::vector<TTrack> takeAll();
  void removeAt(std::size_t index);
  // Removes every track the predicate picks; returns how many went.
  std::size_t removeIf(const std::function<bool(const TTrack&)>& pick);
  // Puts the tracks in a new order: the track at oldIndexOfNew[i] goes to place i. Marks,
  // status and the focus travel with their tracks. Returns where each track went.
  std::vector<TTrackIndex> reorder(std::vector<TTrackIndex> oldIndexOfNew);
  void setMark(std::size_t index, TMark mark, bool on);
  void selectAll();

  std::optional<std::size_t> focusedIndex() const { return focused_; }
  const TTrack* focusedTrack() const;
  // The focus is where the user stands, not a change of the list: no edit.
  void setFocusedIndex(std::optional<std::size_t> index);

  void setObserver(IDocumentObserver* observer) { observer_ = observer; }
  void setRecorder(IEditRecorder* recorder) { recorder_ = recorder; }

 private:
  struct TApplier;
  // Applies the edit and returns its inverse; a recorder gets a copy of it.
  TEdit applyForInverse(TEdit edit);

  std::vector<TTrack> tracks_;
  std::optional<std::size_t> focused_;
  IDocumentObserver* observer_ = nullptr;
  IEditRecorder* recorder_ = nullptr;
};

// Which tracks an edit built from every track lists: only those it changes (an edit that
// changes nothing is then empty, and so is its inverse), or all of them, for a command over
// the whole list that the views hear of as one change of every row.
enum class TEditReach { changedTracks, everyTrack };

// The edit that gives the tracks at places (in order, each once) the marks values under mask,
// kept as small as the builders below keep theirs.
TSetMarks marksEditAt(const TDocument& document, std::vector<TTrackIndex> places, TMarks mask,
                      std::vector<TMarks> values);
// Builders of the edits that look at every track.
TSetMarks marksEdit(const TDocument& document, TMarks mask,
                    const std::function<TMarks(std::size_t, const TTrack&)>& newMarks,
                    TEditReach reach = TEditReach::changedTracks);
TSetStatus statusEdit(const TDocument& document,
                      const std::function<TRowStatus(std::size_t, const TTrack&)>& newStatus,
                      TEditReach reach = TEditReach::changedTracks);

}  // namespace tunevine
