// The commands of the format, prefix, protection, erase, width, go-to, copy
// and quit families driven by keys through the real dialogues and menu boxes.
#include "commands/column_width.h"
#include "commands/command_bindings.h"
#include "commands/copy_command.h"
#include "commands/erase_commands.h"
#include "commands/format_commands.h"
#include "commands/goto_command.h"
#include "commands/label_commands.h"
#include "commands/quit_command.h"
#include "screen_expect.h"
#include "screen_fixture.h"
#include "store/cell_record.h"
#include "store/column_widths.h"

namespace planix {
namespace {

struct CommandKeys : PromptRig, ::testing::Test {
  explicit CommandKeys(std::string_view script = {}) : PromptRig(script) {}

  void Number(CellRef cell, double value, int format = CellStore::kKeepFormat) {
    ASSERT_TRUE(store.StoreNumber(cell, value, format).ok());
  }
  template <class F>
  void Run(F&& command) {
    Finish([&] { command(context); });
    EXPECT_FALSE(KeysLeft());
  }
};

// A copy whose only place is its source changes nothing and beeps; one
// with a place elsewhere copies without a beep.
TEST_F(CommandKeys, CopyWithNothingToCopyBeeps) {
  struct Case {
    const char* from;
    const char* to;
    int beeps;
    double c5;  // C5 afterwards
  };
  const Case cases[] = {{"A1..B1", "A1..C20", 1, 0}, {"A1..B1", "B5..B5", 0, 2}, {"A1", "A1", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    PromptRig f;
    ASSERT_TRUE(f.store.StoreNumber(At(0, 0), 1).ok());
    ASSERT_TRUE(f.store.StoreNumber(At(1, 0), 2).ok());
    f.machine.keyboard().Push(0x0E08);  // Backspace: the FROM prompt starts anchored
    f.Type(c.from);
    f.Enter();
    f.machine.keyboard().Push(0x0E08);
    f.Type(c.to);
    f.Enter();
    Finish([&] { CopyCommand(f.context); });
    EXPECT_FALSE(f.KeysLeft());
    EXPECT_EQ(f.Beeps(), c.beeps);
    EXPECT_EQ(f.store.ValueAt(At(2, 4)), c.c5);
  }
}

TEST_F(CommandKeys, FixedThreeShowsThreeDecimals) {
  Number(At(0, 0), 3.14159, 0x7F);
  Number(At(0, 1), 3.14159);  // typed into a new sheet: protected
  display.RedrawWindow();
  Type("F");  // Fixed
  Type("3");
  Enter();
  Extended(scan::kDown);
  Enter();
  Run(RangeFormatCommand);
  EXPECT_EQ(FormatOf(At(0, 0)), 0x03);
  EXPECT_EQ(FormatOf(At(0, 1)), 0x83);
  EXPECT_EQ(Chars(6, 2, 9), "   3.142 ");
  EXPECT_EQ(Chars(6, 3, 9), "   3.142 ");
}

TEST_F(CommandKeys, EngTwoGivesByte1A) {
  Number(At(0, 0), 0.0047, 0x7F);
  Type("E");
  Enter();  // the digits offered: 2
  Enter();
  Run(RangeFormatCommand);
  EXPECT_EQ(FormatOf(At(0, 0)), 0x1A);
  EXPECT_EQ(Chars(6, 2, 9), "    4.70m");
}

TEST_F(CommandKeys, DateMenuAndEscBackToFormats) {
  Number(At(0, 0), 36526, 0x7F);
  Type("D");
  Esc();  // leaves the date menu: the format menu again
  Type("D");
  Type("1");  // 1)D-M-Y
  Enter();
  Run(RangeFormatCommand);
  EXPECT_EQ(FormatOf(At(0, 0)), 0x72);
  EXPECT_EQ(Chars(6, 2, 9), "01-Jan-00");
}

TEST_F(CommandKeys, EscCancelsWithNothingChanged) {
  Number(At(0, 0), 1, 0x7F);
  const std::string before = Screen();
  Type("F");
  Esc();  // digits: back to the format menu
  Esc();  // the format menu: nothing chosen
  Run(RangeFormatCommand);
  // Below the control panel, which the menus clear afterwards.
  EXPECT_EQ(Screen().substr(Screen().find("\n\xE2\x96\x90")),
            before.substr(before.find("\n\xE2\x96\x90")));
  Type("F");
  Enter();
  Extended(scan::kDown);
  Esc();  // drops the anchor
  Esc();  // cancels the range
  Run(RangeFormatCommand);
  EXPECT_EQ(FormatOf(At(0, 0)), 0x7F);
  EXPECT_EQ(store.FindCell(At(0, 1)), 0u);
  EXPECT_EQ(display.CurrentCell(), At(0, 0));
}

TEST_F(CommandKeys, RangeEraseSparesProtectedCellsUnderProtection) {
  Number(At(0, 0), 1);        // protected
  Number(At(0, 1), 2, 0x7F);  // unprotected
  store.set_protection(true);
  Extended(scan::kDown);
  Enter();
  Run(RangeEraseCommand);
  EXPECT_EQ(store.ValueAt(At(0, 0)), 1);
  EXPECT_EQ(store.KindOfRecord(store.FindCell(At(0, 1))), CellKind::kBlank);
  EXPECT_EQ(Chars(6, 2, 9), "       1 ");
  EXPECT_EQ(Chars(6, 3, 9), "         ");
}

TEST_F(CommandKeys, LabelPrefixFromTheChooser) {
  ASSERT_TRUE(store.StoreLabel(At(0, 0), "ab").ok());
  Type("R");  // Right
  Enter();
  Run(RangeLabelPrefixCommand);
  EXPECT_EQ(store.LabelText(store.FindCell(At(0, 0))), "\"ab");
  EXPECT_EQ(Chars(6, 2, 9), "      ab ");
}

TEST_F(CommandKeys, ColumnRangeWidthWithSkip) {
  Extended(scan::kRight, 5);  // A1..F1
  Enter();
  Type("12");
  Enter();
  Type("1");
  Enter();
  Run(ColumnRangeWidthCommand);
  std::vector<int> raw;
  for (int c = 0; c < 6; ++c) raw.push_back(store.column_widths().RawWidth(c));
  EXPECT_EQ(raw, (std::vector<int>{12, 255, 12, 255, 12, 255}));
  EXPECT_EQ(display.CurrentCell(), At(0, 0));
}

TEST_F(CommandKeys, InteractiveWidthByKeys) {
  display.SetPointer(1, 0);  // column B
  Extended(scan::kRight, 3);
  Extended(scan::kLeft);
  Enter();
  Run(SetColumnWidthCommand);
  EXPECT_EQ(store.column_widths().RawWidth(1), 11);

  Extended(scan::kRight, 4);
  Esc();
  Run(SetColumnWidthCommand);
  EXPECT_EQ(store.column_widths().RawWidth(1), 11);

  Type("3*5");
  Enter();
  Run(SetColumnWidthCommand);
  EXPECT_EQ(store.column_widths().RawWidth(1), 15);

  Type("100");
  Enter();
  Run(SetColumnWidthCommand);
  EXPECT_EQ(store.column_widths().RawWidth(1), 72);
}

TEST_F(CommandKeys, InteractiveWidthDrawsItsBar) {
  Extended(scan::kRight, 2);
  SnapAtFirstKey();
  EXPECT_THROW(SetColumnWidthCommand(context), SessionEnd);
  // At the first key: width 9 over column A's heading.
  ASSERT_EQ(snap.size(), 25u);
  EXPECT_EQ(snap[0].substr(0, 27), "Enter Width of Column :   9");
  EXPECT_EQ(snap[1].substr(6, 9), "\x11\xB1\xB1\xB1\xB1\xB1\xB1\xB1\x10");
  // The width grew live: 11 after two Right keys.
  EXPECT_EQ(store.column_widths().RawWidth(0), 11);
  EXPECT_EQ(Chars(6, 1, 12), "\x11" + std::string(9, '\xB1') + "\x10" + ".");
}

TEST_F(CommandKeys, WideningTheLastColumnScrollsItIntoView) {
  display.SetPointer(7, 0);  // H, the last column shown
  Extended(scan::kRight, 11);
  Enter();
  Run(SetColumnWidthCommand);
  EXPECT_EQ(store.column_widths().RawWidth(7), 20);
  EXPECT_GT(display.pane().first_visible_column, 0);
  EXPECT_EQ(display.CurrentCell(), At(7, 0));
}

TEST_F(CommandKeys, GlobalWidthByKeys) {
  Extended(scan::kLeft, 2);
  Enter();
  Run(SetGlobalWidthCommand);
  EXPECT_EQ(display.pane().default_width, 7);
  EXPECT_EQ(store.column_widths().global_width(), 7);
  EXPECT_EQ(display.ColumnWidth(3), 7);
}

TEST_F(CommandKeys, ResetAndHide) {
  display.SetPointer(2, 0);
  store.column_widths().SetWidth(2, 20);
  Run(HideColumnCommand);
  EXPECT_EQ(store.column_widths().RawWidth(2), 0);
  Run(ResetColumnWidthCommand);
  EXPECT_EQ(store.column_widths().RawWidth(2), 255);
}

struct WidthDrag : CommandKeys {
  // Column A spans screen columns 6..14 on heading row 1: its last
  // character dragged from 14 to 17 makes it 12 wide.
  WidthDrag() : CommandKeys("{Press 14,1}{Move 16,1}{Move 17,1}{Release}{Enter}") {}
};

TEST_F(WidthDrag, DraggingTheEdge) {
  Finish([&] { SetColumnWidthCommand(context); });
  EXPECT_EQ(store.column_widths().RawWidth(0), 12);
}

struct WidthClickAway : CommandKeys {
  // A press far from the column ends the command with the width it has.
  WidthClickAway() : CommandKeys("{Right}{Click 60,10}") {}
};

TEST_F(WidthClickAway, EndsTheCommand) {
  Finish([&] { SetColumnWidthCommand(context); });
  EXPECT_EQ(store.column_widths().RawWidth(0), 10);
}

TEST_F(CommandKeys, GotoTypedAddress) {
  Type("c3");
  Enter();
  Run(GotoCommand);
  EXPECT_EQ(display.CurrentCell(), At(2, 2));
  EXPECT_EQ(state.goto_answer, "C3");
  Esc();  // the offered answer is cleared by the first key...
  Run(GotoCommand);
  EXPECT_EQ(display.CurrentCell(), At(2, 2));
}

TEST_F(CommandKeys, GotoNameList) {
  context.hooks.range_names = [] {
    return std::vector<NamedRange>{{"FIRST", Span(0, 0, 1, 1)}, {"LAST", Span(9, 99, 9, 99)}};
  };
  Esc();
  Extended(scan::kDown);
  Enter();
  Run(GotoCommand);
  EXPECT_EQ(display.CurrentCell(), At(9, 99));
}

TEST_F(CommandKeys, QuitAndEraseWorksheetAskNoYes) {
  Type("N");
  Run(QuitCommand);
  EXPECT_FALSE(state.quit_requested);
  Type("Y");
  Run(QuitCommand);
  EXPECT_TRUE(state.quit_requested);

  Number(At(4, 4), 5);
  store.column_widths().SetWidth(1, 30);
  display.SetPointer(4, 4);
  Esc();
  Run(EraseWorksheetCommand);
  EXPECT_EQ(store.ValueAt(At(4, 4)), 5);
  Type("Y");
  Run(EraseWorksheetCommand);
  EXPECT_EQ(store.FindCell(At(4, 4)), 0u);
  EXPECT_EQ(store.column_widths().RawWidth(1), 255);
  EXPECT_EQ(display.CurrentCell(), At(0, 0));
}

TEST_F(CommandKeys, EveryRoutineIsBound) {
  BindCommands(menus, context, FormatCommandBindings());
  for (const CommandBinding& binding : FormatCommandBindings()) {
    EXPECT_TRUE(menus.commands().Bound(binding.number)) << binding.number;
  }
  menus.SetMenuResult(3);
  Type("Y");
  Finish([&] { menus.RunCommand(11); });
  EXPECT_TRUE(state.quit_requested);
  EXPECT_EQ(menus.MenuResult(), 3);  // the menus close
}

}  // namespace
}  // namespace planix
