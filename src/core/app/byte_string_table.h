#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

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

// A map from byte strings to small numbers, for the hot loops of the existence test: one
// flat block of slots and no allocation per key. The keys are views: the texts they look
// at must outlive the table (or its next clear()).
class TByteStringTable {
 public:
  // The value stored for key; value is stored first when key is new.
  std::uint32_t findOrAdd(std::string_view key, std::uint32_t value) {
    const std::uint64_t hash = hashBytes(key);
    if ((entries_.size() + 1) * 2 > slots_.size()) grow();
    std::size_t slot = hash & (slots_.size() - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
      const TEntry& entry = entries_[slots_[slot] - 1];
      if (entry.hash == hash && entry.key == key) return entry.value;
    }
    entries_.push_back({hash, key, value});
    slots_[slot] = static_cast<std::uint32_t>(entries_.size());
    return value;
  }

  // The value stored for key, or nullptr.
  const std::uint32_t* find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t hash = hashBytes(key);
    for (std::size_t slot = hash & (slots_.size() - 1); slots_[slot] != 0;
         slot = (slot + 1) & (slots_.size() - 1)) {
      const TEntry& entry = entries_[slots_[slot] - 1];
      if (entry.hash == hash && entry.key == key) return &entry.value;
    }
    return nullptr;
  }

  std::size_t size() const { return entries_.size(); }
  // Keeps the memory for the next use.
  void clear() {
    entries_.clear();
    slots_.clear();
  }

 private:
  struct TEntry {
    std::uint64_t hash;
    std::string_view key;
    std::uint32_t value;
  };

  void grow() {
    slots_.assign(slots_.empty() ? 16 : slots_.size() * 2, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      std::size_t slot = entries_[i].hash & (slots_.size() - 1);
      while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
      slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
  }

  std::vector<TEntry> entries_;
  std::vector<std::uint32_t> slots_;  // index into entries_ + 1; 0 is empty
};

}  // namespace tunevine
