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

// A map from byte strings to small numbers, for the hot loops of the existence test: flat
// blocks and no allocation per key. It keeps its own copy of the keys, side by side, so
// that a lookup never reaches into the scattered texts the keys came from.
class TByteStringTable {
 public:
  // The value stored for key; value is stored first when key is new.
  std::uint32_t findOrAdd(std::string_view key, std::uint32_t value) {
    const std::uint64_t hash = hashBytes(key);
    if ((entries_.size() + 1) * 2 > slots_.size()) grow();
    std::size_t slot = hash & (slots_.size() - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
      const TEntry& entry = entries_[slots_[slot] - 1];
      if (entry.hash == hash && keyOf(entry) == key) return entry.value;
    }
    entries_.push_back({hash, keys_.size(), key.size(), value});
    keys_.insert(keys_.end(), key.begin(), key.end());
    keys_.push_back('\0');  // so that keyText() can go to the system as it is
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
      if (entry.hash == hash && keyOf(entry) == key) return &entry.value;
    }
    return nullptr;
  }

  // The key added as the n-th (from 0), ended by a NUL byte.
  const char* keyText(std::size_t n) const { return keys_.data() + entries_[n].keyAt; }

  std::size_t size() const { return entries_.size(); }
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

  std::string_view keyOf(const TEntry& entry) const {
    return {keys_.data() + entry.keyAt, entry.keyLength};
  }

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
  std::vector<char> keys_;
};

}  // namespace tunevine
