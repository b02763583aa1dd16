#include "core/dragdrop/file_name_list.h"

#include "core/app/text_collation.h"

namespace tunevine {

bool TFileNameList::TOrder::operator()(const std::string& a, const std::string& b) const {
  const int caseBlind = compareIgnoringCase(a, b);
  if (caseBlind != 0 || style == PathStyle::windows) return caseBlind < 0;
  return a < b;
}

}  // namespace tunevine
