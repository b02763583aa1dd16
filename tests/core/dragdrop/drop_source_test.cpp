/*
 * Checks how TMyDropSource steers a drag by its answers to QueryContinueDrag. Escape is decided
 * first, then the left button. Once that is up, OnDropping runs only if the latest GiveFeedback
 * report equals the component's requested effect, and a list found empty after that turns the drop
 * into a cancel. The feedback therefore has to come before the question, as it does in these
 * tests.
 */
#include "core/dragdrop/drop_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/dragdrop/drag_files_src.h"
#include "core/dragdrop/ref_counted.h"

namespace tunevine::ole {
namespace {

constexpr TDword kMkRButton = 0x0002;
constexpr TDword kMkShift = 0x0004;

enum class THandler { none, keepsTheList, emptiesTheList };

TEST(DropSource, GoesOnDropsOrCancelsByEscapeButtonFeedbackAndOnDropping) {
  struct TCase {
    const char* what;
    TDropEffect effect;
    std::vector<TDword> feedback;  // the target's reports so far, oldest first
    bool escape;
    TDword keys;
    THandler handler;
    THResult answer;
    bool handlerRuns;
  };
  const TDropEffect copying = TDropEffect::deCopy;
  const TDropEffect moving = TDropEffect::deMove;
  const TDword copy = kDROPEFFECT_COPY;
  const TDword move = kDROPEFFECT_MOVE;
  const TDword down = kMK_LBUTTON;
  const TDword up = 0;
  const THandler keeps = THandler::keepsTheList;
  const THandler empties = THandler::emptiesTheList;
  const THResult drop = kDRAGDROP_S_DROP;
  const THResult cancel = kDRAGDROP_S_CANCEL;
  // Rows released without a matching report carry the emptying handler, so a wrong call would show
  // twice: in runs and as a cancel. The match is exact: copy | move is 1 | 2 = 3, which is not 1,
  // so having the copy bit among others is not enough.
  const TCase cases[] = {
      {"escape, button down", copying, {copy}, true, down, keeps, cancel, false},
      {"escape, button up", copying, {copy}, true, up, keeps, cancel, false},
      {"button down", copying, {copy}, false, down, keeps, kS_OK, false},
      {"button down with shift", copying, {copy}, false, down | kMkShift, keeps, kS_OK, false},
      {"released over a copier", copying, {copy}, false, up, keeps, drop, true},
      {"released, right button down", copying, {copy}, false, kMkRButton, keeps, drop, true},
      {"handler empties the list", copying, {copy}, false, up, empties, cancel, true},
      {"no handler", copying, {copy}, false, up, THandler::none, drop, false},
      {"released over a refuser", copying, {kDROPEFFECT_NONE}, false, up, empties, drop, false},
      {"released before any report", copying, {}, false, up, empties, drop, false},
      {"only the last report counts", copying, {copy, 0}, false, up, empties, drop, false},
      {"released over a mover", copying, {move}, false, up, empties, drop, false},
      {"more than the effect asked", copying, {copy | move}, false, up, empties, drop, false},
      {"moving, over a mover", moving, {move}, false, up, keeps, drop, true},
      {"moving, over a copier", moving, {copy}, false, up, empties, drop, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TDragFilesSrc component(PathStyle::posix);
    component.DropEffect = c.effect;
    component.AddFileName("/m/a.mp3");
    int runs = 0;
    if (c.handler != THandler::none) {
      const bool empty = c.handler == THandler::emptiesTheList;
      component.OnDropping = [&runs, &component, empty](TDragFilesSrc& sender) {
        ++runs;
        EXPECT_EQ(&sender, &component);
        if (empty) sender.ClearFiles();
      };
    }
    // Declared after the component, so it is released first and never outlives the component it
    // refers to.
    TReferenceHolder source(new TMyDropSource(component));
    for (const TDword effect : c.feedback) {
      EXPECT_EQ(source->GiveFeedback(effect), kDRAGDROP_S_USEDEFAULTCURSORS);
    }
    EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.answer);
    EXPECT_EQ(runs, c.handlerRuns ? 1 : 0);
  }
}

TEST(DropSource, ReleasedWithAnEmptyListCancels) {
  // There is no handler here, so the cancel comes from the empty list alone.
  TDragFilesSrc component(PathStyle::posix);
  TReferenceHolder source(new TMyDropSource(component));
  source->GiveFeedback(kDROPEFFECT_COPY);
  EXPECT_EQ(source->QueryContinueDrag(false, 0), kDRAGDROP_S_CANCEL);
  // The earlier feedback still holds for a second question, so the added name is the only thing
  // that turns the answer into a drop.
  component.AddFileName("/m/a.mp3");
  EXPECT_EQ(source->QueryContinueDrag(false, 0), kDRAGDROP_S_DROP) << "the list is read live";
}

}  // namespace
}  // namespace tunevine::ole
