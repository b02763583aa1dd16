/*
 * Walks two names in step, run by run, and the first pair of runs that differs decides. Failing
 * that, a name that runs out first comes first, then the first difference in leading zeros
 * decides, then the raw bytes.
 */
#include "core/order/natural_order.h"

#include "core/order/text_collation.h"

namespace tunevine {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The run of digits or of other characters that starts at the front of text.
std::string_view frontRun(std::string_view text) {
  // The text must not be empty, since its first character is read unchecked.
  const bool digits = isDigit(text.front());
  std::size_t end = 1;
  while (end < text.size() && isDigit(text[end]) == digits) ++end;
  return text.substr(0, end);
}

std::string_view withoutLeadingZeros(std::string_view digits) {
  const auto first = digits.find_first_not_of('0');
  // All zeros become empty, so 0 and 000 have equal value.
  return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

int sign(int value) {
  return (value > 0) - (value < 0);
}

int compareNumbers(std::string_view a, std::string_view b) {
  const std::string_view x = withoutLeadingZeros(a);
  const std::string_view y = withoutLeadingZeros(b);
  // Nothing is converted to an integer, so long runs cannot overflow: the longer is larger, as 10
  // over 9.
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  return sign(x.compare(y));
}

}  // namespace

int compareNaturally(std::string_view a, std::string_view b) {
  int zerosTie = 0;
  std::string_view restA = a;
  std::string_view restB = b;
  while (!restA.empty() && !restB.empty()) {
    const std::string_view runA = frontRun(restA);
    const std::string_view runB = frontRun(restB);
    const bool numberA = isDigit(runA.front());
    const bool numberB = isDigit(runB.front());
    int order = 0;
    if (numberA && numberB) {
      order = compareNumbers(runA, runB);
      // The first difference is kept: 01a1 against 1a01 gives 1, and the later pair leaves it.
      if (order == 0 && zerosTie == 0 && runA.size() != runB.size())
        zerosTie = runA.size() < runB.size() ? -1 : 1;
    } else {
      order = sign(compareIgnoringCase(runA, runB));
    }
    if (order != 0) return order;
    restA.remove_prefix(runA.size());
    restB.remove_prefix(runB.size());
  }
  if (restA.size() != restB.size()) return restA.empty() ? -1 : 1;
  if (zerosTie != 0) return zerosTie;
  return sign(a.compare(b));
}

}  // namespace tunevine
