/*
 * Removes the selected tracks, or moves them by working out a complete order of old indices and
 * handing it to the document as a single reorder. The tracks are only read while the order is
 * built, so the indices in it stay valid until then.
 */
#include "core/document/arrange.h"

#include <numeric>
#include <vector>

namespace tunevine {

namespace {

// An order that leaves each track in its place never reaches the document, so neither observer nor
// recorder hears of it.
bool reorderIfMoved(TDocument& document, std::vector<TTrackIndex> order) {
  for (std::size_t place = 0; place < order.size(); ++place) {
    if (order[place] != place) {
      document.reorder(std::move(order));
      return true;
    }
  }
  return false;
}

}  // namespace

std::size_t removeSelectedTracks(TDocument& document) {
  return document.removeIf([](const TTrack& track) { return track.selected(); });
}

bool moveSelectedTracks(TDocument& document, TMoveDirection direction) {
  const std::vector<TTrack>& tracks = document.tracks();
  std::vector<TTrackIndex> order(tracks.size());
  std::iota(order.begin(), order.end(), TTrackIndex{0});
  if (direction == TMoveDirection::up) {
    // Top down: a selected track passes the unselected one above it; one that stands under
    // a selected track that could not move stays under it.
    for (std::size_t i = 1; i < order.size(); ++i) {
      if (tracks[order[i]].selected() && !tracks[order[i - 1]].selected()) {
        std::swap(order[i], order[i - 1]);
      }
    }
  } else {
    // Bottom up, so that a run moves as one: with A and B selected above C, C is swapped past B,
    // then past A, giving C A B.
    for (std::size_t i = order.size(); i-- > 1;) {
      if (tracks[order[i - 1]].selected() && !tracks[order[i]].selected()) {
        std::swap(order[i], order[i - 1]);
      }
    }
  }
  return reorderIfMoved(document, std::move(order));
}

bool moveSelectedTracksTo(TDocument& document, std::size_t before) {
  const std::vector<TTrack>& tracks = document.tracks();
  if (before > tracks.size()) before = tracks.size();
  std::vector<TTrackIndex> order;
  order.reserve(tracks.size());
  const auto keepUnselected = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (!tracks[i].selected()) order.push_back(static_cast<TTrackIndex>(i));
    }
  };
  // With A of A B C D selected and before 3, this takes B and C, then A follows, then D: order 1,
  // 2, 0, 3.
  keepUnselected(0, before);
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    if (tracks[i].selected()) order.push_back(static_cast<TTrackIndex>(i));
  }
  keepUnselected(before, tracks.size());
  return reorderIfMoved(document, std::move(order));
}

}  // namespace tunevine
