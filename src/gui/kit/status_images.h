#pragma once

#include <QIcon>
#include <array>

namespace tunevine {

inline constexpr int kStatusImageCount = 6;

// The pictures of the row statuses, by status value (index 4 included, which no row uses).
// Each icon holds the 16 x 16 picture of the small image list and the 23 x 30 picture of
// the large one, so a view picks its list by its icon size alone. Removed rows use the
// dimmed twins.
class TStatusImages {
 public:
  TStatusImages();
  const QIcon& icon(int status, bool removed) const;

 private:
  std::array<QIcon, kStatusImageCount> normal_;
  std::array<QIcon, kStatusImageCount> dimmed_;
};

}  // namespace tunevine
