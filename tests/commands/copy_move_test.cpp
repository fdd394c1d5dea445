/*
 * Runs block copies and moves on a small sheet and checks what they do to values, formula texts,
 * registered ranges, protection and memory failures. A test fills cells with Enter, calls
 * CopyCells or MoveCells directly or goes through the interactive commands, then reads results
 * with Value and formula texts with Edit. Snapshot and Diff prove that a refused operation left
 * nothing behind, an empty difference meaning equality. The random tests at the end use fixed
 * seeds and lean on the fixture's health checks instead of expected values.
 */
#include <random>

#include "commands/copy_command.h"
#include "commands/erase_commands.h"
#include "commands/insert_delete.h"
#include "commands/move_command.h"
#include "structure_fixture.h"

namespace planix {
namespace {

using CopyMove = StructureFixture;

// The shape of both ranges decides the repetition. A single source cell fills the whole target. A
// one-row source repeats down a one-column target, and a one-column source repeats across a
// one-row target. In the other cases here the block is copied once at the target's first corner:
// A1..B1 to D5..F9 fills just D5 and E5, although the target is five rows high.
TEST_F(CopyMove, AnchorsDecideWhereTheCopiesGo) {
  struct Case {
    const char* source_first;
    const char* source_last;
    const char* target_first;
    const char* target_last;
    std::vector<const char*> filled;
    std::vector<const char*> empty;
  };
  const Case cases[] = {
      {"A1",
       "A1",
       "A1",
       "C3",
       {"A1", "B1", "C1", "A2", "B2", "C2", "A3", "B3", "C3"},
       {"D1", "A4"}},
      {"A1", "B1", "D5", "F9", {"D5", "E5"}, {"F5", "D6", "E9"}},
      // A row copied down a column of places, a column across a row.
      {"A1", "B1", "D5", "D9", {"D5", "E5", "D9", "E9"}, {"F5", "D10"}},
      {"A1", "A2", "C1", "E1", {"C1", "C2", "D1", "D2", "E1", "E2"}, {"C3", "F1"}},
      {"A1", "A2", "C1", "E9", {"C1", "C2"}, {"D1", "C3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source_first) + ".." + c.source_last + " to " + c.target_first +
                 ".." + c.target_last);
    // Each case starts from an empty sheet, otherwise cells filled by the case before would show
    // up in the list that must be empty.
    engine.ClearSheet();
    Enter("A1", "7");
    Enter("B1", "8");
    Enter("A2", "9");
    ASSERT_TRUE(
        CopyCells(engine, R(c.source_first, c.source_last), R(c.target_first, c.target_last)).ok());
    for (const char* at : c.filled) EXPECT_NE(Value(at), "-") << at;
    for (const char* at : c.empty) EXPECT_EQ(Value(at), "-") << at;
    ExpectHealthy();
  }
}

// With A1 = 1 each row of column A adds one, so A10 is 10 and B10 is 1*10 + 10 = 20. Setting A1 to
// 5 makes A10 = 14 and B10 = 5*10 + 14 = 64, which shows that the copied formulas are linked to
// their new precedents and not merely computed once.
TEST_F(CopyMove, CopiedFormulasShiftAndAreRecalculatedInOrder) {
  Enter("A1", "1");
  Enter("A2", "+A1+1");
  Enter("B2", "+$A$1*10+A2");
  // The copies below read each other: they must be evaluated top down.
  ASSERT_TRUE(CopyCells(engine, R("A2", "B2"), R("A3", "A10")).ok());
  EXPECT_EQ(Edit("A10"), "+A9+1");
  EXPECT_EQ(Edit("B10"), "+$A$1*10+A10");
  EXPECT_EQ(Value("A10"), "10");
  EXPECT_EQ(Value("B10"), "20");
  ASSERT_TRUE(engine.StoreNumber(A("A1"), 5).ok());
  EXPECT_EQ(Value("B10"), "64");
  ExpectHealthy();
  ExpectRecalculated();
}

// The block overlaps its destination in both directions. Copying down from A1 in plain
// top-to-bottom order would put 1 into A2 and then carry that 1 on into A3 and A4; copying back up
// has the same trap for a bottom-to-top order. Both copies must deliver 1, 2, 3.
TEST_F(CopyMove, AnOverlappingCopyReadsEachCellBeforeOverwritingIt) {
  Enter("A1", "1");
  Enter("A2", "2");
  Enter("A3", "3");
  ASSERT_TRUE(CopyCells(engine, R("A1", "A3"), R("A2", "A2")).ok());
  EXPECT_EQ(Value("A2"), "1");
  EXPECT_EQ(Value("A3"), "2");
  EXPECT_EQ(Value("A4"), "3");
  ASSERT_TRUE(CopyCells(engine, R("A2", "A4"), R("A1", "A1")).ok());
  EXPECT_EQ(Value("A1"), "1");
  EXPECT_EQ(Value("A2"), "2");
  EXPECT_EQ(Value("A3"), "3");
  // An empty source position clears the cell it lands on.
  ASSERT_TRUE(CopyCells(engine, R("C1", "C1"), R("A1", "A2")).ok());
  EXPECT_EQ(Value("A1"), "-");
  EXPECT_EQ(Value("A2"), "-");
  ExpectHealthy();
}

TEST_F(CopyMove, CopyErrorsChangeNothing) {
  Enter("A1", "1");
  Enter("A2", "2");
  const auto before = Snapshot();
  // The block is two rows high and row 8192 is the last, so its second cell would fall off the
  // sheet. The copy is refused as a whole, before the first cell is written.
  const StructureOutcome off = CopyCells(engine, R("A1", "A2"), R("B8192", "B8192"));
  ASSERT_EQ(off.error, StructureError::kCopy);
  EXPECT_EQ(StructureErrorText(*off.error, memory), "Copy Error:0");
  EXPECT_EQ(Diff(Snapshot(), before), "");

  // Under protection a protected destination is refused before anything
  // is copied; unprotected cells copy.
  ASSERT_TRUE(store.StoreNumber(A("C1"), 5, 0x7F).ok());
  ASSERT_TRUE(store.StoreNumber(A("C2"), 6, 0x7F).ok());
  ASSERT_TRUE(store.StoreNumber(A("D2"), 9).ok());  // protected
  store.set_protection(true);
  const auto guarded = Snapshot();
  EXPECT_EQ(CopyCells(engine, R("C1", "C2"), R("D1", "D1")).error, StructureError::kProtected);
  EXPECT_EQ(Diff(Snapshot(), guarded), "");
  ASSERT_TRUE(store.StoreNumber(A("E1"), 0, 0x7F).ok());
  ASSERT_TRUE(store.StoreNumber(A("E2"), 0, 0x7F).ok());
  ASSERT_TRUE(CopyCells(engine, R("C1", "C2"), R("E1", "E1")).ok());
  EXPECT_EQ(Value("E2"), "6");
  // A protected source is left out.
  ASSERT_TRUE(CopyCells(engine, R("D2", "D2"), R("E1", "E1")).ok());
  EXPECT_EQ(Value("E1"), "5");

  // Out of memory part way: error 4, the cells copied so far stay.
  store.set_protection(false);
  // Four allocations succeed and the rest fail, too few for fifty new cells. The limit is lifted
  // again with -1 before the checks, so that they run with memory available.
  memory.FailAllocationsAfter(4);
  const StructureOutcome short_of_memory = CopyCells(engine, R("A1", "A1"), R("F1", "F50"));
  memory.FailAllocationsAfter(-1);
  EXPECT_EQ(short_of_memory.error, StructureError::kCopy);
  EXPECT_EQ(Value("F1"), "1");
  EXPECT_EQ(Value("F50"), "-");
  ExpectHealthy();
}

TEST_F(CopyMove, CopyThenEraseLeavesTheSourceAsItWas) {
  // The fixed seed gives the same sequence of random numbers on every run, so a failing trial can
  // be repeated.
  std::mt19937 rng(7);
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    engine.ClearSheet();
    for (int i = 0; i < 30; ++i) {
      const std::string at =
          ColumnLetters(static_cast<int>(rng() % 6)) + std::to_string(1 + rng() % 8);
      switch (rng() % 4) {
        case 0:
          Enter(at, std::to_string(rng() % 50));
          break;
        case 1:
          Enter(at, "'text");
          break;
        case 2:
          Enter(at, "+A1+$B$2*" + std::to_string(rng() % 5));
          break;
        default:
          Enter(at, "@SUM(A1..C" + std::to_string(1 + rng() % 4) + ")");
          break;
      }
    }
    const RangeRef source = R("A1", "F8");
    const auto before = Snapshot(source);
    // The target corner lies in columns 10 to 209 and rows 0 to 7999, counted from 0. The source
    // is 6 columns by 8 rows, so the copy ends at column 214 and row 8006 at most: it stays on the
    // sheet and clear of the source in A..F.
    const RangeRef target =
        RangeRef::Of(CellAt(10 + static_cast<int>(rng() % 200), static_cast<int>(rng() % 8000)));
    const StructureOutcome copied = CopyCells(engine, source, target);
    ASSERT_TRUE(copied.ok());
    ExpectHealthy();
    // Erasing exactly the range the copy reports as changed must not disturb the source, neither
    // its cells nor, as the health check after it confirms, the bookkeeping behind them.
    EraseRange(engine, copied.changed);
    ExpectHealthy();
    EXPECT_EQ(Diff(Snapshot(source), before), "");
  }
}

// A1..A5 lands on A3..A7, so A3..A5 are source and destination at once. They must not be treated
// as overwritten cells, which would turn references to them into ERR. Formulas follow the values:
// +A5 becomes +A7, and the sum stays 11 + 22 + 33 + 44 + 55 = 165.
TEST_F(CopyMove, MovingABlockOntoItselfLosesNothing) {
  for (int r = 1; r <= 5; ++r) Enter(Cat({"A", std::to_string(r)}), std::to_string(r * 11));
  Enter("B1", "+A5");
  Enter("B2", "@SUM(A1..A5)");
  ASSERT_TRUE(MoveCells(engine, R("A1", "A5"), A("A3")).ok());
  ExpectHealthy();
  EXPECT_EQ(Value("A1"), "-");
  EXPECT_EQ(Value("A2"), "-");
  for (int r = 1; r <= 5; ++r)
    EXPECT_EQ(Value(Cat({"A", std::to_string(r + 2)})), std::to_string(r * 11));
  EXPECT_EQ(Edit("B1"), "+A7");
  EXPECT_EQ(Edit("B2"), "@SUM(A3..A7)");
  EXPECT_EQ(Value("B2"), "165");
  // And back up, and sideways across itself.
  ASSERT_TRUE(MoveCells(engine, R("A3", "A7"), A("A1")).ok());
  // Column B is overwritten by column A while its own formulas move on to column C, so the +A5
  // that stood in B1 ends up in C1 as +B5.
  ASSERT_TRUE(MoveCells(engine, R("A1", "B5"), A("B1")).ok());
  ExpectHealthy();
  EXPECT_EQ(Value("B5"), "55");
  EXPECT_EQ(Edit("C1"), "+B5");
  EXPECT_EQ(Value("A3"), "-");
}

// References to the overwritten C1 lose their target and become ERR, while references to the moved
// A1 follow it to C1. The same position therefore gives two different outcomes, depending on which
// cell the reference meant before the move.
TEST_F(CopyMove, MovingOntoCellsDeletesThemAsPositions) {
  Enter("A1", "1");
  Enter("C1", "3");
  Enter("D1", "+C1*2");
  Enter("D2", "@SUM(B1..C1)");
  Enter("D3", "@SUM(A1..B1)");
  // Ranges held outside the cells are registered with the store, so a move adjusts them by the
  // same rules as ranges in formulas.
  KeptRanges kept(store.range_registry());
  kept.ranges = {R("C1", "C1"), R("A1", "A1"), R("A1", "B2")};
  ASSERT_TRUE(MoveCells(engine, R("A1", "A1"), A("C1")).ok());
  ExpectHealthy();
  EXPECT_EQ(Value("C1"), "1");
  EXPECT_EQ(Edit("D1"), "+ERR*2");
  EXPECT_EQ(Value("D1"), "ERR");
  EXPECT_EQ(Edit("D2"), "@SUM(B1..ERR)");
  // A range whose corner moved away now spans what lies between.
  EXPECT_EQ(Edit("D3"), "@SUM(C1..B1)");
  EXPECT_EQ(Value("D3"), "1");
  EXPECT_FALSE(kept.ranges[0].IsSet()) << "its corner was overwritten";
  EXPECT_EQ(kept.ranges[1], R("C1", "C1")) << "a corner inside the block moves with it";
  EXPECT_EQ(kept.ranges[2], R("C1", "B2"));
}

TEST_F(CopyMove, RangesThatChangeShapeFollowTheirNewCells) {
  Enter("A1", "1");
  Enter("A2", "2");
  Enter("A3", "3");
  Enter("B1", "@SUM(A1..A3)");
  // A3 is a corner of the summed range, so moving it to A6 stretches the range to A1..A6. The sum
  // remains 1 + 2 + 3 = 6 until A5, which was outside before, gets its 10.
  ASSERT_TRUE(MoveCells(engine, R("A3", "A3"), A("A6")).ok());
  EXPECT_EQ(Edit("B1"), "@SUM(A1..A6)");
  EXPECT_EQ(Value("B1"), "6");
  ASSERT_TRUE(engine.StoreNumber(A("A5"), 10).ok());
  EXPECT_EQ(Value("B1"), "16") << "a cell newly inside the range is one of its own";
  // A cell moved out of a range's inside no longer counts for it.
  Enter("C1", "@SUM(A1..A6)");
  // A2 lies inside the range but is no corner, so the range keeps its shape and loses the 2: 16
  // becomes 14. The 1000 stored afterwards in H2 must not reach C1, which proves that the old
  // dependency is gone.
  ASSERT_TRUE(MoveCells(engine, R("A2", "A2"), A("H2")).ok());
  ASSERT_TRUE(engine.StoreNumber(A("H2"), 1000).ok());
  EXPECT_EQ(Value("C1"), "14");
  ExpectHealthy();
  ExpectRecalculated();
}

TEST_F(CopyMove, MoveErrorsChangeNothing) {
  Enter("A1", "1");
  Enter("A2", "2");
  ASSERT_TRUE(store.StoreNumber(A("B1"), 5, 0x7F).ok());
  ASSERT_TRUE(store.StoreNumber(A("B2"), 6).ok());  // protected
  // One snapshot serves all three refused moves: off the sheet, onto a protected cell and onto an
  // empty position.
  const auto before = Snapshot();
  const StructureOutcome off = MoveCells(engine, R("A1", "A2"), A("A8192"));
  ASSERT_EQ(off.error, StructureError::kMove);
  EXPECT_EQ(StructureErrorText(*off.error, memory), "Move Error :0");
  store.set_protection(true);
  // B1 is unprotected but B2 is not: nothing moves at all.
  EXPECT_EQ(MoveCells(engine, R("A1", "A2"), A("B1")).error, StructureError::kProtected);
  // An empty destination takes the global format, protected by default.
  EXPECT_EQ(MoveCells(engine, R("A1", "A1"), A("Z9")).error, StructureError::kProtected);
  EXPECT_EQ(Diff(Snapshot(), before), "");
  store.set_global_format(kUnprotectedDefaultFormat);
  EXPECT_TRUE(MoveCells(engine, R("A1", "A1"), A("Z9")).ok());
  EXPECT_EQ(Value("Z9"), "1");
  ExpectHealthy();
}

TEST_F(CopyMove, TheCommandsAskFromThenToAndPutThePointerBack) {
  Enter("A1", "4");
  Enter("A2", "5");
  window.cursor = A("C3");
  // The script answers the prompts in order, nullopt standing for ESC. The second FROM answer
  // replaces the first, so only A1 is copied and D2 stays empty.
  dialogue.ranges = {R("A1", "A2"), std::nullopt, R("A1", "A1"), R("D1", "D1")};
  CopyCommand(context);
  ASSERT_EQ(dialogue.asked.size(), 4u);
  EXPECT_EQ(dialogue.asked[0], "Copy Cell(s) FROM: ");
  EXPECT_EQ(dialogue.asked[1], "Copy Cell(s) TO: ");
  EXPECT_EQ(dialogue.asked[2], "Copy Cell(s) FROM: ") << "ESC at TO asks FROM again";
  EXPECT_EQ(Value("D1"), "4");
  EXPECT_EQ(Value("D2"), "-");
  EXPECT_EQ(window.cursor, A("C3"));
  ASSERT_FALSE(window.gone_to.empty());
  EXPECT_EQ(window.gone_to[0], A("A2")) << "TO starts at the source's bottom-right corner";

  dialogue.asked.clear();
  dialogue.ranges = {R("A1", "A2"), R("F5", "F5")};
  MoveCommand(context);
  EXPECT_EQ(dialogue.asked[0], "Move Cell(s) FROM: ");
  EXPECT_EQ(dialogue.asked[1], "Move Cell(s) TO: ");
  EXPECT_EQ(Value("F6"), "5");
  EXPECT_EQ(Value("A2"), "-");

  // IV8192 is the last cell of the sheet, so a block of two rows cannot start there. The single
  // entry in the error list also shows that the earlier commands reported none.
  dialogue.ranges = {R("F5", "F6"), R("IV8192", "IV8192")};
  MoveCommand(context);
  ASSERT_EQ(dialogue.errors.size(), 1u);
  EXPECT_EQ(dialogue.errors[0], "Move Error :0");
  EXPECT_EQ(window.cursor, A("C3"));
  ExpectHealthy();
}

// A hundred copies give three reports, after cells 32, 64 and 96; the last four cells bring no
// further call.
TEST_F(CopyMove, CopyShowsProgressEvery32ndCell) {
  Enter("A1", "1");
  std::vector<CellRef> shown;
  ASSERT_TRUE(CopyCells(engine, R("A1", "A1"), R("B1", "B100"), [&](CellRef c) {
                shown.push_back(c);
              }).ok());
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], A("B32"));
  EXPECT_EQ(shown[2], A("B96"));
}

// Random moves, copies, insertions and deletions: the store and the index
// stay sound, and what each command recalculated is what a full
// recalculation gives.
TEST_F(CopyMove, RandomStructuralChangesKeepTheSheetSound) {
  std::mt19937 rng(99);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Gives an address in columns A to H and rows 1 to the given limit. Passing row - 1 while
  // filling the sheet keeps references above the formula: a formula in row 2 can only name row 1.
  auto cell = [&](int rows = 10) {
    return ColumnLetters(pick(8)) + std::to_string(1 + pick(rows));
  };
  for (int trial = 0; trial < 30; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    engine.ClearSheet();
    // Formulas refer to rows above their own: no circular references to
    // begin with (a move may still make one; such a sheet is not judged).
    for (int i = 0; i < 30; ++i) {
      const int row = 2 + pick(9);
      const std::string at = ColumnLetters(pick(8)) + std::to_string(row);
      switch (pick(4)) {
        case 0:
          Enter(at, std::to_string(pick(90)));
          break;
        case 1:
          Enter(at, Cat({"+", cell(row - 1), "+", cell(row - 1)}));
          break;
        case 2:
          Enter(at, "@SUM(" + cell(row - 1) + ".." + cell(row - 1) + ")");
          break;
        default:
          Enter(at, "@COUNT(" + cell(row - 1) + ".." + cell(row - 1) + ")*2");
          break;
      }
    }
    engine.Recalculate();
    for (int step = 0; step < 6; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      // Operands are drawn before the switch, whether the operation uses them or not, so each step
      // consumes the same number of random values.
      const RangeRef block = R(cell(), cell());
      const int op = pick(5);
      const RangeRef to = R(cell(), cell());
      const int at = pick(10);
      const int count = 1 + pick(3);
      SCOPED_TRACE("op " + std::to_string(op) + " " + RangeAddressText(block) + " " +
                   RangeAddressText(to) + " " + std::to_string(at) + " " + std::to_string(count));
      switch (op) {
        case 0:
          // The outcome is ignored on purpose in all five branches: an operation may be refused,
          // and the sheet must be sound either way.
          MoveCells(engine, block, to.First());
          break;
        case 1:
          CopyCells(engine, block, to);
          break;
        case 2:
          DeleteRows(engine, at, count);
          break;
        case 3:
          // Narrows the operands to the eight columns in use and to a count of one or two.
          DeleteColumns(engine, at % 8, 1 + count % 2);
          break;
        default:
          InsertRows(engine, at, count);
          break;
      }
      ExpectHealthy();
      ExpectRecalculated();
      // Later steps would build on a sheet already known to be damaged and bury the first failure
      // under others.
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace planix
