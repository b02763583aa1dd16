#include "core/order/path_collation.h"

#include <langinfo.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <thread>

#include "core/app/byte_scan.h"
#include "core/app/byte_string_table.h"
#include "core/app/prefetch.h"
#include "core/app/usable_cores.h"
#include "core/order/byte_key_ranks.h"

namespace tunevine {

namespace {

// Whether a '/' byte is always a character of its own, so that folding a path's folder and
// its name apart gives the two parts of the path's folded form: UTF-8 and the one-byte sets.
bool slashIsACharacterOfItsOwn() {
  if (MB_CUR_MAX == 1) return true;
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Eight bytes of a key from offset on, zeros after its end, as a number that orders as they do.
std::uint64_t keyPart(const char* bytes, std::size_t offset) {
  std::uint64_t part;
  std::memcpy(&part, bytes + offset, 8);
  return std::endian::native == std::endian::big ? part : __builtin_bswap64(part);
}

// How many of a key's first bytes a run's sort looks at before the whole key.
constexpr std::size_t kHeadBytes = 16;

// Above this many keys alike in their first bytes, a group is ranked rather than sorted.
constexpr std::size_t kRunToRank = 64;

constexpr std::size_t kKeysAhead = 16;
constexpr std::size_t kGroupsAhead = 8;

}  // namespace

bool pathsRankByFolders() {
  return slashIsACharacterOfItsOwn() && TLevelOneKeys::composesAtSlashes();
}

std::vector<std::uint32_t> localeOrderByFolders(std::span<const std::string_view> texts,
                                                const TCaseFolder& folder,
                                                const TAlonePartKeys& table) {
  const std::size_t count = texts.size();
  // Appends a part's key; gives its number of weights. Each thread has a transform of its own.
  const auto appendKey = [&](std::string_view part, std::string& out,
                             TLevelOneKeys& transform) -> std::size_t {
    std::size_t weights = 0;
    if (table.append(part, out, &weights)) return weights;
    const std::wstring wide = folder.foldedWide(part);
    return transform.appendWhole(wide.c_str(), kWeightsInKey, out);
  };
  TLevelOneKeys transform(false);

  // Each path's folder (the whole text where it has none, or holds a NUL, which the transform
  // stops at) and the length of its name (from the '/' on). The names' keys are made where
  // the paths are sorted, run by run, and kept no longer.
  constexpr std::uint32_t kNoFolder = UINT32_MAX;  // the empty text
  std::vector<std::uint32_t> folderOf(count);
  std::vector<std::uint32_t> nameLength(count, 0);
  // Each path's parts, found some paths ahead so that its folder's slot in the table can be
  // asked for early: the folders come in no order of their own.
  struct TSplit {
    std::string_view folder;
    std::uint32_t nameLength = 0;  // from the '/' on; none for a whole text
    std::uint64_t hash = 0;
  };
  constexpr std::size_t kSplitsAhead = 24;
  // Numbers the folders of the texts from first to last in a table of their own; gives how
  // many of those texts are empty.
  const auto findFolders = [&](std::size_t first, std::size_t last, TByteStringTable& numbers) {
    std::array<TSplit, kSplitsAhead> splits;
    const auto split = [&](std::size_t i) {
      const std::string_view text = texts[i];
      TSplit parts;
      const void* slashAt = text.empty() ? nullptr : ::memrchr(text.data(), '/', text.size());
      const std::size_t slash =
          slashAt != nullptr
              ? static_cast<std::size_t>(static_cast<const char*>(slashAt) - text.data())
              : std::string_view::npos;
      // A NUL in the folder is looked for once per folder, below.
      const bool whole = slash == std::string_view::npos || slash == 0 ||
                         std::memchr(text.data() + slash, '\0', text.size() - slash) != nullptr;
      parts.folder = whole ? text : text.substr(0, slash);
      if (!whole) parts.nameLength = static_cast<std::uint32_t>(text.size() - slash);
      parts.hash = hashBytes(parts.folder);
      numbers.prefetchSlot(parts.hash);
      splits[i % kSplitsAhead] = parts;
    };
    for (std::size_t i = first; i < std::min(last, first + kSplitsAhead); ++i) split(i);
    std::size_t emptyTexts = 0;
    // By number: whether the folder holds a NUL, so that the paths in it go whole.
    std::vector<std::uint8_t> holdsNul;
    for (std::size_t i = first; i < last; ++i) {
      const TSplit parts = splits[i % kSplitsAhead];
      if (i + kSplitsAhead < last) split(i + kSplitsAhead);
      if (i + kSplitsAhead / 3 < last) {
        numbers.prefetchKey(splits[(i + kSplitsAhead / 3) % kSplitsAhead].hash);
      }
      if (texts[i].empty()) {
        folderOf[i] = kNoFolder;
        ++emptyTexts;
      } else {
        nameLength[i] = parts.nameLength;
        folderOf[i] =
            numbers.findOrAdd(parts.folder, parts.hash, static_cast<std::uint32_t>(numbers.size()));
        if (folderOf[i] == holdsNul.size()) {
          holdsNul.push_back(std::memchr(parts.folder.data(), '\0', parts.folder.size()) !=
                             nullptr);
        }
        if (holdsNul[folderOf[i]] != 0 && parts.nameLength > 0) {
          nameLength[i] = 0;
          folderOf[i] = numbers.findOrAdd(texts[i], static_cast<std::uint32_t>(numbers.size()));
          if (folderOf[i] == holdsNul.size()) holdsNul.push_back(1);
        }
      }
    }
    return emptyTexts;
  };
  // A long list is shared out among the cores, each part numbering its folders on its own;
  // the parts' numbers are then made the whole list's.
  const std::size_t partCount = std::min<std::size_t>({usableCores(), 8, count / 100000 + 1});
  TByteStringTable folderNumbers;
  std::size_t empties = 0;
  if (partCount == 1) {
    empties = findFolders(0, count, folderNumbers);
  } else {
    std::vector<TByteStringTable> partNumbers(partCount);
    std::vector<std::size_t> partEmpties(partCount);
    const auto partBegin = [&](std::size_t p) { return count * p / partCount; };
    {
      std::vector<std::jthread> workers;
      for (std::size_t p = 1; p < partCount; ++p) {
        workers.emplace_back([&, p] {
          partEmpties[p] = findFolders(partBegin(p), partBegin(p + 1), partNumbers[p]);
        });
      }
      partEmpties[0] = findFolders(0, partBegin(1), partNumbers[0]);
    }
    for (std::size_t p = 0; p < partCount; ++p) {
      std::vector<std::uint32_t> wholeNumber(partNumbers[p].size());
      for (std::size_t f = 0; f < wholeNumber.size(); ++f) {
        wholeNumber[f] = folderNumbers.findOrAdd(partNumbers[p].keyAt(f),
                                                 static_cast<std::uint32_t>(folderNumbers.size()));
      }
      for (std::size_t i = partBegin(p); i < partBegin(p + 1); ++i) {
        if (folderOf[i] != kNoFolder) folderOf[i] = wholeNumber[folderOf[i]];
      }
      empties += partEmpties[p];
    }
  }

  // The folders as the table keeps them, side by side in the order met, rather than in the
  // texts all over the list.
  std::string folderKeys;
  const std::size_t folderCount = folderNumbers.size();
  // Room for every key the table makes (two bytes a byte) at once: grown step by step, the
  // keys of tens of thousands of folders left behind each size they outgrew.
  std::size_t folderBytes = 0;
  for (std::size_t f = 0; f < folderCount; ++f) folderBytes += folderNumbers.keyAt(f).size();
  folderKeys.reserve(2 * folderBytes);
  std::vector<std::size_t> folderEnds(folderCount);
  std::vector<std::uint8_t> folderWeights(folderCount);
  for (std::size_t f = 0; f < folderCount; ++f) {
    const std::size_t weights = appendKey(folderNumbers.keyAt(f), folderKeys, transform);
    folderEnds[f] = folderKeys.size();
    folderWeights[f] = static_cast<std::uint8_t>(std::min(kWeightsInKey, weights));
  }
  // The table and, once the runs and the rests are found, the folders' keys are given back
  // before the paths are placed, whose block then takes their memory instead of more.
  folderNumbers = TByteStringTable();
  const TByteKeys folderKeyList{folderKeys, folderEnds};
  const TByteKeyRanks byFolderKey = rankByteKeys(folderKeyList);
  // Runs of folder keys in order, each run the keys that begin with its first one; a run of
  // more than one key is mixed.
  const std::size_t keyCount = byFolderKey.firstOfRank.size();
  std::vector<std::uint32_t> runOfKey(keyCount);
  std::vector<std::uint8_t> runIsMixed;
  std::vector<std::size_t> runKeyLength;  // what every key of the run begins with
  std::string_view runKey;
  for (std::size_t k = 0; k < keyCount; ++k) {
    const std::string_view key = folderKeyList.key(byFolderKey.firstOfRank[k]);
    if (k == 0 || !key.starts_with(runKey)) {
      runKey = key;
      runIsMixed.push_back(0);
      runKeyLength.push_back(key.size());
    } else {
      runIsMixed.back() = 1;
    }
    runOfKey[k] = static_cast<std::uint32_t>(runIsMixed.size());  // 0 is the empty texts'
  }
  std::vector<std::uint32_t> runOfFolder(folderCount);
  for (std::size_t f = 0; f < folderCount; ++f) runOfFolder[f] = runOfKey[byFolderKey.ranks[f]];
  const auto runOf = [&](std::size_t i) -> std::uint32_t {
    return folderOf[i] == kNoFolder ? 0 : runOfFolder[folderOf[i]];
  };
  // What a mixed run's keys hold of each folder's key past what they all begin with, side by
  // side (a few bytes, or none, for most folders), so that a run's sort does not look for it
  // among all the folders' keys.
  std::string folderRests;
  std::vector<std::size_t> folderRestEnds(folderCount);
  for (std::size_t f = 0; f < folderCount; ++f) {
    const std::uint32_t run = runOfFolder[f];
    if (runIsMixed[run - 1]) folderRests += folderKeyList.key(f).substr(runKeyLength[run - 1]);
    folderRestEnds[f] = folderRests.size();
  }
  std::string().swap(folderKeys);
  std::vector<std::size_t>().swap(folderEnds);
  const auto folderRest = [&](std::uint32_t f) {
    const std::size_t begin = f == 0 ? 0 : folderRestEnds[f - 1];
    return std::string_view(folderRests).substr(begin, folderRestEnds[f] - begin);
  };

  // The paths run by run (a counting sort), each with what its run's sort reads, so that the
  // sort reads them in order; then each run in its keys' order.
  struct TPlaced {
    const char* name;  // the path's name, from the '/' on
    std::uint32_t nameLength;
    std::uint32_t text;
    std::uint32_t folder;
  };
  std::vector<std::uint32_t> runStarts(runIsMixed.size() + 2, 0);
  for (std::size_t i = 0; i < count; ++i) ++runStarts[runOf(i) + 1];
  std::partial_sum(runStarts.begin(), runStarts.end(), runStarts.begin());
  std::vector<TPlaced> order(count);
  {
    std::vector<std::uint32_t> next(runStarts.begin(), runStarts.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view text = texts[i];
      order[next[runOf(i)]++] = {text.data() + text.size() - nameLength[i], nameLength[i],
                                 static_cast<std::uint32_t>(i), folderOf[i]};
    }
  }
  std::vector<std::uint32_t>().swap(folderOf);
  std::vector<std::uint32_t>().swap(nameLength);
  // sameAsBefore[place]: the text there ranks with the one before it.
  std::vector<std::uint8_t> sameAsBefore(count, 0);
  for (std::size_t place = 1; place < empties; ++place) sameAsBefore[place] = 1;

  // Each run is sorted on its own, and a long list's runs are shared out among the cores in
  // parts of about as many paths each: a part writes only its own runs' places.
  const auto sortRuns = [&](std::size_t firstRun, std::size_t lastRun) {
    TLevelOneKeys partTransform(false);
    const std::uint32_t partEnd = runStarts[lastRun];  // past the places this part may read
    // Places in order where keys tie, to be settled by the texts.
    struct TTie {
      std::uint32_t first;
      std::uint32_t last;  // one past
    };
    std::vector<TTie> ties;
    // A key's first sixteen bytes as two numbers that order as they do, so that most
    // comparisons in a run look no further; the key's place in the run, and whether those
    // bytes are the whole key.
    struct TRunEntry {
      std::uint64_t high;
      std::uint64_t low;
      std::uint32_t at;
      bool whole;
    };
    std::vector<TRunEntry> entries;
    // Where each key of the run lies in runKeys once it is made whole; begin == end before.
    struct TKeySpan {
      std::size_t begin = 0;
      std::size_t end = 0;
    };
    std::vector<TKeySpan> keySpans;
    // Where a name's key goes on past its first bytes: the name's bytes read for them, or
    // kNoResume where the first bytes did not end between two weights.
    constexpr std::uint32_t kNoResume = UINT32_MAX;
    std::vector<std::uint32_t> resumeAt;
    std::vector<TPlaced> runPlaced;
    std::string runKeys;
    std::string nameKey;  // a name's key where the table's pairs do not make it
    std::vector<std::size_t> groupEnds;
    std::string groupKeys;
    // Names of bytes the table knows, two bytes a weight, give their keys' first bytes from a
    // few of theirs; others have their keys made whole at once.
    const bool quickHeads = table.inPairs() && table.knowsAscii();
    for (std::size_t run = firstRun; run < lastRun; ++run) {
      const std::uint32_t first = runStarts[run];
      const std::uint32_t last = runStarts[run + 1];
      if (last - first < 2) continue;
      // A path's key: in a mixed run, its folder's key past what every key of the run begins
      // with and then its name's, in another its name's alone, each as much as the cap on a
      // key's weights leaves. Most paths of a run are told apart by their keys' first bytes:
      // the whole keys are made only where those tie. The runs' paths lie all over the list:
      // the names a few places ahead are asked for now.
      entries.clear();
      keySpans.assign(last - first, TKeySpan{});
      resumeAt.assign(last - first, kNoResume);
      // The keys are written into runKeys, which only grows, up to used.
      std::size_t used = 0;
      const auto room = [&](std::size_t bytes) {
        if (used + bytes > runKeys.size())
          runKeys.resize(std::max(2 * runKeys.size(), used + bytes));
        return runKeys.data() + used;
      };
      const auto makeWholeKey = [&](std::uint32_t at) {
        TKeySpan& span = keySpans[at];
        if (span.end > span.begin) return;
        const TPlaced& placed = order[first + at];
        span.begin = used;
        const std::string_view rest = folderRest(placed.folder);
        if (!rest.empty()) {
          std::memcpy(room(rest.size()), rest.data(), rest.size());
          used += rest.size();
        }
        if (placed.nameLength > 0) {
          const std::string_view name{placed.name, placed.nameLength};
          const std::size_t left = kWeightsInKey - folderWeights[placed.folder];
          std::size_t written = TAlonePartKeys::kUnknown;
          if (table.inPairs()) written = table.writePairs(name, room(2 * name.size()));
          if (written == TAlonePartKeys::kUnknown) {
            nameKey.clear();
            appendKey(name, nameKey, partTransform);
            written = firstWeights(nameKey, left).size();
            std::memcpy(room(written), nameKey.data(), written);
          } else if (written / 2 > left) {
            written = 2 * left;
          }
          used += written;
        }
        span.end = used;
      };
      const auto wholeKey = [&](std::uint32_t at) {
        return std::string_view(runKeys).substr(keySpans[at].begin,
                                                keySpans[at].end - keySpans[at].begin);
      };
      // The order of two keys alike in their first bytes, each an ASCII name's in pairs
      // going on from its resume point: sixteen bytes more of each at a time.
      const auto compareKeysOnFrom = [&](const TPlaced& a, std::size_t atA, const TPlaced& b,
                                         std::size_t atB) {
        // What the cap on a key's weights leaves of each past its first bytes.
        std::size_t leftA = 2 * (kWeightsInKey - folderWeights[a.folder]) -
                            (kHeadBytes - folderRest(a.folder).size());
        std::size_t leftB = 2 * (kWeightsInKey - folderWeights[b.folder]) -
                            (kHeadBytes - folderRest(b.folder).size());
        for (;;) {
          char chunkA[kHeadBytes + 1] = {};
          char chunkB[kHeadBytes + 1] = {};
          std::size_t takenA = 0;
          std::size_t takenB = 0;
          const std::size_t wantA = std::min(kHeadBytes, leftA);
          const std::size_t wantB = std::min(kHeadBytes, leftB);
          const std::string_view restA{a.name + atA, a.nameLength - atA};
          const std::string_view restB{b.name + atB, b.nameLength - atB};
          const std::size_t writtenA = table.writePairsUpTo(restA, chunkA, wantA, &takenA);
          const std::size_t writtenB = table.writePairsUpTo(restB, chunkB, wantB, &takenB);
          for (std::size_t word = 0; word < kHeadBytes; word += 8) {
            const std::uint64_t x = keyPart(chunkA, word);
            const std::uint64_t y = keyPart(chunkB, word);
            if (x != y) return x < y ? -1 : 1;
          }
          // Alike so far: a key that ends here is the lesser (or both are equal).
          const bool endA = takenA == restA.size() || writtenA >= leftA;
          const bool endB = takenB == restB.size() || writtenB >= leftB;
          if (endA || endB) return endA == endB ? 0 : (endA ? -1 : 1);
          atA += takenA;
          atB += takenB;
          leftA -= writtenA;
          leftB -= writtenB;
        }
      };
      for (std::uint32_t place = first; place < last; ++place) {
        if (place + kKeysAhead < partEnd) {
          prefetchBytes({order[place + kKeysAhead].name, order[place + kKeysAhead].nameLength});
        }
        const TPlaced& placed = order[place];
        const auto at = static_cast<std::uint32_t>(place - first);
        const std::string_view name{placed.name, placed.nameLength};
        const std::string_view rest = folderRest(placed.folder);
        char head[kHeadBytes + 1] = {};
        std::size_t headBytes = std::min(rest.size(), kHeadBytes);
        if (headBytes > 0) std::memcpy(head, rest.data(), headBytes);
        bool whole = rest.size() <= kHeadBytes;
        if (!name.empty() && whole && quickHeads && isAscii(name)) {
          const std::size_t left = kWeightsInKey - folderWeights[placed.folder];
          const std::size_t want = std::min(kHeadBytes - headBytes, 2 * left);
          std::size_t taken = 0;
          const std::size_t written = table.writePairsUpTo(name, head + headBytes, want, &taken);
          // Whole where the name's key ends within the head, or the cap cuts it there.
          whole = taken == name.size() ? written <= want : written >= 2 * left;
          if (written == want && headBytes + want == kHeadBytes) {
            resumeAt[at] = static_cast<std::uint32_t>(taken);
          }
          headBytes += std::min(written, want);
          // Past the key's end: zeros, not the second byte of a weight that went one past.
          head[headBytes] = '\0';
        } else if (!name.empty()) {
          makeWholeKey(at);
          const std::string_view key = wholeKey(at);
          headBytes = std::min(key.size(), kHeadBytes);
          std::memcpy(head, key.data(), headBytes);
          whole = key.size() <= kHeadBytes;
        }
        entries.push_back({keyPart(head, 0), keyPart(head, 8), at, whole});
      }
      const auto sameHead = [](const TRunEntry& a, const TRunEntry& b) {
        return a.high == b.high && a.low == b.low;
      };
      std::sort(entries.begin(), entries.end(), [](const TRunEntry& a, const TRunEntry& b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
      });
      // Keys alike from place from to place to (one past): mostly the same path listed more
      // than once (the same folder, the same name), which the names, at hand now, show;
      // otherwise the texts settle them after the runs.
      const auto sameTexts = [&](std::size_t from, std::size_t to) {
        const TPlaced& one = order[first + entries[from].at];
        for (std::size_t next = from + 1; next < to; ++next) {
          const TPlaced& other = order[first + entries[next].at];
          if (other.folder != one.folder || other.nameLength != one.nameLength ||
              std::memcmp(other.name, one.name, one.nameLength) != 0) {
            return false;
          }
        }
        return true;
      };
      const auto markSame = [&](std::size_t from, std::size_t to) {
        for (std::size_t next = from + 1; next < to; ++next) sameAsBefore[first + next] = 1;
      };
      const auto tie = [&](std::size_t from, std::size_t to) {
        ties.push_back(
            {static_cast<std::uint32_t>(first + from), static_cast<std::uint32_t>(first + to)});
      };
      const auto settle = [&](std::size_t from, std::size_t to) {
        if (sameTexts(from, to)) {
          markSame(from, to);
        } else {
          tie(from, to);
        }
      };
      for (std::size_t from = 0; from < entries.size();) {
        std::size_t to = from + 1;
        while (to < entries.size() && sameHead(entries[to], entries[from])) ++to;
        if (to - from > 1) {
          if (sameTexts(from, to)) {
            markSame(from, to);
          } else if (std::all_of(entries.begin() + static_cast<std::ptrdiff_t>(from),
                                 entries.begin() + static_cast<std::ptrdiff_t>(to),
                                 [](const TRunEntry& entry) { return entry.whole; })) {
            tie(from, to);
          } else if (to - from == 2) {
            // Mostly two names alike in their first bytes (a track's number and title): their
            // keys are made on from there until they differ, or one comparison of their
            // whole keys puts them in order.
            const std::uint32_t a = entries[from].at;
            const std::uint32_t b = entries[from + 1].at;
            int order2 = 0;
            if (resumeAt[a] != kNoResume && resumeAt[b] != kNoResume) {
              order2 =
                  compareKeysOnFrom(order[first + a], resumeAt[a], order[first + b], resumeAt[b]);
            } else {
              makeWholeKey(a);
              makeWholeKey(b);
              order2 = wholeKey(a).compare(wholeKey(b));
            }
            if (order2 > 0) std::swap(entries[from], entries[from + 1]);
            if (order2 == 0) tie(from, to);
          } else {
            // The group's keys made whole and the group put in their order.
            for (std::size_t k = from; k < to; ++k) makeWholeKey(entries[k].at);
            const auto group = entries.begin() + static_cast<std::ptrdiff_t>(from);
            if (to - from <= kRunToRank) {
              std::sort(group, group + static_cast<std::ptrdiff_t>(to - from),
                        [&](const TRunEntry& a, const TRunEntry& b) {
                          return wholeKey(a.at) < wholeKey(b.at);
                        });
            } else {
              groupKeys.clear();
              groupEnds.clear();
              for (std::size_t k = from; k < to; ++k) {
                groupKeys += wholeKey(entries[k].at);
                groupEnds.push_back(groupKeys.size());
              }
              const std::vector<std::uint32_t> keyRanks =
                  rankByteKeys({groupKeys, groupEnds}).ranks;
              std::vector<std::uint32_t> starts(to - from + 1, 0);
              for (const std::uint32_t rank : keyRanks) ++starts[rank + 1];
              std::partial_sum(starts.begin(), starts.end(), starts.begin());
              std::vector<TRunEntry> ranked(to - from);
              for (std::size_t k = 0; k < keyRanks.size(); ++k) {
                ranked[starts[keyRanks[k]]++] = entries[from + k];
              }
              std::copy(ranked.begin(), ranked.end(), group);
            }
            for (std::size_t same = from; same < to;) {
              std::size_t next = same + 1;
              while (next < to && wholeKey(entries[next].at) == wholeKey(entries[same].at)) {
                ++next;
              }
              if (next - same > 1) settle(same, next);
              same = next;
            }
          }
        }
        from = to;
      }
      runPlaced.assign(order.begin() + first, order.begin() + last);
      for (std::size_t at = 0; at < entries.size(); ++at) {
        order[first + at] = runPlaced[entries[at].at];
      }
    }
    std::vector<TRunEntry>().swap(entries);
    struct TTied {
      std::string folded;
      std::wstring wide;
      std::uint32_t text;
    };
    std::vector<TTied> tied;
    for (std::size_t t = 0; t < ties.size(); ++t) {
      // Where the texts a few ties ahead are, and a few nearer, their bytes, asked for now.
      if (t + 2 * kGroupsAhead < ties.size()) {
        for (std::uint32_t place = ties[t + 2 * kGroupsAhead].first;
             place < ties[t + 2 * kGroupsAhead].last; ++place) {
          __builtin_prefetch(&texts[order[place].text]);
        }
      }
      if (t + kGroupsAhead < ties.size()) {
        for (std::uint32_t place = ties[t + kGroupsAhead].first;
             place < ties[t + kGroupsAhead].last; ++place) {
          prefetchBytes(texts[order[place].text]);
        }
      }
      // A tie's texts are not all the same path: those were settled in their runs.
      const auto [first, last] = ties[t];
      tied.clear();
      for (std::uint32_t place = first; place < last; ++place) {
        const std::uint32_t text = order[place].text;
        tied.push_back({folder.folded(texts[text]), folder.foldedWide(texts[text]), text});
      }
      std::sort(tied.begin(), tied.end(), [](const TTied& a, const TTied& b) {
        return compareFoldedWide(a.wide, b.wide) < 0;
      });
      for (std::size_t at = 0; at < tied.size(); ++at) {
        order[first + at].text = tied[at].text;
        sameAsBefore[first + at] = at > 0 && tied[at].folded == tied[at - 1].folded;
      }
    }
  };
  std::vector<std::size_t> partRuns(partCount + 1, runStarts.size() - 1);
  partRuns[0] = 1;
  for (std::size_t p = 1; p < partCount; ++p) {
    // The first run that begins at or after this part's share of the places.
    const std::size_t place = count * p / partCount;
    partRuns[p] = std::max(partRuns[p - 1],
                           static_cast<std::size_t>(
                               std::lower_bound(runStarts.begin() + 1, runStarts.end() - 1, place) -
                               runStarts.begin()));
  }
  {
    std::vector<std::jthread> workers;
    for (std::size_t p = 1; p < partCount; ++p)
      workers.emplace_back(sortRuns, partRuns[p], partRuns[p + 1]);
    sortRuns(partRuns[0], partRuns[1]);
  }

  std::vector<std::uint32_t> ranks(count);
  std::uint32_t rank = 0;
  for (std::size_t place = 0; place < count; ++place) {
    if (place > 0 && !sameAsBefore[place]) ++rank;
    ranks[order[place].text] = rank;
  }
  return ranks;
}

}  // namespace tunevine
