#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/dragdrop/format_enum.h"
#include "core/dragdrop/global_memory.h"
#include "core/dragdrop/ole_values.h"
#include "core/dragdrop/ref_counted.h"

namespace tunevine::ole {

// Carries the dragged files to the drop target as a CF_HDROP block: the logic of
// IDataObject. It keeps its own copy of the names, so nothing done to the drag source's
// list during the drag changes what is offered.
class TMyDataObject final : public TRefCounted {
 public:
  TMyDataObject(std::vector<std::string> names, IGlobalMemory& memory);

  const std::vector<std::string>& Names() const { return names_; }
  // The bytes of the block after its head: each name and its NUL, then one more NUL.
  std::size_t totalSize() const { return totalSize_; }

  // Hands out the object itself, with a reference added, for IUnknown and IDataObject.
  THResult QueryInterface(const TGuid& riid, void** object);

  // A new block for every call, owned by the caller from then on (it frees it through the
  // same global memory). A refused format or medium both answer DV_E_FORMATETC here.
  THResult GetData(const TFormatEtc& format, TStgMedium& medium);
  THResult GetDataHere(const TFormatEtc& format, TStgMedium& medium);
  // DV_E_FORMATETC for another clipboard format, DV_E_TYMED when global memory is not among
  // the media asked for; aspect, index and target device do not matter.
  THResult QueryGetData(const TFormatEtc& format) const;
  THResult GetCanonicalFormatEtc(const TFormatEtc& format, TFormatEtc& canonical);
  THResult SetData(const TFormatEtc& format, TStgMedium& medium, bool release);
  // For DATADIR_GET a new enumerator with a reference added for the caller; for any other
  // direction null and E_NOTIMPL.
  THResult EnumFormatEtc(TDword direction, TMyEnum** enumerator);
  THResult DAdvise(const TFormatEtc& format, TDword advf, void* sink, TDword& connection);
  THResult DUnadvise(TDword connection);
  THResult EnumDAdvise(void** enumerator);

 private:
  void fillBlock(std::uint8_t* block) const;

  std::vector<std::string> names_;
  std::size_t totalSize_;
  IGlobalMemory& memory_;
};

}  // namespace tunevine::ole
