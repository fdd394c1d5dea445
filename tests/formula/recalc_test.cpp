#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "formula_fixture.h"
#include "store/real_number.h"

namespace planix {
namespace {

std::vector<std::string> DependentsOf(Sheet& s, std::string_view address) {
  std::vector<std::string> out;
  s.engine.dependencies().ForEachDependent(s.Node(address), [&](NodeHandle d) {
    out.push_back(CellAddressText(*s.engine.sheet().PositionOf(d)));
  });
  return out;
}

TEST(Recalc, DependentsComeAfterWhatTheyDependOn) {
  Sheet s;
  s.Number("A1", 1);
  s.Enter("B1", "+A1*2");
  s.Enter("C1", "+B1+A1");
  s.Number("A1", 5);
  EXPECT_EQ(s.Value("B1"), "10");
  EXPECT_EQ(s.Value("C1"), "15");  // B1 was evaluated before C1
}

TEST(Recalc, ManualModeEvaluatesOnlyTheEnteredCell) {
  Sheet s;
  s.Number("A1", 1);
  s.Enter("B1", "+A1*2");
  s.Enter("C1", "+B1+A1");
  s.engine.set_manual(true);
  s.Number("A1", 5);
  s.Enter("D1", "+A1+1");
  EXPECT_EQ(s.Value("B1"), "2");
  EXPECT_EQ(s.Value("C1"), "3");
  EXPECT_EQ(s.Value("D1"), "6");
  EXPECT_TRUE(s.engine.needs_recalc());
  s.engine.Recalculate();
  EXPECT_EQ(s.Value("B1"), "10");
  EXPECT_EQ(s.Value("C1"), "15");
  EXPECT_FALSE(s.engine.needs_recalc());
}

TEST(Recalc, CircularReferencesAreCutWhereTheWalkMeetsAVisitedCell) {
  Sheet s;
  // A1 refers to the empty B1 (0): A1 = 1.
  s.Enter("A1", "+B1+1");
  // Entering B1 walks B1 -> A1 -> B1; B1, met again while visited, is
  // finished first, so the list is [B1, A1] and A1 is evaluated first:
  // A1 = B1 + 1 = 0 + 1, then B1 = A1 + 1 = 2.
  s.Enter("B1", "+A1+1");
  EXPECT_EQ(s.Value("A1"), "1");
  EXPECT_EQ(s.Value("B1"), "2");
  // A full recalculation starts at A1: A1 -> B1 -> A1 lists [A1, B1], so
  // B1 = 1 + 1 = 2 and then A1 = 2 + 1 = 3. Each pass evaluates both once
  // and the values grow by 2.
  s.engine.Recalculate();
  EXPECT_EQ(s.Value("A1"), "3");
  EXPECT_EQ(s.Value("B1"), "2");
  s.engine.Recalculate();
  EXPECT_EQ(s.Value("A1"), "5");
  EXPECT_EQ(s.Value("B1"), "4");
  s.Enter("C1", "+C1+1");  // refers to itself: once per pass
  s.engine.Recalculate();
  EXPECT_EQ(s.Value("C1"), "2");
}

TEST(Recalc, RangesAreKeptOnceOrEnterOnlyTheCorners) {
  {
    Sheet s;
    s.Enter("B1", "@SUM(A1..A100)");
    EXPECT_EQ(DependentsOf(s, "A1"), std::vector<std::string>{"B1"});
    EXPECT_EQ(DependentsOf(s, "A100"), std::vector<std::string>{"B1"});
    // One entry for the range; no placeholders inside it.
    EXPECT_EQ(s.engine.dependencies().ranges().size(), 1u);
    EXPECT_EQ(s.store.FindNode(Sheet::At("A50")), 0u);
    BlockHandle a100 = s.store.FindCell(Sheet::At("A100"));
    ASSERT_NE(a100, 0u);
    EXPECT_EQ(s.store.KindOfRecord(a100), CellKind::kBlank);
    s.Number("A50", 7);
    EXPECT_EQ(s.Value("B1"), "7");
    EXPECT_EQ(DependentsOf(s, "A50"), std::vector<std::string>{"B1"});
    EXPECT_TRUE(s.engine.HasDependents(s.Node("A50")));
    // Freed again (an empty source copied over it), it still recalculates
    // the sum.
    ASSERT_TRUE(s.store.FreeCell(Sheet::At("A50")).ok());
    s.engine.RecalcRange(RangeRef::Of(Sheet::At("A50")));
    EXPECT_EQ(s.Value("B1"), "0");
    EXPECT_EQ(s.engine.dependencies().Check(), "");
  }
  {
    Sheet s;
    s.engine.FixManualByNoRecalc();
    s.Enter("B1", "@SUM(A100..A1)");
    EXPECT_EQ(DependentsOf(s, "A1"), std::vector<std::string>{"B1"});
    EXPECT_EQ(DependentsOf(s, "A100"), std::vector<std::string>{"B1"});
    EXPECT_EQ(s.engine.dependencies().ranges().size(), 0u);
    EXPECT_EQ(s.store.FindNode(Sheet::At("A50")), 0u);
    s.Number("A50", 7);
    EXPECT_TRUE(DependentsOf(s, "A50").empty());
    EXPECT_EQ(s.Value("B1"), "0");
    s.engine.Recalculate();
    EXPECT_EQ(s.Value("B1"), "7");
  }
}

// A column of running totals, B(k) = @SUM($A$1..A(k)), over the whole sheet
// with the default budgets: memory grows with the formulas, an edit at the
// top reaches every total, and a full recalculation (its order kept from
// the first) agrees.
TEST(Recalc, RunningTotalsDownTheWholeSheet) {
  Sheet s;
  const uint32_t heap_before = s.memory.HeapFree();
  for (int row = 1; row <= kRowCount; ++row) {
    const std::string r = std::to_string(row);
    s.Number("A" + r, row % 1000);
    s.Formula("B" + r, "@SUM($A$1..A" + r + ")");
  }
  // Two corner links and one range entry per formula (and the links' list
  // of $A$1), nothing per cell inside the ranges.
  EXPECT_LT(heap_before - s.memory.HeapFree(), static_cast<uint32_t>(kRowCount) * 64);
  EXPECT_EQ(s.engine.dependencies().ranges().size(), static_cast<size_t>(kRowCount - 1));
  auto expect_totals = [&](double first) {
    double running = 0;
    for (int row = 1; row <= kRowCount; ++row) {
      running += row == 1 ? first : row % 1000;
      if (row % 97 == 1 || row == kRowCount) {
        ASSERT_EQ(s.Number("B" + std::to_string(row)), running) << row;
      }
    }
  };
  expect_totals(1);
  s.Number("A1", 5000);
  EXPECT_EQ(s.engine.recalculator().evaluated(), static_cast<size_t>(kRowCount));
  expect_totals(5000);
  s.engine.set_manual(true);
  s.Number("A1", 2);
  s.engine.Recalculate();
  EXPECT_FALSE(s.engine.recalculator().reused_order());
  expect_totals(2);
  s.Number("A1", 3);
  s.engine.Recalculate();
  EXPECT_TRUE(s.engine.recalculator().reused_order());
  expect_totals(3);
  s.Formula("C1", "+B8192");  // a new formula: the order is worked out again
  s.engine.Recalculate();
  EXPECT_FALSE(s.engine.recalculator().reused_order());
  EXPECT_EQ(s.Number("C1"), s.Number("B8192"));
  EXPECT_EQ(s.engine.dependencies().Check(), "");
}

// Running totals share one growing reading and add only the rows it lacks;
// each total must still be the double that adding its rows from the top
// gives (values chosen so that any other grouping rounds differently), after
// an edit inside the ranges and in a full recalculation too.
TEST(Recalc, RunningTotalsAddTheirRowsInOrder) {
  Sheet s;
  const double values[] = {1e15, 0.1, -1e15, 0.3, 1e-3, 7e14, -0.7, 3.3e-5, -7e14, 0.01};
  constexpr int kRows = 10;
  // Totals on some rows only, so that a reading grows by several rows at once.
  auto has_total = [](int row) { return row == 2 || row == 5 || row == 6 || row == 10; };
  for (int row = 1; row <= kRows; ++row) {
    const std::string r = std::to_string(row);
    s.Number("A" + r, values[row - 1]);
    if (has_total(row)) s.Formula("B" + r, "@SUM($A$1..A" + r + ")");
  }
  auto expect_totals = [&](const char* when) {
    SCOPED_TRACE(when);
    double running = 0;
    for (int row = 1; row <= kRows; ++row) {
      running += s.Number("A" + std::to_string(row));
      if (!has_total(row)) continue;
      EXPECT_EQ(s.Number("B" + std::to_string(row)), TidyNumber(running).value) << row;
    }
  };
  s.engine.Recalculate();
  expect_totals("full recalculation");
  s.Number("A4", 0.7);
  expect_totals("after an edit inside the ranges");
  s.engine.Recalculate();
  expect_totals("full recalculation with the kept order");
}

TEST(Recalc, DependentsListsKeepTheirOrder) {
  Sheet s;
  s.Number("A1", 1);
  s.Enter("B1", "+A1+A1");  // twice, listed once
  EXPECT_EQ(DependentsOf(s, "A1"), std::vector<std::string>{"B1"});
  s.Enter("C1", "@SUM(A1..A2)+A1");
  s.Enter("D1", "+A1");
  EXPECT_EQ(DependentsOf(s, "A1"), (std::vector<std::string>{"D1", "C1", "B1"}));
  s.Enter("C1", "+A2");  // re-entering drops the old references first
  EXPECT_EQ(DependentsOf(s, "A1"), (std::vector<std::string>{"D1", "B1"}));
  EXPECT_EQ(DependentsOf(s, "A2"), std::vector<std::string>{"C1"});
  s.Number("D1", 3);
  EXPECT_EQ(DependentsOf(s, "A1"), std::vector<std::string>{"B1"});
  ASSERT_TRUE(s.store.EraseCell(Sheet::At("B1")).ok());
  EXPECT_TRUE(DependentsOf(s, "A1").empty());
  EXPECT_EQ(s.engine.dependencies().Check(), "");
  EXPECT_EQ(s.store.CheckStore(), "");
}

TEST(Recalc, ClearingTheSheetStartsTheListsAfresh) {
  Sheet s;
  s.Enter("B1", "@SUM(A1..A5)");
  s.Enter("C1", "@SUM(A1..A5)");
  s.engine.ClearSheet();
  EXPECT_EQ(s.store.FindNode(Sheet::At("A1")), 0u);
  s.Enter("D1", "@SUM(A1..A5)");
  s.Enter("E1", "+A3");
  s.Number("A3", 4);
  EXPECT_EQ(s.Value("D1"), "4");
  EXPECT_EQ(s.Value("E1"), "4");
  EXPECT_EQ(s.engine.dependencies().Check(), "");
}

TEST(Recalc, AnOverflowLeavesNothingStale) {
  Sheet s;
  s.Number("A1", 1);
  for (int row = 2; row <= 10; ++row) {
    s.Enter(std::string("A").append(std::to_string(row)),
            std::string("+A").append(std::to_string(row - 1)).append("+1"));
  }
  s.engine.recalculator().limits().max_depth = 4;
  s.errors.Clear();
  s.Number("A1", 100);
  EXPECT_TRUE(s.engine.recalculator().overflowed());
  EXPECT_EQ(s.errors.message(), "Calc Stack Exceeded");
  EXPECT_TRUE(s.engine.needs_recalc());
  EXPECT_EQ(s.Value("A3"), "102");
  EXPECT_EQ(s.Value("A10"), "10");  // not reached this time
  s.engine.recalculator().limits().max_depth = 0;
  s.Number("A1", 200);
  EXPECT_FALSE(s.engine.recalculator().overflowed());
  EXPECT_EQ(s.Value("A10"), "209");
}

TEST(Recalc, BusyHookFramesEveryPass) {
  Sheet s;
  std::vector<bool> calls;
  s.engine.recalculator().hooks().busy = [&](bool on) { calls.push_back(on); };
  s.Number("A1", 1);
  s.Enter("B1", "+A1");
  calls.clear();
  s.Number("A1", 2);
  s.engine.Recalculate();
  EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));
}

// The oracle: random sheets of formulas over a small grid. After every
// random change the values the incremental recalculation left must equal
// those of a copy of the sheet evaluated from scratch, every formula again
// and again until nothing changes. A formula refers only to cells of lower
// rank, so the sheet has no cycles and the fixpoint is unique.
class Oracle {
 public:
  static constexpr int kCols = 5, kRows = 6;

  explicit Oracle(unsigned seed) : random_(seed) {
    rank_.resize(kCols * kRows);
    std::iota(rank_.begin(), rank_.end(), 0);
    std::shuffle(rank_.begin(), rank_.end(), random_);
  }

  static CellRef CellAt(int i) {
    return CellRef{static_cast<int16_t>(i % kCols), static_cast<int16_t>(i / kCols)};
  }
  static std::string Name(int i) { return CellAddressText(CellAt(i)); }

  // A reference to a random cell of lower rank, or a constant.
  std::string Term(int at) {
    std::vector<int> lower;
    for (int i = 0; i < kCols * kRows; ++i) {
      if (rank_[i] < rank_[at]) lower.push_back(i);
    }
    if (lower.empty() || random_() % 5 == 0) return std::to_string(random_() % 9 + 1);
    return Name(lower[random_() % lower.size()]);
  }
  // A range of cells all of lower rank, or a single term.
  std::string Range(int at) {
    for (int tries = 0; tries < 20; ++tries) {
      int c1 = random_() % kCols, c2 = random_() % kCols, r1 = random_() % kRows,
          r2 = random_() % kRows;
      bool ok = true;
      for (int r = std::min(r1, r2); r <= std::max(r1, r2) && ok; ++r) {
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c)
          ok = ok && rank_[r * kCols + c] < rank_[at];
      }
      if (ok) return Name(r1 * kCols + c1) + ".." + Name(r2 * kCols + c2);
    }
    return Term(at);
  }
  std::string Formula(int at) {
    switch (random_() % 6) {
      case 0:
        return "+" + Term(at) + "*2";
      case 1:
        return "+" + Term(at) + "+" + Term(at) + "-" + Term(at);
      case 2:
        return "@SUM(" + Range(at) + ")";
      case 3:
        return "@IF(" + Term(at) + ">4," + Term(at) + "," + Term(at) + "+100)";
      case 4:
        return "(" + Term(at) + "-" + Term(at) + ")/" + Term(at);
      default:
        return "@SUM(" + Range(at) + "," + Term(at) + ")*" + Term(at);
    }
  }

  void Change(Sheet& s) {
    int at = random_() % (kCols * kRows);
    CellRef cell = CellAt(at);
    switch (random_() % 10) {
      case 0:
        s.Number(Name(at), static_cast<double>(random_() % 20) - 5);
        break;
      case 1:
      case 2:
        s.Number(Name(at), (random_() % 100) / 8.0);
        break;
      case 3:
        s.Enter(Name(at), "label");
        break;
      case 4: {
        StoreResult r = s.store.EraseCell(cell);
        ASSERT_TRUE(r.ok());
        s.engine.AfterEntry(r.node);
        break;
      }
      default:
        s.Formula(Name(at), Formula(at));
        break;
    }
  }

  // Every cell of the grid as the test reads it, in a copy evaluated from
  // scratch.
  static std::vector<std::string> FromScratch(Sheet& s) {
    Sheet copy;
    std::vector<NodeHandle> formulas;
    for (int i = 0; i < kCols * kRows; ++i) {
      CellRef cell = CellAt(i);
      BlockHandle rec = s.store.FindCell(cell);
      if (rec == 0) continue;
      switch (s.store.KindOfRecord(rec)) {
        case CellKind::kRealNumber:
        case CellKind::kIntegerNumber:
          copy.store.StoreNumber(cell, s.store.ValueOf(rec));
          break;
        case CellKind::kLabel:
          copy.store.StoreLabel(cell, s.store.LabelText(rec));
          break;
        case CellKind::kBlank:
          copy.store.StoreBlank(cell);
          break;
        default: {
          std::string text = s.engine.Render(s.CodeAt(Name(i)), false);
          CompileResult c = copy.engine.Compile(text);
          EXPECT_TRUE(c.ok()) << text;
          formulas.push_back(copy.store.StoreFormula(cell, c.code.bytes()).node);
        }
      }
    }
    for (int round = 0; round <= kCols * kRows; ++round) {
      std::vector<std::string> before = Values(copy);
      for (NodeHandle f : formulas) copy.engine.evaluator().EvaluateCell(f);
      if (Values(copy) == before) break;
    }
    return Values(copy);
  }
  static std::vector<std::string> Values(Sheet& s) {
    std::vector<std::string> v;
    for (int i = 0; i < kCols * kRows; ++i) v.push_back(Name(i) + "=" + s.Value(Name(i)));
    return v;
  }

 private:
  std::mt19937 random_;
  std::vector<int> rank_;
};

TEST(Recalc, IncrementalEqualsFromScratch) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Oracle oracle(seed);
    Sheet s;
    for (int step = 0; step < 150; ++step) {
      oracle.Change(s);
      ASSERT_EQ(Oracle::Values(s), Oracle::FromScratch(s)) << "step " << step;
    }
    EXPECT_EQ(s.engine.dependencies().Check(), "");
    EXPECT_EQ(s.store.CheckStore(), "");
  }
}

}  // namespace
}  // namespace planix

namespace planix {
namespace {

TEST(Recalc, DeletedPositionBecomesAnInvalidReference) {
  Sheet s;
  s.Number("A5", 2);
  s.Enter("A10", "+A5*3");
  s.Enter("B10", "@SUM(A5..A7)+1");
  s.Enter("C10", "+A10+1");
  s.engine.InvalidateReferencesTo(s.Node("A5"));
  EXPECT_EQ(s.engine.Render(s.CodeAt("A10")), "+ERR*3");
  EXPECT_EQ(s.engine.Render(s.CodeAt("B10")), "@SUM(ERR..A7)+1");
  EXPECT_EQ(s.Value("A10"), "ERR");
  EXPECT_EQ(s.Value("B10"), "ERR");
  EXPECT_EQ(s.Value("C10"), "ERR");  // recalculated with its dependents
  EXPECT_TRUE(DependentsOf(s, "A5").empty());
  EXPECT_TRUE(DependentsOf(s, "A6").empty());  // the range's interior is gone too
  EXPECT_EQ(s.engine.dependencies().Check(), "");
  EXPECT_TRUE(s.store.DeleteRecord(s.Node("A5")));
  EXPECT_EQ(s.store.CheckStore(), "");
}

// Inside a pass the formulas that read one range share its reading, until
// a result lands in the range.
TEST(Recalc, SharedRangeReadingsFollowResultsStoredIntoTheRange) {
  Sheet s;
  s.Number("A1", 1);
  s.Number("A3", 4);
  s.Enter("B1", "@SUM(A1..A3)");
  s.Enter("A2", "+A1*10");
  s.Enter("C1", "@SUM(A1..A3)");
  Evaluator& e = s.engine.evaluator();
  s.store.StoreNumber(Sheet::At("A1"), 2);  // no recalculation yet
  e.BeginBatch();
  e.EvaluateCell(s.Node("B1"));  // reads A2 = 10
  e.EvaluateCell(s.Node("A2"));  // A2 becomes 20: the reading is stale
  e.EvaluateCell(s.Node("C1"));
  e.EndBatch();
  EXPECT_EQ(s.Value("B1"), "16");
  EXPECT_EQ(s.Value("C1"), "26");
}

}  // namespace
}  // namespace planix
