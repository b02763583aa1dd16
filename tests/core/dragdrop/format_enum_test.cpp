/*
 * Plays short scripts of calls on TMyEnum, which lists a single format, and checks the answers
 * along with the elements written. play follows one enumerator until a clone step, then goes on
 * with the clone while the earlier ones stay alive, and releases them all at the end. A separate
 * test moves a clone and its original in turn to show that their positions are independent.
 */
#include "core/dragdrop/format_enum.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/dragdrop/ref_counted.h"

namespace tunevine::ole {
namespace {

// One call on the enumerator and its answer. A Clone step goes on with the clone.
struct TStep {
  enum TCall { next, nextUncounted, skip, reset, clone } call;
  TDword count = 0;
  THResult answer = kS_OK;
  TDword fetched = 0;  // for next: how many elements it gave
};

constexpr TDword kMinusOne = 0xFFFFFFFF;

bool isTheFileListFormat(const TFormatEtc& format) {
  return format.cfFormat == kCF_HDROP && format.ptd == nullptr &&
         format.dwAspect == kDVASPECT_CONTENT && format.lindex == -1 &&
         format.tymed == kTYMED_HGLOBAL;
}

// Takes over one reference to the enumerator: the caller must have added it, and play gives it
// back at the end.
void play(TMyEnum* enumerator, const std::vector<TStep>& steps) {
  std::vector<TMyEnum*> held{enumerator};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const TStep& step = steps[i];
    TMyEnum& current = *held.back();
    switch (step.call) {
      case TStep::next:
      case TStep::nextUncounted: {
        // Elements past those fetched must stay as they were.
        const TFormatEtc untouched{99, nullptr, 99, 99, 99};
        std::array<TFormatEtc, 3> formats{untouched, untouched, untouched};
        // A start value that no step expects, so it shows that Next writes the count even when it
        // gives 0 elements.
        TDword fetched = 77;
        const bool counted = step.call == TStep::next;
        EXPECT_EQ(current.Next(step.count, formats.data(), counted ? &fetched : nullptr),
                  step.answer);
        if (counted) {
          EXPECT_EQ(fetched, step.fetched);
        }
        for (std::size_t k = 0; k < formats.size(); ++k) {
          // For an uncounted call the step's fetched still says how many elements must be filled;
          // the array is then the only evidence.
          if (k < step.fetched) {
            EXPECT_TRUE(isTheFileListFormat(formats[k]));
          } else {
            EXPECT_EQ(formats[k].cfFormat, untouched.cfFormat) << "element " << k;
          }
        }
        break;
      }
      case TStep::skip:
        EXPECT_EQ(current.Skip(step.count), step.answer);
        break;
      case TStep::reset:
        EXPECT_EQ(current.Reset(), kS_OK);
        break;
      case TStep::clone: {
        TMyEnum* copy = nullptr;
        EXPECT_EQ(current.Clone(&copy), kS_OK);
        ASSERT_NE(copy, nullptr);
        held.push_back(copy);
        break;
      }
    }
  }
  // 0 shows that Clone handed out its copy with exactly one reference, already counted for the
  // caller.
  for (TMyEnum* each : held) EXPECT_EQ(each->Release(), 0);
}

TEST(FormatEnum, ListsTheOneFormatOnceUntilReset) {
  using S = TStep;
  struct TCase {
    const char* what;
    std::vector<TStep> steps;
  };
  // Next answers kS_OK only when it gives as many elements as were asked for and that number is
  // above 0; asking for 3 fills one element and still answers kS_FALSE. In the huge skips, a
  // 32-bit position that simply added the counts would come back to 0, since 0xFFFFFFFF + 1 wraps
  // and so does 0x80000000 added twice. The Next after them must still find nothing.
  const TCase cases[] = {
      {"asking for 3 gives the one, then nothing, then again after Reset",
       {{S::next, 3, kS_FALSE, 1}, {S::next, 3, kS_FALSE, 0}, {S::reset}, {S::next, 1, kS_OK, 1}}},
      {"asking for exactly 1", {{S::next, 1, kS_OK, 1}, {S::next, 1, kS_FALSE, 0}}},
      {"no count given back",
       {{S::nextUncounted, 1, kS_OK, 1}, {S::nextUncounted, 1, kS_FALSE, 0}}},
      {"counts of 0 or below as signed numbers give nothing and use nothing up",
       {{S::next, 0, kS_FALSE, 0},
        {S::next, kMinusOne, kS_FALSE, 0},
        {S::next, 0x80000000, kS_FALSE, 0},
        {S::next, 1, kS_OK, 1}}},
      {"Skip(1) leaves nothing for Next", {{S::skip, 1, kS_OK}, {S::next, 3, kS_FALSE, 0}}},
      {"Skip(2) goes past the end", {{S::skip, 2, kS_FALSE}, {S::reset}, {S::next, 1, kS_OK, 1}}},
      {"Skip(0) moves nothing", {{S::skip, 0, kS_OK}, {S::next, 1, kS_OK, 1}}},
      {"a second Skip(1) goes past the end", {{S::skip, 1, kS_OK}, {S::skip, 1, kS_FALSE}}},
      {"huge skips never wrap round to the start",
       {{S::skip, kMinusOne, kS_FALSE},
        {S::skip, 1, kS_FALSE},
        {S::skip, 0x80000000, kS_FALSE},
        {S::skip, 0x80000000, kS_FALSE},
        {S::next, 1, kS_FALSE, 0}}},
      {"a clone of a fresh one starts at the start", {{S::clone}, {S::next, 1, kS_OK, 1}}},
      {"a clone keeps the position",
       {{S::next, 1, kS_OK, 1},
        {S::clone},
        {S::next, 1, kS_FALSE, 0},
        {S::reset},
        {S::next, 1, kS_OK, 1}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto* enumerator = new TMyEnum;
    // A new enumerator has a count of 0; this adds the reference that play releases.
    enumerator->AddRef();
    play(enumerator, c.steps);
  }
}

TEST(FormatEnum, AClonesPositionIsItsOwn) {
  TReferenceHolder original(new TMyEnum);
  TMyEnum* copy = nullptr;
  ASSERT_EQ(original->Clone(&copy), kS_OK);
  TFormatEtc format;
  EXPECT_EQ(copy->Next(1, &format, nullptr), kS_OK);
  // Both began at the start, so the original still has its one format to give after the clone has
  // used up its own.
  EXPECT_EQ(original->Next(1, &format, nullptr), kS_OK) << "the clone's Next moved the original";
  EXPECT_EQ(copy->Reset(), kS_OK);
  // The original is now past its one format; if it shared the clone's position, the Reset would
  // make this kS_OK.
  EXPECT_EQ(original->Next(1, &format, nullptr), kS_FALSE) << "the clone's Reset moved it";
  EXPECT_EQ(copy->Release(), 0);
}

}  // namespace
}  // namespace tunevine::ole
