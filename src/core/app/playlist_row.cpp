/*
 * Packs a row's ten texts into one heap block and rebuilds that block on every change of text.
 * Constructors and setters gather the texts as views and hand them to assign, the one place that
 * lays out text_, ends_ and captionInLocation_. Views read from a row therefore last only until
 * its texts next change.
 */
#include "core/app/playlist_row.h"

#include <cstring>
#include <stdexcept>

namespace tunevine {

// A long list's rows lie side by side in one block: every byte of a row counts a million times.
static_assert(sizeof(TPlaylistRow) <= sizeof(void*) + 12 * sizeof(std::uint32_t));

TPlaylistRow::TPlaylistRow() = default;

TPlaylistRow::TPlaylistRow(std::string_view caption, const TSubItems& subItems, TRowStatus status)
    : ImageIndex(status) {
  TFields all;
  all[0] = caption;
  for (int i = 0; i < kSubItemCount; ++i) all[i + 1] = subItems[i];
  assign(all);
}

TPlaylistRow::TPlaylistRow(const TPlaylistRow& other)
    : ImageIndex(other.ImageIndex),
      Checked(other.Checked),
      Selected(other.Selected),
      Cut(other.Cut),
      EightBitInfo(other.EightBitInfo) {
  assign(other.fields());
}

TPlaylistRow& TPlaylistRow::operator=(const TPlaylistRow& other) {
  if (this != &other) {
    // Copying first leaves this row untouched if the allocation throws.
    TPlaylistRow copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void TPlaylistRow::throwFieldIndex() {
  throw std::out_of_range("row field index");
}

TPlaylistRow::TFields TPlaylistRow::fields() const {
  TFields all;
  for (int i = 0; i < kFieldCount; ++i) all[i] = field(i);
  return all;
}

TPlaylistRow::TSubItems TPlaylistRow::SubItems() const {
  TSubItems items;
  for (int i = 0; i < kSubItemCount; ++i) items[i] = SubItem(i);
  return items;
}

// With caption "a.mp3", location "/m/a.mp3" and the rest empty, 8 bytes are stored: ends_[9] is 8,
// ends_[0] is 5, and the caption is read from offset 3.
void TPlaylistRow::assign(const TFields& all) {
  const std::string_view caption = all[0];
  // An empty caption would match any location, so it is stored as an ordinary empty text.
  const bool captionInLocation = !caption.empty() && all[kFieldCount - 1].ends_with(caption);
  const int firstStored = captionInLocation ? 1 : 0;
  std::size_t total = 0;
  for (int i = firstStored; i < kFieldCount; ++i) total += all[i].size();
  // Offsets are 32 bits wide. This check and the allocation precede the first write to a member,
  // so a throw leaves the row as it was.
  if (total > UINT32_MAX) throw std::length_error("row texts too long");
  std::unique_ptr<char[]> text(total ? new char[total] : nullptr);
  std::uint32_t end = 0;
  for (int i = firstStored; i < kFieldCount; ++i) {
    if (!all[i].empty()) std::memcpy(text.get() + end, all[i].data(), all[i].size());
    end += static_cast<std::uint32_t>(all[i].size());
    ends_[i] = end;
  }
  if (captionInLocation) ends_[0] = static_cast<std::uint32_t>(caption.size());
  captionInLocation_ = captionInLocation;
  text_ = std::move(text);
}

// Copies all the texts for one change; to fill several, the constructor does it in one pass.
void TPlaylistRow::replaceField(int index, std::string_view text) {
  TFields all = fields();
  all[index] = text;  // may point into text_; assign copies before it frees the old block
  assign(all);
}

void TPlaylistRow::setCaption(std::string_view caption) {
  replaceField(0, caption);
}

void TPlaylistRow::setSubItem(int index, std::string_view text) {
  // Checked before the shift by one, since -1 would otherwise reach the caption.
  if (index < 0 || index >= kSubItemCount) throw std::out_of_range("sub-item index");
  replaceField(index + 1, text);
}

// Compares texts, not their layout; EightBitInfo takes no part.
bool operator==(const TPlaylistRow& a, const TPlaylistRow& b) {
  return a.ImageIndex == b.ImageIndex && a.Checked == b.Checked && a.Selected == b.Selected &&
         a.Cut == b.Cut && a.fields() == b.fields();
}

}  // namespace tunevine
