#include "core/order/row_sort.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>

#include "core/order/byte_key_ranks.h"
#include "core/order/distinct_texts.h"
#include "core/order/text_collation.h"

namespace tunevine {

namespace {

// Each row's place for one key, lowest first; equal ranks keep their rows' order.
struct TKeyRanks {
  std::vector<std::uint32_t> ranks;
  std::uint32_t limit = 0;  // every rank is below it
};

// A value that reads as a number: the sign, the digits before the point without leading
// zeros and the digits after it without trailing zeros, so equal values look equal.
struct TNumberText {
  bool negative = false;
  std::string_view whole;
  std::string_view fraction;
};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::optional<TNumberText> parseNumberText(std::string_view text) {
  TNumberText number;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) number.negative = text[at++] == '-';
  const std::size_t wholeBegin = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  if (at == wholeBegin) return std::nullopt;
  number.whole = text.substr(wholeBegin, at - wholeBegin);
  if (at < text.size() && text[at] == '.') {
    const std::size_t fractionBegin = ++at;
    while (at < text.size() && isDigit(text[at])) ++at;
    if (at == fractionBegin) return std::nullopt;
    number.fraction = text.substr(fractionBegin, at - fractionBegin);
  }
  if (at != text.size()) return std::nullopt;
  number.whole.remove_prefix(std::min(number.whole.find_first_not_of('0'), number.whole.size()));
  number.fraction = number.fraction.substr(0, number.fraction.find_last_not_of('0') + 1);
  if (number.whole.empty() && number.fraction.empty()) number.negative = false;  // -0 is 0
  return number;
}

// Appends a byte key whose byte order is the numbers' order, exact for any number of digits:
// a sign byte, then the count of whole digits, the whole and the fraction digits; negative
// numbers invert all of that after a terminator, so that a larger magnitude comes first.
void appendNumberKey(const TNumberText& number, std::string& keys) {
  if (number.whole.empty() && number.fraction.empty()) {
    keys.push_back('\x01');
    return;
  }
  const std::size_t start = keys.size();
  keys.push_back(number.negative ? '\x00' : '\x02');
  std::uint64_t digits = number.whole.size();
  for (int shift = 56; shift >= 0; shift -= 8) {
    keys.push_back(static_cast<char>((digits >> shift) & 0xFF));
  }
  keys.append(number.whole).append(number.fraction);
  if (!number.negative) return;
  keys.push_back('\x00');
  for (std::size_t i = start + 1; i < keys.size(); ++i) keys[i] = static_cast<char>(~keys[i]);
}

std::string_view textOf(const TTrack& row, TSortColumn column) {
  return row.field(fieldOfColumn(column));
}

TKeyRanks statusRanks(std::span<const TTrack> rows, bool descending) {
  constexpr std::uint32_t kLimit = rsNotFound + 1;
  TKeyRanks key{std::vector<std::uint32_t>(rows.size()), kLimit};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::uint32_t value = rows[i].status();
    key.ranks[i] = descending ? kLimit - 1 - value : value;
  }
  return key;
}

// The ranks of distinct values in a numeric column: numbers among themselves first, then the
// texts; gives how many ranks are used.
std::uint32_t rankNumericValues(std::span<const std::string_view> values,
                                std::vector<std::uint32_t>& valueRank) {
  std::vector<std::uint32_t> numberValues;
  std::string numberKeys;
  std::vector<std::size_t> numberEnds;
  std::vector<std::uint32_t> textValues;
  std::vector<std::string_view> texts;
  for (std::uint32_t v = 0; v < values.size(); ++v) {
    if (const std::optional<TNumberText> number = parseNumberText(values[v])) {
      numberValues.push_back(v);
      appendNumberKey(*number, numberKeys);
      numberEnds.push_back(numberKeys.size());
    } else {
      textValues.push_back(v);
      texts.push_back(values[v]);
    }
  }
  const TByteKeyRanks numbers = rankByteKeys({numberKeys, numberEnds});
  const auto numberRanks = static_cast<std::uint32_t>(numbers.firstOfRank.size());
  valueRank.resize(values.size());
  for (std::size_t j = 0; j < numberValues.size(); ++j) {
    valueRank[numberValues[j]] = numbers.ranks[j];
  }
  std::uint32_t ranksUsed = numberRanks;
  const std::vector<std::uint32_t> collated = collationRanks(texts);
  for (std::size_t j = 0; j < textValues.size(); ++j) {
    valueRank[textValues[j]] = numberRanks + collated[j];
    ranksUsed = std::max(ranksUsed, numberRanks + collated[j] + 1);
  }
  return ranksUsed;
}

TKeyRanks textRanks(std::span<const TTrack> rows, const TSortColumnInfo& info, bool descending) {
  // The values, and the rows they are of once some row has none (where every row has one,
  // a location column, the rows are the values' own places).
  std::vector<std::string_view> values;
  values.reserve(rows.size());
  std::vector<std::uint32_t> valueRows;
  bool everyRowHasAValue = true;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string_view text = textOf(rows[i], info.column);
    if (text.empty()) {
      // Up to here each value was its row's.
      if (everyRowHasAValue) {
        valueRows.resize(values.size());
        std::iota(valueRows.begin(), valueRows.end(), std::uint32_t{0});
        everyRowHasAValue = false;
      }
      continue;
    }
    if (!everyRowHasAValue) valueRows.push_back(static_cast<std::uint32_t>(i));
    values.push_back(text);
  }

  // Each distinct value is ranked once. Where the values are taken as they are (nearly all
  // differ) and the column is not numeric, the values themselves are ranked: nothing is
  // copied for them.
  const TDistinctTexts distinct = distinctTexts(values);
  const std::span<const std::string_view> distinctValues =
      distinct.asGiven ? std::span<const std::string_view>(values) : distinct.distinct;
  std::vector<std::uint32_t> valueRank;
  std::uint32_t ranksUsed = 0;
  if (info.numeric) {
    ranksUsed = rankNumericValues(distinctValues, valueRank);
  } else {
    valueRank = collationRanks(distinctValues);
    for (const std::uint32_t rank : valueRank) ranksUsed = std::max(ranksUsed, rank + 1);
  }

  // An empty value comes last, whichever the direction. Where each row's value is ranked as
  // given, the values' ranks are the rows' already.
  const auto directed = [&](std::uint32_t rank) {
    return descending ? ranksUsed - 1 - rank : rank;
  };
  if (distinct.asGiven && everyRowHasAValue) {
    if (descending) {
      for (std::uint32_t& rank : valueRank) rank = directed(rank);
    }
    return TKeyRanks{std::move(valueRank), ranksUsed + 1};
  }
  TKeyRanks key{std::vector<std::uint32_t>(rows.size(), ranksUsed), ranksUsed + 1};
  for (std::size_t j = 0; j < values.size(); ++j) {
    const std::uint32_t rank = valueRank[distinct.asGiven ? j : distinct.indexOf[j]];
    key.ranks[everyRowHasAValue ? j : valueRows[j]] = directed(rank);
  }
  return key;
}

TKeyRanks ranksFor(std::span<const TTrack> rows, const TSortKey& key) {
  if (rows.size() >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("too many rows to sort");
  }
  if (key.column == TSortColumn::status) return statusRanks(rows, key.descending);
  return textRanks(rows, sortColumnInfo(key.column), key.descending);
}

// A counting sort of the rows in order by key: stable, and linear in the rows and the ranks.
// An empty order stands for the rows' own.
std::vector<TTrackIndex> stableSortByRanks(const std::vector<TTrackIndex>& order,
                                           const TKeyRanks& key) {
  const std::size_t count = key.ranks.size();
  const auto rowAt = [&](std::size_t place) {
    return order.empty() ? static_cast<TTrackIndex>(place) : order[place];
  };
  std::vector<TTrackIndex> starts(static_cast<std::size_t>(key.limit) + 1, 0);
  for (const std::uint32_t rank : key.ranks) ++starts[rank + 1];
  std::partial_sum(starts.begin(), starts.end(), starts.begin());
  std::vector<TTrackIndex> sorted(count);
  for (std::size_t place = 0; place < count; ++place) {
    const TTrackIndex row = rowAt(place);
    sorted[starts[key.ranks[row]]++] = row;
  }
  return sorted;
}

// The order of sortedRowOrder, in the document's own numbers of tracks.
std::vector<TTrackIndex> rowOrder(std::span<const TTrack> rows, std::span<const TSortKey> keys) {
  std::vector<TTrackIndex> order;
  // Least significant key first: each stable pass keeps the order of the ones after it.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    order = stableSortByRanks(order, ranksFor(rows, *key));
  }
  if (order.empty()) {
    order.resize(rows.size());
    std::iota(order.begin(), order.end(), TTrackIndex{0});
  }
  return order;
}

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

const TSortColumnInfo& sortColumnInfo(TSortColumn column) {
  for (const TSortColumnInfo& info : kSortColumns) {
    if (info.column == column) return info;
  }
  throw std::invalid_argument("unknown sort column");
}

std::optional<TSortColumn> sortColumnFromName(std::string_view name) {
  for (const TSortColumnInfo& info : kSortColumns) {
    if (std::equal(name.begin(), name.end(), info.name.begin(), info.name.end(),
                   [](char a, char b) { return lowerAscii(a) == lowerAscii(b); })) {
      return info.column;
    }
  }
  return std::nullopt;
}

std::vector<std::size_t> sortedRowOrder(std::span<const TTrack> rows,
                                        std::span<const TSortKey> keys) {
  const std::vector<TTrackIndex> order = rowOrder(rows, keys);
  return {order.begin(), order.end()};
}

TSortOutcome sortList(TDocument& rows, TRunState& state, std::span<const TSortKey> keys) {
  std::vector<TTrackIndex> order = rowOrder(rows.tracks(), keys);
  TSortOutcome outcome;
  for (std::size_t place = 0; place < order.size() && !outcome.moved; ++place) {
    outcome.moved = order[place] != place;
  }
  outcome.newIndexOfOld = rows.reorder(std::move(order));
  if (outcome.moved) state.listChangedByTool();
  return outcome;
}

}  // namespace tunevine
