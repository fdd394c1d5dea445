/*
 * Inserts and deletes rows and columns, both through the engine functions and through the menu
 * commands, and checks what becomes of cells, formulas, column widths, kept ranges and the used
 * extent. Positions passed to the functions count from zero, so 4 is row 5, while Enter and A take
 * sheet addresses. A test enters a small sheet, changes it and compares texts and values; Snapshot
 * and Diff serve where nothing may differ afterwards. Command tests load the answers into dialogue
 * first, because the routine takes them while it runs.
 */
#include "commands/insert_delete.h"

#include <random>

#include "commands/erase_commands.h"
#include "structure_fixture.h"

namespace planix {
namespace {

using InsertDelete = StructureFixture;

// A sheet of numbers, labels and formulas over A1..J12, with references
// relative and absolute, single cells and ranges, some to empty cells. A
// formula refers only to rows above its own, so nothing is circular and
// every recalculation gives the same values.
void FillRandomSheet(StructureFixture& f, std::mt19937& rng) {
  // Gives 0 to n - 1. The count is a divisor here, so n must be above zero.
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Rows run from 1 to below_row: for a formula in row 5 the caller passes 4 and gets rows 1 to 4.
  // With dollars set, column and row each get a $ about one time in three, independently of each
  // other.
  auto address = [&](int below_row, bool dollars) {
    std::string a;
    if (dollars && pick(3) == 0) a += '$';
    a += ColumnLetters(pick(10));
    if (dollars && pick(3) == 0) a += '$';
    a += std::to_string(1 + pick(below_row));
    return a;
  };
  for (int i = 0; i < 45; ++i) {
    const int row = 1 + pick(12);
    const std::string at = ColumnLetters(pick(10)) + std::to_string(row);
    // Row 1 has nothing above it, so above is 0 and address would divide by zero. It therefore
    // gets only kinds 0 and 1, a number or a label.
    const int kind = row == 1 ? pick(2) : pick(5);
    const int above = row - 1;
    switch (kind) {
      case 0:
        f.Enter(at, std::to_string(pick(100)));
        break;
      case 1:
        f.Enter(at, Cat({"label", std::to_string(i)}));
        break;
      case 2:
        f.Enter(at, Cat({"+", address(above, true), "*2+", address(above, true)}));
        break;
      case 3:
        // The corners are drawn separately, so a range may be written backwards, such as C5..A2.
        f.Enter(at, "@SUM(" + address(above, true) + ".." + address(above, true) + ")+" +
                        address(above, true));
        break;
      default:
        f.Enter(at, "@COUNT(" + address(above, false) + ".." + address(above, false) + ")");
        break;
    }
  }
  // Columns C and F get widths of their own, so that a width shifted wrongly shows up in the
  // comparison.
  f.store.column_widths().SetWidth(2, 14);
  f.store.column_widths().SetWidth(5, 3);
}

// Even trials work on rows and odd ones on columns. The state is recorded after the fill, and the
// insertion followed by the deletion of the same lines must bring back cells, extent and widths.
TEST_F(InsertDelete, InsertingThenDeletingTheSameLinesRestoresEverything) {
  // One generator runs through all the trials, so the sheet of a trial depends on the draws before
  // it and a failing trial cannot be run alone with the same data.
  std::mt19937 rng(20261221);
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    engine.ClearSheet();
    // Some sheets enter their ranges by the corners only ("/NR"), where
    // values depend on the order of recalculation and are not compared.
    const bool interior = trial % 5 != 4;
    engine.dependencies().set_range_interior(interior);
    FillRandomSheet(*this, rng);
    engine.Recalculate();
    const bool rows = trial % 2 == 0;
    // Remainder 6 of 8 falls on even trials, which are the row trials, where the page length is
    // used. Twelve filled rows and at most three inserted ones fit a panel of 20, so the insertion
    // is not refused.
    const int page_length = trial % 8 == 6 ? 20 : kDefaultPageLength;
    // From 0 to 13, which goes past the ten filled columns and twelve filled rows, so changes
    // beyond the data are tried too.
    const int at = static_cast<int>(rng() % 14);
    const int count = 1 + static_cast<int>(rng() % 3);
    const RangeRef sheet{0, 0, 255, 8191};
    const auto before = Snapshot(sheet, interior);
    const CellRef extent = store.used_extent();
    const auto widths = store.column_widths().raw();

    const StructureOutcome inserted =
        rows ? InsertRows(engine, at, count, page_length) : InsertColumns(engine, at, count);
    ASSERT_TRUE(inserted.ok());
    ExpectHealthy();
    if (interior) ExpectRecalculated();
    const StructureOutcome deleted =
        rows ? DeleteRows(engine, at, count, page_length) : DeleteColumns(engine, at, count);
    ASSERT_TRUE(deleted.ok());
    ExpectHealthy();
    if (interior) ExpectRecalculated();
    EXPECT_EQ(Diff(Snapshot(sheet, interior), before), "")
        << (rows ? "rows " : "columns ") << at << " +" << count;
    EXPECT_EQ(store.used_extent(), extent);
    EXPECT_EQ(store.column_widths().raw(), widths);
  }
}

TEST_F(InsertDelete, MovedCellsKeepTheirReferencesAndRangesGrow) {
  Enter("A1", "1");
  Enter("A2", "2");
  Enter("A3", "3");
  Enter("B1", "+A3*10");
  Enter("B2", "@SUM(A1..A3)");
  Enter("B3", "@ROWS(A1..A3)");
  // A2 and A3 move to A4 and A5, and the formulas in B2 and B3 to B4 and B5. The range grows
  // because its lower corner A3 moves while A1 stays.
  ASSERT_TRUE(InsertRows(engine, 1, 2).ok());  // two rows at row 2
  ExpectHealthy();
  EXPECT_EQ(Edit("B1"), "+A5*10");
  EXPECT_EQ(Edit("B4"), "@SUM(A1..A5)");
  EXPECT_EQ(Value("B5"), "5") << "@ROWS recalculated";
  // The cells inserted inside the range are its own: filling one
  // recalculates the sum.
  ASSERT_TRUE(engine.StoreNumber(A("A2"), 100).ok());
  // 1 + 100 + 2 + 3, with the new cell A2 counted in.
  EXPECT_EQ(Value("B4"), "106");

  ASSERT_TRUE(InsertColumns(engine, 0, 1).ok());
  ExpectHealthy();
  EXPECT_EQ(Edit("C4"), "@SUM(B1..B5)");
  EXPECT_EQ(Value("C4"), "106");
}

TEST_F(InsertDelete, DeletedPositionsTurnReferencesIntoErr) {
  Enter("A5", "7");
  Enter("A10", "+A5");
  Enter("B10", "@SUM(A4..A6)");
  Enter("C10", "@SUM(A5..A6)");
  KeptRanges kept(store.range_registry());
  kept.ranges = {R("A5", "C7"), R("A1", "C9"), R("B6", "B6")};
  // A6 moves up to A5 and row 10 to row 9. A formula naming A5 itself, alone or as a corner, gets
  // ERR there, while A4..A6 keeps both corners and becomes A4..A5.
  ASSERT_TRUE(DeleteRows(engine, 4, 1).ok());  // row 5
  ExpectHealthy();
  EXPECT_EQ(Value("A9"), "ERR");
  EXPECT_EQ(Edit("A9"), "+ERR");
  EXPECT_EQ(Edit("B9"), "@SUM(A4..A5)") << "a range across the row shrinks";
  // The 7 in A5 was the only number in the range, so nothing is left to add.
  EXPECT_EQ(Value("B9"), "0");
  EXPECT_EQ(Edit("C9"), "@SUM(ERR..A5)");
  EXPECT_EQ(Value("C9"), "ERR");
  EXPECT_FALSE(kept.ranges[0].IsSet()) << "its corner was in the deleted row";
  EXPECT_EQ(kept.ranges[1], R("A1", "C8"));
  EXPECT_EQ(kept.ranges[2], R("B5", "B5"));

  // The deleted cell is gone for good: a new cell there is another cell.
  ASSERT_TRUE(engine.StoreNumber(A("A5"), 3).ok());
  EXPECT_EQ(Value("A9"), "ERR");
  ExpectHealthy();
}

TEST_F(InsertDelete, DeletingColumnsMovesCellsWidthsAndRanges) {
  Enter("A1", "1");
  Enter("D1", "4");
  Enter("E1", "+D1+A1");
  store.column_widths().SetWidth(3, 20);
  KeptRanges kept(store.range_registry());
  kept.ranges = {R("A1", "E2"), R("B1", "B1")};
  // D and E become B and C, so the formula from E1 stands in C1 and still adds 4 and 1. The width
  // of D goes along to index 1, and the two columns freed at the right edge fall back to the
  // global width.
  ASSERT_TRUE(DeleteColumns(engine, 1, 2).ok());  // B..C
  ExpectHealthy();
  EXPECT_EQ(Edit("C1"), "+B1+A1");
  EXPECT_EQ(Value("C1"), "5");
  EXPECT_EQ(store.column_widths().RawWidth(1), 20);
  EXPECT_EQ(store.column_widths().RawWidth(254), ColumnWidths::kUseGlobal);
  EXPECT_EQ(store.column_widths().RawWidth(255), ColumnWidths::kUseGlobal);
  EXPECT_EQ(store.used_extent().column, 2);
  EXPECT_EQ(kept.ranges[0], R("A1", "C2"));
  EXPECT_FALSE(kept.ranges[1].IsSet());

  // Beyond the last used column the count is cut to nothing.
  const auto before = Snapshot();
  ASSERT_TRUE(DeleteColumns(engine, 10, 3).ok());
  EXPECT_EQ(Diff(Snapshot(), before), "");
  EXPECT_EQ(store.column_widths().RawWidth(1), 20);
  EXPECT_EQ(store.used_extent().column, 2);
}

TEST_F(InsertDelete, InsertedColumnsShiftWidthsAndKeepTheirOwn) {
  for (int c = 0; c < 8; ++c) store.column_widths().SetWidth(c, static_cast<uint8_t>(10 + c));
  Enter("B1", "1");
  KeptRanges kept(store.range_registry());
  kept.ranges = {R("B2", "E4"), R("A1", "B1")};
  ASSERT_TRUE(InsertColumns(engine, 2, 3).ok());  // at C
  // The inserted columns C to E keep the widths those positions had, 12 to 14, and the old widths
  // from C onward also move three to the right. Index 5 thus has 10 + 5 - 3 = 12, the same as
  // index 2.
  for (int c = 0; c < 5; ++c) EXPECT_EQ(store.column_widths().RawWidth(c), 10 + c) << c;
  for (int c = 5; c < 11; ++c) EXPECT_EQ(store.column_widths().RawWidth(c), 10 + c - 3) << c;
  EXPECT_EQ(kept.ranges[0], R("B2", "H4")) << "a range grows by the columns inserted inside it";
  EXPECT_EQ(kept.ranges[1], R("A1", "B1"));
  EXPECT_EQ(Value("B1"), "1");
}

TEST_F(InsertDelete, InsertionsThatWouldPushCellsOffTheSheetChangeNothing) {
  Enter("IV1", "1");
  Enter("A8192", "2");
  store.column_widths().SetWidth(0, 30);
  const auto before = Snapshot();
  KeptRanges kept(store.range_registry());
  kept.ranges = {R("A1", "B2")};
  const StructureOutcome columns = InsertColumns(engine, 0, 1);
  ASSERT_EQ(columns.error, StructureError::kLastColumn);
  EXPECT_EQ(StructureErrorText(*columns.error, memory), "Cells in Last Column:0");
  const StructureOutcome rows = InsertRows(engine, 0, 1);
  ASSERT_EQ(rows.error, StructureError::kBottomRow);
  EXPECT_EQ(StructureErrorText(*rows.error, memory), "Cells in Bottom Row:0");
  EXPECT_EQ(Diff(Snapshot(), before), "");
  // Column A has width 30, and a shift of the widths would have put it here. The refusal has to
  // leave widths and kept ranges alone as well as cells.
  EXPECT_EQ(store.column_widths().RawWidth(1), ColumnWidths::kUseGlobal);
  EXPECT_EQ(kept.ranges[0], R("A1", "B2"));

  // Through the command: the error box, nothing changed.
  dialogue.choices = {1};
  dialogue.ranges = {R("A1", "A1")};
  InsertCommand(context);
  ASSERT_EQ(dialogue.errors.size(), 1u);
  EXPECT_EQ(dialogue.errors[0], "Cells in Last Column:0");
  EXPECT_EQ(Diff(Snapshot(), before), "");
  ExpectHealthy();
}

TEST_F(InsertDelete, RowsMoveOnlyWithinTheirPanel) {
  // Panels of 10 rows: rows 1..10, 11..20, ...
  Enter("A3", "3");
  Enter("A12", "12");
  Enter("B12", "+A3");
  Enter("B1", "@SUM(A1..A12)");
  // Only rows 2 to 10 take part: A3 goes to A5, and the reference in B12 follows although B12
  // itself stays. Both corners of the sum, A1 and A12, keep their places, so its text does not
  // change.
  ASSERT_TRUE(InsertRows(engine, 1, 2, 10).ok());  // at row 2, in the first panel
  ExpectHealthy();
  EXPECT_EQ(Value("A5"), "3");
  EXPECT_EQ(Value("A12"), "12") << "a later panel stays";
  EXPECT_EQ(Edit("B12"), "+A5");
  EXPECT_EQ(Edit("B1"), "@SUM(A1..A12)");
  ASSERT_TRUE(engine.StoreNumber(A("A3"), 100).ok());
  // 100 in A3, 3 in A5 and 12 in A12.
  EXPECT_EQ(Value("B1"), "115") << "the range holds the rows the insertion emptied";

  // Cells in the panel's last rows would be pushed out of it: error 2.
  Enter("A10", "10");
  const auto before = Snapshot();
  EXPECT_EQ(InsertRows(engine, 0, 1, 10).error, StructureError::kBottomRow);
  EXPECT_EQ(Diff(Snapshot(), before), "");

  // Deleting closes up the panel only.
  ASSERT_TRUE(DeleteRows(engine, 0, 2, 10).ok());
  ExpectHealthy();
  EXPECT_EQ(Value("A1"), "100");
  EXPECT_EQ(Value("A3"), "3");
  EXPECT_EQ(Value("A8"), "10");
  EXPECT_EQ(Value("A12"), "12");
  EXPECT_EQ(Value("B1"), "-");
}

TEST_F(InsertDelete, ExtentNeverGoesBelowZeroAndDeletingNothingIsHarmless) {
  Enter("C3", "1");
  // Fifty rows are far more than the three in use; the extent has to stop at zero instead of being
  // reduced by the full count.
  ASSERT_TRUE(DeleteRows(engine, 0, 50).ok());
  ASSERT_TRUE(DeleteColumns(engine, 0, 50).ok());
  EXPECT_EQ(store.used_extent(), (CellRef{0, 0}));
  EXPECT_EQ(Value("C3"), "-");
  ASSERT_TRUE(DeleteRows(engine, 40, 2).ok());
  ASSERT_TRUE(InsertRows(engine, 0, 0).ok());
  ExpectHealthy();
}

TEST_F(InsertDelete, CommandsAskTheirQuestionsAndInsertPageEntersTheBreak) {
  Enter("A1", "1");
  Enter("A2", "2");
  window.cursor = A("B4");
  dialogue.choices = {3};
  dialogue.ranges = {R("B2", "C3")};
  // Item 3 is Page. The range covers two rows, which gives the count, and starts at row 2, so the
  // 2 from A2 ends up in A4.
  InsertCommand(context);
  EXPECT_EQ(dialogue.asked[0], "Column Row Page ");
  EXPECT_EQ(dialogue.preselected[0], 1);
  EXPECT_EQ(dialogue.asked[1], "Insert at Cell(s) :");
  EXPECT_EQ(Value("A4"), "2") << "two rows inserted at row 2";
  EXPECT_EQ(Edit("B4"), "|::");

  dialogue.asked.clear();
  dialogue.choices = {2};
  dialogue.ranges = {R("A2", "A3")};
  // Rows 2 and 3 are the empty ones just inserted. Removing them brings the 2 back to A2 and
  // carries the page break from B4 to B2.
  DeleteCommand(context);
  EXPECT_EQ(dialogue.asked[0], "Column Row ");
  EXPECT_EQ(dialogue.asked[1], "Delete at Cell(s) :");
  EXPECT_EQ(Value("A2"), "2");
  EXPECT_EQ(Edit("B2"), "|::");

  // ESC at the question or at the range leaves the sheet alone.
  const auto before = Snapshot();
  dialogue.choices = {};
  InsertCommand(context);
  dialogue.choices = {1};
  dialogue.ranges = {std::nullopt};
  DeleteCommand(context);
  EXPECT_EQ(Diff(Snapshot(), before), "");
  EXPECT_TRUE(dialogue.errors.empty());
  ExpectHealthy();
}

TEST_F(InsertDelete, ManualModeEvaluatesOnlyTheChangedFormulas) {
  Enter("A1", "1");
  Enter("A2", "2");
  Enter("B1", "@SUM(A1..A3)");
  Enter("C1", "+B1*10");
  engine.set_manual(true);
  // The sum shrinks from A1..A3 to A1..A2 and is evaluated at once, going from 3 to 1. C1 still
  // refers to B1 as before, so it keeps 30, where a recalculation would give 10.
  ASSERT_TRUE(DeleteRows(engine, 1, 1).ok());
  EXPECT_EQ(Value("B1"), "1");
  EXPECT_EQ(Value("C1"), "30") << "waits for the next recalculation";
  EXPECT_TRUE(engine.needs_recalc());
}

}  // namespace
}  // namespace planix
