#include "core/order/text_collation.h"

#include <algorithm>
#include <clocale>
#include <numeric>
#include <thread>

#include "core/app/byte_scan.h"
#include "core/app/prefetch.h"
#include "core/app/usable_cores.h"
#include "core/order/byte_key_ranks.h"
#include "core/order/first_level_keys.h"
#include "core/order/path_collation.h"

namespace tunevine {

int compareIgnoringCase(std::string_view a, std::string_view b) {
  return compareFoldedWide(foldedWideDirect(a), foldedWideDirect(b));
}

bool collationIsCodePointOrder() {
  const char* name = std::setlocale(LC_COLLATE, nullptr);
  if (!name) return false;
  const std::string_view locale(name);
  // glibc's C.UTF-8 collates by code point, like "C" itself.
  return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

namespace {

// Below this many texts, building and checking the table costs more than it saves.
constexpr std::size_t kTextsForTheTable = 20000;

constexpr std::uint32_t kTextsAhead = 16;

// Ranks the groups of texts equal but for case (one rank each, from byBytes) in the locale's
// collation, and gives each text its group's rank.
std::vector<std::uint32_t> localeOrderOfGroups(std::span<const std::string_view> texts,
                                               const TCaseFolder& folder, TByteKeyRanks& byBytes) {
  const std::size_t groupCount = byBytes.firstOfRank.size();
  const auto wideOf = [&](std::uint32_t group) {
    return folder.foldedWide(texts[byBytes.firstOfRank[group]]);
  };
  // The locale's transform is the costly part: long lists share it out among the cores,
  // each part writing keys of its own, laid end to end afterwards.
  struct TPart {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::string keys;
    std::vector<std::size_t> ends;
  };
  // The groups come in byte order of their folded texts, so the paths of a folder follow
  // one another.
  const bool composes = TLevelOneKeys::composesAtSlashes();
  const auto makeKeys = [&](TPart& part) {
    TLevelOneKeys keys(composes);
    for (std::uint32_t g = part.first; g < part.last; ++g) {
      // The groups' texts lie in the list's order, not in this one: asked for a few ahead
      // (where each text is, then its bytes), their waits for memory overlap instead of
      // adding up.
      if (g + 2 * kTextsAhead < part.last) {
        __builtin_prefetch(&texts[byBytes.firstOfRank[g + 2 * kTextsAhead]]);
      }
      if (g + kTextsAhead < part.last) prefetchBytes(texts[byBytes.firstOfRank[g + kTextsAhead]]);
      // The empty text collates first whatever the locale says; its key is empty too.
      if (const std::wstring wide = wideOf(g); !wide.empty()) keys.append(wide, part.keys);
      part.ends.push_back(part.keys.size());
    }
  };
  const std::size_t partCount = std::min<std::size_t>({usableCores(), 8, groupCount / 20000 + 1});
  std::vector<TPart> parts(partCount);
  for (std::size_t p = 0; p < partCount; ++p) {
    parts[p].first = static_cast<std::uint32_t>(groupCount * p / partCount);
    parts[p].last = static_cast<std::uint32_t>(groupCount * (p + 1) / partCount);
  }
  {
    std::vector<std::jthread> workers;
    for (std::size_t p = 1; p < partCount; ++p) workers.emplace_back(makeKeys, std::ref(parts[p]));
    makeKeys(parts[0]);
  }
  std::string shortKeys = std::move(parts[0].keys);
  std::vector<std::size_t> shortEnds = std::move(parts[0].ends);
  for (std::size_t p = 1; p < partCount; ++p) {
    const std::size_t base = shortKeys.size();
    shortKeys += parts[p].keys;
    for (std::size_t end : parts[p].ends) shortEnds.push_back(base + end);
  }
  const TByteKeyRanks byShortKey = rankByteKeys({shortKeys, shortEnds});

  // Groups in short key order; runs that share a key are sorted by the full comparison.
  std::vector<std::uint32_t> groups(groupCount);
  std::iota(groups.begin(), groups.end(), 0u);
  std::sort(groups.begin(), groups.end(), [&](std::uint32_t a, std::uint32_t b) {
    return byShortKey.ranks[a] < byShortKey.ranks[b];
  });
  for (std::size_t first = 0; first < groupCount;) {
    std::size_t last = first + 1;
    while (last < groupCount && byShortKey.ranks[groups[last]] == byShortKey.ranks[groups[first]]) {
      ++last;
    }
    if (last - first > 1) {
      std::vector<std::pair<std::wstring, std::uint32_t>> tied;
      for (std::size_t i = first; i < last; ++i) tied.emplace_back(wideOf(groups[i]), groups[i]);
      std::sort(tied.begin(), tied.end(), [](const auto& a, const auto& b) {
        return compareFoldedWide(a.first, b.first) < 0;
      });
      for (std::size_t i = first; i < last; ++i) groups[i] = tied[i - first].second;
    }
    first = last;
  }
  std::vector<std::uint32_t> groupRank(groupCount);
  for (std::size_t i = 0; i < groupCount; ++i) groupRank[groups[i]] = static_cast<std::uint32_t>(i);
  for (std::uint32_t& rank : byBytes.ranks) rank = groupRank[rank];
  return std::move(byBytes.ranks);
}

// Whether a sample of the texts (one in 64) holds few enough with bytes of 0x80 and up, which
// the table does not know, for the table to take most of them: a list of names in another
// script goes the transform's way at once, without keys made for nothing.
bool mostlyOneByteCharacters(std::span<const std::string_view> texts) {
  std::size_t sampled = 0;
  std::size_t others = 0;
  for (std::size_t i = 0; i < texts.size(); i += 64) {
    ++sampled;
    others += !isAscii(texts[i]);
  }
  return others * 8 <= sampled;
}

}  // namespace

std::vector<std::uint32_t> collationRanks(std::span<const std::string_view> texts) {
  const TCaseFolder folder;
  const bool codePointOrder = collationIsCodePointOrder();
  if (texts.size() >= kTextsForTheTable && !codePointOrder && mostlyOneByteCharacters(texts)) {
    const TAlonePartKeys table(folder);
    if (table.trusted() && pathsRankByFolders()) {
      return localeOrderByFolders(texts, folder, table);
    }
  }
  std::size_t total = 0;
  for (std::string_view text : texts) total += text.size();
  std::string keys;
  keys.reserve(total + total / 8);
  std::vector<std::size_t> ends(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    folder.appendFolded(texts[i], keys);
    ends[i] = keys.size();
  }
  // Texts equal but for case have the same folded form; ranking those forms groups them,
  // and in a code point locale it is already the final order.
  TByteKeyRanks byBytes = rankByteKeys({keys, ends});
  if (codePointOrder) return std::move(byBytes.ranks);

  return localeOrderOfGroups(texts, folder, byBytes);
}

}  // namespace tunevine
