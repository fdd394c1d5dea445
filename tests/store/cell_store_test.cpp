/*
 * Exercises the cell store against its memory manager and error state. A position on the sheet
 * gets a node, and the node refers to a record holding the contents; replacing the contents swaps
 * the record but keeps the node, so dependents recorded on the old record have to move to the new
 * one. The tests therefore compare node and record handles as well as values, and watch the free
 * byte counts of pool and heap for leaks. Many end with CheckStore, which returns an empty string
 * when it finds nothing wrong. A long random run compares lookups and range walks with a plain
 * map.
 */
#include "store/cell_store.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace planix {
namespace {

// A FormulaCode of n + 1 bytes: n, 0, filler, the end opcode 3.
std::vector<uint8_t> Code(int n) {
  // The first byte counts the bytes after it, so n must be at least 2 to keep the zero and the end
  // opcode apart, and at most 255 to fit the byte.
  std::vector<uint8_t> code(n + 1, 23);
  code[0] = static_cast<uint8_t>(n);
  code[1] = 0;
  code[n] = 3;
  return code;
}

// Does no range check, so tests can also build positions off the sheet, such as column -1 or row
// 8192.
CellRef At(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

class StoreTest : public ::testing::Test {
 protected:
  // The order of these three members matters: the memory manager is built on errors and the store
  // on both, and destruction runs in reverse.
  ErrorState errors;
  MemoryManager memory{errors};
  CellStore store{memory, errors};

  CellKind KindAt(CellRef cell) { return store.KindOfRecord(store.FindCell(cell)); }
};

TEST_F(StoreTest, RecordSizesByKind) {
  struct Case {
    const char* name;
    // Deferred in a lambda so that the loop can read the free pool just before the store call
    // runs.
    std::function<StoreResult()> store_it;
    CellKind kind;
    // Bytes of the record before rounding. The formula cases hold the 10 bytes of Code(9) and come
    // to 24, so 14 bytes are not code.
    uint32_t size;
  };
  std::vector<uint8_t> code = Code(9);
  const Case cases[] = {
      {"real", [&] { return store.StoreNumber(At(0, 0), 12.5); }, CellKind::kRealNumber, 14},
      {"integer", [&] { return store.StoreNumber(At(0, 1), 12.0); }, CellKind::kIntegerNumber, 10},
      {"label", [&] { return store.StoreLabel(At(0, 2), "abc"); }, CellKind::kLabel, 13},
      {"blank", [&] { return store.StoreBlank(At(0, 3)); }, CellKind::kBlank, 8},
      {"number formula", [&] { return store.StoreFormula(At(0, 4), code); },
       CellKind::kNumberFormula, 24},
      {"string formula",
       [&] { return store.StoreFormula(At(0, 5), code, {.kind = CellKind::kStringFormula}); },
       CellKind::kStringFormula, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t before = memory.PoolFree();
    StoreResult r = c.store_it();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(store.KindOfRecord(r.record), c.kind);
    EXPECT_EQ(store.RecordSizeOf(r.record), c.size);
    // The pool is charged in multiples of 4: a 14-byte record costs 16, a 10-byte one 12. Storing
    // into the first node costs 588 bytes more, so the first case takes 16 + 588 = 604.
    EXPECT_EQ(before - memory.PoolFree(), (c.size + 3) / 4 * 4 + (r.node == 1 ? 588u : 0u));
  }
  EXPECT_EQ(store.CheckStore(), "");
}

TEST_F(StoreTest, NumbersTakeTheIntegerFormOnlyWhenWholeAndSmall) {
  // The integer form ends at 32766 on either side of zero; 32767 and -32767 are whole but already
  // become real numbers.
  const std::pair<double, CellKind> cases[] = {
      {12.0, CellKind::kIntegerNumber},     {32766.0, CellKind::kIntegerNumber},
      {-32766.0, CellKind::kIntegerNumber}, {32767.0, CellKind::kRealNumber},
      {-32767.0, CellKind::kRealNumber},    {12.5, CellKind::kRealNumber},
      {0.1, CellKind::kRealNumber},
  };
  int row = 0;
  for (auto [value, kind] : cases) {
    SCOPED_TRACE(value);
    ASSERT_TRUE(store.StoreNumber(At(1, row), value).ok());
    EXPECT_EQ(KindAt(At(1, row)), kind);
    // Compared with the tidied value, not the raw literal, so the check also holds where tidying
    // changes a number.
    EXPECT_EQ(store.ValueAt(At(1, row)), TidyNumber(value).value);
    ++row;
  }
  // Not a sheet number: nothing is stored.
  EXPECT_EQ(store.StoreNumber(At(2, 0), 1e39).status, StoreStatus::kInvalid);
  EXPECT_TRUE(errors.error());
  // The refusal comes before a node is made, so the position stays wholly empty.
  EXPECT_EQ(store.FindNode(At(2, 0)), 0u);
}

TEST_F(StoreTest, DatesAreStoredAsTheirSerial) {
  ASSERT_TRUE(store.StoreDate(At(0, 0), "3 / 4", DateOrder::kMonthDayYear).ok());
  EXPECT_EQ(store.ValueAt(At(0, 0)), 36589);  // 4 March 2000
  // The serial is whole, but 36589 is above the 32766 limit of the integer form.
  EXPECT_EQ(KindAt(At(0, 0)), CellKind::kRealNumber);
  ASSERT_TRUE(store.StoreDate(At(0, 1), "3/4/00", DateOrder::kDayMonthYear).ok());
  EXPECT_EQ(store.ValueAt(At(0, 1)), 36619);  // 3 April 2000
}

TEST_F(StoreTest, AddressesOffTheSheetAreOutOfRange) {
  const CellRef bad[] = {At(256, 0), At(0, 8192), At(-1, 0), At(0, -1)};
  for (CellRef cell : bad) {
    SCOPED_TRACE(cell.column * 100000 + cell.row);
    // Cleared before each call, so that the message checked next must come from that call and not
    // from an earlier one.
    errors.Clear();
    EXPECT_EQ(store.StoreNumber(cell, 1).status, StoreStatus::kOutOfRange);
    EXPECT_EQ(errors.message(), "Out of Range");
    errors.Clear();
    EXPECT_EQ(store.GetOrCreateNode(cell), 0u);
    EXPECT_EQ(errors.message(), "Out of Range");
    EXPECT_EQ(store.FindNode(cell), 0u);
  }
  // None of the refused calls may leave a node behind.
  EXPECT_EQ(memory.nodes_in_use(), 0);
  errors.Clear();
  EXPECT_TRUE(store.StoreNumber(At(255, 8191), 1).ok());
  EXPECT_EQ(store.used_extent(), At(255, 8191));
}

TEST_F(StoreTest, LabelsGetThePrefixAndAreCutAt240) {
  store.StoreLabel(At(0, 0), "abc");
  EXPECT_EQ(store.LabelText(store.FindCell(At(0, 0))), "'abc");
  store.StoreLabel(At(0, 1), "^abc");
  EXPECT_EQ(store.LabelText(store.FindCell(At(0, 1))), "^abc");
  store.StoreLabel(At(0, 2),
                   "\xAE"
                   "x");
  EXPECT_EQ(store.LabelText(store.FindCell(At(0, 2))),
            "\xAE"
            "x");
  store.set_default_label_prefix('"');
  store.StoreLabel(At(0, 3), "");
  EXPECT_EQ(store.LabelText(store.FindCell(At(0, 3))), "\"");
  // The limit of 240 includes the added prefix, so 239 of the 300 characters remain.
  store.StoreLabel(At(0, 4), std::string(300, 'x'));
  EXPECT_EQ(store.LabelText(store.FindCell(At(0, 4))), "\"" + std::string(239, 'x'));
  store.StoreLabel(At(0, 5), "'" + std::string(300, 'y'));
  EXPECT_EQ(store.LabelText(store.FindCell(At(0, 5))).size(), 240u);
  EXPECT_EQ(store.CheckStore(), "");
}

TEST_F(StoreTest, FormatIsKeptOrTakenFromTheGlobalDefault) {
  store.set_global_format(0x12);
  store.StoreNumber(At(0, 0), 1);
  EXPECT_EQ(store.FormatAt(At(0, 0)), 0x12);
  // Storing over the cell without naming a format keeps this one; a format passed to the store
  // call, as with 0x23 below, replaces it.
  store.SetFormat(store.FindCell(At(0, 0)), 0x7F);
  store.StoreLabel(At(0, 0), "x");
  EXPECT_EQ(store.FormatAt(At(0, 0)), 0x7F);
  store.StoreNumber(At(0, 0), 2, 0x23);
  EXPECT_EQ(store.FormatAt(At(0, 0)), 0x23);
  EXPECT_EQ(store.FormatAt(At(5, 5)), 0x12);  // no cell: the global default
  store.EraseCell(At(0, 0));
  // Erasing leaves a blank record with format 0xFF, not the global default 0x12 that a position
  // without a cell reports.
  EXPECT_EQ(store.FormatAt(At(0, 0)), 0xFF);
  EXPECT_EQ(KindAt(At(0, 0)), CellKind::kBlank);
}

TEST_F(StoreTest, ProtectedCellsRefuseUnderGlobalProtection) {
  store.StoreNumber(At(0, 0), 5);  // 0xFF: protected
  // 0x7F differs from 0xFF only in the top bit, and this cell still takes a new value once
  // protection is on.
  store.StoreNumber(At(1, 0), 6, 0x7F);
  store.set_protection(true);
  EXPECT_EQ(store.StoreLabel(At(0, 0), "x").status, StoreStatus::kProtected);
  EXPECT_EQ(errors.message(), "Protected Cell");
  EXPECT_EQ(store.ValueAt(At(0, 0)), 5);
  EXPECT_EQ(store.FreeCell(At(0, 0)).status, StoreStatus::kProtected);
  EXPECT_NE(store.FindCell(At(0, 0)), 0u);
  errors.Clear();
  EXPECT_TRUE(store.StoreNumber(At(1, 0), 7).ok());
  store.set_bulk_load(true);  // loading a file ignores protection
  EXPECT_TRUE(store.StoreNumber(At(0, 0), 8).ok());
}

TEST_F(StoreTest, ReplaceHookSeesTheOldRecordAndDependentsCarryOver) {
  std::vector<std::pair<NodeHandle, CellKind>> calls;
  // The hook runs while the old record is still readable, so it can look up the kind being
  // replaced. Returning true lets the store go ahead.
  store.set_replace_hook([&](NodeHandle node, BlockHandle old) {
    calls.emplace_back(node, store.KindOfRecord(old));
    return true;
  });
  StoreResult first = store.StoreNumber(At(3, 3), 1.5);
  EXPECT_TRUE(calls.empty());  // a new cell has nothing to replace
  NodeHandle formula = store.GetOrCreateNode(At(9, 9));
  // With true, the dependents word is the node handle of the one dependent; with false, as further
  // down, it is the head of a list of links.
  store.SetDependents(first.record, formula, true);

  StoreResult second = store.StoreLabel(At(3, 3), "now text");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::make_pair(first.node, CellKind::kRealNumber));
  EXPECT_EQ(second.node, first.node);  // the node, and so every reference, stays
  // Read through second.record: the replacement made a new record, and first.record must not be
  // used any more.
  EXPECT_EQ(store.DependentsWord(second.record), formula);
  EXPECT_TRUE(store.HasSingleDependent(second.record));

  // A list of dependents carries over the same way.
  uint32_t list = store.NewLink(formula, store.NewLink(store.GetOrCreateNode(At(8, 8)), 0));
  store.SetDependents(second.record, list, false);
  StoreResult third = store.StoreNumber(At(3, 3), 4);
  EXPECT_EQ(store.DependentsWord(third.record), list);
  EXPECT_FALSE(store.HasSingleDependent(third.record));
  std::vector<NodeHandle> seen;
  store.ForEachDependent(third.record, [&](NodeHandle d) {
    seen.push_back(d);
    return true;
  });
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(store.CheckStore(), "");
}

TEST_F(StoreTest, RefusingHookLeavesTheCellAlone) {
  store.StoreNumber(At(0, 0), 3);
  uint32_t free_before = memory.PoolFree();
  store.set_replace_hook([](NodeHandle, BlockHandle) { return false; });
  // A hook that returns false stops the replacement before anything changes: the value and the
  // free pool stay as they were.
  EXPECT_EQ(store.StoreLabel(At(0, 0), "x").status, StoreStatus::kRefused);
  EXPECT_EQ(store.ValueAt(At(0, 0)), 3);
  EXPECT_EQ(memory.PoolFree(), free_before);
  EXPECT_EQ(store.CheckStore(), "");
}

TEST_F(StoreTest, PlaceholdersForReferencedEmptyCells) {
  BlockHandle placeholder = store.GetOrCreateCell(At(25, 98));
  ASSERT_NE(placeholder, 0u);
  EXPECT_EQ(store.KindOfRecord(placeholder), CellKind::kBlank);
  // A placeholder gets 0xFF unless the caller passes a format, as the call for column 1, row 1
  // does.
  EXPECT_EQ(store.FormatOf(placeholder), 0xFF);
  EXPECT_EQ(store.GetOrCreateCell(At(25, 98)), placeholder);  // existing cells are returned
  EXPECT_EQ(store.FormatOf(store.GetOrCreateCell(At(1, 1), 0x7F)), 0x7F);
  // The extent takes the largest column and row seen, so the later placeholder nearer the origin
  // doesn't reduce it. Placeholders count like entered cells.
  EXPECT_EQ(store.used_extent(), At(25, 98));
}

TEST_F(StoreTest, FreeingACellKeepsItsDependents) {
  StoreResult cell = store.StoreNumber(At(0, 0), 5);
  NodeHandle formula = store.GetOrCreateNode(At(1, 0));
  store.SetDependents(cell.record, formula, true);
  ASSERT_TRUE(store.FreeCell(At(0, 0)).ok());
  BlockHandle blank = store.FindCell(At(0, 0));
  // A record must remain because the dependents word lives in it; it turns blank instead of going
  // away.
  ASSERT_NE(blank, 0u);
  EXPECT_EQ(store.KindOfRecord(blank), CellKind::kBlank);
  EXPECT_EQ(store.ValueOf(blank), 0);
  EXPECT_EQ(store.DependentsWord(blank), formula);
  // A later entry there still names the formula as its dependent.
  StoreResult later = store.StoreNumber(At(0, 0), 9);
  EXPECT_EQ(store.DependentsWord(later.record), formula);
  EXPECT_TRUE(store.HasSingleDependent(later.record));

  // Without dependents the record goes and the node stays.
  store.StoreNumber(At(5, 5), 1);
  ASSERT_TRUE(store.FreeCell(At(5, 5)).ok());
  // A node without a record is a valid state: FindNode still finds the position while FindCell
  // returns 0.
  EXPECT_NE(store.FindNode(At(5, 5)), 0u);
  EXPECT_EQ(store.FindCell(At(5, 5)), 0u);
  EXPECT_EQ(store.CheckStore(), "");
}

TEST_F(StoreTest, DeleteRecordFreesTheLinksToo) {
  StoreResult cell = store.StoreNumber(At(0, 0), 5);
  // Taken after the cell is stored and before the links are made, so only the links can account
  // for a difference.
  uint32_t heap_before = memory.HeapFree();
  uint32_t list = store.NewLink(store.GetOrCreateNode(At(1, 0)), 0);
  list = store.NewLink(store.GetOrCreateNode(At(2, 0)), list);
  store.SetDependents(cell.record, list, false);
  EXPECT_TRUE(store.DeleteRecord(cell.node));
  EXPECT_EQ(store.FindCell(At(0, 0)), 0u);
  // The nodes made for the two links still exist here, so the equality also relies on nodes not
  // being charged to the heap.
  EXPECT_EQ(memory.HeapFree(), heap_before);
  EXPECT_EQ(store.CheckStore(), "");
}

TEST_F(StoreTest, FormulaRecordsAndTheirResults) {
  std::vector<uint8_t> code = Code(12);
  StoreResult f = store.StoreFormula(At(0, 0), code, {.value = 2.5});
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(store.FormulaValue(f.record), 2.5);
  EXPECT_EQ(store.ValueOf(f.record), 2.5);
  auto stored = store.FormulaCodeOf(f.record);
  EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()), code);

  uint32_t heap_before = memory.HeapFree();
  EXPECT_TRUE(store.SetFormulaString(f.record, "hello"));
  EXPECT_EQ(store.KindOfRecord(f.record), CellKind::kStringFormula);
  EXPECT_EQ(store.FormulaString(f.record), "hello");
  // TextOf puts the label prefix in front of the result, while FormulaString returns it bare.
  EXPECT_EQ(store.TextOf(f.record), "'hello");
  EXPECT_EQ(store.ValueOf(f.record), 0);
  // The five characters of "hello" take 6 heap bytes, one more than the text. Setting a number
  // gives all 6 back.
  EXPECT_EQ(memory.HeapFree(), heap_before - 6);
  store.SetFormulaNumber(f.record, 7);
  EXPECT_EQ(memory.HeapFree(), heap_before);
  EXPECT_EQ(store.ValueOf(f.record), 7);

  store.SetKindByte(f.record, store.KindByteOf(f.record) | kKindErrorBit);
  EXPECT_EQ(store.ValueOf(f.record), 0);  // an ERR formula is no value

  std::vector<uint8_t> other = Code(12);
  other[5] = 1;
  EXPECT_TRUE(store.WriteFormulaCode(f.record, other));
  EXPECT_FALSE(store.WriteFormulaCode(f.record, Code(11)));  // length must match
  EXPECT_EQ(store.FormulaCodeOf(f.record)[5], 1);

  // Malformed code stores nothing.
  std::vector<uint8_t> bad = Code(12);
  // The length byte now claims 20 bytes where 12 follow, so the code contradicts itself.
  bad[0] = 20;
  EXPECT_EQ(store.StoreFormula(At(1, 0), bad).status, StoreStatus::kInvalid);
  // The longest code accepted has a length byte of 239, which makes 240 bytes in all.
  EXPECT_EQ(store.StoreFormula(At(1, 0), Code(240)).status, StoreStatus::kInvalid);
  EXPECT_TRUE(store.StoreFormula(At(1, 0), Code(239)).ok());

  // Replacing a string formula frees its string.
  store.SetFormulaString(f.record, "again");
  store.StoreNumber(At(0, 0), 1);
  // heap_before was read while the formula held a number, so a match means that the string of
  // "again" was released with its record.
  EXPECT_EQ(memory.HeapFree(), heap_before);
  EXPECT_EQ(store.CheckStore(), "");
}

TEST_F(StoreTest, IterationVisitsExistingCellsInRowMajorOrder) {
  int calls = 0;
  auto count = [&](CellRef, NodeHandle) {
    ++calls;
    return true;
  };
  store.ForEachInRange(RangeRef{0, 0, 255, 8191}, count);
  EXPECT_EQ(calls, 0);  // empty sheet
  store.StoreNumber(At(0, 5), 1);
  store.StoreNumber(At(1, 5), 1);
  store.ForEachInRange(RangeRef{2, 0, 10, 10}, count);
  EXPECT_EQ(calls, 0);  // the row has nodes only left of the range

  // Stored out of sheet order on purpose: the sequence checked below must come from the positions
  // and not from the order of entry.
  store.StoreNumber(At(4, 6), 1);
  store.StoreNumber(At(3, 5), 1);
  store.StoreNumber(At(7, 5), 1);
  store.FreeCell(At(7, 5));  // a node without record is still visited
  std::vector<CellRef> seen;
  // The corners are given in reverse and cover columns 1 to 10, rows 5 and 6. The cell at column 0
  // of row 5 falls outside and must not appear.
  store.ForEachInRange(RangeRef{10, 6, 1, 5}, [&](CellRef cell, NodeHandle node) {
    EXPECT_EQ(store.NodeColumn(node), cell.column);
    seen.push_back(cell);
    return true;
  });
  EXPECT_EQ(seen, (std::vector<CellRef>{At(1, 5), At(3, 5), At(7, 5), At(4, 6)}));

  // Abort, nesting, and storing from inside the walk.
  int outer = 0;
  bool completed = store.ForEachInRange(RangeRef{0, 5, 255, 6}, [&](CellRef cell, NodeHandle) {
    ++outer;
    int inner = 0;
    // A full walk inside another one must not disturb the position of the outer walk.
    store.ForEachInRange(RangeRef{0, 0, 255, 8191}, [&](CellRef, NodeHandle) {
      ++inner;
      return true;
    });
    // Five nodes exist at the first outer step: four in row 5 and one in row 6. Storing C6 makes
    // it six for later steps.
    EXPECT_GE(inner, 5);
    if (cell == At(1, 5)) store.StoreNumber(At(2, 5), 9);  // just after this node: visited next
    // Returning false ends the walk, and ForEachInRange then returns false itself. H6 and E7 are
    // never reached.
    return cell != At(3, 5);
  });
  EXPECT_FALSE(completed);
  EXPECT_EQ(outer, 4);  // A6, B6, C6 (new), D6 stops
}

// Random creates, erases and frees against a std::map, checking lookups and
// iteration of random ranges.
TEST_F(StoreTest, LookupAndIterationMatchAnOracle) {
  struct Expect {
    // False stands for a node whose record was freed; a position that never had a node has no
    // entry in the map at all.
    bool record = false;
    double value = 0;
  };
  std::map<std::pair<int, int>, Expect> oracle;  // (row, column): every position with a node
  // The fixed seed makes each run repeat the same sequence, so a failing step can be reproduced.
  std::mt19937 rng(42);
  auto random_cell = [&] {
    // One draw in twenty lands anywhere on the sheet. The rest fall in a corner of 40 by 70, 2800
    // positions, so 30000 steps keep replacing and freeing the same cells.
    if (rng() % 20 == 0) return At(static_cast<int>(rng() % 256), static_cast<int>(rng() % 8192));
    return At(static_cast<int>(rng() % 40), static_cast<int>(rng() % 70));
  };
  for (int step = 0; step < 30000; ++step) {
    CellRef cell = random_cell();
    auto key = std::make_pair(static_cast<int>(cell.row), static_cast<int>(cell.column));
    // Of ten values, six store a number, two erase, one frees and one switches the hints.
    int op = static_cast<int>(rng() % 10);
    if (op < 6) {
      // Eighths have an exact binary form, which lets the values be compared with plain equality
      // later.
      double v = static_cast<double>(rng() % 100000) / 8;
      ASSERT_TRUE(store.StoreNumber(cell, v).ok());
      oracle[key] = {true, v};
    } else if (op < 8) {
      ASSERT_TRUE(store.EraseCell(cell).ok());
      // Erasing a position that had nothing still creates a node and a blank record, so the entry
      // is made in either case.
      oracle[key] = {true, 0};
    } else if (op < 9) {
      ASSERT_TRUE(store.FreeCell(cell).ok());
      auto it = oracle.find(key);
      // Freeing an untouched position succeeds without creating a node, so a missing entry must
      // stay missing.
      if (it != oracle.end()) it->second = {false, 0};
    } else {
      // Hints are on after three of four such draws; lookups have to give the same answers either
      // way.
      store.set_hints_enabled(rng() % 4 != 0);
    }
    CellRef probe = random_cell();
    auto found = oracle.find({probe.row, probe.column});
    NodeHandle n = store.FindNode(probe);
    ASSERT_EQ(n != 0, found != oracle.end());
    if (n != 0) {
      BlockHandle rec = store.NodeRecord(n);
      ASSERT_EQ(rec != 0, found->second.record);
      if (rec != 0) {
        ASSERT_EQ(store.ValueOf(rec), found->second.value);
      }
    }
    if (step % 1000 == 0) {
      ASSERT_EQ(store.CheckStore(), "") << "step " << step;
      for (int k = 0; k < 20; ++k) {
        RangeRef range = RangeRef::Of(random_cell(), random_cell());
        RangeRef norm = range.Normalized();
        std::vector<std::pair<int, int>> want;
        // The map is keyed by row and then column, so going through it in order gives the
        // row-major sequence that the walk must produce.
        for (auto& [pos, e] : oracle) {
          if (pos.first >= norm.first_row && pos.first <= norm.last_row &&
              pos.second >= norm.first_column && pos.second <= norm.last_column) {
            want.push_back(pos);
          }
        }
        std::vector<std::pair<int, int>> got;
        store.ForEachInRange(range, [&](CellRef c, NodeHandle) {
          got.emplace_back(c.row, c.column);
          return true;
        });
        ASSERT_EQ(got, want);
      }
    }
  }
  int max_row = 0, max_column = 0;
  for (auto& [pos, e] : oracle) {
    // Freed positions are counted as well: the extent doesn't shrink, and its column and row may
    // come from different cells.
    max_row = std::max(max_row, pos.first);
    max_column = std::max(max_column, pos.second);
  }
  EXPECT_EQ(store.used_extent(), At(max_column, max_row));
  // Freeing drops records but not nodes, so there is one node for each position in the map.
  EXPECT_EQ(memory.nodes_in_use(), static_cast<int>(oracle.size()));
}

TEST_F(StoreTest, ClearingGivesEveryByteBack) {
  uint32_t pool = memory.PoolFree();
  uint32_t heap = memory.HeapFree();
  for (int i = 0; i < 5000; ++i) {
    // The 5000 positions are all different: seven successive i share a row but have different
    // columns. The last is i = 4999, at column 135, row 714.
    CellRef cell = At(i % 256, i / 7);
    if (i % 3 == 0) {
      store.StoreLabel(cell, "text");
    } else {
      StoreResult r = store.StoreFormula(cell, Code(20));
      store.SetFormulaString(r.record, "value");
      // Each formula lists itself as a dependent, so Clear has links and result strings to release
      // as well as records.
      store.SetDependents(r.record, store.NewLink(r.node, 0), false);
    }
  }
  store.Clear();
  EXPECT_EQ(memory.PoolFree(), pool);
  EXPECT_EQ(memory.HeapFree(), heap);
  EXPECT_EQ(memory.nodes_in_use(), 0);
  EXPECT_EQ(store.used_extent(), At(0, 0));
  EXPECT_EQ(store.FindNode(At(0, 0)), 0u);
  EXPECT_EQ(store.CheckStore(), "");
}

TEST_F(StoreTest, LinksNeedMoreThan8000HeapBytes) {
  NodeHandle n = store.GetOrCreateNode(At(0, 0));
  // Takes all but 8008 bytes of the heap, so the first link passes with 8 bytes to spare and the
  // second, at exactly 8000, is refused.
  ASSERT_TRUE(memory.ChargeHeap(memory.HeapFree() - 8008));
  EXPECT_NE(store.NewLink(n, 0), 0u);  // 8008 free: allowed, leaves 8000
  EXPECT_EQ(store.NewLink(n, 0), 0u);
  EXPECT_TRUE(errors.error());
  EXPECT_TRUE(errors.out_of_memory());
}

TEST(ColumnWidthsTest, StartsFollowTheWidths) {
  ColumnWidths widths;
  EXPECT_EQ(widths.Width(0), 9);
  // Start adds up the widths of the columns before the given one, so 256, one past the last
  // column, gives the width of the whole sheet.
  EXPECT_EQ(widths.Start(256), 256 * 9);
  widths.SetWidth(1, 20);
  EXPECT_EQ(widths.Start(2), 29);
  EXPECT_EQ(widths.Start(3), 38);
  widths.SetGlobalWidth(5);
  // A new global width reaches only columns without a width of their own; column 1 keeps its 20.
  EXPECT_EQ(widths.Start(3), 5 + 20 + 5);
  // kUseGlobal drops the column's own width, so it follows the global 5 again.
  widths.SetWidth(1, ColumnWidths::kUseGlobal);
  EXPECT_EQ(widths.Start(256), 256 * 5);
}

}  // namespace
}  // namespace planix
