#include "commands/store_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formula/formula_engine.h"
#include "store/cell_store.h"
#include "store/date_serial.h"
#include "store/error_state.h"
#include "store/memory_manager.h"

namespace planix {
namespace {

CellRef At(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

struct Sheet {
  explicit Sheet(PoolOptions options = {}) : memory(errors, options) {
    entry.hooks().show_error = [this](std::string_view message) { shown.emplace_back(message); };
    entry.hooks().beep = [this]() { ++beeps; };
  }

  ErrorState errors;
  MemoryManager memory;
  CellStore store{memory, errors};
  FormulaEngine engine{store, errors};
  EntryStore entry{store, engine, errors};
  std::vector<std::string> shown;
  int beeps = 0;
  BlockHandle Record(CellRef cell) { return store.FindCell(cell); }
  CellKind Kind(CellRef cell) { return store.KindOfRecord(Record(cell)); }
  double Value(CellRef cell) { return store.ValueAt(cell); }
  std::string Text(CellRef cell) {
    const BlockHandle record = Record(cell);
    if (record == 0) return "<none>";
    switch (store.KindOfRecord(record)) {
      case CellKind::kLabel:
        return std::string(store.LabelText(record));
      case CellKind::kNumberFormula:
      case CellKind::kStringFormula:
        return "=" + engine.Render(FormulaCode::FromBytes(store.FormulaCodeOf(record)), false);
      case CellKind::kBlank:
        return "<blank>";
      default:
        return "#" + std::to_string(store.ValueOf(record));
    }
  }
};

TEST(StoreEntry, TextsByFormat) {
  const double march_4 = DateSerial(2000, 3, 4);
  const double april_3 = DateSerial(2000, 4, 3);
  struct Case {
    const char* text;
    int format;  // -1: a new cell (global default)
    CellKind kind;
    double value;
    const char* shown;  // label or formula text; "" to skip
  };
  const Case cases[] = {
      {"12", -1, CellKind::kIntegerNumber, 12, ""},
      {"-3", -1, CellKind::kIntegerNumber, -3, ""},
      {"+40000", -1, CellKind::kRealNumber, 40000, ""},
      {".5", -1, CellKind::kRealNumber, 0.5, ""},
      {"1.5E3", -1, CellKind::kIntegerNumber, 1500, ""},
      {"3/4", -1, CellKind::kNumberFormula, 0.75, "=3/4"},
      {"5%", -1, CellKind::kNumberFormula, 0.05, ""},
      {"@SUM(1,2)", -1, CellKind::kNumberFormula, 3, ""},
      {"abc", -1, CellKind::kLabel, 0, "'abc"},
      {"^mid", -1, CellKind::kLabel, 0, "^mid"},
      {"\"right", -1, CellKind::kLabel, 0, "\"right"},
      {"", -1, CellKind::kLabel, 0, "'"},
      // Dates under the two numeric date formats.
      {"3/4", 0x79, CellKind::kRealNumber, march_4, ""},
      {" 3 / 4 ", 0x79, CellKind::kRealNumber, march_4, ""},
      {"3/4", 0x7A, CellKind::kRealNumber, april_3, ""},
      {"3/4", 0xF9, CellKind::kRealNumber, march_4, ""},  // protected, protection off
      {"2/29/96", 0x79, CellKind::kRealNumber, DateSerial(1996, 2, 29), ""},
      // Not dates: the value and label rules take over, never a stored 0.
      {"13/45", 0x79, CellKind::kNumberFormula, 13.0 / 45.0, "=13/45"},
      {"2/30/99", 0x79, CellKind::kNumberFormula, 2.0 / 30.0 / 99.0, "=2/30/99"},
      {"N/A", 0x79, CellKind::kLabel, 0, "'N/A"},
      {"1/2/3/4", 0x79, CellKind::kNumberFormula, 1.0 / 2 / 3 / 4, ""},
      {"+3/4", 0x79, CellKind::kNumberFormula, 0.75, ""},
      {"(3/4)", 0x79, CellKind::kNumberFormula, 0.75, ""},
      {"12", 0x79, CellKind::kIntegerNumber, 12, ""},
      // The Label format keeps value texts as labels.
      {"123", 0x7E, CellKind::kLabel, 0, "'123"},
      {"+A1", 0x7E, CellKind::kLabel, 0, "'+A1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" format " + std::to_string(c.format));
    Sheet sheet;
    const CellRef cell = At(2, 2);
    if (c.format >= 0) ASSERT_TRUE(sheet.store.StoreBlank(cell, c.format).ok());
    EXPECT_EQ(sheet.entry.StoreEntry(c.text, cell), EntryOutcome::kStored);
    EXPECT_EQ(sheet.Kind(cell), c.kind);
    // Stored numbers keep the 40-bit significand of the sheet's reals.
    EXPECT_NEAR(sheet.Value(cell), c.value, 1e-11 * std::max(1.0, c.value));
    if (*c.shown) EXPECT_EQ(sheet.Text(cell), c.shown);
    EXPECT_TRUE(sheet.shown.empty());
  }
}

TEST(StoreEntry, PaneDefaultFormatStandsForFormat7F) {
  Sheet sheet;
  sheet.entry.hooks().pane_default_format = []() { return uint8_t{0x79}; };
  ASSERT_TRUE(sheet.store.StoreBlank(At(0, 0), 0x7F).ok());
  sheet.entry.StoreEntry("3/4", At(0, 0));
  EXPECT_EQ(sheet.Value(At(0, 0)), DateSerial(2000, 3, 4));
  sheet.entry.StoreEntry("3/4", At(2, 0));  // a new cell: the global default 0xFF
  EXPECT_EQ(sheet.Value(At(2, 0)), DateSerial(2000, 3, 4));
  // A cell of its own format is not affected.
  ASSERT_TRUE(sheet.store.StoreBlank(At(1, 0), 0x71).ok());
  sheet.entry.StoreEntry("3/4", At(1, 0));
  EXPECT_NEAR(sheet.Value(At(1, 0)), 0.75, 1e-12);
}

TEST(StoreEntry, UnitedKingdomDatesAreDayFirst) {
  Sheet sheet;
  InternationalSettings uk;
  uk.ApplyUnitedKingdom();
  sheet.entry.hooks().international = [&uk]() { return &uk; };
  ASSERT_TRUE(sheet.store.StoreBlank(At(0, 0), 0x79).ok());
  sheet.entry.StoreEntry("3/4", At(0, 0));
  EXPECT_EQ(sheet.Value(At(0, 0)), DateSerial(2000, 4, 3));
}

TEST(StoreEntry, FormulaThatDoesNotCompileStoresNothingAndShowsNoBox) {
  Sheet sheet;
  sheet.entry.StoreEntry("old", At(0, 0));
  const uint32_t free = sheet.memory.TotalFree();
  // The last ones name empty cells before the fault: their placeholders go.
  for (const char* text : {"+(1", "+1+", "@NOSUCH(1)", "+A1..", "1E999", "+Z900+B2+", "+C3*(D4"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(sheet.entry.StoreEntry(text, At(0, 0)), EntryOutcome::kParseError);
    EXPECT_EQ(sheet.Text(At(0, 0)), "'old");
    EXPECT_TRUE(sheet.errors.error());
  }
  EXPECT_TRUE(sheet.shown.empty());
  EXPECT_EQ(sheet.memory.TotalFree(), free);
  EXPECT_EQ(sheet.store.used_extent(), At(0, 0));
  EXPECT_EQ(sheet.store.CheckStore(), "");
}

TEST(StoreEntry, ProtectionRefusesEveryKindAndReports) {
  Sheet sheet;
  sheet.entry.StoreEntry("keep", At(0, 0));  // new cells are protected (0xFF)
  ASSERT_TRUE(sheet.store.StoreBlank(At(1, 0), 0x79 | 0x80).ok());
  ASSERT_TRUE(sheet.store.StoreNumber(At(2, 0), 5, 0x71).ok());  // unprotected
  sheet.store.set_protection(true);
  for (const char* text : {"1", "+A1", "text", "3/4"}) {
    SCOPED_TRACE(text);
    sheet.shown.clear();
    EXPECT_EQ(sheet.entry.StoreEntry(text, At(0, 0)), EntryOutcome::kFailed);
    EXPECT_EQ(sheet.entry.StoreEntry(text, At(1, 0)), EntryOutcome::kFailed);
    EXPECT_EQ(sheet.shown, (std::vector<std::string>{"Protected Cell", "Protected Cell"}));
  }
  EXPECT_EQ(sheet.Text(At(0, 0)), "'keep");
  EXPECT_EQ(sheet.Text(At(1, 0)), "<blank>");
  EXPECT_FALSE(sheet.entry.StoreNumber(9, At(0, 0)));
  EXPECT_EQ(sheet.errors.message(), "Protected Cell");
  EXPECT_EQ(sheet.entry.StoreEntry("7", At(2, 0)), EntryOutcome::kStored);
  EXPECT_TRUE(sheet.entry.StoreNumber(8, At(2, 0)));
  EXPECT_EQ(sheet.Value(At(2, 0)), 8);
}

TEST(StoreEntry, NoMemoryReportsUnableToAllocateCell) {
  Sheet sheet;
  sheet.memory.FailAllocationsAfter(0);
  EXPECT_EQ(sheet.entry.StoreEntry("abc", At(5, 5)), EntryOutcome::kFailed);
  EXPECT_EQ(sheet.shown, std::vector<std::string>{"Unable to Allocate Cell"});
  EXPECT_EQ(sheet.Record(At(5, 5)), 0u);
  sheet.memory.FailAllocationsAfter(-1);
  sheet.shown.clear();
  EXPECT_EQ(sheet.entry.StoreEntry("abc", At(5, 5)), EntryOutcome::kStored);
  EXPECT_TRUE(sheet.shown.empty());
  EXPECT_EQ(sheet.store.CheckStore(), "");
}

// Memory that runs out while a formula's dependencies are entered: the
// entry is given up, the cell holds what it held, and everything the entry
// took (placeholders, nodes, links) comes back.
// Leaves `spare` bytes above the point where memory runs short: of the heap
// without a pool, of the pool (whose blocks the cells take) with one.
void Squeeze(Sheet& sheet, uint32_t spare) {
  MemoryManager& memory = sheet.memory;
  if (!memory.has_pool()) {
    ASSERT_TRUE(memory.ChargeHeap(memory.HeapFree() - MemoryManager::kHeapReserve - spare));
    return;
  }
  // Blocks are multiples of 4 bytes: up to 3 more may stay spare.
  uint32_t size = memory.page_size() - 12;
  while (memory.PoolFree() >= MemoryManager::kPoolReserve + spare + 4) {
    size = std::min(size, (memory.PoolFree() - MemoryManager::kPoolReserve - spare) & ~3u);
    if (memory.AllocateBlock(size) == 0) size = (size / 2 + 3) & ~3u;  // no page has that much
  }
  sheet.errors.Clear();
}

// A formula whose memory runs out at any of its allocations (a placeholder
// for a reference, a row group, the formula's record, a dependents link,
// its range's entry) is given up: "Unable to Allocate Cell", never a parse
// error, the cell keeps what it held, and every byte comes back, so the
// next entry works. The spare memory grows in steps until the entry fits,
// so that the shortage hits each allocation in turn.
TEST(StoreEntry, AFormulaThatRunsOutOfMemoryIsGivenUpWithAllItTook) {
  struct Case {
    const char* before;  // B2's content before the entry ("" for none)
    const char* shown;   // B2 afterwards, as Text shows it
  };
  const Case cases[] = {
      {"", "<none>"}, {"'keep", "'keep"}, {"12", "#12.000000"}, {"+A1+1", "=+A1+1"}};
  PoolOptions no_pool;  // every block and structure from the heap
  no_pool.refuse_ems = true;
  no_pool.ems_pages = 0;
  PoolOptions ems;
  ems.ems_pages = 2;
  for (const PoolOptions& pool : {ems, no_pool}) {
    for (const Case& c : cases) {
      int failures = 0;
      for (uint32_t spare = 4;; spare += 4) {
        SCOPED_TRACE(std::string(c.before) + (pool.refuse_ems ? " heap" : " EMS") + ", " +
                     std::to_string(spare) + " bytes");
        ASSERT_LT(spare, 2000u) << "the entry never gets stored";
        Sheet sheet(pool);
        const CellRef b2 = At(1, 1);
        sheet.entry.StoreEntry("7", At(0, 0));
        sheet.entry.StoreEntry("+A1*3", At(3, 3));  // D4 depends on A1
        // An unprotected empty cell inside the range stays unprotected.
        sheet.store.StoreBlank(At(2, 5), kUnprotectedDefaultFormat);
        if (*c.before) sheet.entry.StoreEntry(c.before, b2);
        Squeeze(sheet, spare);
        const uint32_t free = sheet.memory.TotalFree();
        const int nodes = sheet.memory.nodes_in_use();
        const CellRef extent = sheet.store.used_extent();
        const EntryOutcome outcome = sheet.entry.StoreEntry("+A1*2/@SUM(C1..E4000)+Z9", b2);
        if (outcome == EntryOutcome::kStored) {
          EXPECT_EQ(sheet.Text(b2), "=+A1*2/@SUM(C1..E4000)+Z9");
          break;
        }
        ++failures;
        ASSERT_EQ(outcome, EntryOutcome::kFailed);
        EXPECT_EQ(sheet.shown, std::vector<std::string>{"Unable to Allocate Cell"});
        EXPECT_EQ(sheet.Text(b2), c.shown);
        // All of it but a link for A1's list, which stays a list once it
        // was one.
        EXPECT_LE(free - sheet.memory.TotalFree(), 8u);
        EXPECT_FALSE(sheet.memory.MemoryShort());
        EXPECT_EQ(sheet.memory.nodes_in_use(), nodes);
        EXPECT_EQ(sheet.store.used_extent(), extent);
        EXPECT_EQ(sheet.Record(At(25, 8)), 0u);    // Z9
        EXPECT_EQ(sheet.Record(At(4, 3999)), 0u);  // E4000
        EXPECT_EQ(sheet.store.FormatOf(sheet.Record(At(2, 5))), kUnprotectedDefaultFormat);
        EXPECT_EQ(sheet.store.CheckStore(), "");
        // The cells the entry named still feed their old dependents.
        EXPECT_EQ(sheet.entry.StoreEntry("10", At(0, 0)), EntryOutcome::kStored);
        EXPECT_EQ(sheet.Value(At(3, 3)), 30);
        if (std::string(c.before) == "+A1+1") EXPECT_EQ(sheet.Value(b2), 11);
      }
      EXPECT_GE(failures, 3);
    }
  }
}

TEST(StoreEntry, DependentsFollowEveryKindOfStore) {
  Sheet sheet;
  const CellRef a1 = At(0, 0), b1 = At(1, 0), c1 = At(2, 0);
  sheet.entry.StoreEntry("21", a1);
  sheet.entry.StoreEntry("+A1*2", b1);
  sheet.entry.StoreEntry("+B1+1", c1);
  EXPECT_EQ(sheet.Value(b1), 42);
  EXPECT_EQ(sheet.Value(c1), 43);
  sheet.entry.StoreEntry("5", a1);
  EXPECT_EQ(sheet.Value(c1), 11);
  EXPECT_TRUE(sheet.entry.last_had_dependents());
  sheet.entry.StoreEntry("+3*4", a1);
  EXPECT_EQ(sheet.Value(c1), 25);
  sheet.entry.StoreNumber(1, a1);
  EXPECT_EQ(sheet.Value(c1), 3);
  sheet.entry.StoreEntry("text", a1);  // a label counts as 0
  EXPECT_EQ(sheet.Value(c1), 1);
  // Manual recalculation: only the entered cell.
  sheet.engine.set_manual(true);
  sheet.entry.StoreEntry("10", a1);
  EXPECT_EQ(sheet.Value(c1), 1);
  sheet.entry.StoreEntry("+A1", b1);
  EXPECT_EQ(sheet.Value(b1), 10);
}

TEST(StoreEntry, StoreNumberIfNumericAndReadCellNumber) {
  Sheet sheet;
  sheet.entry.StoreEntry("4", At(0, 0));
  sheet.entry.StoreEntry("@INT(1)", At(1, 0));
  sheet.entry.StoreEntry("x", At(2, 0));
  EXPECT_TRUE(sheet.entry.StoreNumberIfNumeric(2.5, At(0, 0)));
  EXPECT_FALSE(sheet.entry.StoreNumberIfNumeric(2.5, At(1, 0)));
  EXPECT_FALSE(sheet.entry.StoreNumberIfNumeric(2.5, At(2, 0)));
  EXPECT_FALSE(sheet.entry.StoreNumberIfNumeric(2.5, At(3, 0)));
  EXPECT_EQ(sheet.Text(At(1, 0)), "=@INT(1)");
  const CellNumber real = sheet.entry.ReadCellNumber(At(0, 0));
  EXPECT_EQ(real.value, 2.5);
  EXPECT_EQ(real.kind, static_cast<uint8_t>(CellKind::kRealNumber));
  EXPECT_EQ(sheet.entry.ReadCellNumber(At(1, 0)).kind,
            static_cast<uint8_t>(CellKind::kNumberFormula));
  const CellNumber none = sheet.entry.ReadCellNumber(At(9, 9));
  EXPECT_EQ(none.kind, 255);
  EXPECT_EQ(none.value, 0);
}

TEST(StoreTextLine, FieldsGoIntoSuccessiveCells) {
  struct Case {
    const char* line;
    std::vector<std::string> cells;  // from column B on
  };
  const Case cases[] = {
      {"12 \"a b\" -3;x", {"#12.000000", "'a b", "#-3.000000", "'x"}},
      {"   1  2", {"#1.000000", "#2.000000"}},
      {"1;;2", {"#1.000000", "'", "#2.000000"}},
      {"1,234", {"#1.000000", "#234.000000"}},
      {"3-4+5", {"#3.000000", "#-4.000000", "#5.000000"}},
      {"1E-5 2E+3", {"#0.000010", "#2000.000000"}},
      {"a(1)", {"'a", "=(1)"}},
      {"\"12\" \"\"", {"'12", "'"}},
      {"x\"; \"y", {"'x; y"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Sheet sheet;
    sheet.entry.StoreTextLine(c.line, 3, 1);
    for (size_t i = 0; i < c.cells.size(); ++i) {
      EXPECT_EQ(sheet.Text(At(1 + static_cast<int>(i), 3)), c.cells[i]) << "field " << i;
    }
    EXPECT_EQ(sheet.Record(At(1 + static_cast<int>(c.cells.size()), 3)), 0u);
  }
}

// Nothing the line holds is lost: a field that starts like a number or a
// formula but compiles as neither is kept as text, with the default prefix.
TEST(StoreTextLine, FieldsThatAreNoFormulaBecomeLabels) {
  Sheet sheet;
  sheet.entry.StoreTextLine("1.2.3 @NOSUCH(1) + 4 (1", 0, 0);
  const char* expected[] = {"'1.2.3", "'@NOSUCH", "=(1)", "'+", "#4.000000", "'(1"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sheet.Text(At(i, 0)), expected[i]) << "field " << i;
  sheet.store.set_default_label_prefix('^');
  sheet.entry.StoreTextLine("2..5", 1, 0);
  EXPECT_EQ(sheet.Text(At(0, 1)), "^2..5");
  EXPECT_EQ(sheet.store.CheckStore(), "");
}

TEST(StoreTextLine, StopsAtTheLastColumn) {
  Sheet sheet;
  sheet.entry.StoreTextLine("1 2 3 4", 0, 254);
  EXPECT_EQ(sheet.Value(At(254, 0)), 1);
  EXPECT_EQ(sheet.Value(At(255, 0)), 2);
  EXPECT_EQ(sheet.store.CheckStore(), "");
}

TEST(EntryText, NumbersAndDates) {
  EXPECT_EQ(ParseEntryNumber("-2.5", '.'), -2.5);
  EXPECT_EQ(ParseEntryNumber("+7", '.'), 7);
  EXPECT_EQ(ParseEntryNumber("2,5", ','), 2.5);
  for (const char* bad : {"", "-", "+-1", "1 ", "1e", "2.5.1", "1E999", "0x10", "--1"}) {
    EXPECT_EQ(ParseEntryNumber(bad, '.'), std::nullopt) << bad;
  }
  EXPECT_EQ(IsDateEntry("12/31/99", DateOrder::kMonthDayYear), DateSerial(1999, 12, 31));
  EXPECT_EQ(IsDateEntry("31/12/1999", DateOrder::kDayMonthYear), DateSerial(1999, 12, 31));
  for (const char* bad :
       {"/", "3/", "/4", "3//4", "0/4", "3/0", "2/29/99", "4/31", "a/b", "3/4x", "123456/1"}) {
    EXPECT_EQ(IsDateEntry(bad, DateOrder::kMonthDayYear), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace planix
