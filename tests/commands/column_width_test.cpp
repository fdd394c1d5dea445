/*
 * Runs the column width commands with scripted answers and compares the raw width bytes in the
 * store, or the window's global width, with the expected ones. In those bytes 255 marks a column
 * that follows the global width and 0 a hidden one.
 */
#include "commands/column_width.h"

#include "command_fixture.h"
#include "store/column_widths.h"

namespace planix {
namespace {

std::vector<int> Raw(const ColumnWidths& widths, int count) {
  std::vector<int> out;
  for (int c = 0; c < count; ++c) out.push_back(widths.RawWidth(c));
  return out;
}

// A skip of 1 passes over every other column, so of A to F the width reaches A, C and E; the rows
// of the range play no part.
TEST_F(CommandFixture, ColumnRangeWidthWithSkip) {
  dialogue.ranges = {Span(0, 3, 5, 9)};
  dialogue.integers = {12, 1};
  ColumnRangeWidthCommand(context);
  EXPECT_EQ(Raw(store.column_widths(), 7), (std::vector<int>{12, 255, 12, 255, 12, 255, 255}));
  EXPECT_EQ(dialogue.asked,
            (std::vector<std::string>{"Enter Column Range to Modify ",
                                      "Enter Column Width: ", "Columns to Skip: "}));
  EXPECT_EQ(dialogue.bounds, (std::vector<std::pair<int, int>>{{0, 72}, {0, 255}}));
  EXPECT_EQ(dialogue.offered_integers, (std::vector<int>{9, 0}));
  EXPECT_EQ(state.width_skip, 1);
}

// The second question for the width offers 20, the number just typed, in place of the 9 it began
// with. Only the final 5 is stored.
TEST_F(CommandFixture, ColumnRangeWidthEscAtSkipAsksTheWidthAgain) {
  dialogue.ranges = {Span(1, 0, 2, 0)};
  dialogue.integers = {20, std::nullopt, 5, 0};
  ColumnRangeWidthCommand(context);
  EXPECT_EQ(dialogue.offered_integers, (std::vector<int>{9, 0, 20, 0}));
  EXPECT_EQ(Raw(store.column_widths(), 4), (std::vector<int>{255, 5, 5, 255}));
}

TEST_F(CommandFixture, ColumnRangeWidthEscChangesNothing) {
  dialogue.ranges = {Span(0, 0, 3, 0)};
  dialogue.integers = {std::nullopt};
  ColumnRangeWidthCommand(context);
  ColumnRangeWidthCommand(context);  // ESC at the range
  EXPECT_EQ(Raw(store.column_widths(), 4), (std::vector<int>(4, 255)));
  EXPECT_EQ(window.width_changes, 0);
}

TEST_F(CommandFixture, ResetAndHide) {
  window.cursor = At(3, 0);
  store.column_widths().SetWidth(3, 20);
  HideColumnCommand(context);
  EXPECT_EQ(store.column_widths().RawWidth(3), 0);
  ResetColumnWidthCommand(context);
  EXPECT_EQ(store.column_widths().RawWidth(3), 255);
  EXPECT_EQ(window.width_changes, 2);
}

TEST_F(CommandFixture, InteractiveWidthOfTheCursorsColumn) {
  window.cursor = At(2, 4);
  dialogue.width_steps = {10, 11, 12};
  SetColumnWidthCommand(context);
  EXPECT_EQ(dialogue.width_column, 2);
  EXPECT_EQ(dialogue.width_start, 9);
  EXPECT_EQ(dialogue.width_max, 72);
  EXPECT_EQ(store.column_widths().RawWidth(2), 12);
  EXPECT_EQ(window.width_changes, 3);

  // ESC puts back the byte the column had, the global-width mark included.
  window.cursor = At(4, 0);
  // The width 30 is applied before the ESC, so the command itself has to put the old byte back.
  dialogue.width_steps = {30};
  dialogue.width_accepted = false;
  SetColumnWidthCommand(context);
  EXPECT_EQ(store.column_widths().RawWidth(4), 255);
}

// The smaller of 72 and the window's width is the limit: a window of 200 gives 72, one of 30 gives
// 30.
TEST_F(CommandFixture, InteractiveWidthStopsAt72AndTheWindow) {
  window.window_width = 200;
  SetColumnWidthCommand(context);
  EXPECT_EQ(dialogue.width_max, 72);
  window.window_width = 30;
  SetGlobalWidthCommand(context);
  EXPECT_EQ(dialogue.width_max, 30);
}

TEST_F(CommandFixture, InteractiveGlobalWidth) {
  dialogue.width_steps = {8, 7};
  SetGlobalWidthCommand(context);
  EXPECT_EQ(window.global_width, 7);
  dialogue.width_steps = {15};
  // ESC after 15 brings back 7, the width accepted before, not the initial 9.
  dialogue.width_accepted = false;
  SetGlobalWidthCommand(context);
  EXPECT_EQ(window.global_width, 7);
}

}  // namespace
}  // namespace planix
