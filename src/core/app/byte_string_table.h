#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/app/prefetch.h"

namespace tunevine {

// A hash of a short byte string (a path or a file name), sixteen bytes at a time: each step
// folds the 128-bit product of two words, so that a string is a few multiplies.
inline std::uint64_t hashBytes(std::string_view bytes) {
  const auto word = [](const char* at) {
    std::uint64_t value;
    std::memcpy(&value, at, 8);
    return value;
  };
  const auto half = [](const char* at) {
    std::uint32_t value;
    std::memcpy(&value, at, 4);
    return std::uint64_t{value};
  };
  const auto fold = [](std::uint64_t a, std::uint64_t b) {
    __extension__ using TProduct = unsigned __int128;
    const TProduct product = static_cast<TProduct>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
  };
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ left;
  for (; left > 16; at += 16, left -= 16)
    h = fold(word(at) ^ 0xa0761d6478bd642fULL, word(at + 8) ^ h);
  // The last one to sixteen bytes, read as two pieces that may overlap.
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  if (left > 8) {
    a = word(at);
    b = word(at + left - 8);
  } else if (left >= 4) {
    a = half(at);
    b = half(at + left - 4);
  } else if (left > 0) {
    a = (std::uint64_t{static_cast<unsigned char>(at[0])} << 16) |
        (std::uint64_t{static_cast<unsigned char>(at[left / 2])} << 8) |
        static_cast<unsigned char>(at[left - 1]);
  }
  return fold(a ^ 0xe7037ed1a0b428dbULL, b ^ h ^ 0x8ebc6af09c88c6e3ULL);
}

// The slots of an open-addressing hash table over entries kept elsewhere, numbered from 0:
// a slot holds an entry's number + 1, or 0 when empty, and stays at most half full.
class THashSlots {
 public:
  // Makes room for entry number count, placing entries 0 to count - 1 anew by hashOf(n)
  // when the slots grow.
  template <typename THashOf>
  void makeRoomFor(std::size_t count, const THashOf& hashOf) {
    if ((count + 1) * 2 <= slots_.size()) return;
    slots_.assign(slots_.empty() ? 16 : slots_.size() * 2, 0);
    for (std::size_t n = 0; n < count; ++n) {
      std::size_t slot = hashOf(n) & mask();
      while (slots_[slot] != 0) slot = (slot + 1) & mask();
      slots_[slot] = static_cast<std::uint32_t>(n + 1);
    }
  }

  // The slot of the entry with this hash for which isEntry(n) holds, or the empty slot
  // where such an entry would go. Not on empty slots: makeRoomFor comes first.
  template <typename TIsEntry>
  std::size_t slotOf(std::uint64_t hash, const TIsEntry& isEntry) const {
    std::size_t slot = hash & mask();
    while (slots_[slot] != 0 && !isEntry(slots_[slot] - 1)) slot = (slot + 1) & mask();
    return slot;
  }
  // The number + 1 of the entry in slot, 0 for none.
  std::uint32_t entryAt(std::size_t slot) const { return slots_[slot]; }
  void fill(std::size_t slot, std::size_t n) { slots_[slot] = static_cast<std::uint32_t>(n + 1); }

  bool empty() const { return slots_.empty(); }
  void clear() { slots_.clear(); }
  void release() { std::vector<std::uint32_t>().swap(slots_); }

 private:
  std::size_t mask() const { return slots_.size() - 1; }

  std::vector<std::uint32_t> slots_;
};

// A map from byte strings to small numbers, for the hot loops of the existence test and of
// the sort by folders: flat blocks and no allocation per key. It keeps its own copy of the
// keys, side by side, so that a lookup never reaches into the scattered texts the keys came
// from, and each slot holds what a lookup needs (the hash, where the key lies, the value),
// so that it reads the slot and then the key's bytes, nothing between.
class TByteStringTable {
 public:
  // The value stored for key; value is stored first when key is new.
  std::uint32_t findOrAdd(std::string_view key, std::uint32_t value) {
    return findOrAdd(key, hashBytes(key), value);
  }
  // The same with the key's hashBytes made already.
  std::uint32_t findOrAdd(std::string_view key, std::uint64_t hash, std::uint32_t value) {
    if ((keyEnds_.size() + 1) * 4 > slots_.size() * 3) grow();
    std::size_t slot = hash & mask_;
    for (; slots_[slot].keyAt != kEmpty; slot = (slot + 1) & mask_) {
      if (holds(slots_[slot], hash, key)) return slots_[slot].value;
    }
    if (key.size() > UINT32_MAX) throw std::length_error("a key of over 4 GB");
    slots_[slot] = {hash, keys_.size(), static_cast<std::uint32_t>(key.size()), value};
    keys_.insert(keys_.end(), key.begin(), key.end());
    keyEnds_.push_back(keys_.size());
    return value;
  }

  // For many lookups of keys in no order of their own: a key's slot asked for some lookups
  // ahead (prefetchSlot), and the key bytes of the entry in that slot a few ahead
  // (prefetchKey), which reads only what the step before asked for, so that the waits for
  // memory overlap instead of adding up.
  void prefetchSlot(std::uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & mask_]);
  }
  void prefetchKey(std::uint64_t hash) const {
    if (slots_.empty()) return;
    const TSlot& held = slots_[hash & mask_];
    if (held.keyAt != kEmpty) prefetchBytes({keys_.data() + held.keyAt, held.keyLength});
  }

  // The value stored for key, or nullptr.
  const std::uint32_t* find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t hash = hashBytes(key);
    for (std::size_t slot = hash & mask_; slots_[slot].keyAt != kEmpty; slot = (slot + 1) & mask_) {
      if (holds(slots_[slot], hash, key)) return &slots_[slot].value;
    }
    return nullptr;
  }

  std::size_t size() const { return keyEnds_.size(); }
  // The key of the entry added n-th (from 0), from the table's own copy of the keys, which
  // lie side by side in the order added.
  std::string_view keyAt(std::size_t n) const {
    const std::size_t begin = n == 0 ? 0 : keyEnds_[n - 1];
    return {keys_.data() + begin, keyEnds_[n] - begin};
  }
  // Keeps the memory for the next use.
  void clear() {
    slots_.clear();
    mask_ = 0;
    keys_.clear();
    keyEnds_.clear();
  }

 private:
  static constexpr std::size_t kEmpty = SIZE_MAX;
  struct TSlot {
    std::uint64_t hash = 0;
    std::size_t keyAt = kEmpty;
    std::uint32_t keyLength = 0;
    std::uint32_t value = 0;
  };

  static bool equalBytes(const char* a, const char* b, std::size_t length) {
    return length == 0 || std::memcmp(a, b, length) == 0;
  }
  bool holds(const TSlot& held, std::uint64_t hash, std::string_view key) const {
    return held.hash == hash && held.keyLength == key.size() &&
           equalBytes(keys_.data() + held.keyAt, key.data(), key.size());
  }
  // Twice the slots, at most three quarters full, each entry placed anew by its hash. The
  // slots are built in the spare block and the two swapped, so that a table cleared and filled
  // again (one for each folder listed) grows into the memory of the last time.
  void grow() {
    spare_.assign(slots_.empty() ? 16 : slots_.size() * 2, TSlot{});
    const std::size_t mask = spare_.size() - 1;
    for (const TSlot& held : slots_) {
      if (held.keyAt == kEmpty) continue;
      std::size_t slot = held.hash & mask;
      while (spare_[slot].keyAt != kEmpty) slot = (slot + 1) & mask;
      spare_[slot] = held;
    }
    slots_.swap(spare_);
    mask_ = mask;
  }

  std::vector<TSlot> slots_;
  std::vector<TSlot> spare_;
  std::size_t mask_ = 0;
  std::vector<char> keys_;
  std::vector<std::size_t> keyEnds_;  // by entry, where its key ends in keys_
};

}  // namespace tunevine
