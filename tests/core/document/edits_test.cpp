// The named edits of a document: each one checked whole before it changes anything, and the
// inverse the document hands back puts every track, text, status and mark where it was.
#include "core/document/edits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/document/document.h"

namespace tunevine {
namespace {

// The texts all derive from name. The joined strings are named locals, so they live until the
// track has been built from texts.
TTrack trackNamed(const std::string& name, TRowStatus status = rsUntouched) {
  TFieldTexts texts{};
  texts[TField::fileName] = name;
  const std::string artist = "artist of " + name;
  texts[TField::artist] = artist;
  const std::string location = "/music/" + name;
  texts[TField::location] = location;
  return TTrack(texts, status);
}

TDocument documentOf(std::initializer_list<const char*> names) {
  TDocument document;
  for (const char* name : names) document.append(trackNamed(name));
  return document;
}

std::vector<std::string> namesOf(const TDocument& document) {
  std::vector<std::string> names;
  for (const TTrack& track : document.tracks()) names.emplace_back(track.fileName());
  return names;
}

struct TKeptInverses : IEditRecorder {
  // Kept in the order the edits were applied, oldest first, so undoing has to walk from the back.
  std::vector<TEdit> inverses;
  void recordInverse(TEdit inverse) override { inverses.push_back(std::move(inverse)); }
};

struct TAnnounced : IDocumentObserver {
  std::vector<std::string> events;
  void rowsAboutToBeInserted(std::size_t f, std::size_t l) override { add("insert", f, l); }
  // The closing calls are left out of the log, so one edit shows as one event.
  void rowsInserted() override {}
  void rowsAboutToBeRemoved(std::size_t f, std::size_t l) override { add("remove", f, l); }
  void rowsRemoved() override {}
  void rowsAboutToBeReset() override { events.push_back("reset"); }
  void rowsReset() override {}
  void rowsChanged(std::size_t f, std::size_t l) override { add("changed", f, l); }
  void rowsAboutToBeReordered() override { events.push_back("reorder"); }
  void rowsReordered(std::span<const TTrackIndex>) override {}
  void add(const char* what, std::size_t f, std::size_t l) {
    events.push_back(std::string(what) + " " + std::to_string(f) + "-" + std::to_string(l));
  }
};

// One edit of each kind on the same five tracks: what it makes of them, what the views hear,
// and that its inverse gives the five tracks back exactly.
TEST(DocumentEdits, EachKindDoesItsChangeAndItsInverseTakesItBack) {
  struct TCase {
    const char* what;
    TEdit edit;
    std::vector<std::string> names;  // the file names afterwards
    std::vector<std::string> announced;
  };
  // Each insert case moves its tracks into the edit, so each needs a vector of its own.
  std::vector<TTrack> two;
  two.push_back(trackNamed("x"));
  two.push_back(trackNamed("y"));
  std::vector<TTrack> apart;
  apart.push_back(trackNamed("x"));
  apart.push_back(trackNamed("y"));
  const std::vector<TCase> cases = [&] {
    std::vector<TCase> all;
    // run takes a first place and a count: run(1, 2) is places 1 and 2.
    all.push_back({"insert a run",
                   TInsertTracks{TTrackSet::run(1, 2), std::move(two)},
                   {"a", "x", "y", "b", "c", "d", "e"},
                   {"insert 1-2"}});
    // The places are those in the finished list. Five tracks and two more make seven, so 0 and 6
    // are its two ends. Places that do not adjoin are announced as a reset, not as several
    // inserts.
    all.push_back({"insert apart",
                   TInsertTracks{TTrackSet::of({0, 6}), std::move(apart)},
                   {"x", "a", "b", "c", "d", "e", "y"},
                   {"reset"}});
    all.push_back(
        {"remove one", TRemoveTracks{TTrackSet::of({2})}, {"a", "b", "d", "e"}, {"remove 2-2"}});
    all.push_back({"remove apart", TRemoveTracks{TTrackSet::of({0, 3, 4})}, {"b", "c"}, {"reset"}});
    // The five places form one run, yet emptying the list is announced as a reset, unlike the
    // removal of a single track.
    all.push_back({"remove all", TRemoveTracks{TTrackSet::run(0, 5)}, {}, {"reset"}});
    // Each entry is the old index of the track that goes to that place: 4 comes first, so "e"
    // leads, then 0 for "a", and so on.
    all.push_back(
        {"reorder", TReorderTracks{{4, 0, 3, 1, 2}}, {"e", "a", "d", "b", "c"}, {"reorder"}});
    // One status for each place. The announced range spans from the first place to the last, so
    // the untouched track 2 falls inside 1-3.
    all.push_back({"status",
                   TSetStatus{TTrackSet::of({1, 3}), {rsMoved, rsNotFound}},
                   {"a", "b", "c", "d", "e"},
                   {"changed 1-3"}});
    // The places may come in any order: 3 before 0 is still announced as 0-3. A relink changes the
    // file name along with the location and status.
    all.push_back({"relink",
                   TRelinkTracks{{{3, "/elsewhere/z.mp3", "z.mp3", rsMoved},
                                  {0, "/elsewhere/w.mp3", "w.mp3", rsCopied}}},
                   {"w.mp3", "b", "c", "z.mp3", "e"},
                   {"changed 0-3"}});
    all.push_back(
        {"file name", TSetFileName{4, "shown"}, {"a", "b", "c", "d", "shown"}, {"changed 4-4"}});
    // The title of track 2 is set twice in one edit, so the inverse must bring back the text from
    // before the first of them, not "Title". The new location of track 0 leaves its file name as
    // it was.
    all.push_back({"fields",
                   TSetFields{{{2, TField::title, "Title"},
                               {2, TField::title, "Title again"},
                               {0, TField::location, "/other/a"}}},
                   {"a", "b", "c", "d", "e"},
                   {"changed 0-2"}});
    // The second value picks the marks to change, and the list gives the new marks for places 1, 2
    // and 3 in turn.
    all.push_back({"marks",
                   TSetMarks{TTrackSet::run(1, 3),
                             TMarks(TMark::checked) | TMark::removed,
                             {TMark::checked, TMarks::all(), TMarks()}},
                   {"a", "b", "c", "d", "e"},
                   {"changed 1-3"}});
    return all;
  }();

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TDocument document = documentOf({"a", "b", "c", "d", "e"});
    // Gives track 3 exactly one mark, selected, so the inverses have a mark to preserve besides
    // the texts and statuses.
    document.apply(TSetMarks{TTrackSet::of({3}), TMarks::all(), {TMark::selected}});
    document.setFocusedIndex(3);
    // A copy, since tracks() will show the changed list once the edit is applied.
    const std::vector<TTrack> before = document.tracks();
    TKeptInverses recorder;
    TAnnounced announced;
    // Attached only after the setup, so the recorder and observer hold nothing but the one edit
    // under test.
    document.setRecorder(&recorder);
    document.setObserver(&announced);
    document.apply(c.edit);
    EXPECT_EQ(namesOf(document), c.names);
    EXPECT_EQ(announced.events, c.announced);
    ASSERT_EQ(recorder.inverses.size(), 1u);
    // Detached so that applying the inverse does not add another one to the vector it is read
    // from.
    document.setRecorder(nullptr);
    document.apply(recorder.inverses[0]);
    EXPECT_EQ(document.tracks(), before);
  }
}

TEST(DocumentEdits, TheFocusStaysOnItsTrackWhileOthersComeGoAndMove) {
  TDocument document = documentOf({"a", "b", "c", "d"});
  document.setFocusedIndex(2);  // "c"
  // Places in the finished list again: the result is x, a, y, b, c, d, so the focus goes from 2 to
  // 4.
  document.apply(TInsertTracks{TTrackSet::of({0, 2}), {trackNamed("x"), trackNamed("y")}});
  EXPECT_EQ(document.focusedTrack()->fileName(), "c");
  // Takes out x and a, leaving y, b, c, d with "c" back at 2.
  document.apply(TRemoveTracks{TTrackSet::of({0, 1})});
  EXPECT_EQ(document.focusedTrack()->fileName(), "c");
  // Reversed to d, c, b, y, so "c" is now at 1.
  document.apply(TReorderTracks{{3, 2, 1, 0}});
  EXPECT_EQ(document.focusedTrack()->fileName(), "c");
  document.apply(
      TRemoveTracks{TTrackSet::of({static_cast<TTrackIndex>(*document.focusedIndex())})});
  EXPECT_EQ(document.focusedIndex(), std::nullopt);
}

// An edit that does not fit the document is refused whole: nothing changes, nobody hears.
TEST(DocumentEdits, AnEditThatDoesNotFitChangesNothing) {
  struct TCase {
    const char* what;
    TEdit edit;
  };
  const std::vector<TCase> cases = [] {
    std::vector<TCase> all;
    // One track added to three makes four, so the last place that fits is 3.
    all.push_back({"insert beyond the end", TInsertTracks{TTrackSet::of({5}), {trackNamed("x")}}});
    all.push_back({"insert without a track", TInsertTracks{TTrackSet::run(0, 2), {}}});
    // Place 1 does fit and only 3 does not, so a check made track by track during the removal
    // would already have changed the list. The relink and field cases below work the same way.
    all.push_back({"remove beyond the end", TRemoveTracks{TTrackSet::of({1, 3})}});
    // The length is right, but track 0 appears twice and track 2 is lost.
    all.push_back({"reorder with a repeat", TReorderTracks{{0, 0, 1}}});
    all.push_back({"reorder too short", TReorderTracks{{1, 0}}});
    // Three places with two statuses. A list of values has to give one for each place, or a single
    // one for them all.
    all.push_back(
        {"statuses that do not match", TSetStatus{TTrackSet::run(0, 3), {rsMoved, rsMoved}}});
    all.push_back({"relink beyond the end",
                   TRelinkTracks{{{0, "/a", "a", rsMoved}, {3, "/b", "b", rsMoved}}}});
    all.push_back({"name beyond the end", TSetFileName{3, "x"}});
    all.push_back(
        {"field beyond the end", TSetFields{{{1, TField::title, "t"}, {9, TField::title, "t"}}}});
    // run(2, 2) is places 2 and 3, and the second is past the three tracks.
    all.push_back({"marks beyond the end",
                   TSetMarks{TTrackSet::run(2, 2), TMark::checked, {TMark::checked}}});
    return all;
  }();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TDocument document = documentOf({"a", "b", "c"});
    const std::vector<TTrack> before = document.tracks();
    TAnnounced announced;
    TKeptInverses recorder;
    document.setObserver(&announced);
    document.setRecorder(&recorder);
    // Any exception type will do here; what matters is the untouched state checked after it.
    EXPECT_ANY_THROW(document.apply(c.edit));
    EXPECT_EQ(document.tracks(), before);
    EXPECT_TRUE(announced.events.empty());
    EXPECT_TRUE(recorder.inverses.empty());
  }
  // The places of a set must ascend. This is refused when the set is made, before any document
  // sees it.
  EXPECT_THROW(TTrackSet::of({2, 1}), std::invalid_argument);
}

// What an inverse keeps grows with what the edit touched: a sort of many tracks keeps four
// bytes a track, a removal of a few keeps those few.
TEST(DocumentEdits, AnInverseKeepsWhatTheEditTouched) {
  TDocument document;
  std::vector<TTrack> many;
  for (int i = 0; i < 10'000; ++i) many.push_back(trackNamed("t" + std::to_string(i)));
  // Added before the recorder is attached, so the first inverse kept is that of the sort.
  document.appendMany(std::move(many));
  TKeptInverses recorder;
  document.setRecorder(&recorder);
  std::vector<TTrackIndex> reversed(document.count());
  // Filling from the back counts down from the front: four tracks would give 3, 2, 1, 0.
  std::iota(reversed.rbegin(), reversed.rend(), TTrackIndex{0});
  document.reorder(reversed);
  document.apply(TRemoveTracks{TTrackSet::of({5, 500, 5000})});
  document.selectAll();
  ASSERT_EQ(recorder.inverses.size(), 3u);
  const std::size_t sortBytes = editBytes(recorder.inverses[0]);
  // At four bytes an index this is at least 40,000 bytes, and less than 41,024 with the allowance
  // below. An inverse that copied the tracks themselves would not fit.
  EXPECT_GE(sortBytes, 10'000 * sizeof(TTrackIndex));
  EXPECT_LT(sortBytes, 10'000 * sizeof(TTrackIndex) + 1024);
  // Allows each of the three removed tracks its own size and 64 bytes more, with 256 for the whole
  // edit, so the cost may not depend on the 10,000 tracks in the list.
  EXPECT_LT(editBytes(recorder.inverses[1]), 3 * (sizeof(TTrack) + 64) + 256);
  EXPECT_TRUE(changesOnlySelection(recorder.inverses[2]));
  EXPECT_FALSE(changesOnlySelection(recorder.inverses[1]));
}

// A random edit that fits the document as it stands.
TEdit randomEdit(const TDocument& document, std::mt19937& random, int serial) {
  const std::size_t count = document.count();
  // Gives 0 to n - 1. n must not be 0, as the remainder would be undefined.
  const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const auto somePlaces = [&](std::size_t n) {
    std::vector<TTrackIndex> places;
    for (std::size_t i = 0; i < n; ++i) {
      // Takes about one place in three. The walk goes upward, so the result is already in the
      // order TTrackSet::of demands; it may also be empty.
      if (random() % 3 == 0) places.push_back(static_cast<TTrackIndex>(i));
    }
    return places;
  };
  const std::string tag = std::to_string(serial);
  // An empty document can only be inserted into: the other kinds need an existing track, and
  // below(count) would divide by zero.
  switch (count == 0 ? 0 : below(8)) {
    case 0: {
      const std::size_t added = 1 + below(4);
      // Draws distinct places in the finished list by shuffling them all and keeping the first
      // few. With 3 tracks and 2 added, a shuffle of 4, 1, 0, 3, 2 is cut to 4, 1 and sorted to 1,
      // 4, which is sure to fit.
      std::vector<TTrackIndex> places(count + added);
      std::iota(places.begin(), places.end(), TTrackIndex{0});
      std::shuffle(places.begin(), places.end(), random);
      places.resize(added);
      std::sort(places.begin(), places.end());
      std::vector<TTrack> tracks;
      for (TTrackIndex place : places) {
        tracks.push_back(trackNamed("n" + tag + "-" + std::to_string(place),
                                    kAllRowStatuses[below(std::size(kAllRowStatuses))]));
        // Values 0 to 7 cover each combination of three mark bits.
        tracks.back().setMarks(TMarks::fromBits(static_cast<std::uint8_t>(below(8))));
      }
      return TInsertTracks{TTrackSet::of(std::move(places)), std::move(tracks)};
    }
    case 1:
      return TRemoveTracks{TTrackSet::of(somePlaces(count))};
    case 2: {
      std::vector<TTrackIndex> order(count);
      std::iota(order.begin(), order.end(), TTrackIndex{0});
      std::shuffle(order.begin(), order.end(), random);
      return TReorderTracks{std::move(order)};
    }
    case 3: {
      std::vector<TTrackIndex> places = somePlaces(count);
      std::vector<TRowStatus> statuses;
      for (std::size_t i = 0; i < places.size(); ++i) {
        statuses.push_back(kAllRowStatuses[below(std::size(kAllRowStatuses))]);
      }
      // With no place chosen the list would be empty; one status keeps the edit well formed, since
      // a single value may stand for all places.
      if (statuses.empty()) statuses.push_back(rsMoved);
      return TSetStatus{TTrackSet::of(std::move(places)), std::move(statuses)};
    }
    case 4: {
      TRelinkTracks relinks;
      // The bound is drawn again on each pass. The first pass always runs, a second needs a draw
      // of at least 1 and a third a draw of 2, so there are one to three relinks, possibly of the
      // same track.
      for (int i = 0; i < 1 + static_cast<int>(below(3)); ++i) {
        const auto place = static_cast<TTrackIndex>(below(count));
        relinks.relinks.push_back({place, "/moved/" + tag + "/r.mp3", "r" + tag, rsMoved});
      }
      return relinks;
    }
    case 5:
      return TSetFileName{static_cast<TTrackIndex>(below(count)), "named " + tag};
    case 6: {
      TSetFields fields;
      for (int i = 0; i < 1 + static_cast<int>(below(4)); ++i) {
        fields.changes.push_back({static_cast<TTrackIndex>(below(count)),
                                  kAllFields[below(kFieldCount)], "text " + tag});
      }
      return fields;
    }
    default: {
      std::vector<TTrackIndex> places = somePlaces(count);
      std::vector<TMarks> values;
      // As with the statuses, at least one value even when no place was drawn.
      for (std::size_t i = 0; i < std::max<std::size_t>(places.size(), 1); ++i) {
        values.push_back(TMarks::fromBits(static_cast<std::uint8_t>(below(8))));
      }
      return TSetMarks{TTrackSet::of(std::move(places)),
                       TMarks::fromBits(static_cast<std::uint8_t>(1 + below(7))),
                       std::move(values)};
    }
  }
}

// Random runs of 1 to 200 edits: the inverses, applied newest first, give the first
// document back; the inverses of those, applied oldest first, give the last one again.
TEST(DocumentEdits, UndoingEveryEditGivesTheFirstDocumentAndRedoingItTheLast) {
  // A fixed seed, so that a failing run can be repeated.
  std::mt19937 random(20);
  for (int run = 0; run < 60; ++run) {
    SCOPED_TRACE(run);
    TDocument document = documentOf({"a", "b", "c", "d", "e", "f"});
    const std::vector<TTrack> first = document.tracks();
    TKeptInverses undo;
    document.setRecorder(&undo);
    const int edits = 1 + static_cast<int>(random() % 200);
    // Each edit is made from the document as the one before left it, since its places must fit the
    // current count.
    for (int i = 0; i < edits; ++i) document.apply(randomEdit(document, random, i));
    const std::vector<TTrack> last = document.tracks();

    // Applying an inverse records the inverse of that in turn. For edits 1, 2, 3 the undo goes 3,
    // 2, 1, so redo holds 3, 2, 1 and walking it from the back redoes 1, 2, 3.
    TKeptInverses redo;
    document.setRecorder(&redo);
    for (auto inverse = undo.inverses.rbegin(); inverse != undo.inverses.rend(); ++inverse) {
      document.apply(std::move(*inverse));
    }
    ASSERT_EQ(document.tracks(), first);

    // Without this, each apply below would add to redo.inverses while the loop is walking it, and
    // growing a vector can invalidate its iterators.
    document.setRecorder(nullptr);
    for (auto again = redo.inverses.rbegin(); again != redo.inverses.rend(); ++again) {
      document.apply(std::move(*again));
    }
    ASSERT_EQ(document.tracks(), last);
  }
}

}  // namespace
}  // namespace tunevine
