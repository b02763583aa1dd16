#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/document/document.h"

namespace tunevine {

// What a step does beyond putting tracks back, on the way back and again: files renamed
// back, tracks tested on the disk once more. Its changes of the document go through edits,
// which the history keeps as the step's way back or forth.
class IStepWork {
 public:
  virtual ~IStepWork() = default;
  // A step whose undo and redo are work of their own (files renamed back and again), rather
  // than its recorded edits applied.
  virtual bool replaysItself() const { return false; }
  virtual void undo(TDocument& document) { (void)document; }
  virtual void redo(TDocument& document) { (void)document; }
  // After the recorded edits were applied, with the places they touched.
  virtual void afterUndo(TDocument& document, const std::vector<TTrackIndex>& touched) {
    (void)document;
    (void)touched;
  }
  virtual void afterRedo(TDocument& document, const std::vector<TTrackIndex>& touched) {
    (void)document;
    (void)touched;
  }
};

// The document's history: every change of its tracks, in named steps (one for each thing the
// user did), which undo takes back and redo does again. It records the inverse the document
// hands back for each edit; a change of the selection alone is how the user points, not a
// change of the list, and is not kept. The steps it keeps cost at most a budget of bytes: the
// oldest go first.
//
// It also answers whether the list differs from what was last opened or saved, by what a
// save writes: the order of the entries, their location, length, artist and title, and
// which carry the removed mark.
class THistory final : public IEditRecorder {
 public:
  static constexpr std::size_t kDefaultByteBudget = std::size_t{256} << 20;

  explicit THistory(TDocument& document, std::size_t byteBudget = kDefaultByteBudget);
  ~THistory() override;
  THistory(const THistory&) = delete;
  THistory& operator=(const THistory&) = delete;

  // One thing the user does: the edits applied while it is open make one step of this
  // name. A step opened inside another joins it (and may rename it, or give it work); a
  // step that changed nothing leaves nothing. Its end is the end of the object.
  class TStep {
   public:
    TStep(TStep&& other) noexcept;
    TStep& operator=(TStep&&) = delete;
    ~TStep();
    void rename(std::string name);
    void setWork(std::shared_ptr<IStepWork> work);

   private:
    friend class THistory;
    explicit TStep(THistory* history) : history_(history) {}
    THistory* history_;
  };
  [[nodiscard]] TStep step(std::string name);

  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  // The name of the step undo or redo would take; empty when there is none.
  std::string undoName() const;
  std::string redoName() const;
  void undo();
  void redo();

  // A list begun anew (opened, or emptied): no steps, and what it holds now is saved.
  void clear();
  // A list about to be begun anew: the steps go now, and the edits that empty the list and
  // read the next one are kept by no step while the object lives (the old list's tracks are
  // not held for an undo that clear() would drop anyway). clear() follows once the list is
  // in.
  class TUnrecorded {
   public:
    TUnrecorded(TUnrecorded&& other) noexcept : history_(other.history_) {
      other.history_ = nullptr;
    }
    TUnrecorded& operator=(TUnrecorded&&) = delete;
    ~TUnrecorded();

   private:
    friend class THistory;
    explicit TUnrecorded(THistory* history) : history_(history) {}
    THistory* history_;
  };
  [[nodiscard]] TUnrecorded beginAnew();
  // The list was written as it is now.
  void markSaved();
  // Whether what a save writes differs from the list as last opened or saved.
  bool modified();

  std::size_t bytes() const { return bytes_; }
  std::size_t stepCount() const { return undo_.size() + redo_.size(); }
  void setByteBudget(std::size_t budget);
  // Told after each step recorded, undone, redone or dropped, and after clear and markSaved.
  void setWatcher(std::function<void()> watcher) { watcher_ = std::move(watcher); }

  void recordInverse(TEdit inverse) override;

 private:
  struct TStepRecord {
    std::string name;
    std::vector<TEdit> edits;  // the way back (or forth), in the order they were recorded
    std::shared_ptr<IStepWork> work;
    std::size_t bytes = 0;
  };
  void endStep();
  void dropSteps();
  void keep(TStepRecord step);
  void replay(std::deque<TStepRecord>& from, std::deque<TStepRecord>& to, bool undoing);
  void dropOverBudget();
  void told() const;

  TDocument& document_;
  std::size_t budget_;
  std::deque<TStepRecord> undo_;
  std::deque<TStepRecord> redo_;
  std::size_t bytes_ = 0;
  int openSteps_ = 0;
  TStepRecord open_;
  // Where recorded inverses go while a step is undone or redone.
  std::vector<TEdit>* replaying_ = nullptr;
  int unrecorded_ = 0;
  std::function<void()> watcher_;

  std::uint64_t savedKey_ = 0;
  std::size_t savedCount_ = 0;
  std::optional<std::uint64_t> currentKey_;  // known until an edit changes what a save writes
};

// A key of what a save writes of the document (see THistory): equal documents give equal
// keys, and any change of those texts, marks or the order gives another.
std::uint64_t savedEntriesKey(const TDocument& document);

// Whether an edit changes what a save writes.
bool changesSavedEntries(const TEdit& edit);

// The places an edit changes without moving anything: those of its tracks' texts, status
// or marks (none for an insertion, removal or reorder).
std::vector<TTrackIndex> placesChanged(const TEdit& edit);

}  // namespace tunevine
