#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/document/row_status.h"

namespace tunevine {

inline constexpr int kSubItemCount = 9;
inline constexpr int kLocationSubItem = 8;

// One row of the playlist: the file name, nine column texts (the full path always in
// sub-item 8), the status and the three marks. Texts are bytes, kept exactly as given.
//
// The ten texts share one heap block with end offsets beside it, so that a million rows
// cost little more than their text; a row is written far less often than it is read. A
// caption that ends the location (the file's name, nearly always) is not kept twice.
class TPlaylistRow {
 public:
  using TSubItems = std::array<std::string_view, kSubItemCount>;

  TPlaylistRow();
  TPlaylistRow(std::string_view caption, const TSubItems& subItems, TRowStatus status);
  TPlaylistRow(const TPlaylistRow& other);
  TPlaylistRow& operator=(const TPlaylistRow& other);
  TPlaylistRow(TPlaylistRow&&) noexcept = default;
  TPlaylistRow& operator=(TPlaylistRow&&) noexcept = default;

  std::string_view Caption() const { return field(0); }
  std::string_view SubItem(int index) const { return field(index + 1); }
  std::string_view Location() const { return SubItem(kLocationSubItem); }
  TSubItems SubItems() const;
  // The nine sub-items' bytes laid end to end as they are kept: one scan of it answers for
  // each of them at once (a writer's test for bytes no line may hold, say).
  std::string_view SubItemBytes() const {
    const std::uint32_t begin = captionInLocation_ ? 0 : ends_[0];
    return {text_.get() + begin, ends_[kFieldCount - 1] - begin};
  }

  void setCaption(std::string_view caption);
  void setSubItem(int index, std::string_view text);

  TRowStatus ImageIndex = rsUntouched;
  bool Checked = false;
  bool Selected = false;
  bool Cut = false;  // the removed mark: the row stays, but is not written to a list file
  // The info texts were read from 8-bit bytes and are held in UTF-8: an 8-bit list gets
  // them back in the bytes they came in.
  bool EightBitInfo = false;

 private:
  // Declared beside the marks, in the padding after them: a row of a million takes 56
  // bytes rather than 64.
  bool captionInLocation_ = false;

 public:
  friend bool operator==(const TPlaylistRow& a, const TPlaylistRow& b);

 private:
  static constexpr int kFieldCount = kSubItemCount + 1;
  using TFields = std::array<std::string_view, kFieldCount>;

  // Inline: a long list's rows are read field by field in tight loops.
  std::string_view field(int index) const {
    if (index < 0 || index >= kFieldCount) throwFieldIndex();
    if (index == 0 && captionInLocation_) {
      const std::uint32_t locationEnd = ends_[kFieldCount - 1];
      return {text_.get() + locationEnd - ends_[0], ends_[0]};
    }
    const std::uint32_t begin =
        index == 0 || (index == 1 && captionInLocation_) ? 0 : ends_[index - 1];
    return {text_.get() + begin, ends_[index] - begin};
  }
  [[noreturn]] static void throwFieldIndex();
  TFields fields() const;
  void assign(const TFields& fields);
  void replaceField(int index, std::string_view text);

  std::unique_ptr<char[]> text_;
  // Where each text ends in text_; with captionInLocation_, ends_[0] is the caption's
  // length instead, and the caption is the location's tail rather than a text of its own.
  std::array<std::uint32_t, kFieldCount> ends_{};
};

}  // namespace tunevine
