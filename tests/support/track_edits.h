#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/document/document.h"

namespace tunevine::testing {

// Gives a track of a document what the function makes of a copy of it, through the named
// edits a command would apply (its texts, its status, its marks): how a test sets up the
// tracks it starts from.
inline void changeTrack(TDocument& document, std::size_t index,
                        const std::function<void(TTrack&)>& change) {
  const TTrack& before = document.track(index);
  TTrack after = before;
  change(after);
  const auto place = static_cast<TTrackIndex>(index);
  TSetFields fields;
  for (TField field : kAllFields) {
    if (after.field(field) != before.field(field)) {
      fields.changes.push_back({place, field, std::string(after.field(field))});
    }
  }
  if (!fields.changes.empty()) document.apply(std::move(fields));
  if (after.status() != document.track(index).status()) {
    document.apply(TSetStatus{TTrackSet::run(index, 1), {after.status()}});
  }
  if (after.marks() != document.track(index).marks()) {
    document.apply(TSetMarks{TTrackSet::run(index, 1), TMarks::all(), {after.marks()}});
  }
}

// The texts with this file name.
inline TFieldTexts named(std::string_view fileName, TFieldTexts texts) {
  texts[TField::fileName] = fileName;
  return texts;
}

inline void changeEachTrack(TDocument& document, const std::function<void(TTrack&)>& change) {
  for (std::size_t i = 0; i < document.count(); ++i) changeTrack(document, i, change);
}

}  // namespace tunevine::testing
