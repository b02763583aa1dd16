#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dragdrop/data_object.h"
#include "core/dragdrop/drag_driver.h"
#include "core/dragdrop/drop_source.h"
#include "core/dragdrop/format_enum.h"
#include "core/dragdrop/global_memory.h"
#include "core/dragdrop/ole_values.h"

namespace tunevine::testing {

// Heap blocks that can be told to run out or to refuse locking, and that remember what was
// asked of them, which blocks are still out and how many locks are held. A new block is
// filled with 0xCD, not zeros, so that a byte its writer skips shows.
class TRecordingMemory final : public ole::IGlobalMemory {
 public:
  bool allocFails = false;
  bool lockFails = false;
  std::vector<unsigned> flagsAsked;
  std::vector<std::size_t> sizesAsked;
  std::set<ole::TGlobalHandle> live;
  int locksHeld = 0;

  ole::TGlobalHandle Alloc(unsigned flags, std::size_t bytes) override {
    flagsAsked.push_back(flags);
    sizesAsked.push_back(bytes);
    if (allocFails) return nullptr;
    const ole::TGlobalHandle block = heap().Alloc(flags, bytes);
    std::memset(heap().Lock(block), 0xCD, bytes);
    heap().Unlock(block);
    live.insert(block);
    return block;
  }
  std::uint8_t* Lock(ole::TGlobalHandle block) override {
    if (lockFails) return nullptr;
    ++locksHeld;
    return heap().Lock(block);
  }
  void Unlock(ole::TGlobalHandle block) override {
    --locksHeld;
    heap().Unlock(block);
  }
  std::size_t Size(ole::TGlobalHandle block) override { return heap().Size(block); }
  void Free(ole::TGlobalHandle block) override {
    EXPECT_EQ(live.erase(block), 1u) << "a block freed twice or never handed out";
    heap().Free(block);
  }

 private:
  static ole::IGlobalMemory& heap() { return ole::heapGlobalMemory(); }
};

// The head of every file-list block: pFiles = 20 (little-endian), pt = (0, 0), fNC and fWide
// FALSE.
inline const std::string kDropFilesHead = std::string("\x14") + std::string(19, '\0');

// The block's bytes, read as a target reads them; the target owns the block and frees it.
inline std::string takeBlock(ole::IGlobalMemory& memory, ole::TGlobalHandle block) {
  const std::uint8_t* bytes = memory.Lock(block);
  std::string copy(reinterpret_cast<const char*>(bytes), memory.Size(block));
  memory.Unlock(block);
  memory.Free(block);
  return copy;
}

// The names of a CF_HDROP block, read as a target reads them; a head or an ending other
// than the file list's fails the test.
inline std::vector<std::string> namesInDropFiles(const std::string& block) {
  std::vector<std::string> names;
  EXPECT_EQ(block.substr(0, 20), kDropFilesHead);
  std::size_t at = 20;
  while (at < block.size() && block[at] != '\0') {
    const std::size_t end = block.find('\0', at);
    if (end == std::string::npos) break;
    names.push_back(block.substr(at, end - at));
    at = end + 1;
  }
  EXPECT_EQ(at + 1, block.size()) << "the list ends with one more NUL, the block's last byte";
  return names;
}

// One turn of the platform's drag loop: the escape key and the mouse buttons at that moment
// and the effects the target under the pointer can perform.
struct TLoopTurn {
  bool escape = false;
  ole::TDword keyState = ole::kMK_LBUTTON;
  ole::TDword targetAccepts = ole::kDROPEFFECT_COPY;
};

inline constexpr TLoopTurn kHoverCopier{false, ole::kMK_LBUTTON, ole::kDROPEFFECT_COPY};
inline constexpr TLoopTurn kHoverMover{false, ole::kMK_LBUTTON, ole::kDROPEFFECT_MOVE};
inline constexpr TLoopTurn kHoverRefuser{false, ole::kMK_LBUTTON, ole::kDROPEFFECT_NONE};
inline constexpr TLoopTurn kRelease{false, 0, ole::kDROPEFFECT_COPY};
inline constexpr TLoopTurn kEscape{true, ole::kMK_LBUTTON, ole::kDROPEFFECT_COPY};

enum class TLoopFault { none, cannotStart, failsWithError, throwsInside };

// Plays the platform's drag loop from a script. At every turn it asks the drop source
// whether the drag goes on; while it does, the target under the pointer reports what it
// would perform of the allowed effect, and the source gets that as feedback. On a drop over
// a target that would perform something, the target asks for the files the way a file
// manager does (QueryGetData, EnumFormatEtc, GetData), and without them performs nothing.
class TScriptedDragLoop final : public IDragDriver {
 public:
  std::vector<TLoopTurn> turns;
  // What the target reports it performed on the drop; by default what it announced.
  std::optional<ole::TDword> targetPerforms;
  // The target holds on to the data object after the drop, as a shell copying in the
  // background does; the test releases it.
  bool targetKeepsData = false;
  TLoopFault fault = TLoopFault::none;
  ole::IGlobalMemory* memory = nullptr;

  int runs = 0;
  ole::TDword allowedSeen = 0;
  ole::THResult getDataAnswer = ole::kS_OK;
  std::optional<std::vector<std::string>> received;
  ole::TMyDataObject* keptData = nullptr;

  std::optional<TDragLoopEnd> runDrag(ole::TMyDataObject& data, ole::TMyDropSource& source,
                                      ole::TDword allowedEffect) override {
    ++runs;
    allowedSeen = allowedEffect;
    if (fault == TLoopFault::cannotStart) return std::nullopt;
    if (fault == TLoopFault::failsWithError) return TDragLoopEnd{ole::kE_OUTOFMEMORY, 0};
    if (fault == TLoopFault::throwsInside) throw std::runtime_error("the loop broke down");
    ole::TDword over = ole::kDROPEFFECT_NONE;
    for (const TLoopTurn& turn : turns) {
      const ole::THResult answer = source.QueryContinueDrag(turn.escape, turn.keyState);
      if (answer == ole::kS_OK) {
        over = turn.targetAccepts & allowedEffect;
        EXPECT_EQ(source.GiveFeedback(over), ole::kDRAGDROP_S_USEDEFAULTCURSORS);
        continue;
      }
      if (answer == ole::kDRAGDROP_S_CANCEL) return TDragLoopEnd{answer, ole::kDROPEFFECT_NONE};
      EXPECT_EQ(answer, ole::kDRAGDROP_S_DROP);
      if (over == ole::kDROPEFFECT_NONE) return TDragLoopEnd{answer, ole::kDROPEFFECT_NONE};
      return TDragLoopEnd{answer, drop(data, over)};
    }
    ADD_FAILURE() << "the drag went on past the end of the script";
    return TDragLoopEnd{ole::kDRAGDROP_S_CANCEL, ole::kDROPEFFECT_NONE};
  }

  ole::IGlobalMemory& blockMemory() override { return memory ? *memory : ole::heapGlobalMemory(); }

 private:
  ole::TDword drop(ole::TMyDataObject& data, ole::TDword announced) {
    const ole::TFormatEtc wanted = ole::fileListFormat();
    EXPECT_EQ(data.QueryGetData(wanted), ole::kS_OK);
    ole::TMyEnum* formats = nullptr;
    EXPECT_EQ(data.EnumFormatEtc(ole::kDATADIR_GET, &formats), ole::kS_OK);
    ole::TFormatEtc listed;
    EXPECT_EQ(formats->Next(1, &listed, nullptr), ole::kS_OK);
    EXPECT_EQ(listed.cfFormat, ole::kCF_HDROP);
    formats->Release();

    ole::TStgMedium medium;
    getDataAnswer = data.GetData(wanted, medium);
    if (targetKeepsData) {
      data.AddRef();
      keptData = &data;
    }
    if (getDataAnswer != ole::kS_OK) return ole::kDROPEFFECT_NONE;
    received = namesInDropFiles(takeBlock(blockMemory(), medium.hGlobal));
    return targetPerforms.value_or(announced);
  }
};

}  // namespace tunevine::testing
