#pragma once

#include <array>
#include <cstdint>

namespace tunevine::ole {

// The Windows types and values that the drag objects speak, with the numbers the platform
// publishes for them. Each name is the Windows one with a leading k: a Windows driver that
// also includes the platform's headers, where most of these names are macros, still builds.

using THResult = std::int32_t;  // HRESULT
using TDword = std::uint32_t;   // DWORD
using TClipFormat = std::uint16_t;
using TGlobalHandle = void*;  // HGLOBAL

constexpr THResult hresultOf(std::uint32_t bits) {
  return static_cast<THResult>(bits);
}

inline constexpr THResult kS_OK = 0;
inline constexpr THResult kS_FALSE = 1;
inline constexpr THResult kE_NOTIMPL = hresultOf(0x80004001);
inline constexpr THResult kE_NOINTERFACE = hresultOf(0x80004002);
inline constexpr THResult kE_OUTOFMEMORY = hresultOf(0x8007000E);
inline constexpr THResult kDV_E_FORMATETC = hresultOf(0x80040064);
inline constexpr THResult kDV_E_TYMED = hresultOf(0x80040069);
inline constexpr THResult kDRAGDROP_S_DROP = 0x00040100;
inline constexpr THResult kDRAGDROP_S_CANCEL = 0x00040101;
inline constexpr THResult kDRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;

inline constexpr TClipFormat kCF_HDROP = 15;
inline constexpr TDword kTYMED_HGLOBAL = 1;
inline constexpr TDword kDVASPECT_CONTENT = 1;
inline constexpr TDword kDATADIR_GET = 1;
inline constexpr TDword kDATADIR_SET = 2;
inline constexpr TDword kMK_LBUTTON = 0x0001;
inline constexpr TDword kDROPEFFECT_NONE = 0;
inline constexpr TDword kDROPEFFECT_COPY = 1;
inline constexpr TDword kDROPEFFECT_MOVE = 2;
inline constexpr TDword kDROPEFFECT_LINK = 4;
inline constexpr unsigned kGMEM_MOVEABLE = 0x0002;
inline constexpr unsigned kGMEM_ZEROINIT = 0x0040;

// The DROPFILES head in front of the names of a CF_HDROP block: pFiles, pt.x, pt.y, fNC and
// fWide, four bytes each, little-endian.
inline constexpr std::uint32_t kDropFilesHeadSize = 20;

struct TGuid {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::array<std::uint8_t, 8> data4;
  friend bool operator==(const TGuid&, const TGuid&) = default;
};

inline constexpr TGuid kIID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr TGuid kIID_IDataObject{0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr TGuid kIID_IEnumFORMATETC{
    0x00000103, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr TGuid kIID_IDropSource{0x00000121, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// FORMATETC: which format a target asks for, and in what medium.
struct TFormatEtc {
  TClipFormat cfFormat = 0;
  const void* ptd = nullptr;
  TDword dwAspect = 0;
  std::int32_t lindex = 0;
  TDword tymed = 0;
};

// STGMEDIUM for the one medium offered: a global memory block that the receiver frees.
struct TStgMedium {
  TDword tymed = 0;
  TGlobalHandle hGlobal = nullptr;
  void* pUnkForRelease = nullptr;
};

}  // namespace tunevine::ole
