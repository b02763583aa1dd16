#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/app/prefetch.h"

namespace tunevine {

// A hash of a short byte string (a path or a file name), a word at a time.
inline std::uint64_t hashBytes(std::string_view bytes) {
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ bytes.size();
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= 8; at += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    h = (h ^ word) * 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 29;
  }
  if (left > 0) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, left);
    h = (h ^ word) * 0x94d049bb133111ebULL;
  }
  h ^= h >> 32;
  h *= 0x9e3779b97f4a7c15ULL;
  return h ^ (h >> 29);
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
  // Asks for the slot where a lookup of this hash begins, ahead of it.
  void prefetchSlot(std::uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & mask()]);
  }
  // The number + 1 of the entry in the slot where a lookup of this hash begins, 0 for none
  // (or none yet).
  std::uint32_t firstEntryOf(std::uint64_t hash) const {
    return slots_.empty() ? 0 : slots_[hash & mask()];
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

// A map from byte strings to small numbers, for the hot loops of the existence test: flat
// blocks and no allocation per key. It keeps its own copy of the keys, side by side, so
// that a lookup never reaches into the scattered texts the keys came from.
class TByteStringTable {
 public:
  // The value stored for key; value is stored first when key is new.
  std::uint32_t findOrAdd(std::string_view key, std::uint32_t value) {
    return findOrAdd(key, hashBytes(key), value);
  }
  // The same with the key's hashBytes made already.
  std::uint32_t findOrAdd(std::string_view key, std::uint64_t hash, std::uint32_t value) {
    slots_.makeRoomFor(entries_.size(), [this](std::size_t n) { return entries_[n].hash; });
    const std::size_t slot =
        slots_.slotOf(hash, [&](std::size_t n) { return holds(n, hash, key); });
    if (slots_.entryAt(slot) != 0) return entries_[slots_.entryAt(slot) - 1].value;
    entries_.push_back({hash, keys_.size(), key.size(), value});
    keys_.insert(keys_.end(), key.begin(), key.end());
    slots_.fill(slot, entries_.size() - 1);
    return value;
  }

  // For many lookups of keys in no order of their own: a key's slot asked for some lookups
  // ahead (prefetchSlot), the entry that slot leads to fewer ahead (prefetchEntry) and that
  // entry's key bytes a few ahead (prefetchKey), each step reading only what the one before
  // asked for, so that the waits for memory overlap instead of adding up.
  void prefetchSlot(std::uint64_t hash) const { slots_.prefetchSlot(hash); }
  void prefetchEntry(std::uint64_t hash) const {
    if (const std::uint32_t entry = slots_.firstEntryOf(hash)) {
      __builtin_prefetch(&entries_[entry - 1]);
    }
  }
  void prefetchKey(std::uint64_t hash) const {
    if (const std::uint32_t entry = slots_.firstEntryOf(hash)) {
      const TEntry& held = entries_[entry - 1];
      prefetchBytes({keys_.data() + held.keyAt, held.keyLength});
    }
  }

  // The value stored for key, or nullptr.
  const std::uint32_t* find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t hash = hashBytes(key);
    const std::uint32_t entry =
        slots_.entryAt(slots_.slotOf(hash, [&](std::size_t n) { return holds(n, hash, key); }));
    return entry != 0 ? &entries_[entry - 1].value : nullptr;
  }

  std::size_t size() const { return entries_.size(); }
  // The key of the entry added n-th (from 0), from the table's own copy of the keys, which
  // lie side by side in the order added.
  std::string_view keyAt(std::size_t n) const {
    return {keys_.data() + entries_[n].keyAt, entries_[n].keyLength};
  }
  // Keeps the memory for the next use.
  void clear() {
    entries_.clear();
    slots_.clear();
    keys_.clear();
  }

 private:
  struct TEntry {
    std::uint64_t hash;
    std::size_t keyAt;
    std::size_t keyLength;
    std::uint32_t value;
  };

  bool holds(std::size_t n, std::uint64_t hash, std::string_view key) const {
    const TEntry& entry = entries_[n];
    return entry.hash == hash &&
           std::string_view(keys_.data() + entry.keyAt, entry.keyLength) == key;
  }

  std::vector<TEntry> entries_;
  THashSlots slots_;
  std::vector<char> keys_;
};

}  // namespace tunevine
