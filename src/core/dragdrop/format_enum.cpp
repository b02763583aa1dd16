/*
 * Walks a one-element list by position: Next yields the format only at position 0, and Clone
 * carries the position over.
 */
#include "core/dragdrop/format_enum.h"

#include <algorithm>

namespace tunevine::ole {

TFormatEtc fileListFormat() {
  return TFormatEtc{kCF_HDROP, nullptr, kDVASPECT_CONTENT, -1, kTYMED_HGLOBAL};
}

THResult TMyEnum::QueryInterface(const TGuid& riid, void** object) {
  return answerQuery(this, riid == kIID_IUnknown || riid == kIID_IEnumFORMATETC, object);
}

THResult TMyEnum::Next(TDword requested, TFormatEtc* formats, TDword* fetched) {
  // The count is read as the platform's signed 32-bit number: "4 billion" is -1, not many.
  if (position_ != 0 || static_cast<std::int32_t>(requested) <= 0) {
    if (fetched) *fetched = 0;
    return kS_FALSE;
  }
  ++position_;
  formats[0] = fileListFormat();
  if (fetched) *fetched = 1;
  // Asking for 3 fills one element, sets fetched to 1 and answers S_FALSE.
  return requested == 1 ? kS_OK : kS_FALSE;
}

THResult TMyEnum::Skip(TDword count) {
  // Added in 64 bits, so position 1 plus a count of 4294967295 is capped at 2.
  position_ = static_cast<std::int32_t>(
      std::min<std::int64_t>(std::int64_t{position_} + count, kPastTheEnd));
  // Skipping 1 from the start lands on 1, which still succeeds.
  return position_ > 1 ? kS_FALSE : kS_OK;
}

THResult TMyEnum::Reset() {
  position_ = 0;
  return kS_OK;
}

THResult TMyEnum::Clone(TMyEnum** clone) {
  auto* copy = new TMyEnum;
  copy->position_ = position_;
  copy->AddRef();
  *clone = copy;
  return kS_OK;
}

}  // namespace tunevine::ole
