#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dragdrop/file_name_list.h"
#include "core/dragdrop/ole_values.h"
#include "core/files/path_style.h"

namespace tunevine {

class IDragDriver;
class TDragFilesSrc;

enum class TDropEffect : std::uint8_t { deCopy = 0, deMove = 1 };

// DROPEFFECT_COPY for deCopy, DROPEFFECT_MOVE for deMove.
ole::TDword requestedEffectOf(TDropEffect effect);

using TNotifyEvent = std::function<void(TDragFilesSrc& sender)>;

// Offers a list of files to whatever the user drops them on, one drag at a time, and says
// how the drag ended.
class TDragFilesSrc {
 public:
  // What Execute returns.
  static constexpr std::uint8_t kNothingDragged = 0;
  static constexpr std::uint8_t kNotCompleted = 1;
  static constexpr std::uint8_t kDropped = 2;

  explicit TDragFilesSrc(PathStyle style = kNativePathStyle) : files_(style) {}

  TDropEffect DropEffect = TDropEffect::deCopy;
  bool VerifyFiles = false;
  // Runs when the button is released over a target that would perform exactly DropEffect;
  // emptying the list there cancels the drop.
  TNotifyEvent OnDropping;

  void ClearFiles() { files_.Clear(); }
  // Adds the name at its sorted place unless it repeats one held (see TFileNameList).
  void AddFileName(std::string_view name) { files_.Add(name); }
  std::size_t FileCount() const { return files_.Count(); }
  const std::vector<std::string>& fileNames() const { return files_.Names(); }

  // The drag loop Execute runs through; not owned. Without one nothing is dragged.
  void setDriver(IDragDriver* driver) { driver_ = driver; }

  // Runs one drag of the files and returns when it has ended:
  // kNothingDragged - the list is empty, holds a name that can name no file (empty, or with
  //   a NUL byte), VerifyFiles is set and a name is not an existing file, or the drag could
  //   not start or failed before its loop returned;
  // kNotCompleted - the drag ran and did not end in a drop with the requested effect;
  // kDropped - dropped, and the target reported exactly the requested effect.
  // Nothing raised inside escapes; the caller sees only the result.
  std::uint8_t Execute();

 private:
  bool offerable() const;

  TFileNameList files_;
  IDragDriver* driver_ = nullptr;
};

}  // namespace tunevine
