#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tunevine {

// Told before and after every change of a document's tracks, so that a view over them (the
// item model of the window) stays in step without keeping a copy. Ranges are inclusive.
class IDocumentObserver {
 public:
  virtual ~IDocumentObserver() = default;
  virtual void rowsAboutToBeInserted(std::size_t first, std::size_t last) = 0;
  virtual void rowsInserted() = 0;
  virtual void rowsAboutToBeRemoved(std::size_t first, std::size_t last) = 0;
  virtual void rowsRemoved() = 0;
  virtual void rowsAboutToBeReset() = 0;
  virtual void rowsReset() = 0;
  virtual void rowsChanged(std::size_t first, std::size_t last) = 0;
  // The tracks changed places and none came or went (a sort): the track that stood at i now
  // stands at newIndexOfOld[i]. A view that keeps nothing per row may take it as a reset.
  virtual void rowsAboutToBeReordered() { rowsAboutToBeReset(); }
  virtual void rowsReordered(std::span<const std::uint32_t> newIndexOfOld) {
    (void)newIndexOfOld;
    rowsReset();
  }
};

}  // namespace tunevine
