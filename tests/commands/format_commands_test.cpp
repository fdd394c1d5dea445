/*
 * Checks how menu choices become a format byte and how that byte is applied to cells, ranges and
 * the window. The chooser yields a byte with the top bit clear; applying it to a range leaves the
 * top bit to each cell, where it marks protection. Scripted dialogue answers feed the commands,
 * and FormatOf reads back the result, -1 meaning that there is no cell.
 */
#include "commands/format_commands.h"

#include "command_fixture.h"
#include "store/cell_record.h"

namespace planix {
namespace {

// One scripted run of the chooser. Choices are used up in the order the menus appear, including
// the date submenu, and an empty digits answer is ESC. The expected value is an int so that -1
// fits beside the byte values.
struct FormatCase {
  std::vector<int> choices;
  std::vector<std::optional<int>> digits;
  int expected;  // -1: nothing chosen
};

class ChooseFormatTest : public CommandFixture, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ChooseFormatTest, BuildsTheByte) {
  const FormatCase& c = GetParam();
  dialogue.choices.assign(c.choices.begin(), c.choices.end());
  dialogue.integers.assign(c.digits.begin(), c.digits.end());
  const std::optional<uint8_t> format = ChooseFormat(dialogue, state);
  if (c.expected < 0) {
    EXPECT_FALSE(format.has_value());
  } else {
    ASSERT_TRUE(format.has_value());
    EXPECT_EQ(*format, c.expected);
  }
}

// For the numeric formats the low three bits hold the digits and the bits from 0x10 up the kind:
// Percent 1 is 0x30 + 1 = 0x31. Engineering adds the flag 0x08 to scientific, so two digits give
// 0x10 + 0x08 + 2 = 0x1A. From 0x70 on there are no digits, and the low four bits select the
// format. ESC is one past the last item, 15 in the main menu and 8 in the date menu.
INSTANTIATE_TEST_SUITE_P(
    Items, ChooseFormatTest,
    ::testing::Values(FormatCase{{1}, {3}, 0x03},       // Fixed 3
                      FormatCase{{12}, {2}, 0x1A},      // Eng 2: scientific + engineering flag
                      FormatCase{{2}, {0}, 0x10},       // Science 0
                      FormatCase{{3}, {7}, 0x47},       // , 7
                      FormatCase{{4}, {2}, 0x22},       // Currency 2
                      FormatCase{{7}, {1}, 0x31},       // Percent 1
                      FormatCase{{1}, {9}, 0x07},       // digits beyond 7 are 7
                      FormatCase{{5}, {}, 0x71},        // General
                      FormatCase{{8}, {}, 0x70},        // +/-
                      FormatCase{{9}, {}, 0x75},        // Text
                      FormatCase{{10}, {}, 0x76},       // Hide
                      FormatCase{{11}, {}, 0x7F},       // Reset
                      FormatCase{{13}, {}, 0x7E},       // Label
                      FormatCase{{14}, {}, 0x7D},       // Box
                      FormatCase{{6, 1}, {}, 0x72},     // Date D-M-Y
                      FormatCase{{6, 4}, {}, 0x79},     // Date MM/DD/YY
                      FormatCase{{6, 7}, {}, 0x78},     // Date H:M
                      FormatCase{{6, 8, 5}, {}, 0x71},  // ESC in the date menu: back to formats
                      FormatCase{{1, 2}, {std::nullopt, 4}, 0x14},  // ESC at digits: back
                      FormatCase{{15}, {}, -1}));                   // ESC

TEST_F(CommandFixture, ChooserRemembersItemAndDigits) {
  dialogue.choices = {7};
  dialogue.integers = {4};
  ASSERT_TRUE(ChooseFormat(dialogue, state));
  // The shared state carries the memory between the two calls: the second one preselects item 7
  // and offers 4 digits, where the first started from item 1 and 2 digits.
  dialogue.choices = {7};
  dialogue.integers = {4};
  ASSERT_TRUE(ChooseFormat(dialogue, state));
  ASSERT_EQ(dialogue.preselected.size(), 2u);
  EXPECT_EQ(dialogue.preselected[0], 1);  // initially Fixed
  EXPECT_EQ(dialogue.preselected[1], 7);
  EXPECT_EQ(dialogue.offered_integers, (std::vector<int>{2, 4}));
  EXPECT_EQ(dialogue.asked[1], "PERCENT: Digits after Decimal ");
  EXPECT_EQ(dialogue.bounds[0], (std::pair<int, int>{0, 7}));
  EXPECT_EQ(dialogue.description_counts[0], 14);
}

// The new byte replaces the low seven bits only. With 0x03 chosen, 0x7F becomes 0x03, while the
// protected 0xFF becomes 0x83.
TEST_F(CommandFixture, RangeFormatKeepsEachCellsProtection) {
  Number(At(0, 0), 3.14159, 0x7F);  // unprotected
  Number(At(0, 1), 2.5);            // typed into a new sheet: protected default FFh
  dialogue.choices = {1};
  dialogue.integers = {3};
  dialogue.ranges = {Span(0, 0, 1, 1)};
  RangeFormatCommand(context);
  // The range is asked for last, after the format menu and the digits.
  EXPECT_EQ(dialogue.asked[2], "FORMAT");
  EXPECT_EQ(FormatOf(At(0, 0)), 0x03);
  EXPECT_EQ(FormatOf(At(0, 1)), 0x83);
  // Empty positions get protected blanks that keep the format.
  EXPECT_EQ(FormatOf(At(1, 0)), 0x83);
  EXPECT_EQ(KindAt(At(1, 0)), CellKind::kBlank);
  EXPECT_NEAR(store.ValueAt(At(0, 0)), 3.14159, 1e-9);
  EXPECT_TRUE(dialogue.errors.empty());
}

// The number keeps its format and the existing blank takes 0x7D. The empty position gets a new
// blank, protected by default, hence 0xFD.
TEST_F(CommandFixture, BoxFormatOnlyForBlanks) {
  Number(At(0, 0), 1, 0x7F);
  ASSERT_TRUE(store.StoreBlank(At(1, 0), 0x71).ok());
  ASSERT_TRUE(ApplyRangeFormat(store, Span(0, 0, 2, 0), 0x7D, kDefaultPageLength));
  EXPECT_EQ(FormatOf(At(0, 0)), 0x7F);
  EXPECT_EQ(FormatOf(At(1, 0)), 0x7D);
  EXPECT_EQ(FormatOf(At(2, 0)), 0xFD);
}

TEST_F(CommandFixture, RangeFormatWithPanelsTakesTheSameRowsOfEachPanel) {
  // Panels of 10 rows; rows 6 (panel 0) to 13 (panel 1, row 3 within it):
  // rows 3..6 of each panel.
  ASSERT_TRUE(ApplyRangeFormat(store, Span(0, 6, 0, 13), 0x02, 10));
  for (int row = 0; row < 20; ++row) {
    const bool inside = (row % 10) >= 3 && (row % 10) <= 6;
    SCOPED_TRACE(row);
    // Rows 3 to 6 and 13 to 16 are formatted. Rows 7 to 12 lie within the given span and yet get
    // no cell, because only the two end rows, each taken modulo 10, set the limits.
    EXPECT_EQ(FormatOf(At(0, row)), inside ? 0x82 : -1);
  }
}

TEST_F(CommandFixture, RangeFormatReportsProgressEvery64Cells) {
  // The span is 8 columns by 16 rows, 128 cells. The 64th is the last cell of the eighth row,
  // which shows that the work goes row by row.
  ASSERT_TRUE(ApplyRangeFormat(store, Span(0, 0, 7, 15), 0x71, kDefaultPageLength,
                               [&](CellRef c) { window.ShowProgress(c); }));
  ASSERT_EQ(window.progress.size(), 2u);
  EXPECT_EQ(window.progress[0], At(7, 7));
  EXPECT_EQ(window.progress[1], At(7, 15));
}

TEST_F(CommandFixture, EscAnywhereChangesNothing) {
  Number(At(0, 0), 1, 0x7F);
  dialogue.choices = {1};
  dialogue.integers = {3};  // then ESC at the range
  RangeFormatCommand(context);
  EXPECT_EQ(FormatOf(At(0, 0)), 0x7F);
  dialogue.choices = {};  // ESC in the chooser
  // With no choices left the chooser itself is cancelled, so neither command gets as far as a
  // range or a new global format.
  RangeFormatCommand(context);
  GlobalFormatCommand(context);
  EXPECT_EQ(FormatOf(At(0, 0)), 0x7F);
  EXPECT_EQ(window.global_format, 0x71);
}

TEST_F(CommandFixture, GlobalFormatIsTheWindows) {
  dialogue.choices = {4};
  dialogue.integers = {0};
  GlobalFormatCommand(context);
  EXPECT_EQ(window.global_format, 0x20);
  dialogue.choices = {11};  // Reset gives the General of a new sheet back
  GlobalFormatCommand(context);
  EXPECT_EQ(window.global_format, 0x71);
  // The store has a global format of its own, which the command leaves alone.
  EXPECT_EQ(store.global_format(), kDefaultFormat);
}

// Protecting sets the top bit of cells that exist, and unprotecting clears it again, so 0x03 goes
// to 0x83 and back. Only unprotecting creates blanks, since an empty position counts as protected
// already.
TEST_F(CommandFixture, RangeProtection) {
  Number(At(0, 0), 1, 0x7F);
  Number(At(1, 0), 2, 0x03);
  dialogue.choices = {1};
  dialogue.ranges = {Span(0, 0, 2, 1)};
  RangeProtectionCommand(context);
  EXPECT_EQ(dialogue.asked[1], "LOCK");
  EXPECT_EQ(FormatOf(At(0, 0)), 0xFF);
  EXPECT_EQ(FormatOf(At(1, 0)), 0x83);
  EXPECT_EQ(FormatOf(At(2, 0)), -1);  // Yes makes no cells

  dialogue.choices = {2};
  dialogue.ranges = {Span(0, 0, 2, 1)};
  RangeProtectionCommand(context);
  // The prompt list runs on across both commands, so the second range prompt is entry 3.
  EXPECT_EQ(dialogue.asked[3], "UNLOCK");
  EXPECT_EQ(FormatOf(At(0, 0)), 0x7F);
  EXPECT_EQ(FormatOf(At(1, 0)), 0x03);
  EXPECT_EQ(FormatOf(At(2, 1)), 0x7F);  // No unprotects the empty positions too
  EXPECT_EQ(KindAt(At(2, 1)), CellKind::kBlank);
}

TEST_F(CommandFixture, GlobalProtectionSwitch) {
  ProtectionOnCommand(context);
  EXPECT_TRUE(store.protection());
  ProtectionOffCommand(context);
  EXPECT_FALSE(store.protection());
}

struct SmallPool : CommandFixture {
  // Static because it is called to build the argument of the base constructor, before the object
  // exists.
  static PoolOptions Options() {
    PoolOptions pool;
    pool.ems_pages = 1;
    pool.heap_budget = 60000;
    return pool;
  }
  SmallPool() : CommandFixture(Options()) {}
};

TEST_F(SmallPool, OutOfMemoryStopsTheFormatAndSaysSo) {
  dialogue.choices = {1};
  dialogue.integers = {2};
  // The whole sheet, 256 * 8192 = 2,097,152 positions, each of which would need a new blank: far
  // more than the small pool can hold.
  dialogue.ranges = {Span(0, 0, 255, 8191)};
  RangeFormatCommand(context);
  ASSERT_EQ(dialogue.errors, (std::vector<std::string>{"OUT OF MEMORY"}));
  // The cells done so far keep their format; the store is sound.
  EXPECT_EQ(FormatOf(At(0, 0)), 0x82);
  EXPECT_EQ(store.CheckStore(), "");
  // Once the message has been shown the error must not stay pending.
  EXPECT_FALSE(errors.error());
}

}  // namespace
}  // namespace planix
