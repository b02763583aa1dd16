#pragma once

#include <cstddef>

namespace tunevine {

// Told before and after every change of the rows, so that a view over them (the item
// model of the window) stays in step without keeping a copy. Ranges are inclusive.
class IRowsObserver {
 public:
  virtual ~IRowsObserver() = default;
  virtual void rowsAboutToBeInserted(std::size_t first, std::size_t last) = 0;
  virtual void rowsInserted() = 0;
  virtual void rowsAboutToBeRemoved(std::size_t first, std::size_t last) = 0;
  virtual void rowsRemoved() = 0;
  virtual void rowsAboutToBeReset() = 0;
  virtual void rowsReset() = 0;
  virtual void rowsChanged(std::size_t first, std::size_t last) = 0;
};

}  // namespace tunevine
