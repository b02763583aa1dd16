#include "core/order/text_collation.h"

#include <langinfo.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <numeric>
#include <optional>
#include <thread>
#include <unordered_map>

#include "core/app/byte_string_table.h"
#include "core/app/prefetch.h"
#include "core/app/usable_cores.h"
#include "core/order/byte_key_ranks.h"

namespace tunevine {

namespace {

// A byte that is not a character of the locale becomes a code point of the low surrogate
// range, which no decoded text holds, so it neither vanishes nor equals a real character.
constexpr wchar_t kUndecodableBase = 0xDC00;

// Decodes the text in the locale's character set and hands each character, lower-cased, to
// emit. With a table, an ASCII byte that stands for itself alone is looked up while the
// decoder is in its initial state; without one, every byte goes through the decoder. Both
// give the same characters.
template <typename TSink>
void foldCase(std::string_view text, const wchar_t* asciiTable, wchar_t needsDecoder,
              TSink&& emit) {
  std::mbstate_t state{};
  bool initial = true;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (asciiTable && initial && byte < 0x80 && asciiTable[byte] != needsDecoder) {
      emit(asciiTable[byte]);
      ++at;
      continue;
    }
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, text.data() + at, text.size() - at, &state);
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      emit(static_cast<wchar_t>(kUndecodableBase + byte));
      state = std::mbstate_t{};
      initial = true;
      ++at;
      continue;
    }
    // A NUL byte decodes to L'\0' with a length of 0; it is kept like any character.
    emit(static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(wide))));
    at += used == 0 ? 1 : used;
    initial = std::mbsinit(&state) != 0;
  }
}

// UTF-8 as first designed (up to six bytes), so that every non-negative wchar_t has a form
// and byte order stays code point order. Writes the form at out; returns its length.
std::size_t putUtf8(wchar_t character, char* out) {
  auto code = static_cast<std::uint32_t>(character);
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  char reversed[6];
  int count = 0;
  std::uint32_t firstMark = 0x80;   // one more leading 1 for each continuation byte
  std::uint32_t firstLimit = 0x40;  // what fits beside the marker in the first byte
  while (code >= firstLimit) {
    reversed[count++] = static_cast<char>(0x80 | (code & 0x3F));
    code >>= 6;
    firstMark = (firstMark >> 1) | 0x80;
    firstLimit >>= 1;
  }
  std::size_t length = 0;
  out[length++] = static_cast<char>(firstMark | code);
  while (count > 0) out[length++] = reversed[--count];
  return length;
}

void appendUtf8(wchar_t character, std::string& out) {
  char bytes[6];
  out.append(bytes, putUtf8(character, bytes));
}

// compareIgnoringCase on texts already folded to wide characters.
int compareFoldedWide(const std::wstring& a, const std::wstring& b) {
  if (a.empty() || b.empty()) return a.empty() ? (b.empty() ? 0 : -1) : 1;
  const int collated = std::wcscoll(a.c_str(), b.c_str());
  if (collated != 0) return collated;
  // wcscoll stops at a NUL and may call distinct texts equal; the folded code points decide.
  return a.compare(b);
}

std::wstring foldedWideDirect(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  foldCase(text, nullptr, 0, [&out](wchar_t c) { out.push_back(c); });
  return out;
}

}  // namespace

int compareIgnoringCase(std::string_view a, std::string_view b) {
  return compareFoldedWide(foldedWideDirect(a), foldedWideDirect(b));
}

TCaseFolder::TCaseFolder() {
  for (int value = 0; value < 128; ++value) {
    const char byte = static_cast<char>(value);
    std::mbstate_t state{};
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, &byte, 1, &state);
    const bool alone = used == (value == 0 ? 0u : 1u) && std::mbsinit(&state);
    ascii_[value] =
        alone ? static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(wide))) : kNeedsDecoder;
  }
}

template <typename TSink>
void TCaseFolder::fold(std::string_view text, TSink&& emit) const {
  foldCase(text, ascii_.data(), kNeedsDecoder, emit);
}

void TCaseFolder::appendFolded(std::string_view text, std::string& out) const {
  // Most texts are ASCII that folds to ASCII: written straight into place.
  const std::size_t start = out.size();
  out.resize(start + text.size());
  char* write = out.data() + start;
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80 || ascii_[byte] == kNeedsDecoder || ascii_[byte] >= 0x80) break;
    *write++ = static_cast<char>(ascii_[byte]);
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
  if (at == text.size()) return;
  // The decoder is in its initial state here, as it would be after those bytes.
  fold(text.substr(at), [&out](wchar_t c) {
    if (c >= 0 && c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      appendUtf8(c, out);
    }
  });
}

std::string TCaseFolder::folded(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  appendFolded(text, out);
  return out;
}

std::wstring TCaseFolder::foldedWide(std::string_view text) const {
  // As appendFolded: the ASCII bytes that stand for themselves straight into place, which
  // for the paths of a long list is nearly all of them; a character at a time through the
  // decoder's sink was a tenth of a long sort's time.
  std::wstring out(text.size(), L'\0');
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80 || ascii_[byte] == kNeedsDecoder) break;
    out[at] = ascii_[byte];
  }
  out.resize(at);
  if (at == text.size()) return out;
  fold(text.substr(at), [&out](wchar_t c) { out.push_back(c); });
  return out;
}

bool collationIsCodePointOrder() {
  const char* name = std::setlocale(LC_COLLATE, nullptr);
  if (!name) return false;
  const std::string_view locale(name);
  // glibc's C.UTF-8 collates by code point, like "C" itself.
  return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

namespace {

// How many first-level weights go into a group's key at most; ties beyond them are settled
// with wcscoll itself.
constexpr std::size_t kWeightsInKey = 128;

// glibc's transform lays the levels end to end, each ended by this unit, which no weight is.
constexpr wchar_t kLevelEnd = 1;

// The number of weights in a key (UTF-8 forms: bytes that do not continue one).
std::size_t weightsIn(std::string_view key) {
  return static_cast<std::size_t>(std::count_if(key.begin(), key.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Keys from the first level of the locale's transform (the base letters, which decide
// between most texts), as bytes that order as the weights do: keys that differ order as their
// texts do, equal ones need a look at the texts. Cutting the transform at a level's end, or
// at the cap, keeps that true whatever the locale's levels.
//
// The transform is the costly part, and paths share their folders: where the locale's first
// level of a folder and a name laid together is the two laid end to end (glibc's locales, with
// no letters that join across a '/', which composesAtSlashes checks), a folder's part is made
// once for the run of paths in it.
class TLevelOneKeys {
 public:
  explicit TLevelOneKeys(bool composes) : composes_(composes) {}

  void append(const std::wstring& folded, std::string& out) {
    const std::size_t slash = composes_ ? folded.rfind(L'/') : std::wstring::npos;
    if (slash == std::wstring::npos || slash == 0 || folded.find(L'\0') != std::wstring::npos) {
      appendWhole(folded.c_str(), kWeightsInKey, out);
      return;
    }
    const std::wstring_view folder(folded.data(), slash);
    if (!hasFolder_ || folder != folder_) {
      folder_.assign(folder);
      folderKey_.clear();
      folderWeights_ = appendWhole(folder_.c_str(), kWeightsInKey, folderKey_);
      hasFolder_ = true;
    }
    out += folderKey_;
    if (folderWeights_ < kWeightsInKey) {
      appendWhole(folded.c_str() + slash, kWeightsInKey - folderWeights_, out);
    }
  }

  // Whether the first level of each probe is that of its folder and name laid end to end.
  static bool composesAtSlashes() {
    static constexpr const wchar_t* kProbes[] = {L"/home/user/music/a b/track 01.mp3",
                                                 L"ab /cd",
                                                 L"a-/-b",
                                                 L"x./.y",
                                                 L"ch/ch",
                                                 L"ll/l",
                                                 L"\u00e9/e",
                                                 L"e\u0301/\u0301e",
                                                 L"a'/b",
                                                 L"0/9",
                                                 L"\u00df/s",
                                                 L"aa/a"};
    TLevelOneKeys split(true);
    TLevelOneKeys whole(false);
    for (const wchar_t* probe : kProbes) {
      std::string composed;
      std::string direct;
      split.append(probe, composed);
      whole.append(probe, direct);
      if (composed != direct) return false;
    }
    return true;
  }

  // Appends at most limit first-level weights of text; returns how many.
  std::size_t appendWhole(const wchar_t* text, std::size_t limit, std::string& out) {
    std::size_t length = std::wcsxfrm(buffer_.data(), text, buffer_.size());
    if (length >= buffer_.size()) {
      buffer_.resize(length + 1);
      length = std::wcsxfrm(buffer_.data(), text, buffer_.size());
    }
    // The weights' bytes gathered in a buffer of their own and added at once: a byte at a
    // time onto the keys was a tenth of a long sort's time.
    std::size_t used = 0;
    std::size_t bytes = 0;
    for (; used < std::min(length, limit) && buffer_[used] != kLevelEnd; ++used) {
      bytes += putUtf8(buffer_[used], weightBytes_.data() + bytes);
    }
    out.append(weightBytes_.data(), bytes);
    return used;
  }

 private:
  bool composes_;
  std::vector<wchar_t> buffer_ = std::vector<wchar_t>(256);
  // Room for the most weights a key takes, of the longest form each.
  std::array<char, kWeightsInKey * 6> weightBytes_{};
  bool hasFolder_ = false;
  std::wstring folder_;
  std::string folderKey_;
  std::size_t folderWeights_ = 0;
};

// The first-level weights of each byte that stands for itself alone, read from the locale's
// own transform, so that a text made of such bytes gets its key from a table instead of the
// transform, which was a third of a long sort's time. The key must be exactly what
// TLevelOneKeys makes: the table is used only where the transform of every pair of those
// characters, and of a few thousand longer texts of them, is their weights laid end to end
// (no letters that join, no weights that depend on what stands beside them). A text with any
// other byte, or with more weights than a key takes, goes to the transform.
class TAlonePartKeys {
 public:
  explicit TAlonePartKeys(const TCaseFolder& folder) {
    std::wstring alphabet;
    for (int value = 1; value < 0x80; ++value) {
      const wchar_t folded = folder.foldedAlone(static_cast<unsigned char>(value));
      if (folded <= 0) continue;
      TEntry& entry = table_[value];
      TLevelOneKeys reference(false);
      std::string key;
      reference.append(std::wstring(1, folded), key);
      const std::size_t weights = weightsIn(key);
      if (weights > kMostWeights || key.size() > sizeof entry.bytes) continue;
      entry.usable = true;
      entry.weights = static_cast<std::uint8_t>(weights);
      entry.length = static_cast<std::uint8_t>(key.size());
      std::copy(key.begin(), key.end(), entry.bytes);
      if (alphabet.find(folded) == std::wstring::npos) alphabet.push_back(folded);
      byteOf_[folded] = static_cast<unsigned char>(value);
    }
    // In glibc's locales each of these bytes weighs nothing or one weight of two bytes: then
    // a key is made two bytes at a time, and that way is the one checked below.
    pairs_ = std::all_of(table_.begin(), table_.end(), [](const TEntry& entry) {
      return !entry.usable || (entry.weights == 0 && entry.length == 0) ||
             (entry.weights == 1 && entry.length == 2);
    });
    for (std::size_t value = 0; value < table_.size(); ++value) {
      const TEntry& entry = table_[value];
      std::memcpy(&pairBytes_[value], entry.bytes, 2);
      pairStep_[value] = entry.usable ? entry.length : 1;
    }
    trusted_ = !alphabet.empty() && agreesWithTheTransform(alphabet);
  }

  bool trusted() const { return trusted_; }

  // Appends the key of text, as TLevelOneKeys would, and gives its number of weights; false,
  // with out as it was, where the table does not know it.
  bool append(std::string_view text, std::string& out, std::size_t* weightsMade = nullptr) const {
    if (pairs_) return appendPairs(text, out, weightsMade);
    char bytes[kWeightsInKey * 8 + 8];
    std::size_t length = 0;
    std::size_t weights = 0;
    for (const char c : text) {
      const TEntry& entry = table_[static_cast<unsigned char>(c)];
      weights += entry.weights;
      if (!entry.usable || weights > kWeightsInKey) return false;
      std::memcpy(bytes + length, entry.bytes, sizeof entry.bytes);
      length += entry.length;
    }
    out.append(bytes, length);
    if (weightsMade) *weightsMade = weights;
    return true;
  }

 private:
  static constexpr std::size_t kMostWeights = 4;

  // append where every byte known weighs nothing or two bytes: each byte's two are written
  // and the end moves on by its step, 0 or 2, and 1 for a byte the table does not know.
  bool appendPairs(std::string_view text, std::string& out, std::size_t* weightsMade) const {
    const std::size_t start = out.size();
    out.resize(start + 2 * text.size());
    char* const begin = out.data() + start;
    char* at = begin;
    unsigned steps = 0;
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      std::memcpy(at, &pairBytes_[byte], 2);
      at += pairStep_[byte];
      steps |= pairStep_[byte];
    }
    const auto written = static_cast<std::size_t>(at - begin);
    if ((steps & 1) != 0 || written / 2 > kWeightsInKey) {
      out.resize(start);
      return false;
    }
    out.resize(start + written);
    if (weightsMade) *weightsMade = written / 2;
    return true;
  }

  struct TEntry {
    bool usable = false;
    std::uint8_t weights = 0;
    std::uint8_t length = 0;
    char bytes[8] = {};
  };

  bool agreesWithTheTransform(const std::wstring& alphabet) {
    TLevelOneKeys reference(false);
    const auto agrees = [&](const std::wstring& text) {
      std::string bytes;
      for (const wchar_t c : text) bytes.push_back(static_cast<char>(byteOf_.at(c)));
      std::string expected;
      std::string made;
      reference.append(text, expected);
      return append(bytes, made) && made == expected;
    };
    std::wstring text(2, L'\0');
    for (const wchar_t first : alphabet) {
      for (const wchar_t second : alphabet) {
        text[0] = first;
        text[1] = second;
        if (!agrees(text)) return false;
      }
    }
    // Longer texts, drawn the same way each time, for what would join three or more.
    std::uint32_t state = 2463534242u;
    const auto next = [&state] {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      return state;
    };
    for (int round = 0; round < 2000; ++round) {
      text.assign(3 + next() % 14, L'\0');
      for (wchar_t& c : text) c = alphabet[next() % alphabet.size()];
      if (!agrees(text)) return false;
    }
    return true;
  }

  std::array<TEntry, 256> table_{};
  bool pairs_ = false;
  std::array<std::uint16_t, 256> pairBytes_{};  // a byte's two, as they lie in memory
  std::array<std::uint8_t, 256> pairStep_{};
  std::unordered_map<wchar_t, unsigned char> byteOf_;
  bool trusted_ = false;
};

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
    const std::string_view text = texts[i];
    others += std::any_of(text.begin(), text.end(),
                          [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  }
  return others * 8 <= sampled;
}

// Whether a '/' byte is always a character of its own, so that folding a path's folder and
// its name apart gives the two parts of the path's folded form: UTF-8 and the one-byte sets.
bool slashIsACharacterOfItsOwn() {
  if (MB_CUR_MAX == 1) return true;
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// The first weights of a key, as many as limit.
std::string_view firstWeights(std::string_view key, std::size_t limit) {
  if (key.size() <= limit) return key;  // no weight is shorter than a byte
  std::size_t weights = 0;
  for (std::size_t at = 0; at < key.size(); ++at) {
    if ((static_cast<unsigned char>(key[at]) & 0xC0) != 0x80 && weights++ == limit) {
      return key.substr(0, at);
    }
  }
  return key;
}

// The first eight bytes of a key, zeros after a shorter one, as a number that orders as they do.
std::uint64_t keyHead(std::string_view key) {
  std::uint64_t head = 0;
  if (key.size() >= 8) {
    std::memcpy(&head, key.data(), 8);
  } else if (!key.empty()) {
    std::memcpy(&head, key.data(), key.size());
  }
  return std::endian::native == std::endian::big ? head : __builtin_bswap64(head);
}

// Below this many texts a run of paths is sorted by its keys directly; above, ranked.
constexpr std::size_t kRunToRank = 64;

constexpr std::size_t kKeysAhead = 16;
constexpr std::size_t kGroupsAhead = 8;

// Ranks paths in the locale's collation folder by folder. A path's first-level key is its
// folder's key and then its name's (from the '/' on), as TLevelOneKeys makes them: the folder's
// is made once, and each name's from the table where it knows it (nearly every name of a long
// list), else from the transform.
//
// The folders' keys are ranked first, and then each path only among the paths whose folders
// it can fall between. Where no other folder's key begins with a folder's key, every path of
// that folder comes after those of the folders before it and before those after, so its paths
// are ordered by their names' keys alone. Folders whose keys begin with another's (an album
// and its "Deluxe" edition; a folder and its subfolders, since the first level passes over
// the '/') are ordered together by their paths' whole keys. Keys that tie are settled by the
// comparison, those equal but for case (the same folded form) sharing a rank.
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
  TByteStringTable folderNumbers;
  std::size_t empties = 0;
  // Each path's parts, found some paths ahead so that its folder's slot in the table can be
  // asked for early: the folders come in no order of their own.
  struct TSplit {
    std::string_view folder;
    std::uint32_t nameLength = 0;  // from the '/' on; none for a whole text
    std::uint64_t hash = 0;
  };
  constexpr std::size_t kSplitsAhead = 24;
  std::array<TSplit, kSplitsAhead> splits;
  const auto split = [&](std::size_t i) {
    const std::string_view text = texts[i];
    TSplit parts;
    const std::size_t slash = text.rfind('/');
    const bool whole =
        slash == std::string_view::npos || slash == 0 || text.find('\0') != std::string_view::npos;
    parts.folder = whole ? text : text.substr(0, slash);
    if (!whole) parts.nameLength = static_cast<std::uint32_t>(text.size() - slash);
    parts.hash = hashBytes(parts.folder);
    folderNumbers.prefetchSlot(parts.hash);
    splits[i % kSplitsAhead] = parts;
  };
  for (std::size_t i = 0; i < std::min(count, kSplitsAhead); ++i) split(i);
  for (std::size_t i = 0; i < count; ++i) {
    const TSplit parts = splits[i % kSplitsAhead];
    if (i + kSplitsAhead < count) split(i + kSplitsAhead);
    if (i + kSplitsAhead * 2 / 3 < count) {
      folderNumbers.prefetchEntry(splits[(i + kSplitsAhead * 2 / 3) % kSplitsAhead].hash);
    }
    if (i + kSplitsAhead / 3 < count) {
      folderNumbers.prefetchKey(splits[(i + kSplitsAhead / 3) % kSplitsAhead].hash);
    }
    if (texts[i].empty()) {
      folderOf[i] = kNoFolder;
      ++empties;
    } else {
      nameLength[i] = parts.nameLength;
      folderOf[i] = folderNumbers.findOrAdd(parts.folder, parts.hash,
                                            static_cast<std::uint32_t>(folderNumbers.size()));
    }
  }

  // The folders as the table keeps them, side by side in the order met, rather than in the
  // texts all over the list.
  std::string folderKeys;
  const std::size_t folderCount = folderNumbers.size();
  std::vector<std::size_t> folderEnds(folderCount);
  std::vector<std::uint8_t> folderWeights(folderCount);
  for (std::size_t f = 0; f < folderCount; ++f) {
    const std::size_t weights = appendKey(folderNumbers.keyAt(f), folderKeys, transform);
    folderEnds[f] = folderKeys.size();
    folderWeights[f] = static_cast<std::uint8_t>(std::min(kWeightsInKey, weights));
  }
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
    // A key's first eight bytes as a number that orders as they do, so that most comparisons
    // in a run look no further, and the key's place in the run.
    struct TRunEntry {
      std::uint64_t head;
      std::uint32_t at;
    };
    std::vector<TRunEntry> entries;
    std::vector<std::string_view> runKeyViews;
    std::vector<TPlaced> runPlaced;
    std::string runKeys;
    std::vector<std::size_t> runEnds;
    for (std::size_t run = firstRun; run < lastRun; ++run) {
      const std::uint32_t first = runStarts[run];
      const std::uint32_t last = runStarts[run + 1];
      if (last - first < 2) continue;
      // The run's keys side by side: in a mixed run, each folder's key past what every key of the
      // run begins with and then the name's, in another the names' alone, each as much as the
      // cap on a key's weights leaves. The runs' paths lie all over the list: the names a few
      // places ahead are asked for now.
      entries.clear();
      runKeys.clear();
      runEnds.clear();
      for (std::uint32_t place = first; place < last; ++place) {
        if (place + kKeysAhead < partEnd) {
          prefetchBytes({order[place + kKeysAhead].name, order[place + kKeysAhead].nameLength});
        }
        const TPlaced& placed = order[place];
        runKeys += folderRest(placed.folder);
        if (placed.nameLength > 0) {
          const std::size_t nameBegin = runKeys.size();
          const std::size_t left = kWeightsInKey - folderWeights[placed.folder];
          if (appendKey({placed.name, placed.nameLength}, runKeys, partTransform) > left) {
            runKeys.resize(nameBegin +
                           firstWeights(std::string_view(runKeys).substr(nameBegin), left).size());
          }
        }
        runEnds.push_back(runKeys.size());
      }
      const TByteKeys gathered{runKeys, runEnds};
      runKeyViews.clear();
      for (std::uint32_t place = first; place < last; ++place) {
        const std::string_view key = gathered.key(place - first);
        entries.push_back({keyHead(key), place - first});
        runKeyViews.push_back(key);
      }
      const auto before = [&](const TRunEntry& a, const TRunEntry& b) {
        return a.head != b.head ? a.head < b.head : runKeyViews[a.at] < runKeyViews[b.at];
      };
      if (entries.size() <= kRunToRank) {
        std::sort(entries.begin(), entries.end(), before);
      } else {
        std::vector<std::size_t> ends;
        std::string keys;
        for (const std::string_view key : runKeyViews) {
          keys += key;
          ends.push_back(keys.size());
        }
        const std::vector<std::uint32_t> keyRanks = rankByteKeys({keys, ends}).ranks;
        std::vector<std::uint32_t> starts(entries.size() + 1, 0);
        for (const std::uint32_t rank : keyRanks) ++starts[rank + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        for (std::uint32_t at = 0; at < keyRanks.size(); ++at)
          entries[starts[keyRanks[at]]++].at = at;
        for (TRunEntry& entry : entries) entry.head = keyHead(runKeyViews[entry.at]);
      }
      runPlaced.assign(order.begin() + first, order.begin() + last);
      for (std::size_t at = 0; at < entries.size(); ++at) {
        order[first + at] = runPlaced[entries[at].at];
      }
      for (std::size_t at = 1; at <= entries.size(); ++at) {
        std::size_t end = at;
        while (end < entries.size() && entries[end].head == entries[at - 1].head &&
               runKeyViews[entries[end].at] == runKeyViews[entries[at - 1].at]) {
          ++end;
        }
        if (end > at) {
          ties.push_back({static_cast<std::uint32_t>(first + at - 1),
                          static_cast<std::uint32_t>(first + end)});
        }
        at = end;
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
      const auto [first, last] = ties[t];
      // Mostly the same path listed twice: nothing to compare.
      std::uint32_t same = first + 1;
      while (same < last && texts[order[same].text] == texts[order[first].text]) ++same;
      if (same == last) {
        for (std::uint32_t place = first + 1; place < last; ++place) sameAsBefore[place] = 1;
        continue;
      }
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
  const std::size_t partCount = std::min<std::size_t>({usableCores(), 8, count / 100000 + 1});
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

}  // namespace

std::vector<std::uint32_t> collationRanks(std::span<const std::string_view> texts) {
  const TCaseFolder folder;
  if (texts.size() >= kTextsForTheTable && !collationIsCodePointOrder() &&
      mostlyOneByteCharacters(texts)) {
    const TAlonePartKeys table(folder);
    if (table.trusted() && slashIsACharacterOfItsOwn() && TLevelOneKeys::composesAtSlashes()) {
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
  if (collationIsCodePointOrder()) return std::move(byBytes.ranks);

  return localeOrderOfGroups(texts, folder, byBytes);
}

}  // namespace tunevine
