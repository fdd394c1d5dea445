// The print menu's settings commands and the print settings in worksheet
// files.
#include <gtest/gtest.h>

#include <vector>

#include "commands/insert_delete.h"
#include "files/wks_records.h"
#include "print/print_file_group.h"
#include "print_fixture.h"

namespace planix {
namespace {

using PrintCommandsTest = PrintFixture;

TEST_F(PrintCommandsTest, MarginsAreClampedAndARightBelowLeftBecomes80) {
  // Choice n of the margins item sets margins[n - 1]. The second case raises 0 to the lower bound
  // 1, the third cuts 50 down to 30.
  const struct {
    int choice;
    int answer;
    int margin;
    int expected;
  } cases[] = {
      {1, 300, 0, 240},  // left above its bound
      {3, 0, 2, 1},      // a page needs a line
      {4, 50, 3, 30},
  };
  for (const auto& c : cases) {
    dialogue.choices.push_back(c.choice);
    dialogue.integers.push_back(c.answer);
    EXPECT_EQ(Run(75), MenuAfter::kStay);
    EXPECT_EQ(settings().margins[static_cast<size_t>(c.margin)], c.expected) << c.choice;
  }
  // Left 240 put the right margin below it: right is 80 again.
  EXPECT_EQ(settings().right(), 80);
  // Each run asks twice, first the option line and then the value, so the value prompts of the
  // first two runs are at 1 and 3.
  EXPECT_EQ(dialogue.asked[1], "Left  Margin: ");
  EXPECT_EQ(dialogue.asked[3], "Lines per Page: ");
  // The option line shows each margin's label and value.
  EXPECT_EQ(dialogue.asked[0].substr(0, 12), std::string("Left\0:\0000\0\0\0\0", 12));
}

TEST_F(PrintCommandsTest, BordersRememberTheChoiceAndNoneClearsBoth) {
  dialogue.choices = {1, 2};
  dialogue.ranges = {Span(0, 0, 3, 1), Span(1, 4, 1, 9)};
  Run(68);
  Run(68);
  EXPECT_EQ(settings().border_rows, Span(0, 0, 3, 1));
  EXPECT_EQ(settings().border_columns, Span(1, 4, 1, 9));
  EXPECT_EQ(dialogue.preselected.back(), 1);
  EXPECT_EQ(PrintItemStatus(*session, 68, kDefaultPageLength), " - ON -");
  dialogue.choices = {3};
  Run(68);
  EXPECT_FALSE(settings().borders_set());
  EXPECT_EQ(dialogue.preselected.back(), 2);
  // Two prompts per run put the third run's option line at index 4. It was built before the choice
  // cleared the borders, so it still names the rows. Span takes column, row, column, row from 0:
  // (0, 0, 3, 1) is A1..D2.
  EXPECT_NE(dialogue.asked[4].find("A1..D2"), std::string::npos);
}

TEST_F(PrintCommandsTest, RangePromptShowsWidthAndPages) {
  // Two columns make the width of 18, and 120 rows make the 3 pages. The prompt describes this old
  // range because it is built before the answer replaces it.
  settings().range = Span(0, 0, 1, 119);
  dialogue.ranges = {Span(0, 0, 2, 9)};
  Run(67);
  EXPECT_EQ(dialogue.asked[0], "Range to Print [Wide 18:Pages 3]");
  EXPECT_EQ(settings().range, Span(0, 0, 2, 9));
  EXPECT_EQ(PrintItemStatus(*session, 67, kDefaultPageLength), " A1..C10");
}

TEST_F(PrintCommandsTest, ModesCloseTheMenuAndMarkTheirItem) {
  // Choosing a mode closes the menu, unlike the margins item, which answers kStay.
  EXPECT_EQ(Run(114), MenuAfter::kClose);
  EXPECT_EQ(settings().mode, PrintMode::kListing);
  EXPECT_EQ(PrintItemStatus(*session, 114, kDefaultPageLength), " < ON >");
  EXPECT_EQ(PrintItemStatus(*session, 113, kDefaultPageLength), "");
}

TEST_F(PrintCommandsTest, PitchIsKeptInTheSettingsBlock) {
  dialogue.choices = {3};
  Run(77);
  EXPECT_EQ(config.PrintDeviceWord(), 3);
  // The explicit length of 15 is needed because the text contains zero bytes; without it the
  // string would end after "Pica" and the ON mark would go unchecked.
  EXPECT_NE(dialogue.asked[0].find(std::string("Pica\0\0\0\0:<\0ON\0>", 15)), std::string::npos);
}

TEST_F(PrintCommandsTest, MenuEntryReducesTheLineAndLineCommandCounts) {
  settings().current_line = 70;
  EnterPrintMenu(*session);
  // Whole pages are taken off the count on entry: 70 goes down by 66 to 4. Item 69 then moves it
  // to 5, and item 72 sets it back to 1.
  EXPECT_EQ(settings().current_line, 4);
  settings().mode = PrintMode::kUnformatted;
  Run(69);
  EXPECT_EQ(PrintItemStatus(*session, 69, kDefaultPageLength), ":5");
  Run(72);
  EXPECT_EQ(settings().current_line, 1);
}

TEST_F(PrintCommandsTest, NewWorksheetResetsButKeepsAnOpenFileWhole) {
  Label(At(0, 0), "'x");
  settings().range = Span(0, 0, 0, 0);
  settings().mode = PrintMode::kUnformatted;
  dialogue.texts.push_back("kept");
  Run(65);
  Run(73);
  // The new defaults must be in the config before NewWorksheet, which takes the margins from
  // there.
  config.SetPrintPageDefaults({4, 70, 60, 1, 1});
  session->NewWorksheet(&config);
  // The line printed before the reset is complete in the file, with its line end, although the
  // destination has gone back to the printer.
  EXPECT_EQ(Host("KEPT.PRN"), "\x1bPx\r\n");
  EXPECT_EQ(settings().destination, PrintDestination::kPrinter);
  EXPECT_FALSE(settings().range.IsSet());
  EXPECT_EQ(settings().margins, (std::array<int, 5>{4, 70, 60, 1, 1}));
}

TEST_F(PrintCommandsTest, RangesFollowInsertedColumns) {
  settings().range = Span(1, 0, 2, 5);
  settings().border_columns = Span(0, 0, 0, 0);
  // The settings are not told of the change directly; their ranges move because the engine's
  // columns do. Two columns inserted at 0 shift columns 1..2 to 3..4, and a range that starts at
  // the insertion point moves as well.
  InsertColumns(engine, 0, 2);
  EXPECT_EQ(settings().range, Span(3, 0, 4, 5));
  EXPECT_EQ(settings().border_columns, Span(2, 0, 2, 0));
}

// Writes every record the group owns, as a save would.
std::vector<uint8_t> Saved(PrintFileGroup& group, WksSettingsRegistry& registry) {
  std::vector<uint8_t> bytes;
  WksRecordWriter out(bytes);
  // The opcodes and their order come from the registry, so it must be the one the group was
  // constructed with.
  for (uint8_t opcode : registry.WriteOrder(WksPart::kStandard)) {
    group.Write(WksPart::kStandard, opcode, out);
  }
  return bytes;
}

// Hands each record to the group as a load would, and stops at the first status other than
// kRecord, be it the end of the data or an error.
void Load(PrintFileGroup& group, std::span<const uint8_t> bytes) {
  WksRecordCursor cursor(bytes);
  WksRecord record;
  while (cursor.Next(record) == WksRecordCursor::Status::kRecord) {
    group.Read(WksPart::kStandard, static_cast<uint8_t>(record.opcode), record.data, {});
  }
}

TEST_F(PrintCommandsTest, SettingsTravelWithTheWorksheet) {
  WksSettingsRegistry registry;
  PrintFileGroup group(*session, registry);
  PrintSettings& s = settings();
  s.range = Span(1, 2, 5, 40);
  s.border_rows = Span(0, 0, 3, 1);
  s.header = "Page #|@";
  s.footer = "F";
  s.setup = "\\027E";
  s.margins = {3, 75, 60, 1, 4};
  const std::vector<uint8_t> bytes = Saved(group, registry);

  // The second session has settings of its own, so the values found there after Load can come from
  // the bytes alone.
  PrintSession other(store, *files, *ports);
  WksSettingsRegistry other_registry;
  PrintFileGroup other_group(other, other_registry);
  Load(other_group, bytes);
  const PrintSettings& t = other.settings();
  EXPECT_EQ(t.range, s.range);
  EXPECT_EQ(t.border_rows, s.border_rows);
  EXPECT_FALSE(t.border_columns.IsSet());
  EXPECT_EQ(t.header, s.header);
  EXPECT_EQ(t.footer, s.footer);
  EXPECT_EQ(t.setup, s.setup);
  EXPECT_EQ(t.margins, s.margins);
  // Saving the loaded settings again must give the same bytes, which also covers whatever the
  // records hold beyond the fields compared above.
  EXPECT_EQ(Saved(other_group, other_registry), bytes);
}

TEST_F(PrintCommandsTest, BadValuesFromAFileAreBroughtIntoBounds) {
  WksSettingsRegistry registry;
  PrintFileGroup group(*session, registry);
  std::vector<uint8_t> bytes;
  WksRecordWriter out(bytes);
  out.Begin(wks::kPrintRange);
  out.Range(RangeRef{300, 0, 2, 2});  // off the sheet
  out.End();
  out.Begin(wks::kMargins);
  // The cast stores -5 as 65531. The expected 0 shows that the word is read back as signed, since
  // an unsigned reading would be cut to the upper bound. The others become 240, 1 and 30, and 12
  // is in range and stays.
  for (int v : {-5, 999, 0, 77, 12}) out.Word(static_cast<uint16_t>(v));
  out.End();
  out.Begin(wks::kBorders);
  out.Word(1);  // too short: ignored
  out.End();
  // Set before loading, so that a border record that is ignored can be told from one that clears
  // the range.
  settings().border_rows = Span(0, 0, 0, 0);
  Load(group, bytes);
  EXPECT_FALSE(settings().range.IsSet());
  EXPECT_EQ(settings().margins, (std::array<int, 5>{0, 240, 1, 30, 12}));
  EXPECT_EQ(settings().border_rows, Span(0, 0, 0, 0));
}

}  // namespace
}  // namespace planix
