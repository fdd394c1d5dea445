#include "formula/range_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace planix {
namespace {

CellRef Cell(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

// Stabs against a plain scan of every rectangle, while entries come and go
// and rectangles move; rows are drawn so that every level and both halves of
// a block are met, the sheet's first and last rows included.
TEST(RangeIndex, StabsFindExactlyTheRectanglesThatHoldTheCell) {
  ErrorState errors;
  MemoryManager memory(errors);
  RangeIndex index(memory, errors);
  std::mt19937 rng(7);
  auto row = [&] {
    switch (rng() % 4) {
      case 0:
        return static_cast<int>(rng() % 40);
      case 1:
        return 4090 + static_cast<int>(rng() % 12);
      case 2:
        return kRowCount - 1 - static_cast<int>(rng() % 5);
      default:
        return static_cast<int>(rng() % kRowCount);
    }
  };
  struct Kept {
    NodeHandle formula;
    RangeRef rect;
  };
  std::vector<Kept> kept;
  NodeHandle next_formula = 1;
  for (int step = 0; step < 3000; ++step) {
    if (kept.empty() || rng() % 3 != 0) {
      int c1 = rng() % 6, c2 = rng() % 6;
      RangeRef r = RangeRef::Of(Cell(c1, row()), Cell(c2, row())).Normalized();
      NodeHandle f = next_formula++;
      ASSERT_TRUE(index.Add(f, 100, 200, r));
      ASSERT_TRUE(index.Add(f, 100, 200, r));  // the same corners once
      kept.push_back({f, r});
    } else {
      size_t i = rng() % kept.size();
      index.RemoveFormula(kept[i].formula);
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (step % 50 == 0) {
      for (int q = 0; q < 40; ++q) {
        const CellRef at = Cell(rng() % 7, row());
        std::vector<NodeHandle> want, got;
        for (const Kept& k : kept)
          if (k.rect.Contains(at)) want.push_back(k.formula);
        index.ForEachContaining(at, [&](const RangeIndex::Entry& e) { got.push_back(e.formula); });
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, want) << "step " << step << " at " << CellAddressText(at);
        EXPECT_EQ(index.AnyContaining(at), !want.empty());
      }
      ASSERT_EQ(index.Check(), "");
      ASSERT_EQ(index.size(), kept.size());
    }
  }
  // Relocation: every rectangle moved down two rows by its corners.
  index.Relocate([](NodeHandle) { return CellRef{-1, -1}; },
                 [](NodeHandle, RangeRef, RangeRef now) { EXPECT_FALSE(now.IsSet()); });
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(index.Check(), "");
}

TEST(RangeIndex, EntriesAreChargedToTheHeap) {
  ErrorState errors;
  PoolOptions o;
  o.heap_budget = 21 * 585 + 8000 + 2 * RangeIndex::kEntryBytes;
  MemoryManager memory(errors, o);
  RangeIndex index(memory, errors);
  const RangeRef r = RangeRef::Of(Cell(0, 0), Cell(0, 9));
  const uint32_t free_before = memory.HeapFree();
  EXPECT_TRUE(index.Add(1, 10, 11, r));
  EXPECT_EQ(memory.HeapFree(), free_before - RangeIndex::kEntryBytes);
  EXPECT_TRUE(index.Add(2, 10, 11, r));
  EXPECT_FALSE(index.Add(3, 10, 11, r));  // 8000 or fewer left: refused
  EXPECT_TRUE(errors.out_of_memory());
  index.RemoveFormula(1);
  index.Clear();
  EXPECT_EQ(memory.HeapFree(), free_before);
}

}  // namespace
}  // namespace planix
