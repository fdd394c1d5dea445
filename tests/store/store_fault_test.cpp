// Fault injection: every allocation of a mixed sequence of stores is made to
// fail in turn. After each failure the store must pass its consistency check
// and hold every cell stored before, unchanged.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "store/cell_store.h"

namespace planix {
namespace {

// MakeOps casts rng() % 9 to this type, so the values must run from 0 without gaps and the modulus
// must follow the number of kinds.
enum class OpKind {
  kNumber,
  kLabel,
  kFormula,
  kStringFormula,
  kBlank,
  kErase,
  kFree,
  kPlaceholder,
  kLink
};

// Which fields count depends on kind: value for numbers and number formulas, text for labels and
// string formulas, code_length for both formula kinds.
struct Op {
  OpKind kind;
  CellRef cell;
  double value = 0;
  std::string text;
  int code_length = 0;
};

// What the store must hold for one cell. The dependents count belongs to the cell rather than its
// content, so it outlives a change of kind.
struct Expected {
  CellKind kind = CellKind::kBlank;
  double value = 0;
  std::string text;  // label text with prefix, or a string formula's string
  int dependents = 0;
};

using Oracle = std::map<std::pair<int, int>, Expected>;  // (row, column) -> cell with a record

// The seed is fixed and the list is built once per pool setup, so each limit replays the same
// operations.
std::vector<Op> MakeOps() {
  std::mt19937 rng(2024);
  std::vector<Op> ops;
  for (int i = 0; i < 160; ++i) {
    Op op;
    op.kind = static_cast<OpKind>(rng() % 9);
    // Rows over three row groups, columns enough to need several node pages;
    // repeats hit existing cells.
    op.cell = CellRef{static_cast<int16_t>(rng() % 30), static_cast<int16_t>((rng() % 12) * 17)};
    // Half the values are whole numbers up to 49999, which fall on both sides of the integer cell
    // bound; the sevenths are mostly fractions and need real records.
    op.value = (rng() % 2) ? static_cast<double>(rng() % 50000) : (rng() % 100000) / 7.0;
    op.text = std::string(1 + rng() % 60, static_cast<char>('a' + rng() % 26));
    op.code_length = 3 + static_cast<int>(rng() % 60);
    ops.push_back(op);
  }
  return ops;
}

// Builds n + 1 bytes with the length n in front and 3 at the end: Code(5) gives 5, 0, 0, 0, 0, 3.
std::vector<uint8_t> Code(int n) {
  std::vector<uint8_t> code(n + 1, 0);
  code[0] = static_cast<uint8_t>(n);
  code[n] = 3;
  return code;
}

int CountDependents(CellStore& store, BlockHandle rec) {
  int count = 0;
  store.ForEachDependent(rec, [&](NodeHandle) {
    ++count;
    return true;
  });
  return count;
}

// Applies one operation; returns false when it failed (and changed nothing).
bool Apply(CellStore& store, const Op& op, Oracle& oracle) {
  // The key is (row, column), the reverse of the CellRef field order.
  auto key = std::make_pair(static_cast<int>(op.cell.row), static_cast<int>(op.cell.column));
  // Looks before indexing, because oracle[key] would insert an entry for a cell that has no
  // record.
  auto carried = [&] { return oracle.count(key) ? oracle[key].dependents : 0; };
  switch (op.kind) {
    case OpKind::kNumber: {
      if (!store.StoreNumber(op.cell, op.value).ok()) return false;
      CellKind kind = IsIntegerCellValue(TidyNumber(op.value).value) ? CellKind::kIntegerNumber
                                                                     : CellKind::kRealNumber;
      oracle[key] = {kind, TidyNumber(op.value).value, "", carried()};
      return true;
    }
    case OpKind::kLabel:
      if (!store.StoreLabel(op.cell, op.text).ok()) return false;
      // The text goes in without a prefix and is expected back with an apostrophe in front.
      oracle[key] = {CellKind::kLabel, 0, "'" + op.text, carried()};
      return true;
    case OpKind::kFormula:
      if (!store.StoreFormula(op.cell, Code(op.code_length), {.value = op.value}).ok())
        return false;
      oracle[key] = {CellKind::kNumberFormula, TidyNumber(op.value).value, "", carried()};
      return true;
    case OpKind::kStringFormula: {
      StoreResult r = store.StoreFormula(op.cell, Code(op.code_length));
      if (!r.ok()) return false;
      oracle[key] = {CellKind::kNumberFormula, 0, "", carried()};
      // The string is the evaluator's: failing to keep it leaves a string
      // formula without a string, which is consistent too.
      bool kept = store.SetFormulaString(r.record, op.text);
      // Set whether or not the string was kept. When it was not, Apply returns false although the
      // cell has changed, and the caller then checks the store against this updated entry.
      oracle[key].kind = CellKind::kStringFormula;
      oracle[key].text = kept ? op.text : "";
      return kept;
    }
    // Both leave a blank record behind, even where the cell had none before; only kFree can remove
    // one.
    case OpKind::kBlank:
    case OpKind::kErase:
      if (!(op.kind == OpKind::kBlank ? store.StoreBlank(op.cell) : store.EraseCell(op.cell))
               .ok()) {
        return false;
      }
      oracle[key] = {CellKind::kBlank, 0, "", carried()};
      return true;
    case OpKind::kFree: {
      if (!store.FreeCell(op.cell).ok()) return false;
      // A cell that others depend on keeps a blank record to carry its links, so freeing it must
      // not lose them.
      if (carried() > 0) {
        oracle[key] = {CellKind::kBlank, 0, "", carried()};
      } else {
        oracle.erase(key);
      }
      return true;
    }
    case OpKind::kPlaceholder:
      if (store.GetOrCreateCell(op.cell) == 0) return false;
      // An existing cell must keep its content; only a new one is expected to be blank.
      if (!oracle.count(key)) oracle[key] = {CellKind::kBlank, 0, "", 0};
      return true;
    case OpKind::kLink: {
      BlockHandle rec = store.FindCell(op.cell);
      if (rec == 0) return true;
      NodeHandle dependent = store.FindNode(op.cell);
      // The new link takes the current list as its continuation and is installed only once its id
      // is known to be nonzero. A failed allocation thus leaves the old list in place. The cell is
      // linked as its own dependent, which is enough to exercise the list.
      uint32_t id = store.NewLink(dependent, store.DependentsWord(rec));
      if (id == 0) return false;
      store.SetDependents(rec, id, false);
      ++oracle[key].dependents;
      return true;
    }
  }
  return true;
}

void ExpectMatches(CellStore& store, const Oracle& oracle) {
  for (const auto& [pos, e] : oracle) {
    SCOPED_TRACE(CellAddressText(
        CellRef{static_cast<int16_t>(pos.second), static_cast<int16_t>(pos.first)}));
    BlockHandle rec =
        store.FindCell(CellRef{static_cast<int16_t>(pos.second), static_cast<int16_t>(pos.first)});
    ASSERT_NE(rec, 0u) << "cell lost";
    ASSERT_EQ(store.KindOfRecord(rec), e.kind);
    if (e.kind == CellKind::kLabel) {
      ASSERT_EQ(store.LabelText(rec), e.text);
    }
    if (e.kind == CellKind::kStringFormula) {
      ASSERT_EQ(store.FormulaString(rec), e.text);
    }
    if (IsNumericKind(e.kind)) {
      ASSERT_EQ(store.ValueOf(rec), e.value);
    }
    ASSERT_EQ(CountDependents(store, rec), e.dependents);
  }
}

// Returns void because ASSERT macros need that, so failures are counted through the pointer.
void RunWithLimit(const std::vector<Op>& ops, const PoolOptions& options, int64_t limit,
                  int* failures) {
  ErrorState errors;
  MemoryManager memory(errors, options);
  CellStore store(memory, errors);
  Oracle oracle;
  // Set after the store is built, so the limit counts only allocations made by the operations.
  memory.FailAllocationsAfter(limit);
  for (size_t i = 0; i < ops.size(); ++i) {
    // Clearing before each operation ensures that the flags and message checked after a failure
    // come from that operation.
    errors.Clear();
    if (Apply(store, ops[i], oracle)) continue;
    ++*failures;
    SCOPED_TRACE("limit " + std::to_string(limit) + ", operation " + std::to_string(i));
    ASSERT_TRUE(errors.out_of_memory());
    ASSERT_TRUE(errors.error());
    ASSERT_FALSE(errors.message().empty());
    ASSERT_EQ(store.CheckStore(), "");
    ExpectMatches(store, oracle);
  }
  // With memory back, the store goes on working.
  memory.FailAllocationsAfter(-1);
  errors.Clear();
  // This cell lies outside the columns and rows MakeOps uses, so the store has to add a new cell
  // rather than reuse one.
  ASSERT_TRUE(store.StoreNumber(CellRef{200, 8000}, 1.25).ok());
  ASSERT_EQ(store.CheckStore(), "");
  ExpectMatches(store, oracle);
}

void FailEveryAllocationInTurn(const PoolOptions& options) {
  std::vector<Op> ops = MakeOps();
  // Limit 0 hits the first allocation. Raising it by one moves the failure along until a run has
  // none, which means that the limit has passed the last allocation.
  int limit = 0;
  for (;; ++limit) {
    int failures = 0;
    RunWithLimit(ops, options, limit, &failures);
    // An ASSERT inside RunWithLimit leaves only that function, so the loop has to stop itself at
    // the first broken limit.
    if (::testing::Test::HasFatalFailure()) return;
    if (failures == 0) break;
  }
  // Guards against a sequence that hardly allocates and would pass without testing much.
  EXPECT_GT(limit, 150);  // every allocation of the sequence was made to fail once
}

TEST(StoreFaults, EmsPool) {
  FailEveryAllocationInTurn(PoolOptions{});
}

TEST(StoreFaults, NoPool) {
  PoolOptions o;
  o.refuse_ems = true;
  FailEveryAllocationInTurn(o);
}

// Running out for real (a small pool) behaves the same way.
TEST(StoreFaults, ExhaustedPoolKeepsEveryCell) {
  ErrorState errors;
  PoolOptions o;
  o.ems_pages = 2;
  MemoryManager memory(errors, o);
  CellStore store(memory, errors);
  Oracle oracle;
  int failures = 0;
  for (int i = 0; i < 4000; ++i) {
    errors.Clear();
    Op op;
    op.kind = OpKind::kLabel;
    // Each i gets a cell of its own, for instance 201 gives column 1, row 1, so no label replaces
    // another and the pool only fills up.
    op.cell = CellRef{static_cast<int16_t>(i % 200), static_cast<int16_t>(i / 200)};
    op.text = std::string(1 + i % 50, 'x');
    // The loop goes on after a failure, since a shorter label may still fit where a longer one did
    // not.
    if (!Apply(store, op, oracle)) {
      ++failures;
      ASSERT_EQ(errors.message(), "Unable to Allocate Cell");
      ASSERT_TRUE(errors.out_of_memory());
    }
  }
  EXPECT_GT(failures, 0);
  // The failures must come from a pool that is nearly used up, not from one that refuses while
  // much is still free.
  EXPECT_LE(memory.PoolFree(), 9000u + 64u);
  EXPECT_EQ(store.CheckStore(), "");
  ExpectMatches(store, oracle);
}

}  // namespace
}  // namespace planix
