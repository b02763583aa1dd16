// Arranging the list by hand: removing the selected tracks, moving them a place at a time,
// and moving them to where a drag drops them.
#include "core/document/arrange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tunevine {
namespace {

// Tracks named by the letters of names; an upper-case letter is a selected track.
TDocument documentOf(const std::string& names) {
  TDocument document;
  for (char c : names) {
    TFieldTexts texts{};
    const std::string name(1, static_cast<char>(std::tolower(c)));
    texts[TField::fileName] = name;
    texts[TField::location] = name;
    TTrack track(texts, rsUntouched);
    track.setSelected(std::isupper(static_cast<unsigned char>(c)) != 0);
    document.append(std::move(track));
  }
  return document;
}

std::string namesOf(const TDocument& document) {
  std::string names;
  for (const TTrack& track : document.tracks()) {
    const char c = track.fileName().front();
    names += track.selected() ? static_cast<char>(std::toupper(c)) : c;
  }
  return names;
}

TEST(Arrange, MovingSelectedTracksAPlace) {
  struct TCase {
    const char* before;
    TMoveDirection direction;
    const char* after;
    bool moved;
  };
  const TCase cases[] = {
      {"abCde", TMoveDirection::up, "aCbde", true},
      {"aBCde", TMoveDirection::up, "BCade", true},  // a run moves as one
      {"ABcDe", TMoveDirection::up, "ABDce", true},  // the run at the top stays
      {"Abcde", TMoveDirection::up, "Abcde", false},
      {"aBcDe", TMoveDirection::down, "acBeD", true},
      {"abcDE", TMoveDirection::down, "abcDE", false},
      {"abcde", TMoveDirection::down, "abcde", false},
      {"", TMoveDirection::up, "", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.before);
    TDocument document = documentOf(c.before);
    EXPECT_EQ(moveSelectedTracks(document, c.direction), c.moved);
    EXPECT_EQ(namesOf(document), c.after);
  }
}

TEST(Arrange, MovingSelectedTracksWhereADragDropsThem) {
  struct TCase {
    const char* before;
    std::size_t dropBefore;
    const char* after;
  };
  const TCase cases[] = {
      {"aBcDe", 0, "BDace"}, {"aBcDe", 5, "aceBD"}, {"aBcDe", 3, "acBDe"},
      {"aBcDe", 2, "aBDce"}, {"aBcDe", 9, "aceBD"},  // past the end: at the end
      {"abc", 1, "abc"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " before " + std::to_string(c.dropBefore));
    TDocument document = documentOf(c.before);
    moveSelectedTracksTo(document, c.dropBefore);
    EXPECT_EQ(namesOf(document), c.after);
  }
}

TEST(Arrange, RemovingTheSelectedTracksKeepsTheOthersInOrder) {
  TDocument document = documentOf("aBcDDe");
  document.setFocusedIndex(4);
  EXPECT_EQ(removeSelectedTracks(document), 3u);
  EXPECT_EQ(namesOf(document), "ace");
  EXPECT_EQ(document.focusedIndex(), std::nullopt);
  EXPECT_EQ(removeSelectedTracks(document), 0u);
}

}  // namespace
}  // namespace tunevine
