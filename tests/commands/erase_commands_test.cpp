/*
 * Drives the range erase, worksheet erase and quit commands with scripted dialogue answers and
 * checks the store, engine, window and state afterwards. Erasing a range turns cells into blanks
 * and recalculates what depends on them, whereas erasing the worksheet removes the cells and
 * resets the settings. At and Span take column before row, both counted from 0, so At(0, 4) is A5.
 */
#include "commands/erase_commands.h"

#include "../files/files_fixture.h"
#include "command_fixture.h"
#include "commands/quit_command.h"
#include "store/cell_record.h"

namespace planix {
namespace {

TEST_F(CommandFixture, RangeEraseKeepsFormatsAndSparesProtectedCells) {
  Number(At(0, 0), 1, 0x03);  // unprotected Fixed 3
  Number(At(0, 1), 2);        // protected default
  Label(At(1, 0), "text", 0x7F);
  store.set_protection(true);
  dialogue.ranges = {Span(0, 0, 1, 1)};
  RangeEraseCommand(context);
  EXPECT_EQ(dialogue.asked[0], "ERASE");
  EXPECT_EQ(KindAt(At(0, 0)), CellKind::kBlank);
  // The erased cell stays in the store as a blank, since its format has to survive.
  EXPECT_EQ(FormatOf(At(0, 0)), 0x03);
  EXPECT_EQ(KindAt(At(1, 0)), CellKind::kBlank);
  // Protected, protection on: left alone.
  EXPECT_EQ(store.ValueAt(At(0, 1)), 2);

  store.set_protection(false);
  dialogue.ranges = {Span(0, 1, 0, 1)};
  RangeEraseCommand(context);
  EXPECT_EQ(KindAt(At(0, 1)), CellKind::kBlank);
  EXPECT_EQ(FormatOf(At(0, 1)), 0xFF);
  EXPECT_TRUE(dialogue.errors.empty());
}

// The chain is 21 * 2 = 42, then 42 + 1 = 43. An erased A1 counts as 0, giving 0 and 1; refilled
// with 5 it gives 10 and 11.
TEST_F(CommandFixture, RangeEraseRecalculatesDependents) {
  Number(At(0, 0), 21);
  Formula(At(1, 0), "+A1*2");
  Formula(At(2, 0), "+B1+1");
  ASSERT_EQ(store.ValueAt(At(2, 0)), 43);
  EXPECT_EQ(EraseRange(engine, Span(0, 0, 0, 0)).erased, 1);
  EXPECT_EQ(store.ValueAt(At(1, 0)), 0);
  EXPECT_EQ(store.ValueAt(At(2, 0)), 1);
  // The erased cell keeps its dependents: refilling it recalculates them.
  ASSERT_TRUE(engine.StoreNumber(At(0, 0), 5).ok());
  engine.AfterEntry(store.FindNode(At(0, 0)));
  EXPECT_EQ(store.ValueAt(At(2, 0)), 11);
}

TEST_F(CommandFixture, RangeEraseInManualModeLeavesDependentsForLater) {
  Number(At(0, 0), 21);
  Formula(At(1, 0), "+A1*2");
  engine.set_manual(true);
  EraseRange(engine, Span(0, 0, 0, 0));
  // B1 still shows 21 * 2 although A1 is blank; the flag below records that a recalculation is
  // due.
  EXPECT_EQ(store.ValueAt(At(1, 0)), 42);
  EXPECT_TRUE(engine.needs_recalc());
}

TEST_F(CommandFixture, RangeEraseDropsPictures) {
  Label(At(0, 0), "'picture", 0xFC);
  dialogue.ranges = {Span(0, 0, 0, 0)};
  RangeEraseCommand(context);
  EXPECT_EQ(KindAt(At(0, 0)), CellKind::kBlank);
  // Unlike other cells, a picture does not keep its format: 0xFC gives way to 0x7F.
  EXPECT_EQ(FormatOf(At(0, 0)), 0x7F);
  EXPECT_EQ(window.picture_changes, 1);
}

TEST_F(CommandFixture, EscAtTheRangeErasesNothing) {
  Number(At(0, 0), 1);
  // No range is scripted, which the dialogue answers as ESC.
  RangeEraseCommand(context);
  EXPECT_EQ(store.ValueAt(At(0, 0)), 1);
}

TEST_F(CommandFixture, EraseWorksheetAsksNoYes) {
  Number(At(3, 3), 1);
  store.column_widths().SetWidth(2, 20);
  store.set_default_label_prefix('^');
  dialogue.choices = {1};  // No
  EraseWorksheetCommand(context);
  EXPECT_EQ(store.ValueAt(At(3, 3)), 1);
  EXPECT_EQ(dialogue.asked[0], "No Yes ");
  EXPECT_EQ(dialogue.preselected[0], 1);

  dialogue.choices = {2};  // Yes
  EraseWorksheetCommand(context);
  // Cell 0 means that nothing is stored there, in contrast to the blank a range erase leaves.
  EXPECT_EQ(store.FindCell(At(3, 3)), 0u);
  EXPECT_EQ(store.column_widths().RawWidth(2), ColumnWidths::kUseGlobal);
  EXPECT_EQ(store.default_label_prefix(), '\'');
  EXPECT_EQ(window.resets, 1);
  EXPECT_EQ(store.CheckStore(), "");
}

TEST_F(CommandFixture, EraseWorksheetUsesTheApplicationsReset) {
  int calls = 0;
  // When this hook is set it replaces the command's own reset, hence the window reset count of 0
  // below.
  context.hooks.new_worksheet = [&]() { ++calls; };
  dialogue.choices = {2};
  EraseWorksheetCommand(context);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(window.resets, 0);
}

// After an erase the sheet is nobody's file: a link to the file it came
// from is an ordinary link, fetched like any other.
TEST_F(CommandFixture, EraseWorksheetForgetsTheFileName) {
  ScratchDir scratch;
  DosFiles dos{DosFiles::DriveMap{{'D', scratch.path()}}, scratch.path()};
  WorksheetFiles files{store, engine, errors, dos};
  // The command reaches the current file name through the context, so the files object must be
  // attached before it runs.
  context.files = &files;
  Number(At(0, 4), 5);
  ASSERT_EQ(files.Save("D:\\SELF.WKS", ExistingFile::kReplace), FileOutcome::kDone);
  ASSERT_EQ(files.current_name(), "D:\\SELF.WKS");
  dialogue.choices = {2};
  EraseWorksheetCommand(context);
  EXPECT_EQ(files.current_name(), "");
  context.entry.StoreEntry("@LINK(\"self>A5\")", At(0, 0));
  EXPECT_EQ(files.FetchLinks(), 1);
  // The sheet was emptied, so this 5 can only have come from the saved file.
  EXPECT_EQ(store.ValueAt(At(0, 0)), 5);
}

TEST_F(CommandFixture, QuitOnlyOnYes) {
  // ESC is reported as one past the last item, which is 3 in a menu of two.
  for (int answer : {1, 3}) {  // No, ESC
    dialogue.choices = {answer};
    QuitCommand(context);
    EXPECT_FALSE(state.quit_requested) << answer;
  }
  dialogue.choices = {2};
  QuitCommand(context);
  EXPECT_TRUE(state.quit_requested);
  EXPECT_EQ(dialogue.description_counts.back(), 2);
}

}  // namespace
}  // namespace planix
