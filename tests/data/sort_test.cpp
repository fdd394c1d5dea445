#include "data/sort_rows.h"

#include <random>

#include "commands/insert_delete.h"
#include "data/sort_command.h"
#include "data_fixture.h"

namespace planix {
namespace {

struct Sort : DataFixture {
  void Keys(std::string_view data_first, std::string_view data_last, std::string_view key1,
            bool ascending1 = true) {
    data.sort.data = R(data_first, data_last);
    data.sort.keys[0] = SortKey{R(key1, key1), ascending1};
  }
  SortOutcome Run() { return SortRows(engine, data.sort, &jobs); }

  // A1..A5 the keys 3, 'b, 1, 'A and a blank; B1..B5 which row each was.
  void MixedKeys() {
    Enter("A1", "3");
    Enter("A2", "b");
    Enter("A3", "1");
    Enter("A4", "A");
    ASSERT_TRUE(store.StoreBlank(A("A5")).ok());
    for (int r = 1; r <= 5; ++r) Enter("B" + std::to_string(r), std::to_string(r * 10));
  }
};

TEST_F(Sort, MixedKeysOrderNumbersThenEmptyThenTextAndTheRowMovesAlong) {
  struct Case {
    bool ascending;
    const char* keys;
    const char* rows;
  };
  for (const Case& c : {Case{true, "1 3 blank \"A\" \"b\"", "30 10 50 40 20"},
                        Case{false, "\"b\" \"A\" blank 3 1", "20 40 50 10 30"}}) {
    SCOPED_TRACE(c.ascending ? "ascending" : "descending");
    engine.ClearSheet();
    MixedKeys();
    Keys("A1", "B5", "A1", c.ascending);
    EXPECT_EQ(Run(), SortOutcome::kSorted);
    EXPECT_EQ(Column("A", 1, 5), c.keys);
    EXPECT_EQ(Column("B", 1, 5), c.rows);
    ExpectHealthy();
  }
}

TEST_F(Sort, ErrKeysSitBetweenNumbersAndEmptyKeysAndTextIsComparedWithoutPrefix) {
  Enter("A1", "^b");
  Enter("A2", "@ERR");
  Enter("A3", "\"a");
  Enter("A4", "7");
  Enter("A5", "+\"c\"");  // a text formula sorts by its string
  Keys("A1", "A5", "A1");
  ASSERT_EQ(Run(), SortOutcome::kSorted);
  EXPECT_EQ(Column("A", 1, 5), "7 ERR \"a\" \"b\" \"c\"");
}

TEST_F(Sort, SecondKeyOrdersOnlyRowsWithEqualFirstKeysAndEqualRowsKeepTheirOrder) {
  // A: group, B: second key, C: original row.
  const char* rows[][2] = {{"2", "5"}, {"1", "9"}, {"2", "1"}, {"1", "9"}, {"2", "3"}, {"1", "4"}};
  for (int r = 0; r < 6; ++r) {
    Enter("A" + std::to_string(r + 1), rows[r][0]);
    Enter("B" + std::to_string(r + 1), rows[r][1]);
    Enter("C" + std::to_string(r + 1), std::to_string(r + 1));
  }
  Keys("A1", "C6", "A1");
  data.sort.keys[1] = SortKey{R("B1", "B1"), false};
  // A third key without a second is never reached; here the second is set.
  data.sort.keys[2] = SortKey{R("C1", "C1"), false};
  ASSERT_EQ(Run(), SortOutcome::kSorted);
  EXPECT_EQ(Column("A", 1, 6), "1 1 1 2 2 2");
  EXPECT_EQ(Column("B", 1, 6), "9 9 4 5 3 1");
  // The third key (descending) orders the two rows whose first two keys tie.
  EXPECT_EQ(Column("C", 1, 6), "4 2 6 1 5 3");

  data.sort.keys[1] = SortKey{};  // the third key is now ignored: ties keep their order
  ASSERT_EQ(Run(), SortOutcome::kSorted);
  EXPECT_EQ(Column("C", 1, 6), "4 2 6 1 5 3");
  data.sort.keys[0].ascending = false;
  ASSERT_EQ(Run(), SortOutcome::kSorted);
  EXPECT_EQ(Column("C", 1, 6), "1 5 3 4 2 6");
}

TEST_F(Sort, FormulasOutsideKeepTheirAddressesAndFormulasInsideFollowTheirRow) {
  Enter("A1", "30");
  Enter("A2", "10");
  Enter("A3", "20");
  Enter("B1", "+A1*2");     // inside, names its own row
  Enter("B2", "+A2*2");
  Enter("B3", "+A3*2");
  Enter("D1", "+A3");       // outside, names the third row
  Enter("D2", "@SUM(A1..A2)");  // outside, a range over the first two rows
  Enter("D3", "+B1");
  Keys("A1", "B3", "A1");
  ASSERT_EQ(Run(), SortOutcome::kSorted);
  engine.Recalculate();
  EXPECT_EQ(Column("A", 1, 3), "10 20 30");
  EXPECT_EQ(Column("B", 1, 3), "20 40 60");
  EXPECT_EQ(Edit("B1"), "+A1*2");
  EXPECT_EQ(Edit("B3"), "+A3*2");
  EXPECT_EQ(Edit("D1"), "+A3");
  EXPECT_EQ(Value("D1"), "30");
  EXPECT_EQ(Value("D2"), "30");
  EXPECT_EQ(Value("D3"), "20");
  ExpectHealthy();
  // The dependents lists follow: a change to the new A3 reaches D1 and D2.
  Enter("A1", "1");
  EXPECT_EQ(Value("D2"), "21");
  Enter("A3", "5");
  EXPECT_EQ(Value("D1"), "5");
  ExpectRecalculated();
}

TEST_F(Sort, AKeyOutsideTheDataRangeIsRefusedBeforeAnythingMoves) {
  Enter("A1", "2");
  Enter("A2", "1");
  Enter("C1", "1");
  Enter("C2", "2");
  Keys("A1", "B2", "C1");
  EXPECT_EQ(Run(), SortOutcome::kKeyOutside);
  data.sort.keys[0] = SortKey{R("A1", "A1"), true};
  data.sort.keys[1] = SortKey{R("C1", "C1"), true};
  EXPECT_EQ(Run(), SortOutcome::kKeyOutside);
  EXPECT_EQ(Column("A", 1, 2), "2 1");
  data.sort.keys[0] = SortKey{};
  EXPECT_EQ(Run(), SortOutcome::kNotReady);
}

TEST_F(Sort, NoHeapForTheWorkingArraysSortsNothing) {
  Enter("A1", "2");
  Enter("A2", "1");
  Keys("A1", "A2", "A1");
  memory.FailAllocationsAfter(0);
  EXPECT_EQ(Run(), SortOutcome::kOutOfMemory);
  memory.FailAllocationsAfter(1);
  EXPECT_EQ(Run(), SortOutcome::kTooLarge);
  memory.FailAllocationsAfter(-1);
  EXPECT_EQ(Column("A", 1, 2), "2 1");
  EXPECT_FALSE(errors.error());
  ExpectHealthy();
}

TEST_F(Sort, TheRangesFollowInsertedRows) {
  Keys("A2", "B5", "B2");
  ASSERT_TRUE(InsertRows(engine, 0, 2).ok());
  EXPECT_EQ(data.sort.data, R("A4", "B7"));
  EXPECT_EQ(data.sort.keys[0].range, R("B4", "B4"));
}

// 8192 rows by two keys, against std::stable_sort of the same rows; also
// on input already in order and on all-equal keys (both stay as they are).
TEST_F(Sort, AWholeColumnOfRowsByTwoKeys) {
  std::mt19937 rng(8192);
  engine.set_manual(true);
  std::vector<std::tuple<int, std::string, int>> rows;
  for (int r = 0; r < kRowCount; ++r) {
    const int a = static_cast<int>(rng() % 50);
    const std::string b = std::string(1, static_cast<char>('a' + rng() % 26));
    ASSERT_TRUE(store.StoreNumber(At(0, r), a).ok());
    ASSERT_TRUE(store.StoreLabel(At(1, r), b).ok());
    ASSERT_TRUE(store.StoreNumber(At(2, r), r).ok());
    rows.emplace_back(a, b, r);
  }
  data.sort.data = Span(0, 0, 2, kRowCount - 1);
  data.sort.keys[0] = SortKey{Span(0, 0, 0, 0), true};
  data.sort.keys[1] = SortKey{Span(1, 0, 1, 0), false};
  ASSERT_EQ(Run(), SortOutcome::kSorted);
  std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) {
    if (std::get<0>(x) != std::get<0>(y)) return std::get<0>(x) < std::get<0>(y);
    return std::get<1>(x) > std::get<1>(y);
  });
  auto check = [&] {
    for (int r = 0; r < kRowCount; ++r) {
      ASSERT_EQ(store.ValueAt(At(2, r)), std::get<2>(rows[static_cast<size_t>(r)])) << "row " << r;
    }
  };
  check();
  ASSERT_EQ(Run(), SortOutcome::kSorted);  // in order already
  check();
  data.sort.keys[0] = SortKey{Span(1, 0, 1, 0), true};
  data.sort.keys[1] = SortKey{};
  data.sort.data = Span(1, 0, 2, 99);
  for (int r = 0; r < 100; ++r) ASSERT_TRUE(store.StoreLabel(At(1, r), "same").ok());
  ASSERT_EQ(Run(), SortOutcome::kSorted);
  check();
  ExpectHealthy();
}

TEST_F(Sort, EscStopsTheSortWithEveryRowStillThere) {
  engine.set_manual(true);
  for (int r = 0; r < 5000; ++r) ASSERT_TRUE(store.StoreNumber(At(0, r), 5000 - r).ok());
  data.sort.data = Span(0, 0, 0, 4999);
  data.sort.keys[0] = SortKey{Span(0, 0, 0, 0), true};
  jobs.break_after = 1;
  EXPECT_EQ(Run(), SortOutcome::kStopped);
  std::vector<bool> seen(5001, false);
  for (int r = 0; r < 5000; ++r) seen[static_cast<size_t>(store.ValueAt(At(0, r)))] = true;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 5000);
  ExpectHealthy();
}

TEST_F(Sort, TheMenuSetsRangesAndOrdersThenGoSortsWithWaitAndBeep) {
  Enter("A1", "1");
  Enter("A2", "3");
  Enter("A3", "2");
  Enter("C1", "+A1");
  // D-Range, P(1-key with order "d", Go.
  dialogue.choices = {1, 2, 7};
  dialogue.ranges = {R("A1", "A3"), R("A2", "A2")};
  dialogue.texts = {"d"};
  EXPECT_EQ(SortCommand(context), MenuAfter::kClose);
  EXPECT_EQ(Column("A", 1, 3), "3 2 1");
  EXPECT_EQ(Value("C1"), "3");  // recalculated (automatic mode)
  EXPECT_EQ(dialogue.offered_texts, std::vector<std::string>{"A"});
  EXPECT_EQ(jobs.busy_texts, std::vector<std::string>{"# WAIT #"});
  EXPECT_FALSE(jobs.busy);
  EXPECT_EQ(jobs.beeps, 1);
  EXPECT_FALSE(data.sort.keys[0].ascending);

  // Go without a key stays in the menu; Reset unsets; Quit leaves.
  dialogue.choices = {6, 7, 8};
  EXPECT_EQ(SortCommand(context), MenuAfter::kClose);
  EXPECT_FALSE(data.sort.data.IsSet());
  EXPECT_EQ(jobs.beeps, 1);

  // A key outside: an error box and the menu stays.
  data.sort.data = R("A1", "A3");
  data.sort.keys[0].range = R("B1", "B1");
  dialogue.choices = {7, 8};
  SortCommand(context);
  EXPECT_EQ(dialogue.errors, std::vector<std::string>{std::string(kSortKeyOutsideMessage)});
}

}  // namespace
}  // namespace planix
