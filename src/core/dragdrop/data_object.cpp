#include "core/dragdrop/data_object.h"

#include <cstring>
#include <utility>

namespace tunevine::ole {

namespace {

std::uint8_t* putLittleEndian32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) *at++ = static_cast<std::uint8_t>(value >> (8 * i));
  return at;
}

}  // namespace

TMyDataObject::TMyDataObject(std::vector<std::string> names, IGlobalMemory& memory)
    : names_(std::move(names)), totalSize_(1), memory_(memory) {
  for (const std::string& name : names_) totalSize_ += name.size() + 1;
}

THResult TMyDataObject::QueryInterface(const TGuid& riid, void** object) {
  return answerQuery(this, riid == kIID_IUnknown || riid == kIID_IDataObject, object);
}

THResult TMyDataObject::GetData(const TFormatEtc& format, TStgMedium& medium) {
  if (QueryGetData(format) != kS_OK) return kDV_E_FORMATETC;
  const TGlobalHandle block =
      memory_.Alloc(kGMEM_MOVEABLE | kGMEM_ZEROINIT, kDropFilesHeadSize + totalSize_);
  if (block == nullptr) return kE_OUTOFMEMORY;
  std::uint8_t* bytes = memory_.Lock(block);
  if (bytes == nullptr) {
    // Nothing can be written into a block that will not lock: the target gets no block
    // rather than an empty one it would take for a list without files.
    memory_.Free(block);
    return kE_OUTOFMEMORY;
  }
  fillBlock(bytes);
  memory_.Unlock(block);
  medium.tymed = kTYMED_HGLOBAL;
  medium.hGlobal = block;
  medium.pUnkForRelease = nullptr;
  return kS_OK;
}

// Every byte is written, zero or not, so the block is right whatever memory it came from.
void TMyDataObject::fillBlock(std::uint8_t* block) const {
  std::uint8_t* at = putLittleEndian32(block, kDropFilesHeadSize);  // pFiles
  at = putLittleEndian32(at, 0);                                    // pt.x
  at = putLittleEndian32(at, 0);                                    // pt.y
  at = putLittleEndian32(at, 0);                                    // fNC: client point
  at = putLittleEndian32(at, 0);                                    // fWide: 8-bit names
  for (const std::string& name : names_) {
    std::memcpy(at, name.data(), name.size());
    at += name.size();
    *at++ = 0;
  }
  *at = 0;
}

THResult TMyDataObject::GetDataHere(const TFormatEtc& /*format*/, TStgMedium& /*medium*/) {
  return kE_NOTIMPL;
}

THResult TMyDataObject::QueryGetData(const TFormatEtc& format) const {
  if (format.cfFormat != kCF_HDROP) return kDV_E_FORMATETC;
  if ((format.tymed & kTYMED_HGLOBAL) == 0) return kDV_E_TYMED;
  return kS_OK;
}

THResult TMyDataObject::GetCanonicalFormatEtc(const TFormatEtc& /*format*/,
                                              TFormatEtc& /*canonical*/) {
  return kE_NOTIMPL;
}

THResult TMyDataObject::SetData(const TFormatEtc& /*format*/, TStgMedium& /*medium*/,
                                bool /*release*/) {
  return kE_NOTIMPL;
}

THResult TMyDataObject::EnumFormatEtc(TDword direction, TMyEnum** enumerator) {
  if (direction != kDATADIR_GET) {
    *enumerator = nullptr;
    return kE_NOTIMPL;
  }
  auto* fresh = new TMyEnum;
  fresh->AddRef();
  *enumerator = fresh;
  return kS_OK;
}

THResult TMyDataObject::DAdvise(const TFormatEtc& /*format*/, TDword /*advf*/, void* /*sink*/,
                                TDword& /*connection*/) {
  return kE_NOTIMPL;
}

THResult TMyDataObject::DUnadvise(TDword /*connection*/) {
  return kE_NOTIMPL;
}

THResult TMyDataObject::EnumDAdvise(void** /*enumerator*/) {
  return kE_NOTIMPL;
}

}  // namespace tunevine::ole
