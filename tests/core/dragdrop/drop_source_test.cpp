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
  const TDword copy = kDROPEFFECT_COPY;
  const TDword move = kDROPEFFECT_MOVE;
  const auto keeps = THandler::keepsTheList;
  const auto empties = THandler::emptiesTheList;
  const TCase cases[] = {
      {"escape with the button down", TDropEffect::deCopy, {copy}, true, kMK_LBUTTON, keeps,
       kDRAGDROP_S_CANCEL, false},
      {"escape as the button comes up", TDropEffect::deCopy, {copy}, true, 0, keeps,
       kDRAGDROP_S_CANCEL, false},
      {"button down", TDropEffect::deCopy, {copy}, false, kMK_LBUTTON, keeps, kS_OK, false},
      {"button down with shift", TDropEffect::deCopy, {copy}, false, kMK_LBUTTON | kMkShift, keeps,
       kS_OK, false},
      {"released over a copier", TDropEffect::deCopy, {copy}, false, 0, keeps, kDRAGDROP_S_DROP,
       true},
      {"released with the right button still down", TDropEffect::deCopy, {copy}, false,
       kMkRButton, keeps, kDRAGDROP_S_DROP, true},
      {"released over a copier, the handler empties the list", TDropEffect::deCopy, {copy}, false,
       0, empties, kDRAGDROP_S_CANCEL, true},
      {"released over a copier, no handler", TDropEffect::deCopy, {copy}, false, 0,
       THandler::none, kDRAGDROP_S_DROP, false},
      {"released over a refuser", TDropEffect::deCopy, {kDROPEFFECT_NONE}, false, 0, empties,
       kDRAGDROP_S_DROP, false},
      {"released before any report", TDropEffect::deCopy, {}, false, 0, empties, kDRAGDROP_S_DROP,
       false},
      {"only the last report counts", TDropEffect::deCopy, {copy, kDROPEFFECT_NONE}, false, 0,
       empties, kDRAGDROP_S_DROP, false},
      {"released over a mover", TDropEffect::deCopy, {move}, false, 0, empties, kDRAGDROP_S_DROP,
       false},
      {"a report of more than the requested effect is not it", TDropEffect::deCopy, {copy | move},
       false, 0, empties, kDRAGDROP_S_DROP, false},
      {"moving, released over a mover", TDropEffect::deMove, {move}, false, 0, keeps,
       kDRAGDROP_S_DROP, true},
      {"moving, released over a copier", TDropEffect::deMove, {copy}, false, 0, empties,
       kDRAGDROP_S_DROP, false},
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
    TReferenceHolder source(new TMyDropSource(component));
    for (const TDword effect : c.feedback) {
      EXPECT_EQ(source->GiveFeedback(effect), kDRAGDROP_S_USEDEFAULTCURSORS);
    }
    EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.answer);
    EXPECT_EQ(runs, c.handlerRuns ? 1 : 0);
  }
}

TEST(DropSource, ReleasedWithAnEmptyListCancels) {
  TDragFilesSrc component(PathStyle::posix);
  TReferenceHolder source(new TMyDropSource(component));
  source->GiveFeedback(kDROPEFFECT_COPY);
  EXPECT_EQ(source->QueryContinueDrag(false, 0), kDRAGDROP_S_CANCEL);
  component.AddFileName("/m/a.mp3");
  EXPECT_EQ(source->QueryContinueDrag(false, 0), kDRAGDROP_S_DROP) << "the list is read live";
}

}  // namespace
}  // namespace tunevine::ole
