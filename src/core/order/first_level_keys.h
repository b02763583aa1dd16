#pragma once

// The first level of the locale's collation as byte keys, for sorting many texts at once: from
// the locale's transform, and for texts of bytes that stand for themselves alone, from a table
// of their weights read from that transform.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/order/case_folder.h"

namespace tunevine {

// How many first-level weights go into a group's key at most; ties beyond them are settled
// with wcscoll itself.
inline constexpr std::size_t kWeightsInKey = 128;

// glibc's transform lays the levels end to end, each ended by this unit, which no weight is.
inline constexpr wchar_t kLevelEnd = 1;

// The number of weights in a key (UTF-8 forms: bytes that do not continue one).
inline std::size_t weightsIn(std::string_view key) {
  return static_cast<std::size_t>(std::count_if(key.begin(), key.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The first weights of a key, as many as limit.
inline std::string_view firstWeights(std::string_view key, std::size_t limit) {
  if (key.size() <= limit) return key;  // no weight is shorter than a byte
  std::size_t weights = 0;
  for (std::size_t at = 0; at < key.size(); ++at) {
    if ((static_cast<unsigned char>(key[at]) & 0xC0) != 0x80 && weights++ == limit) {
      return key.substr(0, at);
    }
  }
  return key;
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
      pairOf_[value].step = entry.usable ? entry.length : 1;
      // A byte that moves the end on by less than two writes zeros, so that what lies past
      // the end of a key written is zeros or the last weight's second byte.
      if (pairOf_[value].step == 2) std::memcpy(pairOf_[value].bytes, entry.bytes, 2);
    }
    knowsAscii_ = std::all_of(table_.begin() + 1, table_.begin() + 0x80,
                              [](const TEntry& entry) { return entry.usable; });
    trusted_ = !alphabet.empty() && agreesWithTheTransform(alphabet);
  }

  bool trusted() const { return trusted_; }

  // Whether every byte the table knows weighs nothing or one weight of two bytes, the way
  // writePairs takes.
  bool inPairs() const { return pairs_; }
  // With inPairs(): whether the table knows every byte from 1 to 0x7F, so that a text of
  // such bytes is known without a look at each.
  bool knowsAscii() const { return knowsAscii_; }

  // With inPairs(): writes the first weights of text's key at out as writePairs would, until
  // at least want bytes are written or text ends, into room for want + 1 bytes (a weight may
  // go one past); gives the bytes written, and in taken how many of text's it read. Only
  // for a text the table knows whole. Past what it gives, it leaves out as it was, but for
  // zeros and the second byte of a weight that went one past.
  std::size_t writePairsUpTo(std::string_view text, char* out, std::size_t want,
                             std::size_t* taken) const {
    char* at = out;
    std::size_t i = 0;
    for (; i < text.size() && static_cast<std::size_t>(at - out) < want; ++i) {
      const TPair pair = pairOf_[static_cast<unsigned char>(text[i])];
      std::memcpy(at, pair.bytes, 2);
      at += pair.step;
    }
    *taken = i;
    return static_cast<std::size_t>(at - out);
  }
  // With inPairs(): writes the key of text at out, which has room for two bytes for each of
  // text's, as append would; gives the bytes written (two for each weight), or kUnknown
  // where the table does not know a byte of text or it takes more weights than a key.
  static constexpr std::size_t kUnknown = SIZE_MAX;
  std::size_t writePairs(std::string_view text, char* out) const {
    char* at = out;
    unsigned steps = 0;
    // Each byte's two are written and the end moves on by its step: 0 or 2, and 1 for a byte
    // the table does not know.
    for (const char c : text) {
      const TPair pair = pairOf_[static_cast<unsigned char>(c)];
      std::memcpy(at, pair.bytes, 2);
      at += pair.step;
      steps |= pair.step;
    }
    const auto written = static_cast<std::size_t>(at - out);
    return (steps & 1) != 0 || written / 2 > kWeightsInKey ? kUnknown : written;
  }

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

  // append by writePairs.
  bool appendPairs(std::string_view text, std::string& out, std::size_t* weightsMade) const {
    const std::size_t start = out.size();
    out.resize(start + 2 * text.size());
    const std::size_t written = writePairs(text, out.data() + start);
    if (written == kUnknown) {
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
  bool knowsAscii_ = false;
  // A byte's two bytes of key and how far the key's end moves on, side by side and aligned:
  // one load.
  struct alignas(4) TPair {
    char bytes[2] = {};
    std::uint8_t step = 0;
  };
  std::array<TPair, 256> pairOf_{};
  std::unordered_map<wchar_t, unsigned char> byteOf_;
  bool trusted_ = false;
};

}  // namespace tunevine
