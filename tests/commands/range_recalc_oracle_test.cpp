// Ranges kept in the range index against a full evaluation from scratch:
// random sheets of sums, running totals and overlapping ranges over cells
// that are empty at first and filled later, under random edits, erasures,
// insertions and deletions of rows and columns. After every change the
// values the incremental recalculation left must equal those of evaluating
// every formula again and again until nothing changes (formulas refer only
// to rows above their own, which insertions and deletions keep, so the
// fixpoint is unique; a move that makes a circular reference starts the
// sheet afresh).
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "commands/insert_delete.h"
#include "commands/move_command.h"
#include "structure_fixture.h"

namespace planix {
namespace {

using RangeOracle = StructureFixture;

// Every formula evaluated again and again until nothing changes; the image
// of the sheet then.
StructureFixture::Image EvaluatedFromScratch(StructureFixture& f) {
  std::vector<NodeHandle> formulas;
  f.store.ForEachInRange(RangeRef{0, 0, kColumnCount - 1, kRowCount - 1},
                         [&](CellRef, NodeHandle n) {
                           const BlockHandle rec = f.store.NodeRecord(n);
                           if (rec != 0 && IsFormulaKind(f.store.KindOfRecord(rec)))
                             formulas.push_back(n);
                           return true;
                         });
  for (size_t round = 0; round <= formulas.size() + 1; ++round) {
    const StructureFixture::Image before = f.Snapshot();
    for (NodeHandle n : formulas) f.engine.evaluator().EvaluateCell(n);
    if (f.Snapshot() == before) break;
  }
  return f.Snapshot();
}

constexpr int kCols = 6, kRows = 24;

TEST_F(RangeOracle, IncrementalRecalculationEqualsEvaluationFromScratch) {
  std::mt19937 rng(2024);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto name = [](int column, int row, bool abs_column = false, bool abs_row = false) {
    return CellAddressText(CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)},
                           abs_column, abs_row);
  };
  // A formula for a cell of row `row` (0-based, at least 1): only rows above.
  auto formula = [&](int column, int row) -> std::string {
    const int r1 = pick(row), r2 = pick(row);
    const int c1 = pick(kCols), c2 = pick(kCols);
    switch (pick(5)) {
      case 0:  // a running total down its own column
        return "@SUM(" + name(column, 0, true, true) + ".." + name(column, row - 1) + ")";
      case 1:
        return "@SUM(" + name(c1, r1) + ".." + name(c2, r2) + ")+" + name(c1, r2);
      case 2:
        return "@COUNT(" + name(c1, r1) + ".." + name(c2, r2) + ")*10+@MAX(" + name(c2, r1) +
               ".." + name(c1, r2) + ")";
      case 3:
        return "+" + name(c1, r1) + "*2-" + name(c2, r2);
      default:
        return "@SUM(" + name(c1, r1) + ".." + name(c1, r2) + "," + name(c2, r1) + ".." +
               name(c2, r2) + ")";
    }
  };
  auto from_scratch = [&] { return EvaluatedFromScratch(*this); };
  for (int trial = 0; trial < 8; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    engine.ClearSheet();
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const int column = pick(kCols), row = pick(kRows);
      const std::string at = name(column, row);
      const int op = pick(13);
      std::string what = std::to_string(op) + " at " + at;
      switch (op) {
        case 0:
        case 1:
        case 2:
          Enter(at, std::to_string(pick(50)));
          break;
        case 3: {
          const StoreResult r = store.EraseCell(A(at));
          ASSERT_TRUE(r.ok());
          engine.AfterEntry(r.node);
          break;
        }
        case 4:
          InsertRows(engine, row, 1 + pick(2), kRowCount);
          break;
        case 5:
          DeleteRows(engine, row, 1 + pick(2), kRowCount);
          break;
        case 6:
          InsertColumns(engine, column, 1);
          break;
        case 7:
          DeleteColumns(engine, column, 1);
          break;
        case 8: {
          const RangeRef block = RangeRef::Of(A(at), A(name(pick(kCols), pick(kRows))));
          const CellRef to = A(name(pick(kCols), pick(kRows)));
          what += " move " + RangeAddressText(block) + " to " + CellAddressText(to);
          MoveCells(engine, block, to);
          break;
        }
        default:
          if (row == 0) {
            Enter(at, std::to_string(pick(9)));
          } else {
            const std::string text = formula(column, row);
            what += " " + text;
            Enter(at, text);
          }
          break;
      }
      SCOPED_TRACE(what);
      ExpectHealthy();
      if (HasCycle()) {  // a move made a circular reference: start afresh
        engine.ClearSheet();
        continue;
      }
      const Image incremental = Snapshot();
      ASSERT_EQ(Diff(incremental, from_scratch()), "") << "as left vs evaluated from scratch";
      engine.Recalculate();
      ASSERT_EQ(Diff(Snapshot(), incremental), "") << "a full recalculation vs as left";
    }
  }
}

// A full recalculation runs the order it worked out the last time until a
// formula or the cells' places change. In manual mode values stay stale
// between recalculations, so an order kept too long shows: each step below
// changes the sheet, then one recalculation must give what evaluating from
// scratch gives. The number edit in each step leaves old values behind.
TEST_F(RangeOracle, AKeptOrderIsDroppedWhenFormulasOrPlacesChange) {
  engine.set_manual(true);
  Enter("A1", "1");
  Enter("B1", "+A1");
  Enter("C1", "+A1+1");
  Enter("E1", "@SUM(D1..D3)");
  Enter("F3", "+A1*100");
  engine.Recalculate();
  struct Step {
    std::string what;
    std::function<void()> change;
    bool order_kept;
  };
  const std::vector<Step> steps = {
      {"a number only", [&] { Enter("A1", "5"); }, true},
      {"a formula now depends on a later one",
       [&] {
         Enter("B1", "+C1*2");
         Enter("A1", "6");
       },
       false},
      {"a row inserted above",
       [&] {
         InsertRows(engine, 0, 1, kRowCount);
         Enter("A2", "7");
       },
       false},
      {"a formula moved into a range that comes earlier",
       [&] {
         MoveCells(engine, R("F4", "F4"), A("D3"));
         Enter("A2", "8");
       },
       false},
      {"a number again", [&] { Enter("A2", "9"); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    engine.Recalculate();
    EXPECT_EQ(engine.recalculator().reused_order(), step.order_kept);
    const Image recalculated = Snapshot();
    ASSERT_EQ(Diff(recalculated, EvaluatedFromScratch(*this)), "");
  }
  EXPECT_EQ(Value("E2"), "900");  // the moved formula, inside the range
  EXPECT_EQ(Value("B2"), "20");
}

}  // namespace
}  // namespace planix
