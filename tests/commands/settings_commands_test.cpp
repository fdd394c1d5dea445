// The search menu, justify, the recorder's macro text, the characters menu
// and the status screen, with scripted answers and a fake key source.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "command_fixture.h"
#include "commands/config_block.h"
#include "commands/global_settings.h"
#include "commands/macro_recorder.h"
#include "commands/search_commands.h"
#include "commands/settings_services.h"
#include "commands/status_screen.h"
#include "commands/word_editor.h"

namespace planix {
namespace {

// Stands in for the screen, keyboard and recorder services. Requests from the commands are stored
// in public fields that the tests read, and answers are set there beforehand.
class FakeSettings : public SettingsServices {
 public:
  std::deque<uint8_t> keys;  // ReadKey; Enter when none is left
  // Holds only the last text written to each row, so a test sees what was left on the screen and
  // not what was there in between.
  std::map<int, std::string> rows;
  std::vector<std::string> indicators;
  std::vector<uint8_t> recorded;
  bool recording_on = false;
  bool border = true;
  bool titles_allowed = true;
  std::vector<std::pair<bool, bool>> frozen;
  MemoryFigures memory;
  WindowFigures windows;
  int macro_prompts = 0;
  bool step = false;
  int delay = 0;

  uint8_t ReadKey() override {
    // Enter as the default keeps a command that waits for any key from running dry. A loop that
    // Enter does not end needs Esc, 27, in its script.
    if (keys.empty()) return 13;
    const uint8_t k = keys.front();
    keys.pop_front();
    return k;
  }
  void WriteRow(int row, std::string_view text) override { rows[row] = std::string(text); }
  void ShowIndicator(std::string_view text) override { indicators.emplace_back(text); }
  bool FreezeTitles(bool r, bool c) override {
    // The request is stored before the answer is given, so a refused one can be checked as well.
    frozen.emplace_back(r, c);
    return titles_allowed;
  }
  void ClearTitles() override {}
  int top_row = 0;
  int WindowTopRow() const override { return top_row; }
  bool border_on() const override { return border; }
  void SetBorder(bool on) override { border = on; }
  MemoryFigures Memory() const override { return memory; }
  WindowFigures Windows() const override { return windows; }
  std::string AdapterName() const override { return "VGA 640x480x16"; }
  void SetRecording(bool on) override { recording_on = on; }
  bool recording() const override { return recording_on; }
  std::vector<uint8_t> RecordedKeys() const override { return recorded; }
  void ClearRecorded() override { recorded.clear(); }
  std::string_view MacroKeyName(uint8_t key) const override { return KeyName(key); }
  // Static, so the macro text can be tested without a fixture. An empty name means the key has
  // none; the "~" for Enter therefore comes from the code that builds the lines.
  static std::string_view KeyName(uint8_t key) {
    switch (key) {
      case 24: return "DN";
      case 5: return "UP";
      default: return {};
    }
  }
  void RunMacroPrompt() override { ++macro_prompts; }
  bool step_mode() const override { return step; }
  void SetStepMode(bool on) override { step = on; }
  int step_delay() const override { return delay; }
  // Stores the value as it arrives, so a limit seen in a test was applied by the command.
  void SetStepDelay(int ms) override { delay = ms; }
};

// Points the command context at the fake services and the settings block, and counts each
// layout_changed call in layouts. The context holds only pointers to these members, so they must
// live as long as the fixture.
struct SettingsFixture : CommandFixture {
  SettingsFixture() {
    context.hooks.settings = &settings;
    context.config = &config;
    context.hooks.layout_changed = [this] { ++layouts; };
  }
  FakeSettings settings;
  ConfigBlock config;
  int layouts = 0;

  // The text comes with its label prefix, so expected values start with "'" or "^".
  std::string Text(CellRef cell) { return std::string(store.LabelText(store.FindCell(cell))); }
  // Menu item, then the search answers.
  void Search(int item, std::vector<std::optional<std::string>> texts) {
    dialogue.choices = {item};
    // Replaces answers left from an earlier search. An entry of std::nullopt plays ESC at that
    // question.
    dialogue.texts.assign(texts.begin(), texts.end());
    SearchMenuCommand(context);
  }
  std::string FoundLine() { return settings.rows[0]; }
};

TEST_F(SettingsFixture, FindComparesUpperCasedOnlyWithU) {
  Label(At(0, 0), "'Grand TOTAL");
  Label(At(1, 3), "'subtotal");
  // With U, "TOTAL" and "subtotal" both match. Without it only "subtotal" holds "total" as typed,
  // so the second search finds one.
  Search(1, {"total", "U"});
  EXPECT_EQ(FoundLine(), " Found 2 occurances ...");
  EXPECT_EQ(settings.rows[1], "    Press Any Key to Continue ");
  Search(1, {"total", ""});
  EXPECT_EQ(FoundLine(), " Found 1 occurances ...");
  EXPECT_EQ(jobs.beeps, 2);  // the end of every search
}

TEST_F(SettingsFixture, FindPausesAtEachMatchUntilEsc) {
  for (int r = 0; r < 3; ++r) Label(At(0, r), "'key");
  // Enter goes on from the first match and Esc stops at the second. That second match is still
  // counted, and the pointer never reaches the third label.
  settings.keys = {13, 27};
  Search(1, {"key", "PU"});
  EXPECT_EQ(FoundLine(), " Found 2 occurances ...");
  EXPECT_EQ(window.gone_to, (std::vector<CellRef>{At(0, 0), At(0, 1)}));
  EXPECT_EQ(settings.rows[config.IndicatorRow() - 1], "");  // the hint line cleared afterwards
}

TEST_F(SettingsFixture, FindStartsAtThePointerWithoutRange) {
  Label(At(0, 0), "'x");
  Label(At(0, 5), "'x");
  Label(At(2, 5), "'x");
  // From B6 on only C6 is left to search; A1 lies above and A6 to the left in the same row. With R
  // the answered range A1..A6 is used instead and the pointer plays no part.
  window.cursor = At(1, 5);
  Search(1, {"x", ""});
  EXPECT_EQ(FoundLine(), " Found 1 occurances ...");
  dialogue.ranges = {Span(0, 0, 0, 5)};
  Search(1, {"x", "R"});
  EXPECT_EQ(FoundLine(), " Found 2 occurances ...");
}

TEST_F(SettingsFixture, ReplaceEveryOccurrenceOverThreeLabels) {
  Label(At(0, 0), "'a");
  Label(At(0, 1), "'xa");
  Label(At(0, 2), "'aab");
  Search(2, {"a", "bb", "U"});
  EXPECT_EQ(Text(At(0, 0)), "'bb");
  EXPECT_EQ(Text(At(0, 1)), "'xbb");
  EXPECT_EQ(Text(At(0, 2)), "'bbbbb");
  // Occurrences are counted, not cells: one in "a", one in "xa" and two in "aab" make 4.
  EXPECT_EQ(FoundLine(), " Found 4 occurances ...");
}

TEST_F(SettingsFixture, ReplaceAsTypedTurnsALabelIntoANumber) {
  Label(At(0, 0), "'x42");
  // The changed text is entered again as if typed. With the "x" gone, "42" is read as a number and
  // the label prefix is not kept.
  Search(2, {"x", "", ""});
  EXPECT_EQ(KindAt(At(0, 0)), CellKind::kIntegerNumber);
  EXPECT_EQ(store.ValueAt(At(0, 0)), 42);
}

TEST_F(SettingsFixture, CircularReplaceIsAskedAgain) {
  Label(At(0, 0), "'a");
  // "ab" holds "a": refused; the replacement is asked again.
  Search(2, {"a", "ab", "U", "c", "U"});
  EXPECT_EQ(dialogue.errors, (std::vector<std::string>{"Circular Replace Detected"}));
  EXPECT_EQ(Text(At(0, 0)), "'c");
  // Without U the comparison is exact: "A" does not bring "a" back.
  Label(At(0, 1), "'a");
  dialogue.errors.clear();
  Search(2, {"a", "A", ""});
  EXPECT_TRUE(dialogue.errors.empty());
  EXPECT_EQ(Text(At(0, 1)), "'A");
}

TEST_F(SettingsFixture, ReplacePausedEnterChangesOtherKeysSkip) {
  for (int r = 0; r < 3; ++r) Label(At(0, r), "'q");
  // One key for each match: Enter replaces the first, the blank skips the second, and the third is
  // replaced. Skipped matches count as found, hence 3.
  settings.keys = {13, ' ', 6};  // the goto key counts as Enter
  Search(2, {"q", "z", "PU"});
  EXPECT_EQ(Text(At(0, 0)), "'z");
  EXPECT_EQ(Text(At(0, 1)), "'q");
  EXPECT_EQ(Text(At(0, 2)), "'z");
  EXPECT_EQ(FoundLine(), " Found 3 occurances ...");
}

TEST_F(SettingsFixture, ReplacePastTheCellLimitIsSkippedOnce) {
  // Replacing one "x" by "yyyy" would give 238 - 1 + 4 = 241 characters, more than a cell takes,
  // so the label stays whole.
  Label(At(0, 0), "'" + std::string(238, 'x'));
  Label(At(0, 1), "'x");
  Search(2, {"x", "yyyy", ""});
  // The long label is left after its first match; the next cell is done.
  EXPECT_EQ(Text(At(0, 0)), "'" + std::string(238, 'x'));
  EXPECT_EQ(Text(At(0, 1)), "'yyyy");
  // The long label adds one to the count, not 238, because its search stops at the replacement
  // that did not fit. The second cell adds the other.
  EXPECT_EQ(FoundLine(), " Found 2 occurances ...");
}

TEST_F(SettingsFixture, ARefusedEntryEndsTheReplace) {
  Label(At(0, 0), "'k", 0x80 | 0x71);
  Label(At(0, 1), "'k");
  // Protection goes on after the labels are in, since it would affect their entry too.
  store.set_protection(true);
  Search(2, {"k", "m", ""});
  EXPECT_EQ(Text(At(0, 0)), "'k");
  EXPECT_EQ(Text(At(0, 1)), "'k");
  // The match was counted before its entry was refused. The search then ends, so the second cell
  // is neither counted nor changed.
  EXPECT_EQ(FoundLine(), " Found 1 occurances ...");
}

TEST_F(SettingsFixture, EscAtTheOptionsStepsBack) {
  Label(At(0, 0), "'a");
  // Options ESC -> the replacement again -> ESC -> the find text -> ESC.
  Search(2, {"a", "b", std::nullopt, std::nullopt, std::nullopt});
  EXPECT_EQ(Text(At(0, 0)), "'a");
  // Each ESC goes back one question, and at the find text it leaves the command. The prompts are
  // thus asked forwards and then backwards, and with no search run there is no closing beep.
  EXPECT_EQ(dialogue.asked, (std::vector<std::string>{std::string(kSearchMenuText), "FIND : ",
                                                       "REPLACE With: ",
                                                       std::string(kSearchOptionsPrompt),
                                                       "REPLACE With: ", "FIND : "}));
  EXPECT_EQ(jobs.beeps, 0);
}

TEST(JustifyLines, CutsAtTheLastBlankOrAtTheWidth) {
  struct Case {
    std::vector<std::string> pieces;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{"one two three four five six"}, 12, {"one two", "three four", "five six"}},
      {{"one", "two", " three"}, 7, {"one two", "three"}},
      {{"abcdefghij"}, 4, {"abcd", "efgh", "ij"}},
      {{"  lead", "", "x"}, 240, {"lead x"}},
  };
  // Pieces are joined by one blank, without their leading blanks, and an empty piece adds nothing.
  // At width 12 "one two three" has 13 characters, so the cut falls after "two"; at width 7 "one
  // two" fits exactly. A word with no blank is cut at the width itself.
  for (const Case& c : cases) EXPECT_EQ(JustifyLines(c.pieces, c.width), c.lines) << c.width;
}

TEST(JustifyLines, PaddingDoublesBlanksFromTheLeft) {
  // Five characters at width 7 need two more blanks, one for each gap. At width 6 there is one to
  // give and the left gap gets it.
  EXPECT_EQ(PadJustifiedLine("a b c", 7), "a  b  c");
  EXPECT_EQ(PadJustifiedLine("a b c", 6), "a  b c");
  // With no gap to widen, the blanks go at the end.
  EXPECT_EQ(PadJustifiedLine("abc", 5), "abc  ");
  // Four characters short of the width, yet a line that ends in a full stop comes back without
  // padding.
  EXPECT_EQ(PadJustifiedLine("the end.", 12), "the end.");
}

TEST_F(SettingsFixture, JustifyWritesTheLinesDownTheRange) {
  Label(At(0, 0), "'one two three four five six");
  dialogue.ranges = {Span(0, 0, 0, 2)};
  dialogue.integers = {12};
  // The answer "N" leaves the lines unpadded: "one two" stays at 7 characters although the width
  // is 12.
  Search(3, {"N"});
  EXPECT_EQ(Text(At(0, 0)), "'one two");
  EXPECT_EQ(Text(At(0, 1)), "'three four");
  EXPECT_EQ(Text(At(0, 2)), "'five six");
}

TEST_F(SettingsFixture, JustifyRefusesWhatItCannotHold) {
  Label(At(0, 0), "'one two three four five six");
  // The text needs three lines at width 12 and the range has two rows. The error must come before
  // any cell is cleared, as the unchanged label shows.
  dialogue.ranges = {Span(0, 0, 0, 1)};
  dialogue.integers = {12};
  Search(3, {"N"});
  EXPECT_EQ(dialogue.errors, (std::vector<std::string>{std::string(kRangeTooSmall)}));
  EXPECT_EQ(Text(At(0, 0)), "'one two three four five six");

  // More filled cells than the collector takes: nothing erased.
  for (int r = 0; r < kJustifyMaxCells + 1; ++r) Label(At(1, r), "'w");
  dialogue.errors.clear();
  dialogue.ranges = {Span(1, 0, 1, kJustifyMaxCells + 10)};
  dialogue.integers = {20};
  Search(3, {"N"});
  EXPECT_EQ(dialogue.errors, (std::vector<std::string>{std::string(kJustifyTooMany)}));
  EXPECT_EQ(Text(At(1, kJustifyMaxCells)), "'w");
}

TEST(RecordedMacroLines, NamesRunsCellsAndBraces) {
  struct Case {
    std::vector<uint8_t> keys;
    std::vector<std::string> lines;
  };
  auto keys = [](std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); };
  // Three equal named keys become one brace with a count, "{DN 3}", and 13 becomes "~".
  std::vector<uint8_t> downs = {24, 24, 24, 13};
  // A "/" after other keys starts a new cell, so the second command gets its own line. The first
  // "/" opens the text and leaves no empty cell before it.
  std::vector<uint8_t> mixed = {'/', 'W', 'C', 13, 24, 5, 5, '/', 'R'};
  const Case cases[] = {
      {downs, {"{DN 3}~"}},
      {mixed, {"/WC~{DN}{UP 2}", "/R"}},
      {keys("{GOTO}B1~"), {"{GOTO}B1~"}},
      {keys(std::string(45, 'a')), {std::string(41, 'a'), "aaaa"}},
      // A literal part is never cut, though it passes the 40 characters.
      {keys(std::string(38, 'a') + "{GOTO}"), {std::string(38, 'a') + "{GOTO}"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    // A line is closed once it has passed 40 characters, so 45 letters split into 41 and 4. A
    // braced part goes in whole, which lets 38 letters and "{GOTO}" reach 44.
    EXPECT_EQ(RecordedMacroLines(c.keys, FakeSettings::KeyName), c.lines);
  }
  // No cell passes 240 characters, even for an unclosed brace.
  std::vector<uint8_t> open = keys("{" + std::string(300, 'b'));
  for (const std::string& line : RecordedMacroLines(open, FakeSettings::KeyName)) {
    EXPECT_LE(line.size(), kRecorderCellMax);
    // A brace that never closes is cut at the cell limit and given a closing "}", so each cell
    // holds complete braces.
    EXPECT_EQ(line.back(), '}');
  }
}

TEST_F(SettingsFixture, ComposeRecordsThenWritesTheMacro) {
  dialogue.choices = {1};
  RecorderCommand(context);
  EXPECT_TRUE(settings.recording_on);
  EXPECT_EQ(settings.indicators.back(), "COMPOSE?");
  // The last four keys are those that called the recorder again to stop it, and they are dropped.
  // What is left, 24, 24, 24, 13, becomes the macro.
  settings.recorded = {24, 24, 24, 13, '/', 'W', 'L', 'C'};
  dialogue.choices = {1};
  dialogue.ranges = {Span(3, 0, 3, 0)};
  RecorderCommand(context);
  EXPECT_FALSE(settings.recording_on);
  EXPECT_EQ(Text(At(3, 0)), "'{DN 3}~");
  EXPECT_EQ(settings.indicators.back(), " Ready !");
  EXPECT_TRUE(settings.recorded.empty());
}

TEST_F(SettingsFixture, ComposeWithFewerKeysThanTheStopKeysWritesNothing) {
  settings.recording_on = true;
  settings.recorded = {24, 13};
  dialogue.choices = {1};
  dialogue.ranges = {Span(0, 0, 0, 0)};
  RecorderCommand(context);
  // Two keys are fewer than the four that are cut off, so nothing remains and the cell is not even
  // created.
  EXPECT_EQ(store.FindCell(At(0, 0)), 0u);
}

TEST_F(SettingsFixture, StepModeAsksTheDelayWhileOn) {
  // Item 3 asks for on or off, and 2 turns stepping on. Only then is the delay asked; the answer
  // 9000 is held to 5000.
  dialogue.choices = {3, 2};
  dialogue.integers = {9000};
  RecorderCommand(context);
  EXPECT_TRUE(settings.step);
  EXPECT_EQ(settings.delay, 5000);
  dialogue.choices = {3, 1};
  RecorderCommand(context);
  EXPECT_FALSE(settings.step);
  dialogue.choices = {2};
  RecorderCommand(context);
  EXPECT_EQ(settings.macro_prompts, 1);
  // The last item chosen is kept in the state shared by the commands, beyond the single call.
  EXPECT_EQ(state.recorder_choice, 2);
}

TEST_F(SettingsFixture, CharactersChangeTheBlockAndRefuseClashes) {
  // Argument ";" then Decimal "," (the thousands character): refused.
  dialogue.choices = {3, 2, 1, 12};
  dialogue.texts = {";", ",", "EUR"};
  CharactersCommand(context);
  EXPECT_EQ(config.ArgumentChar(), ';');
  EXPECT_EQ(config.DecimalChar(), '.');
  EXPECT_EQ(config.CurrencySymbol(), "EUR");
  EXPECT_EQ(jobs.beeps, 1);
  // Two of the three changes went through. The refused decimal character beeps and reports no new
  // layout, and the menu then goes on to the currency.
  EXPECT_EQ(layouts, 2);
  EXPECT_EQ(dialogue.asked[1], "ARGUMENT: ");
  EXPECT_EQ(dialogue.max_lengths, (std::vector<int>{1, 1, kCurrencyMaxLength}));
}

TEST_F(SettingsFixture, RecalcModeFixedByNoRecalc) {
  dialogue.choices = {1};
  RecalcModeCommand(context);
  EXPECT_TRUE(engine.manual());
  // The prompt is built before the choice takes effect, so it still marks Auto as on although the
  // mode is manual by now.
  EXPECT_EQ(dialogue.asked.back(), MarkedOptionWord("Manual", "") + " " +
                                       MarkedOptionWord("Auto", kOnMarker) + " ");
  // From here the mode cannot be changed: choosing Auto brings the error and leaves the engine in
  // manual mode.
  engine.FixManualByNoRecalc();
  dialogue.choices = {2};
  RecalcModeCommand(context);
  EXPECT_TRUE(engine.manual());
  EXPECT_EQ(dialogue.errors, (std::vector<std::string>{std::string(kRecalcFixed)}));
}

TEST_F(SettingsFixture, TitlesBeepWhenRefusedAndBorderFlips) {
  settings.titles_allowed = false;
  TitlesBothCommand(context);
  EXPECT_EQ(settings.frozen, (std::vector<std::pair<bool, bool>>{{true, true}}));
  EXPECT_EQ(jobs.beeps, 1);
  BorderCommand(context);
  EXPECT_FALSE(settings.border);
  // Only the border change reports a new layout; the refused titles did not.
  EXPECT_EQ(layouts, 1);
}

TEST_F(SettingsFixture, StatusScreenLines) {
  settings.windows = {3, 2};
  // Free amounts as small as 7999 and 9000 are shown as 0, while the totals 640000 and 800000
  // appear as given.
  settings.memory = {7999, 640000, 9000, 800000, true, false};
  Label(At(2, 9), "'x");
  const std::vector<std::string> lines = StatusScreenLines(context);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_NE(lines[0].find(" PLANIX,   Version 5.00A"), std::string::npos);
  EXPECT_EQ(lines[3], "Windows : 3");
  EXPECT_EQ(lines[4], "Panels  : 2               Range: C10");
  // C10 comes from the label placed at column 2, row 9, both counted from 0.
  EXPECT_EQ(lines[6], "C Free:        0 of   640000  Bytes");
  EXPECT_EQ(lines[7], "  VMS :        0 of   800000  Bytes");
  EXPECT_EQ(lines[9], "VIDEO :   VGA 640x480x16");
  StatusScreenCommand(context);
  EXPECT_EQ(window.views, 0);  // the view was given back
}

TEST(WordEditorText, WrapsAtTheMarginAndRefusesPastLine20) {
  WordEditorText text;
  text.margin = 10;
  text.lines[0] = "aaaa bbbbb";
  text.lines[1] = "next";
  int line = 0, column = 10;
  // The line already fills the margin of 10, so the "c" makes 11 and the cut falls at the blank
  // after "aaaa". The cursor follows the typed character to the next line, behind "bbbbbc".
  ASSERT_TRUE(text.Type(line, column, 'c'));
  EXPECT_EQ(text.lines[0], "aaaa");
  EXPECT_EQ(text.lines[1], "bbbbbc");
  EXPECT_EQ(text.lines[2], "next");  // the later lines moved down
  EXPECT_EQ(line, 1);
  EXPECT_EQ(column, 6);

  // Justified: the cut line is padded to the margin.
  text.justify = true;
  text.lines[3] = "xx yy zzzzz";
  line = 3, column = 11;
  ASSERT_TRUE(text.Type(line, column, 'q'));
  // "xx yy" is five characters short of the margin, and its only gap takes them all, growing from
  // one blank to six.
  EXPECT_EQ(text.lines[3], "xx      yy");

  // Line 20 in use: a wrap would lose it, so the key is refused.
  text.lines[kEditorLines - 1] = "last";
  text.lines[1] = "bbbbbcdefg";
  const std::vector<std::string> before = text.lines;
  line = 1, column = 10;
  EXPECT_FALSE(text.Type(line, column, 'd'));
  // A refused key must leave the whole text as it was; a wrap begun and then given up would show
  // here.
  EXPECT_EQ(text.lines, before);
  EXPECT_FALSE(text.InsertLineBelow(0));
}

TEST(WordEditorText, BackspaceJoinsAndWrapsAgain) {
  WordEditorText text;
  text.margin = 8;
  text.lines[0] = "abc";
  text.lines[1] = "def";
  text.lines[2] = "ghi";
  int line = 1, column = 0;
  // Three and three characters fit the margin of 8, so the lines become one. The cursor stands at
  // the seam, column 3, and the line below moves up.
  ASSERT_TRUE(text.JoinWithPrevious(line, column));
  EXPECT_EQ(text.lines[0], "abcdef");
  EXPECT_EQ(text.lines[1], "ghi");
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 3);
  text.lines[0] = "one two";
  text.lines[1] = "three";
  line = 1, column = 0;
  // The joined "one twothree" has 12 characters and is wrapped again at its blank. "twothree" is
  // exactly 8 and fits.
  ASSERT_TRUE(text.JoinWithPrevious(line, column));
  EXPECT_EQ(text.lines[0], "one");
  EXPECT_EQ(text.lines[1], "twothree");
  // The first line has nothing above it to join. The cursor is passed by reference, so line is set
  // to 0 in the call itself.
  EXPECT_FALSE(text.JoinWithPrevious(line = 0, column));
  EXPECT_EQ(text.Ruler().size(), 78u);
  EXPECT_EQ(text.Ruler()[9], '1');
  // With a margin of 8 the mark stands in the eighth column, index 7.
  EXPECT_EQ(text.Ruler()[7], 'R');
}

TEST_F(SettingsFixture, WordEditorWritesBackOnlyChangedLines) {
  Label(At(0, 0), "^centre");
  Number(At(0, 1), 7);
  Label(At(0, 2), "'old");
  settings.memory.conventional_free = 64000;
  // End, "!", Down, Down, Backspace x3 (emptied), Esc.
  settings.keys = {15, '!', 16, 16, 15, 8, 8, 8, 27};
  dialogue.choices = {4};
  SearchMenuCommand(context);
  // The edit changes the text only; the "^" prefix of the cell is kept and not replaced by the
  // default one.
  EXPECT_EQ(Text(At(0, 0)), "^centre!");
  // The cursor only passed over this line, so the cell is not entered again and stays a number.
  EXPECT_EQ(KindAt(At(0, 1)), CellKind::kIntegerNumber);
  // "old" takes three backspaces to empty, and a line emptied this way leaves a blank cell.
  EXPECT_EQ(KindAt(At(0, 2)), CellKind::kBlank);
  EXPECT_EQ(window.views, 0);

  // With too little memory the editor gives the error before it reads a key, so this run needs no
  // key script.
  settings.memory.conventional_free = 100;
  dialogue.choices = {4};
  SearchMenuCommand(context);
  EXPECT_EQ(dialogue.errors, (std::vector<std::string>{"Insufficient Memory"}));
}

}  // namespace
}  // namespace planix
