/*
 * Checks the small language for building file names from tags. parseRenamePattern turns a text
 * into either a TRenamePattern or a TPatternError with a column, and evaluatePattern fills a
 * parsed pattern with one file's values. The tests run tables of patterns: valid ones against the
 * values of sampleValues, and broken ones against the exact column and message.
 */
#include "core/rename/rename_pattern.h"

#include <gtest/gtest.h>

namespace tunevine {
namespace {

// The array is indexed by the enum's number. The values are picked for their edge cases: artist
// and track contain '/', album and comment are empty, and folder has a letter of two bytes.
TRenameFieldValues sampleValues() {
  TRenameFieldValues values;
  auto set = [&](TRenameField field, std::string text) {
    values[static_cast<std::size_t>(field)] = std::move(text);
  };
  set(TRenameField::artist, "AC/DC");
  set(TRenameField::title, "Back in Black");
  set(TRenameField::album, "");
  set(TRenameField::year, "1980");
  set(TRenameField::genre, "Hard Rock");
  set(TRenameField::comment, "");
  set(TRenameField::track, "3/12");
  set(TRenameField::filename, "01 back");
  set(TRenameField::ext, "mp3");
  set(TRenameField::folder, "Música");
  return values;
}

struct TGoodCase {
  const char* pattern;
  const char* result;
};

TEST(RenamePattern, EvaluatesEachConstructOverOneFilesValues) {
  // A '/' from a field becomes '-', while one written in the pattern stays and separates folders.
  // An empty field drops the section it stands in, but an inner section that drops leaves the
  // outer one standing: "[%year% [%album%] x]" gives "1980  x". $num takes the leading number, so
  // "3/12" with width 2 gives "03"; "0042" gives "42", and a text with no number gives nothing.
  // $left counts characters, not bytes: "Músi" is four characters in five bytes. Outside a
  // function ',' and ')' are plain text, and two single quotes make one.
  const TGoodCase cases[] = {
      {"%artist% - %title%", "AC-DC - Back in Black"},
      {"%ARTIST%", "AC-DC"},
      {"%Title%", "Back in Black"},
      {"%year%", "1980"},
      {"%genre%", "Hard Rock"},
      {"%track%", "3-12"},
      {"%filename%", "01 back"},
      {"%ext%", "mp3"},
      {"%folder%", "Música"},
      {"%album%", ""},
      {"plain text", "plain text"},
      {"a,b)c", "a,b)c"},
      {"%artist%/%title%", "AC-DC/Back in Black"},
      {"[%album% - ]%title%", "Back in Black"},
      {"[%year% - ]%title%", "1980 - Back in Black"},
      {"[%year% [%album%] x]", "1980  x"},
      {"[%year%%album%]", ""},
      {"'%artist%'", "%artist%"},
      {"'[x]' and '$y'", "[x] and $y"},
      {"it''s", "it's"},
      {"''", "'"},
      {"'a,b'", "a,b"},
      {"$if(%album%,yes,no)", "no"},
      {"$if(%year%,yes,no)", "yes"},
      {"[$if2(%album%,%year%)]", "1980"},
      {"$if2(%comment%,none)", "none"},
      {"$if2(%title%,none)", "Back in Black"},
      {"$left(%title%,4)", "Back"},
      {"$left(%folder%,4)", "Músi"},
      {"$left(%title%,0)", ""},
      {"$left(%title%,99)", "Back in Black"},
      {"$num(%track%,2)", "03"},
      {"$num(%track%, 3)", "003"},
      {"$num(0042,2)", "42"},
      {"$num(%title%,2)", ""},
      {"[$num(%album%,2) ]%title%", "Back in Black"},
      {"$replace(%title%,Black,White)", "Back in White"},
      {"$replace(%title%, ,_)", "Back_in_Black"},
      {"$replace(%title%,,x)", "Back in Black"},
      {"$lower(%title%)", "back in black"},
      {"$upper(%folder%)", "MÚSICA"},
      {"$LOWER($upper(%title%))", "back in black"},
      {"$num(%track%,2) $upper($left(%artist%,2))", "03 AC"},
  };
  const TRenameFieldValues values = sampleValues();
  for (const TGoodCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    const auto parsed = parseRenamePattern(c.pattern);
    // The message after << is evaluated only on failure. That matters, because getting the error
    // out of a variant that holds a pattern would throw.
    ASSERT_TRUE(std::holds_alternative<TRenamePattern>(parsed))
        << describePatternError(std::get<TPatternError>(parsed));
    EXPECT_EQ(evaluatePattern(std::get<TRenamePattern>(parsed), values), c.result);
  }
}

// Only a field whose '/' or '\\' was made '-' and that stays in the name counts: not one in a
// section left out, in the condition of $if or in the branch not taken.
TEST(RenamePattern, TellsWhetherAFieldsSeparatorWasReplacedInTheName) {
  // The bool tells whether a replaced separator reaches the name. In "[%album% %artist%]" the
  // empty album drops the section and the changed artist with it, so it is false; with year in its
  // place the section stays, so it is true. A quoted '/' belongs to the pattern and does not
  // count.
  const std::pair<const char*, bool> cases[] = {
      {"%artist%", true},
      {"%title%", false},
      {"'a/b' %title%", false},
      {"[%album% %artist%]", false},
      {"[%year% %artist%]", true},
      {"$if(%artist%,yes,no)", false},
      {"$if(%album%,%artist%,no)", false},
      {"$if(%year%,%artist%,no)", true},
      {"$if2(%album%,%track%)", true},
      {"$upper(%track%)", true},
  };
  const TRenameFieldValues values = sampleValues();
  for (const auto& [pattern, replaced] : cases) {
    SCOPED_TRACE(pattern);
    const auto parsed = parseRenamePattern(pattern);
    ASSERT_TRUE(std::holds_alternative<TRenamePattern>(parsed));
    // Starts as the wrong answer, so the test fails if evaluatePattern leaves the flag untouched,
    // whether true or false is expected.
    bool told = !replaced;
    evaluatePattern(std::get<TRenamePattern>(parsed), values, &told);
    EXPECT_EQ(told, replaced);
  }
}

// Columns start at 1 and count characters, not bytes.
struct TBadCase {
  const char* pattern;
  std::size_t column;
  const char* message;
};

TEST(RenamePattern, ReportsEachSyntaxErrorAtItsColumn) {
  // Something left open is reported where it opens: in "a[b[c]" the inner section closes, so the
  // error is the '[' at column 2. A wrong number of arguments points to the '$', a bad number to
  // the argument itself. In "é $num(x,99999)" the number is at column 10, although it is the
  // eleventh byte. A missing "(" is reported just past the end, column 8 for the seven characters
  // of "ab$left".
  const TBadCase cases[] = {
      {"", 1, "the pattern is empty"},
      {"%title", 1, "\"%\" opens a field that is not closed"},
      {"ab %titel%", 4, "unknown field %titel%"},
      {"%%", 1, "unknown field %%"},
      {"x]", 2, "\"]\" closes no section"},
      {"[%title%", 1, "\"[\" opens a section that is not closed"},
      {"a[b[c]", 2, "\"[\" opens a section that is not closed"},
      {"it's", 3, "\"'\" opens a text that is not closed"},
      {"$foo(x)", 1, "unknown function $foo"},
      {"ab$left", 8, "$left needs \"(\""},
      {"$left(%title%,2", 1, "$left( is not closed with \")\""},
      {"$left(%title%)", 1, "$left takes 2 arguments, not 1"},
      {"$lower(a,b)", 1, "$lower takes 1 argument, not 2"},
      {"$if(a,b)", 1, "$if takes 3 arguments, not 2"},
      {"$num(%track%,two)", 14, "$num needs a number from 0 to 9999 here"},
      {"$left(x,)", 9, "$left needs a number from 0 to 9999 here"},
      {"é $num(x,99999)", 10, "$num needs a number from 0 to 9999 here"},
      {"ü%nope%", 2, "unknown field %nope%"},
      {"$if(%title%,[a,b)", 13, "\"[\" opens a section that is not closed"},
  };
  for (const TBadCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    const auto parsed = parseRenamePattern(c.pattern);
    ASSERT_TRUE(std::holds_alternative<TPatternError>(parsed));
    // The reference points into parsed, so it must not outlive this turn of the loop.
    const TPatternError& error = std::get<TPatternError>(parsed);
    EXPECT_EQ(error.column, c.column);
    EXPECT_EQ(error.message, c.message);
  }
  EXPECT_EQ(describePatternError({4, "unknown field %titel%"}), "column 4: unknown field %titel%");
}

}  // namespace
}  // namespace tunevine
