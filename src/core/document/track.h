#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/document/row_status.h"
#include "core/document/track_field.h"

namespace tunevine {

// The marks a user puts on tracks: the check box, the selection and the removed mark (the
// track stays in the list but is not written to a list file).
enum class TMark : std::uint8_t {
  checked = 1,
  selected = 2,
  removed = 4,
};

class TMarks {
 public:
  constexpr TMarks() = default;
  constexpr TMarks(TMark mark) : bits_(static_cast<std::uint8_t>(mark)) {}  // NOLINT: a set of one
  static constexpr TMarks all() {
    return TMarks(TMark::checked) | TMark::selected | TMark::removed;
  }
  static constexpr TMarks fromBits(std::uint8_t bits) { return TMarks(bits & all().bits_); }

  constexpr bool has(TMark mark) const { return (bits_ & static_cast<std::uint8_t>(mark)) != 0; }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr std::uint8_t bits() const { return bits_; }
  constexpr TMarks with(TMark mark, bool on) const {
    return on ? *this | mark : *this & ~TMarks(mark);
  }

  friend constexpr TMarks operator|(TMarks a, TMarks b) { return TMarks(a.bits_ | b.bits_); }
  friend constexpr TMarks operator&(TMarks a, TMarks b) { return TMarks(a.bits_ & b.bits_); }
  friend constexpr TMarks operator^(TMarks a, TMarks b) { return TMarks(a.bits_ ^ b.bits_); }
  friend constexpr TMarks operator~(TMarks a) { return TMarks(~a.bits_ & all().bits_); }
  friend constexpr bool operator==(TMarks a, TMarks b) = default;

 private:
  constexpr explicit TMarks(int bits) : bits_(static_cast<std::uint8_t>(bits)) {}
  std::uint8_t bits_ = 0;
};

// One track of the playlist: its ten texts (TField), its status and its marks. Texts are
// bytes, kept exactly as given.
//
// The texts share one heap block with end offsets beside it, so that a million tracks cost
// little more than their text; a track is written far less often than it is read. A file
// name that ends the location (nearly always) is not kept twice.
class TTrack {
 public:
  TTrack();
  TTrack(const TFieldTexts& texts, TRowStatus status);
  TTrack(const TTrack& other);
  TTrack& operator=(const TTrack& other);
  TTrack(TTrack&&) noexcept = default;
  TTrack& operator=(TTrack&&) noexcept = default;

  // Inline: a long list's tracks are read field by field in tight loops.
  std::string_view field(TField which) const {
    const std::size_t index = fieldIndex(which);
    if (index >= kFieldCount) throwFieldIndex();
    if (index == 0 && fileNameInLocation_) {
      const std::uint32_t locationEnd = ends_[kFieldCount - 1];
      return {text_.get() + locationEnd - ends_[0], ends_[0]};
    }
    const std::uint32_t begin =
        index == 0 || (index == 1 && fileNameInLocation_) ? 0 : ends_[index - 1];
    return {text_.get() + begin, ends_[index] - begin};
  }
  std::string_view fileName() const { return field(TField::fileName); }
  // The texts from first to last (in the fields' order) laid end to end as they are kept,
  // for work that reads several at once (a key of what a save writes). first is not the file
  // name, which may be kept apart.
  std::string_view fieldRun(TField first, TField last) const {
    const std::size_t from = fieldIndex(first);
    const std::size_t to = fieldIndex(last);
    if (from == 0 || from > to || to >= kFieldCount) throwFieldIndex();
    const std::uint32_t begin = from == 1 && fileNameInLocation_ ? 0 : ends_[from - 1];
    return {text_.get() + begin, ends_[to] - begin};
  }
  std::string_view location() const { return field(TField::location); }
  TFieldTexts texts() const;
  // Every text but the file name, laid end to end as they are kept: one scan of it answers
  // for each of them at once (a writer's test for bytes no line may hold, say).
  std::string_view textsAfterFileName() const {
    const std::uint32_t begin = fileNameInLocation_ ? 0 : ends_[0];
    return {text_.get() + begin, ends_[kFieldCount - 1] - begin};
  }

  TRowStatus status() const { return status_; }
  TMarks marks() const { return TMarks::fromBits(marks_); }
  bool checked() const { return marks().has(TMark::checked); }
  bool selected() const { return marks().has(TMark::selected); }
  bool removed() const { return marks().has(TMark::removed); }
  // The info texts were read from 8-bit bytes and are held in UTF-8: an 8-bit list gets
  // them back in the bytes they came in.
  bool eightBitInfo() const { return eightBitInfo_; }

  // A track in a document changes only through the document's edits, which hand out no
  // track to change; these are for tracks on their way in.
  void setField(TField which, std::string_view text);
  void setTexts(const TFieldTexts& texts);
  void setStatus(TRowStatus status) { status_ = status; }
  void setMarks(TMarks marks) { marks_ = marks.bits(); }
  void setMark(TMark mark, bool on) { setMarks(marks().with(mark, on)); }
  void setChecked(bool on) { setMark(TMark::checked, on); }
  void setSelected(bool on) { setMark(TMark::selected, on); }
  void setRemoved(bool on) { setMark(TMark::removed, on); }
  void setEightBitInfo(bool on) { eightBitInfo_ = on; }

  friend bool operator==(const TTrack& a, const TTrack& b);

 private:
  [[noreturn]] static void throwFieldIndex();

  std::unique_ptr<char[]> text_;
  // Where each text ends in text_; with fileNameInLocation_, ends_[0] is the file name's
  // length instead, and the name is the location's tail rather than a text of its own.
  std::array<std::uint32_t, kFieldCount> ends_{};
  TRowStatus status_ = rsUntouched;
  std::uint8_t marks_ = 0;
  bool eightBitInfo_ = false;
  bool fileNameInLocation_ = false;
};

}  // namespace tunevine
