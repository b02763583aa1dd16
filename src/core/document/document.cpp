/*
 * Changes the playlist through edits: the methods that alter the list and the builders at the end
 * pack a change into an edit, apply or applyForInverse passes it by std::visit to the matching
 * overload of TApplier, and that overload alters the tracks and carries the focus along. The edit
 * is used up on the way, as its places and tracks are moved into the inverse once nothing else
 * needs them. Setting the focus is the one change that goes around this path.
 */
#include "core/document/document.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace tunevine {

namespace {

// Marks an old index that no new place has claimed yet while an order is checked.
constexpr TTrackIndex kUnplaced = static_cast<TTrackIndex>(-1);

// Looks at the last place alone, which is enough only because a set holds its places in ascending
// order.
void checkInside(const TTrackSet& places, std::size_t count) {
  if (!places.empty() && places.back() >= count) throw std::out_of_range("track place");
}

// With no places any number of values passes, so an edit that lists no tracks is valid whatever
// its values.
template <typename TValue>
void checkValues(const std::vector<TValue>& values, const TTrackSet& places) {
  if (places.empty()) return;
  if (values.size() != 1 && values.size() != places.size()) {
    throw std::invalid_argument("one value, or one for each track");
  }
}

// A list of values that are all the same is kept as that one value.
template <typename TValue>
void keepOneIfAllSame(std::vector<TValue>& values) {
  if (values.size() > 1 &&
      std::all_of(values.begin(), values.end(), [&](TValue v) { return v == values.front(); })) {
    values.resize(1);
  }
}

// As many places as tracks can only mean all of them, provided the places are distinct and inside
// the document; a run then replaces the list. With 3 tracks, {0, 1, 2} becomes run(0, 3).
TTrackSet placesOf(std::vector<TTrackIndex> places, std::size_t count) {
  return places.size() == count ? TTrackSet::run(0, count) : TTrackSet::of(std::move(places));
}

}  // namespace

// Each edit is checked whole before anything changes, applied, told to the observer, and,
// when a recorder listens, turned into the edit that puts back what it changed.
struct TDocument::TApplier {
  TDocument& document;
  TEdit* inverse;  // null while nobody records

  std::vector<TTrack>& tracks() const { return document.tracks_; }
  IDocumentObserver* observer() const { return document.observer_; }
  void changed(std::size_t first, std::size_t last) const {
    if (observer()) observer()->rowsChanged(first, last);
  }
  void aboutToReset() const {
    if (observer()) observer()->rowsAboutToBeReset();
  }
  void reset() const {
    if (observer()) observer()->rowsReset();
  }

  // The places are those the new tracks have after the insertion, so they may reach up to the old
  // count plus the added ones. A contiguous block is announced as inserted rows, scattered places
  // as a reset, since the observer's insertion call takes a single range.
  void operator()(TInsertTracks& edit) const {
    std::vector<TTrack>& all = tracks();
    const std::size_t added = edit.tracks.size();
    if (edit.places.size() != added) throw std::invalid_argument("a place for each track");
    checkInside(edit.places, all.size() + added);
    if (added > 0 && edit.places.contiguous()) {
      const std::size_t first = edit.places.front();
      if (observer()) observer()->rowsAboutToBeInserted(first, first + added - 1);
      // An empty list takes the given vector over whole instead of moving its tracks one by one.
      if (all.empty()) {
        all = std::move(edit.tracks);
      } else {
        all.insert(all.begin() + static_cast<std::ptrdiff_t>(first),
                   std::make_move_iterator(edit.tracks.begin()),
                   std::make_move_iterator(edit.tracks.end()));
      }
      // The focused track is pushed down by the block: with focus 4, two tracks inserted at 3 make
      // it 6.
      if (document.focused_ && *document.focused_ >= first) *document.focused_ += added;
      if (observer()) observer()->rowsInserted();
    } else if (added > 0) {
      aboutToReset();
      std::vector<TTrack> merged;
      merged.reserve(all.size() + added);
      std::optional<std::size_t> focused;
      std::size_t old = 0;
      std::size_t next = 0;
      // Merges both sequences by final place. A B C with X and Y for places 1 and 3 becomes A X B
      // Y C; a focus on B, old index 1, becomes 2. This relies on the places ascending.
      for (std::size_t place = 0; place < all.size() + added; ++place) {
        if (next < added && edit.places[next] == place) {
          merged.push_back(std::move(edit.tracks[next++]));
        } else {
          if (document.focused_ == old) focused = place;
          merged.push_back(std::move(all[old++]));
        }
      }
      all = std::move(merged);
      document.focused_ = focused;
      reset();
    }
    // Places after the insertion are just the places a removal has to name, so they serve the
    // inverse unchanged.
    if (inverse) *inverse = TRemoveTracks{std::move(edit.places)};
  }

  // Tells the observer of a reset when the whole list or several tracks go, and of a row removal
  // when a single one goes. An edit without places on a list that has tracks tells it nothing.
  void operator()(TRemoveTracks& edit) const {
    std::vector<TTrack>& all = tracks();
    const std::size_t removed = edit.places.size();
    checkInside(edit.places, all.size());
    std::vector<TTrack> taken;
    if (removed == all.size()) {
      // Every track (also of an empty list): the views start again.
      aboutToReset();
      // The tracks are moved out only for an inverse. The clear that follows is needed either way,
      // since a moved-from vector is not promised to be empty by this line alone.
      if (inverse) taken = std::move(all);
      all.clear();
      all.shrink_to_fit();
      document.focused_.reset();
      reset();
    } else if (removed == 1) {
      const std::size_t index = edit.places.front();
      if (observer()) observer()->rowsAboutToBeRemoved(index, index);
      if (inverse) taken.push_back(std::move(all[index]));
      all.erase(all.begin() + static_cast<std::ptrdiff_t>(index));
      // A focus on the removed track is dropped, one below it moves up by one, and one above it
      // stays.
      if (document.focused_) {
        if (*document.focused_ == index) {
          document.focused_.reset();
        } else if (*document.focused_ > index) {
          --*document.focused_;
        }
      }
      if (observer()) observer()->rowsRemoved();
    } else if (removed > 1) {
      aboutToReset();
      if (inverse) taken.reserve(removed);
      // The tracks before the first one removed stay where they are; from there on, each run
      // of kept tracks between two removed ones moves up as a whole.
      const std::optional<std::size_t> focusedBefore = document.focused_;
      // A focus before the first removed track keeps its index. Otherwise it starts as none and is
      // set in the loop only if its track is kept, so a focus on a removed track ends as none.
      std::optional<std::size_t> focused =
          focusedBefore && *focusedBefore < edit.places.front() ? focusedBefore : std::nullopt;
      auto write = all.begin() + edit.places.front();
      // With places 1 and 3 removed from A B C D E, C moves to 1 and E to 2, and the erase cuts
      // from 3, leaving A C E. A focus on E, index 4, is found in the second run and becomes 2 +
      // (4 - 3 - 1) = 2.
      for (std::size_t k = 0; k < removed; ++k) {
        const std::size_t place = edit.places[k];
        const std::size_t runEnd = k + 1 < removed ? edit.places[k + 1] : all.size();
        // Has to come before the run is moved, as later runs may be written over this slot.
        if (inverse) taken.push_back(std::move(all[place]));
        if (focusedBefore && *focusedBefore > place && *focusedBefore < runEnd) {
          focused = static_cast<std::size_t>(write - all.begin()) + (*focusedBefore - place - 1);
        }
        write = std::move(all.begin() + static_cast<std::ptrdiff_t>(place) + 1,
                          all.begin() + static_cast<std::ptrdiff_t>(runEnd), write);
      }
      all.erase(write, all.end());
      document.focused_ = focused;
      reset();
    }
    // The taken tracks lie in the order of their places, which is how an insertion pairs them. The
    // inverse carries no focus.
    if (inverse) *inverse = TInsertTracks{std::move(edit.places), std::move(taken)};
  }

  void operator()(TReorderTracks& edit) const {
    std::vector<TTrack>& all = tracks();
    // No order at all is the inverse of one that moved nothing: it moves nothing either.
    if (edit.oldIndexOfNew.empty()) {
      if (inverse) *inverse = TReorderTracks{};
      return;
    }
    if (edit.oldIndexOfNew.size() != all.size()) throw std::invalid_argument("track order size");
    // Filled while the order is checked: an index out of range or met twice throws, and with equal
    // sizes what remains must be a permutation. Order {2, 0, 1} gives {1, 2, 0} here, which is
    // also the order that takes the move back.
    std::vector<TTrackIndex> newIndexOfOld(all.size(), kUnplaced);
    bool moved = false;
    for (std::size_t place = 0; place < edit.oldIndexOfNew.size(); ++place) {
      const TTrackIndex old = edit.oldIndexOfNew[place];
      if (old >= all.size() || newIndexOfOld[old] != kUnplaced) {
        throw std::invalid_argument("track order is not a permutation");
      }
      newIndexOfOld[old] = static_cast<TTrackIndex>(place);
      moved = moved || old != place;
    }
    if (moved) {
      if (observer()) observer()->rowsAboutToBeReordered();
      std::vector<TTrack> reordered;
      reordered.reserve(all.size());
      // The tracks are taken in an order of no use to the memory: those a few places ahead
      // are asked for now (to be written, as a move empties them), both lines of the most
      // that lie across two.
      constexpr std::size_t kAhead = 16;
      const std::vector<TTrackIndex>& order = edit.oldIndexOfNew;
      for (std::size_t place = 0; place < order.size(); ++place) {
        if (place + kAhead < order.size()) {
          const auto* ahead = reinterpret_cast<const char*>(&all[order[place + kAhead]]);
          __builtin_prefetch(ahead, 1);
          __builtin_prefetch(ahead + sizeof(TTrack) - 1, 1);
        }
        // Each track is moved from exactly once, which the permutation check above ensures.
        reordered.push_back(std::move(all[order[place]]));
      }
      all = std::move(reordered);
      // Must be done before newIndexOfOld is moved into the inverse; so must the call to the
      // observer.
      if (document.focused_) document.focused_ = newIndexOfOld[*document.focused_];
      if (observer()) observer()->rowsReordered(newIndexOfOld);
    }
    // An order that moved nothing needs nothing to take it back.
    if (inverse)
      *inverse = TReorderTracks{moved ? std::move(newIndexOfOld) : std::vector<TTrackIndex>{}};
  }

  // The places are moved into the inverse only after setEach has finished reading them.
  void operator()(TSetStatus& edit) const {
    std::vector<TRowStatus> old = setEach(
        edit.places, edit.statuses, [](const TTrack& t) { return t.status(); },
        [](TTrack& t, TRowStatus status) { t.setStatus(status); });
    if (inverse) *inverse = TSetStatus{std::move(edit.places), std::move(old)};
  }

  // The relinks need not be in order and may name a track twice; they are applied one after
  // another. All places are checked first, so a bad one throws before the first track changes.
  void operator()(TRelinkTracks& edit) const {
    std::vector<TTrack>& all = tracks();
    for (const auto& relink : edit.relinks) {
      if (relink.place >= all.size()) throw std::out_of_range("track place");
    }
    // Without relinks, first and last would keep their starting values and give the observer a
    // range that makes no sense.
    if (edit.relinks.empty()) {
      if (inverse) *inverse = TRelinkTracks{};
      return;
    }
    TRelinkTracks undo;
    std::size_t first = all.size();
    std::size_t last = 0;
    for (auto& relink : edit.relinks) {
      TTrack& track = all[relink.place];
      // The old location and name are copied into strings before setTexts replaces them.
      if (inverse) {
        undo.relinks.push_back({relink.place, std::string(track.location()),
                                std::string(track.fileName()), track.status()});
      }
      // Starts from the track's present texts, so the fields other than location and name are set
      // to what they were.
      TFieldTexts texts = track.texts();
      texts[TField::location] = relink.location;
      texts[TField::fileName] = relink.fileName;
      track.setTexts(texts);
      track.setStatus(relink.status);
      first = std::min<std::size_t>(first, relink.place);
      last = std::max<std::size_t>(last, relink.place);
    }
    // One range from the lowest to the highest place touched; it may include tracks that did not
    // change.
    changed(first, last);
    if (inverse) {
      // A track relinked twice in one edit gets its first place back last.
      std::reverse(undo.relinks.begin(), undo.relinks.end());
      *inverse = std::move(undo);
    }
  }

  void operator()(TSetFileName& edit) const {
    std::vector<TTrack>& all = tracks();
    if (edit.place >= all.size()) throw std::out_of_range("track place");
    TTrack& track = all[edit.place];
    // The old name has to be read before setField; without an inverse the copy is spared.
    TSetFileName undo{edit.place, inverse ? std::string(track.fileName()) : std::string()};
    track.setField(TField::fileName, edit.fileName);
    changed(edit.place, edit.place);
    if (inverse) *inverse = std::move(undo);
  }

  // Places and fields are all checked before the first change is made, so a bad entry leaves the
  // list as it was.
  void operator()(TSetFields& edit) const {
    std::vector<TTrack>& all = tracks();
    for (const auto& change : edit.changes) {
      if (change.place >= all.size()) throw std::out_of_range("track place");
      if (fieldIndex(change.field) >= kFieldCount) throw std::out_of_range("track field");
    }
    TSetFields undo;
    std::size_t first = all.size();
    std::size_t last = 0;
    for (auto& change : edit.changes) {
      TTrack& track = all[change.place];
      if (inverse) {
        undo.changes.push_back(
            {change.place, change.field, std::string(track.field(change.field))});
      }
      track.setField(change.field, change.text);
      first = std::min<std::size_t>(first, change.place);
      last = std::max<std::size_t>(last, change.place);
    }
    if (!edit.changes.empty()) changed(first, last);
    if (inverse) {
      // If one field goes from a to b to c in a single edit, the old texts are noted as a, b;
      // reversed, the undo sets b and then a, ending where it began.
      std::reverse(undo.changes.begin(), undo.changes.end());
      *inverse = std::move(undo);
    }
  }

  // Only the bits under mask change: marks 101 with mask 011 and value 010 become 100 | 010 = 110.
  // The old values are read under the same mask, so undoing leaves the other marks alone as well.
  void operator()(TSetMarks& edit) const {
    const TMarks mask = edit.mask;
    std::vector<TMarks> old = setEach(
        edit.places, edit.values, [mask](const TTrack& t) { return t.marks() & mask; },
        [mask](TTrack& t, TMarks value) { t.setMarks((t.marks() & ~mask) | (value & mask)); });
    if (inverse) *inverse = TSetMarks{std::move(edit.places), mask, std::move(old)};
  }

  // Gives each listed track its value (one value for all when only one is given) through
  // set, and returns what get read of them before, kept as one value when all are the same
  // (nothing while nobody records).
  template <typename TValue, typename TGet, typename TSet>
  std::vector<TValue> setEach(const TTrackSet& places, const std::vector<TValue>& values, TGet get,
                              TSet set) const {
    std::vector<TTrack>& all = tracks();
    checkValues(values, places);
    checkInside(places, all.size());
    std::vector<TValue> old;
    const std::size_t count = places.size();
    if (inverse) old.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      TTrack& track = all[places[i]];
      // Read before set overwrites it, and in the order of places, so that old values and places
      // pair up in the inverse.
      if (inverse) old.push_back(get(track));
      set(track, values.size() == 1 ? values.front() : values[i]);
    }
    // Told as one range from first to last place, which covers the tracks between scattered places
    // too.
    if (count > 0) changed(places.front(), places.back());
    keepOneIfAllSame(old);
    return old;
  }
};

// Without a recorder the applier gets no inverse to fill and skips saving old values. An edit that
// throws never gets as far as recordInverse; one that succeeds is recorded after the observer has
// heard of it.
void TDocument::apply(TEdit edit) {
  if (!recorder_) {
    std::visit(TApplier{*this, nullptr}, edit);
    return;
  }
  TEdit inverse;
  std::visit(TApplier{*this, &inverse}, edit);
  recorder_->recordInverse(std::move(inverse));
}

// Builds the inverse even when nobody records, because the caller needs what is in it.
TEdit TDocument::applyForInverse(TEdit edit) {
  TEdit inverse;
  std::visit(TApplier{*this, &inverse}, edit);
  if (recorder_) recorder_->recordInverse(inverse);
  return inverse;
}

std::size_t TDocument::selectedCount() const {
  return static_cast<std::size_t>(
      std::count_if(tracks_.begin(), tracks_.end(), [](const TTrack& t) { return t.selected(); }));
}

// The track is pushed into the vector because an initializer list would copy it rather than move
// it.
void TDocument::append(TTrack track) {
  std::vector<TTrack> one;
  one.push_back(std::move(track));
  appendMany(std::move(one));
}

void TDocument::appendMany(std::vector<TTrack> tracks) {
  insertMany(count(), std::move(tracks));
}

// A place past the end is cut to the count, so 9 in a list of 5 means 5. The early return keeps an
// empty insertion from being recorded.
void TDocument::insertMany(std::size_t before, std::vector<TTrack> tracks) {
  if (tracks.empty()) return;
  const std::size_t added = tracks.size();
  apply(TInsertTracks{TTrackSet::run(std::min(before, count()), added), std::move(tracks)});
}

// Goes through apply even for an empty list, so the observer is told of a reset then too.
void TDocument::clear() {
  apply(TRemoveTracks{TTrackSet::run(0, count())});
}

// Unlike clear, an empty list makes no edit here and the observer hears nothing.
std::vector<TTrack> TDocument::takeAll() {
  if (tracks_.empty()) return {};
  // Applied as any removal of every track; the tracks the inverse would put back are the
  // caller's, and a recorder gets copies of them.
  TEdit inverse = applyForInverse(TRemoveTracks{TTrackSet::run(0, count())});
  return std::move(std::get<TInsertTracks>(inverse).tracks);
}

// The index is checked before the cast to TTrackIndex, so the cast is only given one that lies
// inside the list.
void TDocument::removeAt(std::size_t index) {
  if (index >= count()) throw std::out_of_range("track index");
  apply(TRemoveTracks{TTrackSet::of({static_cast<TTrackIndex>(index)})});
}

// The predicate sees each track once, in order, before any is removed. If it picks none, no edit
// is made.
std::size_t TDocument::removeIf(const std::function<bool(const TTrack&)>& pick) {
  std::vector<TTrackIndex> places;
  places.reserve(tracks_.size() / 8);
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    if (pick(tracks_[i])) places.push_back(static_cast<TTrackIndex>(i));
  }
  const std::size_t removed = places.size();
  if (removed > 0) apply(TRemoveTracks{placesOf(std::move(places), count())});
  return removed;
}

// The size is kept from before the move, to build the identity order when the inverse comes back
// empty: three tracks that stayed give {0, 1, 2}.
std::vector<TTrackIndex> TDocument::reorder(std::vector<TTrackIndex> oldIndexOfNew) {
  const std::size_t size = oldIndexOfNew.size();
  // The inverse of a reorder is where each track went, or nothing when none moved.
  TEdit inverse = applyForInverse(TReorderTracks{std::move(oldIndexOfNew)});
  std::vector<TTrackIndex> newIndexOfOld =
      std::move(std::get<TReorderTracks>(inverse).oldIndexOfNew);
  if (newIndexOfOld.empty()) {
    newIndexOfOld.resize(size);
    std::iota(newIndexOfOld.begin(), newIndexOfOld.end(), TTrackIndex{0});
  }
  return newIndexOfOld;
}

// The mark is its own mask, so the track's other marks stay. The edit is applied even if the mark
// already has that state.
void TDocument::setMark(std::size_t index, TMark mark, bool on) {
  if (index >= count()) throw std::out_of_range("track index");
  apply(TSetMarks{TTrackSet::run(index, 1), TMarks(mark), {on ? TMarks(mark) : TMarks()}});
}

// Lists only the tracks not selected yet, as marksEdit does by default.
void TDocument::selectAll() {
  apply(marksEdit(*this, TMark::selected,
                  [](std::size_t, const TTrack&) { return TMark::selected; }));
}

// Points into the document's own vector, so it must not be kept across an edit, which may move or
// remove the track.
const TTrack* TDocument::focusedTrack() const {
  return focused_ && *focused_ < tracks_.size() ? &tracks_[*focused_] : nullptr;
}

// No index clears the focus; an index outside the list throws and leaves the old focus.
void TDocument::setFocusedIndex(std::optional<std::size_t> index) {
  if (index && *index >= tracks_.size()) throw std::out_of_range("focused track index");
  focused_ = index;
}

namespace {

// The places and values of an edit that gives each track valueOf(i, track), listing every
// track or only those whose current value differs.
template <typename TValue, typename TValueOf, typename TCurrent>
std::pair<TTrackSet, std::vector<TValue>> eachTrackValues(const TDocument& document,
                                                          TValueOf valueOf, TCurrent current,
                                                          TEditReach reach) {
  // Both lists grow together, so values[k] belongs to places[k] until equal values are folded into
  // one. If tracks 1 and 3 of four need the same new value, the result is places {1, 3} and a
  // single value.
  std::vector<TTrackIndex> places;
  std::vector<TValue> values;
  const std::vector<TTrack>& tracks = document.tracks();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const TValue value = valueOf(i, tracks[i]);
    if (reach == TEditReach::changedTracks && current(tracks[i]) == value) continue;
    places.push_back(static_cast<TTrackIndex>(i));
    values.push_back(value);
  }
  keepOneIfAllSame(values);
  return {placesOf(std::move(places), tracks.size()), std::move(values)};
}

}  // namespace

// Does not compare with the present marks, so tracks that already have their value stay listed.
TSetMarks marksEditAt(const TDocument& document, std::vector<TTrackIndex> places, TMarks mask,
                      std::vector<TMarks> values) {
  keepOneIfAllSame(values);
  return TSetMarks{placesOf(std::move(places), document.count()), mask, std::move(values)};
}

// The new marks are cut to mask before the comparison; otherwise a bit outside it could make a
// track count as changed though the edit would not touch that bit.
TSetMarks marksEdit(const TDocument& document, TMarks mask,
                    const std::function<TMarks(std::size_t, const TTrack&)>& newMarks,
                    TEditReach reach) {
  auto [places, values] = eachTrackValues<TMarks>(
      document, [&](std::size_t i, const TTrack& t) { return newMarks(i, t) & mask; },
      [mask](const TTrack& t) { return t.marks() & mask; }, reach);
  return TSetMarks{std::move(places), mask, std::move(values)};
}

TSetStatus statusEdit(const TDocument& document,
                      const std::function<TRowStatus(std::size_t, const TTrack&)>& newStatus,
                      TEditReach reach) {
  auto [places, statuses] = eachTrackValues<TRowStatus>(
      document, newStatus, [](const TTrack& t) { return t.status(); }, reach);
  return TSetStatus{std::move(places), std::move(statuses)};
}

}  // namespace tunevine
