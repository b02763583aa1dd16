/*
 * Collects the inverses of a document's edits into named steps and replays them for undo and redo.
 * The document hands each inverse to recordInverse, which routes it to the replay under way, to
 * the open step, or to a step of its own. A finished step goes through keep onto undo_; replay
 * moves it between undo_ and redo_, swapping its edits for the inverses recorded on the way.
 * Beside the steps runs a cached key of what a save writes, which recordInverse drops and
 * modified() works out again on demand.
 */
#include "core/document/history.h"

#include <algorithm>
#include <variant>

#include "core/app/byte_string_table.h"

namespace tunevine {

namespace {

// An edit that changes nothing: kept by no step.
bool changesNothing(const TEdit& edit) {
  struct TEmpty {
    bool operator()(const TInsertTracks& e) const { return e.tracks.empty(); }
    bool operator()(const TRemoveTracks& e) const { return e.places.empty(); }
    bool operator()(const TReorderTracks& e) const { return e.oldIndexOfNew.empty(); }
    bool operator()(const TSetStatus& e) const { return e.places.empty(); }
    bool operator()(const TRelinkTracks& e) const { return e.relinks.empty(); }
    bool operator()(const TSetFileName&) const { return false; }
    bool operator()(const TSetFields& e) const { return e.changes.empty(); }
    bool operator()(const TSetMarks& e) const { return e.places.empty() || e.mask.empty(); }
  };
  return std::visit(TEmpty{}, edit);
}

bool savedField(TField field) {
  return field == TField::location || field == TField::length || field == TField::artist ||
         field == TField::title;
}

// The shifted copies of h make the result depend on the order of the values, so that two tracks
// changing places show in the key.
std::uint64_t mix(std::uint64_t h, std::uint64_t value) {
  h ^= value + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

}  // namespace

bool changesSavedEntries(const TEdit& edit) {
  struct TSaved {
    bool operator()(const TInsertTracks& e) const { return !e.tracks.empty(); }
    bool operator()(const TRemoveTracks& e) const { return !e.places.empty(); }
    bool operator()(const TReorderTracks& e) const { return !e.oldIndexOfNew.empty(); }
    bool operator()(const TSetStatus&) const { return false; }
    bool operator()(const TRelinkTracks& e) const { return !e.relinks.empty(); }
    // The shown name is not among the texts savedField accepts, so changing it leaves the cached
    // key valid.
    bool operator()(const TSetFileName&) const { return false; }
    bool operator()(const TSetFields& e) const {
      return std::any_of(e.changes.begin(), e.changes.end(),
                         [](const auto& change) { return savedField(change.field); });
    }
    bool operator()(const TSetMarks& e) const {
      return !e.places.empty() && e.mask.has(TMark::removed);
    }
  };
  return std::visit(TSaved{}, edit);
}

// A place appears once per change, so two fields changed on one track list it twice; replay
// removes the duplicates.
std::vector<TTrackIndex> placesChanged(const TEdit& edit) {
  std::vector<TTrackIndex> places;
  const auto addSet = [&](const TTrackSet& set) {
    for (std::size_t i = 0; i < set.size(); ++i) places.push_back(set[i]);
  };
  if (const auto* e = std::get_if<TSetStatus>(&edit)) addSet(e->places);
  if (const auto* e = std::get_if<TSetMarks>(&edit)) addSet(e->places);
  if (const auto* e = std::get_if<TRelinkTracks>(&edit)) {
    for (const auto& relink : e->relinks) places.push_back(relink.place);
  }
  if (const auto* e = std::get_if<TSetFileName>(&edit)) places.push_back(e->place);
  if (const auto* e = std::get_if<TSetFields>(&edit)) {
    for (const auto& change : e->changes) places.push_back(change.place);
  }
  return places;
}

std::uint64_t savedEntriesKey(const TDocument& document) {
  std::uint64_t key = mix(0, document.count());
  for (const TTrack& track : document.tracks()) {
    // The length, artist and title are kept side by side: one run of bytes, with where the
    // first two end, and the removed mark, beside it.
    const std::uint64_t shape = (std::uint64_t{track.field(TField::length).size()} << 32) ^
                                (std::uint64_t{track.field(TField::artist).size()} << 1) ^
                                (track.removed() ? 1 : 0);
    // Without the shape, length "21" with artist "3x" would hash like length "213" with artist
    // "x", as both runs begin "213x". The shape tells them apart by their sizes: 2 and 2 against 3
    // and 1.
    key = mix(key, hashBytes(track.fieldRun(TField::length, TField::title)) ^ shape);
    key = mix(key, hashBytes(track.location()));
  }
  return key;
}

// Takes the document as it stands as the saved state. The document must outlive the history, whose
// destructor still calls it.
THistory::THistory(TDocument& document, std::size_t byteBudget)
    : document_(document), budget_(byteBudget) {
  document_.setRecorder(this);
  savedKey_ = savedEntriesKey(document_);
  savedCount_ = document_.count();
  currentKey_ = savedKey_;
}

THistory::~THistory() {
  document_.setRecorder(nullptr);
}

// The moved-from object lets go of the history, so that openSteps_ is counted down once for each
// call of step().
THistory::TStep::TStep(TStep&& other) noexcept : history_(other.history_) {
  other.history_ = nullptr;
}

THistory::TStep::~TStep() {
  if (history_) history_->endStep();
}

void THistory::TStep::rename(std::string name) {
  if (history_) history_->open_.name = std::move(name);
}

void THistory::TStep::setWork(std::shared_ptr<IStepWork> work) {
  if (history_) history_->open_.work = std::move(work);
}

// Only the outermost call starts a fresh record; an inner one just raises the count, and its name
// is ignored unless rename is called.
THistory::TStep THistory::step(std::string name) {
  if (openSteps_++ == 0) {
    open_ = TStepRecord{};
    open_.name = std::move(name);
  }
  return TStep(this);
}

// The record is kept when the outermost step ends. One without edits is dropped even if it was
// given work.
void THistory::endStep() {
  if (--openSteps_ > 0) return;
  if (open_.edits.empty()) {
    open_ = TStepRecord{};
    return;
  }
  keep(std::move(open_));
  open_ = TStepRecord{};
}

void THistory::keep(TStepRecord step) {
  // Something new was done: what was undone before cannot be done again.
  for (const TStepRecord& undone : redo_) bytes_ -= undone.bytes;
  redo_.clear();
  bytes_ += step.bytes;
  undo_.push_back(std::move(step));
  dropOverBudget();
  told();
}

// The order of the tests matters. The key is dropped before the unrecorded_ test, because such
// edits still change what a save writes. The replay is tested before the open step, so that
// inverses made by an undo go to the step being replayed and are not kept as new work, which would
// clear redo_.
void THistory::recordInverse(TEdit inverse) {
  if (changesOnlySelection(inverse) || changesNothing(inverse)) return;
  if (changesSavedEntries(inverse)) currentKey_.reset();
  if (unrecorded_ > 0) return;
  if (replaying_) {
    replaying_->push_back(std::move(inverse));
    return;
  }
  const std::size_t bytes = editBytes(inverse);
  if (openSteps_ > 0) {
    open_.bytes += bytes;
    open_.edits.push_back(std::move(inverse));
    return;
  }
  // An edit outside any step (a click on a check box) is a step of its own.
  TStepRecord alone;
  // The mask must match exactly for the narrower names below: checked together with removed stays
  // "Mark change".
  alone.name = std::holds_alternative<TSetMarks>(inverse) ? "Mark change" : "Edit";
  if (const auto* marks = std::get_if<TSetMarks>(&inverse)) {
    if (marks->mask == TMarks(TMark::checked)) alone.name = "Check mark";
    if (marks->mask == TMarks(TMark::removed)) alone.name = "Removed mark";
  }
  alone.bytes = bytes;
  alone.edits.push_back(std::move(inverse));
  keep(std::move(alone));
}

std::string THistory::undoName() const {
  return undo_.empty() ? std::string() : undo_.back().name;
}

std::string THistory::redoName() const {
  return redo_.empty() ? std::string() : redo_.back().name;
}

void THistory::undo() {
  if (!undo_.empty()) replay(undo_, redo_, true);
}

void THistory::redo() {
  if (!redo_.empty()) replay(redo_, undo_, false);
}

// Takes the newest step of one side, runs it, and puts it on the other side with the inverses
// collected in back. Its bytes leave the total first and are measured anew afterwards, since an
// inverse can differ greatly in size: undoing an insertion needs only places, while redoing it
// needs the tracks.
void THistory::replay(std::deque<TStepRecord>& from, std::deque<TStepRecord>& to, bool undoing) {
  TStepRecord step = std::move(from.back());
  from.pop_back();
  bytes_ -= step.bytes;
  std::vector<TEdit> back;
  replaying_ = &back;
  try {
    // Such work changes the document itself, and the step's old edits are not applied. What it
    // does apply is recorded into back all the same.
    if (step.work && step.work->replaysItself()) {
      if (undoing) {
        step.work->undo(document_);
      } else {
        step.work->redo(document_);
      }
    } else {
      std::vector<TTrackIndex> touched;
      // Inverses are undone last first. If edits A and B left A' and B', undo applies B' then A'
      // and records B then A; redo, reversing again, applies A then B.
      for (auto edit = step.edits.rbegin(); edit != step.edits.rend(); ++edit) {
        // The places are read before the edit is moved into apply.
        std::vector<TTrackIndex> places = placesChanged(*edit);
        touched.insert(touched.end(), places.begin(), places.end());
        document_.apply(std::move(*edit));
      }
      if (step.work) {
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        if (undoing) {
          step.work->afterUndo(document_, touched);
        } else {
          step.work->afterRedo(document_, touched);
        }
      }
    }
  } catch (...) {
    // Half a step taken back would leave every older step pointing at the wrong tracks. The
    // list is not what was saved either, whatever it is now: the saved state stays.
    replaying_ = nullptr;
    dropSteps();
    currentKey_.reset();
    told();
    throw;
  }
  // Recording must be back to normal before back goes out of scope, as replaying_ points at that
  // local vector.
  replaying_ = nullptr;
  step.edits = std::move(back);
  step.bytes = 0;
  for (const TEdit& edit : step.edits) step.bytes += editBytes(edit);
  bytes_ += step.bytes;
  to.push_back(std::move(step));
  dropOverBudget();
  told();
}

// A single step larger than the whole budget is dropped too, even one that has just been added, so
// there may be nothing to undo after a large edit.
void THistory::dropOverBudget() {
  // The oldest step to undo goes first; once none is left, the step redo would reach last.
  while (bytes_ > budget_ && !(undo_.empty() && redo_.empty())) {
    std::deque<TStepRecord>& side = !undo_.empty() ? undo_ : redo_;
    bytes_ -= side.front().bytes;
    side.pop_front();
  }
}

void THistory::setByteBudget(std::size_t budget) {
  budget_ = budget;
  dropOverBudget();
  told();
}

void THistory::dropSteps() {
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
}

// The watcher is told once, by markSaved, when both the steps and the saved state are up to date.
void THistory::clear() {
  dropSteps();
  markSaved();
}

// Uses a count and not a flag, so that recording resumes only when the last of several overlapping
// objects is gone.
THistory::TUnrecorded THistory::beginAnew() {
  dropSteps();
  ++unrecorded_;
  told();
  return TUnrecorded(this);
}

THistory::TUnrecorded::~TUnrecorded() {
  if (history_) --history_->unrecorded_;
}

void THistory::markSaved() {
  savedKey_ = savedEntriesKey(document_);
  savedCount_ = document_.count();
  currentKey_ = savedKey_;
  told();
}

// The key costs a pass over all the tracks, so it is kept until an edit drops it. Comparing keys
// lets an undo back to the saved content read as unmodified again. The shortcut on the count
// leaves the key unset, so a later call with an equal count still works it out.
bool THistory::modified() {
  if (currentKey_) return *currentKey_ != savedKey_;
  // Another number of entries is another list, whatever they hold: no key needed.
  if (document_.count() != savedCount_) return true;
  currentKey_ = savedEntriesKey(document_);
  return *currentKey_ != savedKey_;
}

void THistory::told() const {
  if (watcher_) watcher_();
}

}  // namespace tunevine
