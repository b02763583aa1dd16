/*
 * Checks the reference counting and interface lookup of the drag's data object, format enumerator
 * and drop source. A table row pairs a factory with a typed query function, so the same two tests
 * run over all three kinds. The objects are held by raw pointer and end only through Release, so
 * the references taken in a round are given back before it ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/dragdrop/data_object.h"
#include "core/dragdrop/drag_files_src.h"
#include "core/dragdrop/drop_source.h"
#include "core/dragdrop/format_enum.h"
#include "core/dragdrop/global_memory.h"
#include "core/dragdrop/ref_counted.h"

namespace tunevine::ole {
namespace {

// Each kind of object with the interfaces it answers for.
struct TKind {
  const char* name;
  std::function<TRefCounted*()> make;
  std::function<THResult(TRefCounted*, const TGuid&, void**)> query;
  TGuid own;
};

// The table passes objects as TRefCounted, while QueryInterface is called on the concrete class.
// The cast back is unchecked, so a row's make must create the same T that its queryOf names.
template <class T>
std::function<THResult(TRefCounted*, const TGuid&, void**)> queryOf() {
  return [](TRefCounted* object, const TGuid& riid, void** out) {
    return static_cast<T*>(object)->QueryInterface(riid, out);
  };
}

TDragFilesSrc& component() {
  static TDragFilesSrc instance;
  return instance;
}

const TKind kKinds[] = {
    {"data object", [] { return new TMyDataObject({"/m/a.mp3"}, heapGlobalMemory()); },
     queryOf<TMyDataObject>(), kIID_IDataObject},
    {"enumerator", [] { return new TMyEnum; }, queryOf<TMyEnum>(), kIID_IEnumFORMATETC},
    {"drop source", [] { return new TMyDropSource(component()); }, queryOf<TMyDropSource>(),
     kIID_IDropSource},
};

TEST(ComObjects, CountReferencesAndDestroyThemselvesAtZero) {
  for (const TKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const int before = TRefCounted::liveCount();
    TRefCounted* object = kind.make();
    EXPECT_EQ(TRefCounted::liveCount(), before + 1);
    // A new object starts with a count of 0, so the first AddRef gives 1 and not 2.
    EXPECT_EQ(object->AddRef(), 1);
    EXPECT_EQ(object->AddRef(), 2);
    EXPECT_EQ(object->Release(), 1);
    EXPECT_EQ(TRefCounted::liveCount(), before + 1);
    EXPECT_EQ(object->Release(), 0);
    EXPECT_EQ(TRefCounted::liveCount(), before);
  }
}

TEST(ComObjects, HandThemselvesOutForIUnknownAndTheirOwnInterfaceOnly) {
  const TGuid everyInterface[] = {kIID_IUnknown, kIID_IDataObject, kIID_IEnumFORMATETC,
                                  kIID_IDropSource};
  for (const TKind& kind : kKinds) {
    for (const TGuid& riid : everyInterface) {
      const bool answers = riid == kIID_IUnknown || riid == kind.own;
      SCOPED_TRACE(std::string(kind.name) + " asked for {" + std::to_string(riid.data1) + "}");
      TRefCounted* object = kind.make();
      object->AddRef();
      // Starts as a non-null pointer, so the null expected after a refusal must have been written
      // by QueryInterface.
      void* out = &out;
      EXPECT_EQ(kind.query(object, riid, &out), answers ? kS_OK : kE_NOINTERFACE);
      EXPECT_EQ(out, answers ? static_cast<void*>(object) : nullptr);
      // Answered: 1 from the test, 1 from the query and 1 from this call make 3. Refused: 2.
      EXPECT_EQ(object->AddRef(), answers ? 3 : 2) << "a reference is added only when answered";
      object->Release();
      if (answers) object->Release();
      EXPECT_EQ(object->Release(), 0);
    }
  }
}

}  // namespace
}  // namespace tunevine::ole
