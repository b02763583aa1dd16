#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/playlist/text_encoding.h"

namespace tunevine {

// How the paths of the entries are written: as the rows hold them (absolute), or relative
// to the list's folder.
enum class TLocationForm { absolute, relativeToList };

// The form Save writes a list in: the paths, and for an 8-bit (.m3u) list the encoding that
// info text read from 8-bit bytes goes back into. A .m3u8 list is UTF-8 whatever this says.
struct TListTextForm {
  TListTextForm(TLocationForm paths = TLocationForm::absolute,
                TTextEncoding eightBit = TTextEncoding::windows1252)
      : paths(paths), eightBitEncoding(eightBit) {}
  TLocationForm paths;
  TTextEncoding eightBitEncoding;
};

// The Location as a list names it in the chosen form. Relative paths go from the list's
// canonical folder to the canonical folder of the file, followed by the file's own name (a
// linked file stays itself; a linked folder is seen through), with "../" where needed; a
// Location whose only common ancestor with the list is the root stays absolute, as do
// streams and a Location that is relative already. A folder that cannot be resolved (not
// there) is taken as written.
class TListLocations {
 public:
  TListLocations(std::string_view listFileName, TLocationForm form);

  // The view is valid until the next call.
  std::string_view operator()(std::string_view location);

 private:
  const std::string& canonicalFolder(std::string_view folder);

  TLocationForm form_;
  std::string listFolder_;  // canonical, without a trailing "/" ("" for the root)
  std::unordered_map<std::string, std::string> folders_;
  std::string named_;
};

}  // namespace tunevine
