/*
 * Drives TMyDataObject through block building, format answers, allocation failures and its
 * enumerator. The object gets its names and an IGlobalMemory when it is made; a recording memory
 * is passed in where a test needs to see sizes, flags, locks or blocks still out. A block from
 * GetData belongs to the caller, so takeBlock both reads and frees it, and the memory's live set
 * shows whether one was left behind.
 */
#include "core/dragdrop/data_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dragdrop/ref_counted.h"
#include "scripted_drag_loop.h"

namespace tunevine::ole {
namespace {

using testing::takeBlock;
using testing::TRecordingMemory;

constexpr TClipFormat kCfText = 1;
constexpr TDword kTymedIStream = 4;
constexpr TDword kDvAspectIcon = 4;

TFormatEtc formatOf(TClipFormat cf, TDword tymed) {
  return TFormatEtc{cf, nullptr, kDVASPECT_CONTENT, -1, tymed};
}

TEST(DataObject, BuildsTheFileListBlockAfterATwentyByteHead) {
  struct TCase {
    const char* what;
    std::vector<std::string> names;
    std::string block;
  };
  // The expected strings state their lengths, since a literal turned into a string without one
  // would stop at its first NUL. A list is each name with its NUL, then one closing NUL: 9 + 9 + 1
  // = 19 bytes for two 8-byte names.
  const std::string& head = testing::kDropFilesHead;
  const TCase cases[] = {
      {"two names of 8 bytes: 1 + 9 + 9 after the head, 39 bytes",
       {"C:\\A.mp3", "C:\\b.mp3"},
       head + std::string("C:\\A.mp3\0C:\\b.mp3\0\0", 19)},
      {"bytes beyond ASCII go as they are",
       {"/m/caf\xe9.mp3"},
       head + std::string("/m/caf\xe9.mp3\0\0", 13)},
      {"no names: the closing NUL alone", {}, head + std::string(1, '\0')},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TRecordingMemory memory;
    TReferenceHolder data(new TMyDataObject(c.names, memory));
    // totalSize leaves out the head: for the two names it is 39 - 20 = 19.
    EXPECT_EQ(data->totalSize(), c.block.size() - kDropFilesHeadSize);
    TStgMedium medium;
    ASSERT_EQ(data->GetData(fileListFormat(), medium), kS_OK);
    EXPECT_EQ(medium.tymed, kTYMED_HGLOBAL);
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    EXPECT_EQ(memory.locksHeld, 0) << "the block is handed out unlocked";
    EXPECT_EQ(memory.flagsAsked, std::vector<unsigned>{kGMEM_MOVEABLE | kGMEM_ZEROINIT});
    EXPECT_EQ(memory.sizesAsked, std::vector<std::size_t>{c.block.size()});
    EXPECT_EQ(takeBlock(memory, medium.hGlobal), c.block);
  }
}

TEST(DataObject, EveryGetDataHandsOutANewBlockTheCallerOwns) {
  TRecordingMemory memory;
  TReferenceHolder data(new TMyDataObject({"/m/a.mp3"}, memory));
  TStgMedium first;
  TStgMedium second;
  ASSERT_EQ(data->GetData(fileListFormat(), first), kS_OK);
  ASSERT_EQ(data->GetData(fileListFormat(), second), kS_OK);
  EXPECT_NE(first.hGlobal, second.hGlobal);
  // The first block is freed here, before the second is read, so the second cannot depend on its
  // memory.
  const std::string firstBytes = takeBlock(memory, first.hGlobal);
  EXPECT_EQ(takeBlock(memory, second.hGlobal), firstBytes);
  EXPECT_TRUE(memory.live.empty());
}

TEST(DataObject, AnswersFormatQuestionsByClipboardFormatThenMedium) {
  struct TCase {
    const char* what;
    TFormatEtc format;
    THResult queryGetData;
    THResult getData;
  };
  // These fields differ from the usual format but must not change the answer. The address in ptd
  // only serves as a non-null value.
  TFormatEtc oddButFine = formatOf(kCF_HDROP, kTYMED_HGLOBAL);
  oddButFine.dwAspect = kDvAspectIcon;
  oddButFine.lindex = 7;
  oddButFine.ptd = &oddButFine;
  // tymed is a set of bits, so global memory need only be among them. A wrong medium gets
  // kDV_E_TYMED from QueryGetData, but GetData gives kDV_E_FORMATETC for a wrong format and a
  // wrong medium alike.
  const TCase cases[] = {
      {"file list in global memory", formatOf(kCF_HDROP, kTYMED_HGLOBAL), kS_OK, kS_OK},
      {"global memory among other media", formatOf(kCF_HDROP, kTYMED_HGLOBAL | kTymedIStream),
       kS_OK, kS_OK},
      {"aspect, index and device are not looked at", oddButFine, kS_OK, kS_OK},
      {"file list in a stream only", formatOf(kCF_HDROP, kTymedIStream), kDV_E_TYMED,
       kDV_E_FORMATETC},
      {"file list in no medium", formatOf(kCF_HDROP, 0), kDV_E_TYMED, kDV_E_FORMATETC},
      {"text in global memory", formatOf(kCfText, kTYMED_HGLOBAL), kDV_E_FORMATETC,
       kDV_E_FORMATETC},
      {"text in a stream: the format is refused first", formatOf(kCfText, kTymedIStream),
       kDV_E_FORMATETC, kDV_E_FORMATETC},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TRecordingMemory memory;
    TReferenceHolder data(new TMyDataObject({"/m/a.mp3"}, memory));
    EXPECT_EQ(data->QueryGetData(c.format), c.queryGetData);
    TStgMedium medium;
    EXPECT_EQ(data->GetData(c.format, medium), c.getData);
    if (c.getData == kS_OK) {
      takeBlock(memory, medium.hGlobal);
    } else {
      EXPECT_EQ(medium.hGlobal, nullptr);
      EXPECT_TRUE(memory.sizesAsked.empty()) << "nothing is allocated for a refused format";
    }
  }
}

TEST(DataObject, NoMemoryForTheBlockAnswersOutOfMemoryAndLeavesNoBlock) {
  // GetData can fail at two points. When Alloc fails there is nothing to clean up; when Lock fails
  // a block already exists, and GetData must free it itself because the caller gets a null handle.
  for (const bool lockFails : {false, true}) {
    SCOPED_TRACE(lockFails ? "the block does not lock" : "no block");
    TRecordingMemory memory;
    memory.allocFails = !lockFails;
    memory.lockFails = lockFails;
    TReferenceHolder data(new TMyDataObject({"/m/a.mp3"}, memory));
    TStgMedium medium;
    EXPECT_EQ(data->GetData(fileListFormat(), medium), kE_OUTOFMEMORY);
    EXPECT_EQ(medium.hGlobal, nullptr);
    EXPECT_TRUE(memory.live.empty());
  }
}

TEST(DataObject, EnumeratesItsFormatForGettingOnly) {
  TReferenceHolder data(new TMyDataObject({"/m/a.mp3"}, heapGlobalMemory()));
  // Read after the data object is made, so only the enumerator can change it.
  const int before = TRefCounted::liveCount();
  TMyEnum* formats = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(kDATADIR_GET, &formats), kS_OK);
  ASSERT_NE(formats, nullptr);
  TFormatEtc listed;
  EXPECT_EQ(formats->Next(1, &listed, nullptr), kS_OK) << "a fresh enumerator, at its start";
  EXPECT_EQ(listed.cfFormat, kCF_HDROP);
  EXPECT_EQ(formats->Release(), 0) << "the caller holds the only reference";
  EXPECT_EQ(TRefCounted::liveCount(), before);

  // A non-null start value that is never followed; it shows that the refusal sets the pointer to
  // null.
  formats = reinterpret_cast<TMyEnum*>(&listed);
  EXPECT_EQ(data->EnumFormatEtc(kDATADIR_SET, &formats), kE_NOTIMPL);
  EXPECT_EQ(formats, nullptr);
}

}  // namespace
}  // namespace tunevine::ole
