// Loading enters every formula's dependencies in one go at the end; the
// sheet it leaves must be the one entry cell by cell gives, and the one the
// formula-by-formula path gives, list order included.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "files/file_code_scan.h"
#include "files/formula_file_form.h"
#include "files_fixture.h"
#include "formula/verifier.h"

namespace planix {
namespace {

constexpr int kColumns = 6;
constexpr int kRows = 14;

std::string Address(int column, int row, bool absolute = false) {
  CellRef c{static_cast<int16_t>(column), static_cast<int16_t>(row)};
  std::string a = CellAddressText(c);
  if (!absolute) return a;
  size_t digits = a.find_first_of("0123456789");
  return "$" + a.substr(0, digits) + "$" + a.substr(digits);
}

struct Entry {
  std::string address;
  std::string text;  // a formula, or a number when it starts with a digit
};

// A random sheet without circular references: column A holds numbers only,
// a formula refers to column A anywhere (cells read later: forward
// references), to cells before it, or to the empty rows below the sheet
// (placeholders); ranges are running totals, ranges on column A, ranges over
// the rows above and over the empty rows, overlapping and single-cell ones;
// some formulas name one cell twice.
std::vector<Entry> RandomSheet(uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  std::vector<Entry> cells;
  for (int row = 0; row < kRows; ++row) {
    auto ref = [&](int column) {
      const int kind = pick(4);
      const bool absolute = pick(4) == 0;
      if (kind == 0) return Address(0, pick(kRows), absolute);
      if (kind == 1) return Address(pick(kColumns), kRows + pick(3), absolute);
      if (row == 0) return Address(pick(std::max(1, column)), 0, absolute);
      return Address(pick(kColumns), pick(row), absolute);
    };
    auto range = [&](int column) {
      switch (pick(4)) {
        case 0:
          return Address(0, pick(kRows)) + ".." + Address(0, pick(kRows));
        case 1:
          return Address(pick(kColumns), kRows + pick(3)) + ".." +
                 Address(pick(kColumns), kRows + pick(3));
        default:
          if (row == 0) return Address(0, 0) + ".." + Address(0, pick(kRows));
          return Address(pick(kColumns), pick(row)) + ".." + Address(pick(kColumns), pick(row));
      }
      (void)column;
    };
    for (int column = 0; column < kColumns; ++column) {
      const int what = pick(10);
      if (what < 2) continue;
      std::string text;
      if (column == 0 || what < 4) {
        text = std::to_string(pick(50));
      } else if (what == 4) {
        text = "@SUM($A$1..A" + std::to_string(row + 1) + ")";
      } else if (what == 5) {
        text = "@SUM(" + range(column) + ")+" + ref(column);
      } else if (what == 6) {
        const std::string r = ref(column);
        text = "+" + r + "*2+" + r;
      } else {
        text = "+" + ref(column) + "+" + ref(column) + "-@MAX(" + range(column) + ")";
      }
      cells.push_back({Address(column, row), text});
    }
  }
  return cells;
}

void EnterAll(FileSheet& s, std::vector<Entry> cells, uint32_t seed) {
  std::mt19937 rng(seed);
  std::shuffle(cells.begin(), cells.end(), rng);
  for (const Entry& e : cells) {
    if (e.text[0] >= '0' && e.text[0] <= '9') {
      s.Number(e.address, std::stod(e.text));
    } else {
      s.Enter(e.address, e.text);
    }
  }
  s.engine.Recalculate();
}

// Each position's dependents as addresses, in the order the engine gives.
std::vector<std::vector<std::string>> DependentsOf(FileSheet& s) {
  std::vector<std::vector<std::string>> out;
  for (int row = 0; row < kRows + 3; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      std::vector<std::string> list;
      NodeHandle node = s.store.FindNode(CellRef{static_cast<int16_t>(column),
                                                 static_cast<int16_t>(row)});
      if (node != 0) {
        s.engine.dependencies().ForEachDependent(node, [&](NodeHandle d) {
          list.push_back(CellAddressText(s.store.NodePosition(d)));
        });
      }
      out.push_back(list);
    }
  }
  return out;
}

std::vector<std::vector<std::string>> Sorted(std::vector<std::vector<std::string>> lists) {
  for (auto& l : lists) std::sort(l.begin(), l.end());
  return lists;
}

TEST(BulkLoad, ALoadedSheetHasTheDependentsAndValuesOfOneEnteredCellByCell) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<Entry> cells = RandomSheet(seed);
    FileSheet typed;
    EnterAll(typed, cells, seed);
    const std::vector<uint8_t> bytes = typed.files.SaveBytes();

    FileSheet bulk;
    ASSERT_EQ(bulk.files.LoadBytes(bytes), FileOutcome::kDone);
    ASSERT_FALSE(bulk.files.last_load().unlinked);
    // A limit on allocations, never reached, makes the load enter the
    // formulas one at a time.
    FileSheet one_by_one;
    one_by_one.memory.FailAllocationsAfter(int64_t{1} << 40);
    ASSERT_EQ(one_by_one.files.LoadBytes(bytes), FileOutcome::kDone);
    one_by_one.memory.FailAllocationsAfter(-1);

    EXPECT_EQ(bulk.engine.dependencies().Check(), "");
    EXPECT_EQ(one_by_one.engine.dependencies().Check(), "");
    EXPECT_EQ(bulk.store.CheckStore(), "");
    EXPECT_EQ(DependentsOf(bulk), DependentsOf(one_by_one));
    EXPECT_EQ(Sorted(DependentsOf(bulk)), Sorted(DependentsOf(typed)));
    EXPECT_EQ(bulk.Describe(), typed.Describe());

    // Edits recalculate through the lists: numbers changed, a formula
    // replaced (its edges removed through the index), a cell erased.
    std::mt19937 rng(seed * 7919u);
    for (int edit = 0; edit < 8; ++edit) {
      // Column A keeps numbers, so the sheet stays without cycles.
      const int column = edit % 3 == 1 ? 1 + static_cast<int>(rng() % (kColumns - 1))
                                       : static_cast<int>(rng() % kColumns);
      const std::string at = Address(column, static_cast<int>(rng() % kRows));
      for (FileSheet* s : {&typed, &bulk}) {
        switch (edit % 3) {
          case 0:
            ASSERT_TRUE(s->engine.StoreNumber(FileSheet::At(at), edit * 3 + 1).ok());
            break;
          case 1:
            s->Enter(at, "+A1+@SUM(A2..A5)");
            break;
          case 2:
            s->engine.AfterEntry(s->store.EraseCell(FileSheet::At(at)).node);
            break;
        }
      }
      EXPECT_EQ(bulk.Describe(), typed.Describe()) << "after edit " << edit << " at " << at;
      EXPECT_EQ(bulk.engine.dependencies().Check(), "");
    }
  }
}

// Every number formula's stored value set to 0, so that a load can get the
// values right only by evaluating each formula after what it refers to.
std::vector<uint8_t> BytesWithStaleValues(FileSheet& s) {
  const CellRef e = s.store.used_extent();
  s.store.ForEachInRange(RangeRef{0, 0, e.column, e.row}, [&](CellRef, NodeHandle node) {
    const BlockHandle rec = s.store.NodeRecord(node);
    if (rec != 0 && s.store.KindOfRecord(rec) == CellKind::kNumberFormula) {
      s.store.SetFormulaNumber(rec, 0);
    }
    return true;
  });
  return s.files.SaveBytes();
}

// The recalculation after a load takes the file's order when every formula
// comes after what it refers to, and works one out otherwise; either way one
// pass gets every value from stale stored ones.
TEST(BulkLoad, TheLoadsRecalculationEvaluatesInAnOrderThatHolds) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    FileSheet typed;
    EnterAll(typed, RandomSheet(seed), seed);
    const std::string want = typed.Describe();
    FileSheet loaded;
    ASSERT_EQ(loaded.files.LoadBytes(BytesWithStaleValues(typed)), FileOutcome::kDone);
    EXPECT_EQ(loaded.Describe(), want);
  }
  struct Case {
    const char* name;
    std::vector<Entry> cells;
    bool file_order;  // the file's order is one to evaluate in
  };
  const Case cases[] = {
      {"each formula after what it refers to",
       {{"A1", "3"}, {"B1", "+$A1*2+A1"}, {"C1", "+$A1*2+B1"}, {"A2", "4"},
        {"B2", "@SUM($A$1..A2)+C1"}},
       true},
      {"a formula refers to one further on", {{"A1", "3"}, {"B1", "+C1*2"}, {"C1", "+A1+1"}}, false},
      {"a formula refers to itself", {{"A1", "3"}, {"B1", "+B1+A1"}}, false},
      {"a range holds a formula further on",
       {{"A1", "3"}, {"B1", "@SUM(C1..C3)"}, {"C1", "1"}, {"C2", "+A1*2"}, {"C3", "5"}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileSheet typed;
    EnterAll(typed, c.cells, 1);
    const std::string want = typed.Describe();
    FileSheet loaded;
    ASSERT_EQ(loaded.files.LoadBytes(BytesWithStaleValues(typed)), FileOutcome::kDone);
    EXPECT_EQ(loaded.engine.recalculator().reused_order(), c.file_order);
    if (std::string(c.name) != "a formula refers to itself") EXPECT_EQ(loaded.Describe(), want);
  }
}

TEST(BulkLoad, OnlyTheLastRecordOfACellIsLinked) {
  FileSheet s;
  s.Number("A1", 4);
  s.Enter("B1", "+A1*2");
  s.Enter("C1", "+A1+B1");
  std::vector<uint8_t> bytes = s.files.SaveBytes();
  // The records of B1 and C1 again at the end of the standard part, with
  // B1 now a formula on C1 and C1 a number: the earlier ones are gone.
  std::vector<ListedRecord> records = ListRecords(bytes);
  std::vector<uint8_t> b1, c1;
  for (const ListedRecord& r : records) {
    if (r.opcode != wks::kFormula) continue;
    (r.data[1] == 1 ? b1 : c1) = r.data;
  }
  ASSERT_FALSE(b1.empty());
  ASSERT_FALSE(c1.empty());
  FileSheet other;
  other.Number("C1", 9);
  other.Enter("B1", "+C1+1");
  std::vector<uint8_t> b1_again;
  for (const ListedRecord& r : ListRecords(other.files.SaveBytes())) {
    if (r.opcode == wks::kFormula) b1_again = r.data;
  }
  std::vector<uint8_t> file;
  for (const ListedRecord& r : records) {
    if (r.opcode == wks::kEof) {
      AppendRecord(file, wks::kFormula, b1);  // B1 twice as it was: one list entry
      AppendRecord(file, wks::kFormula, b1_again);
      AppendRecord(file, wks::kInteger, {0xFF, 2, 0, 0, 0, 7, 0});  // C1 = 7
    }
    AppendRecord(file, r.opcode, r.data);
  }
  file.push_back(wks::kEndMark);
  file.push_back(wks::kEndMark);

  FileSheet loaded;
  ASSERT_EQ(loaded.files.LoadBytes(file), FileOutcome::kDone);
  EXPECT_EQ(loaded.engine.dependencies().Check(), "");
  EXPECT_EQ(loaded.Value("B1"), "8");
  EXPECT_EQ(loaded.FormulaText("B1"), "+C1+1");
  const std::vector<std::vector<std::string>> deps = DependentsOf(loaded);
  EXPECT_TRUE(deps[0].empty()) << "A1 keeps no dependent of the replaced formulas";
  EXPECT_EQ(deps[2], std::vector<std::string>{"B1"});
  ASSERT_TRUE(loaded.engine.StoreNumber(FileSheet::At("C1"), 1).ok());
  EXPECT_EQ(loaded.Value("B1"), "2");
}

// The one walk of loading against the separate checks it stands for: on
// compiled code in file form and on that code with bytes changed at random,
// it accepts exactly what the verifier accepts after the number pass, and
// decodes the references the reference walk finds.
TEST(FileCodeScan, AgreesWithTheVerifierAndTheReferenceWalk) {
  FileSheet s;
  const OpcodeTable& table = s.engine.opcodes();
  const CellRef base = FileSheet::At("C5");
  s.Number("A1", 1);
  s.Number("B2", 2);
  const char* texts[] = {"+A1*2+B2",          "@SUM(A1..B2)+3.25",       "@IF(A1>1,\"yes\",\"no\")",
                         "@ABS(A1)-B2/7", "-(A1^2)#AND#B2",          "@MAX(A1..B2,$A$1,4)",
                         "@ROUND(A1/3,2)",     "@SUM(A1..B2)*@ABS(B2)", "+A1*1234.5678"};
  std::mt19937 rng(5);
  int accepted = 0;
  int rejected = 0;
  for (const char* text : texts) {
    CompileResult c = s.engine.Compile(text);
    ASSERT_TRUE(c.ok()) << text;
    const FormulaCode file = CodeToFileForm(c.code, base, s.store, table);
    for (int trial = 0; trial < 400; ++trial) {
      FormulaCode code = file;
      const int n = code.end_index();
      for (int k = trial == 0 ? 0 : 1 + static_cast<int>(rng() % 3); k > 0; --k) {
        code.data()[2 + rng() % static_cast<uint32_t>(n - 1)] = static_cast<uint8_t>(rng());
      }
      FormulaCode expected = code;
      const bool want = NumbersToMemoryForm(expected, table) &&
                        VerifyCode(expected, table) == VerifyStatus::kOk;
      FormulaCode scanned = code;
      const FileCodeScan scan = ScanFileCode(scanned.data(), base, table);
      ASSERT_EQ(scan.ok, want) << text << " trial " << trial;
      if (!want) {
        ++rejected;
        continue;
      }
      ++accepted;
      EXPECT_TRUE(scanned == expected) << "numbers as the number pass makes them";
      std::vector<FileReference> walked;
      ForEachReference(code, table, [&](int at) {
        walked.push_back(
            DecodeFileReference(ReadU16(code.data() + at), ReadU16(code.data() + at + 2), base));
      });
      ASSERT_EQ(static_cast<size_t>(scan.reference_count), walked.size());
      for (size_t i = 0; i < walked.size(); ++i) {
        const FileCodeReference& r = scan.references[i];
        EXPECT_EQ(r.valid, walked[i].valid);
        if (!r.valid) continue;
        EXPECT_EQ(r.cell(), walked[i].cell);
        EXPECT_EQ(r.column_absolute, walked[i].column_absolute);
        EXPECT_EQ(r.row_absolute, walked[i].row_absolute);
      }
    }
  }
  // Both outcomes were met often enough to mean something.
  EXPECT_GT(accepted, 200);
  EXPECT_GT(rejected, 200);
}

}  // namespace
}  // namespace planix
