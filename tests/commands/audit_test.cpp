/*
 * Tests the tracing of dependents, the sheet overview and the cross-reference report.
 * FakeAuditScreen stands in for the display: it feeds scripted keys, keeps a copy of its text at
 * each key read and moves the pointer in the shared FakeWindow. AuditFixture fills a small sheet
 * and wires that screen into the command context, and CrossRefFixture adds a temporary directory
 * that receives the printer's output. Larger screens are compared with stored text files. Several
 * tests also check that no mark bits stay behind in the cells.
 */
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "command_fixture.h"
#include "commands/audit_commands.h"
#include "commands/audit_marks.h"
#include "commands/audit_overview.h"
#include "commands/audit_report.h"
#include "platform/cp437.h"
#include "platform/printer_ports.h"
#include "store/number_text.h"

// Golden screens are tests/commands/golden/audit_*.txt; PLANIX_UPDATE_GOLDEN=1
// rewrites them on purpose (review the diff).

namespace planix {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kRight = 4, kLeft = 11, kDown = 16, kUp = 25, kEnter = 13, kEsc = 27;

std::string ToUtf8(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += Cp437ToUtf8(line) + "\n";
  return out;
}

// Compares a screen with its stored file byte for byte. In update mode it writes the file and
// returns before any comparison, so such a run cannot show a difference. After a missing file the
// ASSERT leaves only this function, and the test body goes on.
void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::string path =
      std::string(PLANIX_SOURCE_DIR) + "/tests/commands/golden/" + name + ".txt";
  if (std::getenv("PLANIX_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing golden screen " << path;
  const std::string expected(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(expected, actual) << "golden screen " << name << " differs; actual:\n" << actual;
}

// A screen of text: the top line as the commands write it, and below it a
// plain drawing of the sheet's first columns and rows in which a traced
// cell shows "*" and a dependent "+" before its value.
class FakeAuditScreen : public AuditScreen {
 public:
  FakeAuditScreen(CellStore& store, FakeWindow& window, int rows, int columns)
      : store_(store), window_(window), rows_(rows), columns_(columns) {
    Clear();
  }

  std::deque<uint8_t> keys;            // then ESC
  std::vector<std::string> snapshots;  // the screen at each key read
  std::vector<uint8_t> passed;
  int saves = 0, restores = 0, redraws = 0;
  std::vector<std::string> text;

  int Rows() const override { return rows_; }
  int Columns() const override { return columns_; }
  // The copy is taken before the key is handed out, so snapshots[n] is the screen after n keys.
  // Once the script is used up each read gives ESC, which lets a command's key loop end.
  uint8_t ReadKey() override {
    snapshots.push_back(ToUtf8(text));
    if (keys.empty()) return kEsc;
    const uint8_t key = keys.front();
    keys.pop_front();
    return key;
  }
  // Arrow keys move the window's pointer by one cell and stop at columns 0 and 255 and rows 0 and
  // 8191. False tells the caller that the key was not a move. Nothing is drawn here, so the new
  // position shows only after RedrawScreen.
  bool MovePointer(uint8_t key) override {
    CellRef& c = window_.cursor;
    switch (key) {
      case kRight:
        c.column = static_cast<int16_t>(std::min(c.column + 1, 255));
        return true;
      case kLeft:
        c.column = static_cast<int16_t>(std::max(c.column - 1, 0));
        return true;
      case kDown:
        c.row = static_cast<int16_t>(std::min(c.row + 1, 8191));
        return true;
      case kUp:
        c.row = static_cast<int16_t>(std::max(c.row - 1, 0));
        return true;
      default:
        return false;
    }
  }
  void SaveWindowState() override {
    ++saves;
    saved_ = window_.cursor;
  }
  void RestoreWindowState() override {
    ++restores;
    window_.cursor = saved_;
  }
  void WriteTopLine(int column, std::string_view s) override { Put(0, column, s); }
  void RedrawScreen() override {
    ++redraws;
    Clear();
    for (int c = 0; c < 6; ++c) Put(1, 4 + c * 10, " " + ColumnLetters(c));
    for (int r = 0; r + 2 < rows_; ++r) {
      Put(r + 2, 0, std::to_string(r + 1));
      for (int c = 0; c < 6; ++c) {
        const CellRef cell{static_cast<int16_t>(c), static_cast<int16_t>(r)};
        const int mark = TraceMarkAt(store_, cell);
        std::string field = mark == 1 ? "*" : mark == 2 ? "+" : " ";
        field += Shown(cell);
        // The pointer's cell is cut to 8 characters so that the brackets fit into its 10. A traced
        // 10 under the pointer becomes [*10].
        if (cell == window_.cursor) field = "[" + field.substr(0, 8) + "]";
        Put(r + 2, 4 + c * 10, field.substr(0, 10));
      }
    }
  }
  void ShowLines(std::span<const std::string> lines) override {
    text.assign(lines.begin(), lines.end());
  }
  void PassKey(uint8_t key) override { passed.push_back(key); }

 private:
  void Clear() { text.assign(static_cast<size_t>(rows_), std::string(columns_, ' ')); }
  // Text is cut at the end of the line. The row is not checked, so it must be below the current
  // number of lines, which ShowLines can change.
  void Put(int row, int column, std::string_view s) {
    std::string& line = text[static_cast<size_t>(row)];
    for (size_t i = 0; i < s.size() && column + i < line.size(); ++i) line[column + i] = s[i];
  }
  std::string Shown(CellRef cell) {
    const BlockHandle record = store_.FindCell(cell);
    if (record == 0) return "";
    const KindByte kind = store_.KindByteOf(record);
    if (kind & kKindErrorBit) return "ERR";
    switch (KindOf(kind)) {
      case CellKind::kLabel:
        return std::string(store_.LabelText(record).substr(1));
      case CellKind::kStringFormula:
        return std::string(store_.FormulaString(record));
      case CellKind::kBlank:
        return "";
      default:
        return GeneralText(store_.ValueOf(record));
    }
  }

  CellStore& store_;
  FakeWindow& window_;
  int rows_, columns_;
  CellRef saved_{};
};

// The small sheet of these tests:
//   A1 10     B1 +A1*2         C1 +B1+A1   D1 +A1/0 (ERR)
//   A2 20     B2 @SUM(A1..A2)  C2 'Total
struct AuditFixture : CommandFixture {
  // The values work out to B1 20, C1 30 and B2 30, while D1 divides by zero. The store and window
  // belong to the base class, so they exist before screen takes references to them.
  AuditFixture() {
    Number(At(0, 0), 10);
    Number(At(0, 1), 20);
    Formula(At(1, 0), "+A1*2");
    Formula(At(1, 1), "@SUM(A1..A2)");
    Formula(At(2, 0), "+B1+A1");
    Formula(At(3, 0), "+A1/0");
    Label(At(2, 1), "'Total");
    audit.screen = &screen;
    audit.file_name = [] { return std::string("C:\\DATA\\budget.wks"); };
    context.audit = &audit;
  }
  // Every cell's KindByte bits 5 and 6 are clear.
  void ExpectNoMarks() {
    store.ForEachInRange(RangeRef{0, 0, 255, 8191}, [&](CellRef cell, NodeHandle node) {
      const BlockHandle record = store.NodeRecord(node);
      if (record != 0) {
        EXPECT_EQ(store.KindByteOf(record) & (kKindVisitedBit | kKindQueuedBit), 0)
            << CellAddressText(cell);
      }
      return true;
    });
  }

  FakeAuditScreen screen{store, window, 8, 80};
  AuditServices audit;
};

TEST_F(AuditFixture, TraceHighlightsDependentsAndCleansUp) {
  window.cursor = At(5, 5);
  // A1: three dependents; right to B1: one; down to B2 (none); Enter on an
  // empty cell changes nothing.
  screen.keys = {kEnter, kUp,    kUp,    kUp,    kUp,   kUp,    kLeft,  kLeft,  kLeft,  kLeft,
                 kLeft,  kEnter, kRight, kEnter, kDown, kRight, kRight, kRight, kEnter, 'x'};
  TraceCommand(context);
  // Twenty keys plus the closing ESC make 21 reads. The twelfth key is Enter on A1 and the
  // fourteenth Enter on B1, so snapshots 12 and 14 show those two traces.
  ASSERT_EQ(screen.snapshots.size(), 21u);
  // Before the first key: the top line only.
  EXPECT_EQ(screen.snapshots[0].substr(0, kTraceTopLine.size()), kTraceTopLine);
  // After Enter on A1, after Enter on B1, and after ESC (an Enter on the
  // empty E2 and the key "x" in between changed nothing).
  EXPECT_EQ(screen.snapshots[20], screen.snapshots[14]);
  ExpectGolden("audit_trace",
               screen.snapshots[12] + "\f\n" + screen.snapshots[14] + "\f\n" + ToUtf8(screen.text));
  EXPECT_EQ(screen.saves, 1);
  EXPECT_EQ(screen.restores, 1);
  EXPECT_EQ(window.cursor, At(5, 5));  // the window as it was
  ExpectNoMarks();
}

// Each Mark starts afresh: marking A1 turns E5 from traced (1) into a dependent (2), and marking
// the empty J10 leaves no marks. A formula counts once however often it names the cell, and the
// dependents are listed row by row.
TEST_F(AuditFixture, MarksAreSetNotToggled) {
  Formula(At(4, 4), "+E5+A1+A1");  // depends on itself and twice on A1
  TraceMarks marks(store, engine.dependencies());
  EXPECT_EQ(marks.Mark(At(4, 4)), 1);
  EXPECT_EQ(TraceMarkAt(store, At(4, 4)), 1);  // traced wins over dependent
  EXPECT_EQ(marks.Mark(At(0, 0)), 5);          // B1 C1 D1 B2 E5, E5 once
  EXPECT_EQ(TraceMarkAt(store, At(0, 0)), 1);
  EXPECT_EQ(TraceMarkAt(store, At(4, 4)), 2);
  EXPECT_EQ(TraceMarkAt(store, At(2, 1)), 0);
  EXPECT_EQ(marks.DependentCells(),
            (std::vector<CellRef>{At(1, 0), At(2, 0), At(3, 0), At(1, 1), At(4, 4)}));
  EXPECT_EQ(marks.Mark(At(9, 9)), 0);  // no cell: no marks at all
  ExpectNoMarks();
  // A marked record replaced meanwhile, and marks left when the object goes.
  {
    // B1 is overwritten while it carries a dependent mark, so the cleanup at the end of this block
    // meets a cell whose contents have changed.
    TraceMarks scoped(store, engine.dependencies());
    scoped.Mark(At(0, 0));
    Number(At(1, 0), 5);
  }
  ExpectNoMarks();
}

TEST_F(AuditFixture, OverviewOfASmallSheet) {
  Label(At(9, 30), "'far");  // J31
  OverviewLayout layout;
  layout.file_name = "C:\\DATA\\budget.wks";
  ExpectGolden("audit_overview", ToUtf8(OverviewLines(store, layout)));
}

// The '/' is handed on through PassKey but ESC is not, so the number of passed keys is still 1
// after the second run.
TEST_F(AuditFixture, OverviewCommandPassesTheKeyOn) {
  screen.keys = {'/'};
  OverviewCommand(context);
  EXPECT_EQ(screen.passed, std::vector<uint8_t>{'/'});
  EXPECT_EQ(Cp437ToUtf8(screen.snapshots[0]).substr(0, 36), "PLANIX........... Global Overview [ ");
  EXPECT_EQ(screen.redraws, 1);
  screen.keys = {kEsc};
  OverviewCommand(context);
  EXPECT_EQ(screen.passed.size(), 1u);
}

TEST(OverviewMapTest, TheWholeSheetFitsTheMap) {
  ErrorState errors;
  MemoryManager memory(errors, {});
  CellStore store(memory, errors);
  const CellRef corners[] = {At(0, 0), At(255, 0), At(0, 8191), At(255, 8191), At(128, 4000)};
  for (CellRef c : corners) ASSERT_TRUE(store.StoreNumber(c, 1).ok());
  for (int rows : {25, 43, 50, 60, 9, 1}) {
    SCOPED_TRACE(rows);
    OverviewLayout layout;
    layout.screen_rows = rows;
    const std::vector<std::string> lines = OverviewLines(store, layout);
    ASSERT_EQ(lines.size(), static_cast<size_t>(rows));
    for (const std::string& line : lines) EXPECT_EQ(line.size(), 80u);
    const OverviewMap m = BuildOverviewMap(store, rows);
    EXPECT_EQ(m.columns_per_char, 4);  // 256 / 65 rounded up
    EXPECT_EQ(m.total, 5);
    // Column IV has index 255; at four columns to a character that is position 63.
    EXPECT_EQ(m.map.back()[63], 'I');  // IV8192 lands on the map's last line
    EXPECT_EQ(m.map.front()[0], 'I');
    if (rows >= 9) {
      EXPECT_EQ(static_cast<uint8_t>(lines[2][70]), 0xB3);  // the right frame is intact
    }
  }
  EXPECT_EQ(BuildOverviewMap(store, 60).lines, 40);
}

// With a total of 0 no share can be worked out, so the line of shares must hold no percent sign.
// Finding Str on the line after it shows that the index still points at the right place.
TEST(OverviewMapTest, EmptySheetShowsNoPercentages) {
  ErrorState errors;
  MemoryManager memory(errors, {});
  CellStore store(memory, errors);
  const std::vector<std::string> lines = OverviewLines(store, {});
  const size_t shares = 2 + 17 + 1;
  EXPECT_EQ(lines[shares].find('%'), std::string::npos);
  EXPECT_NE(lines[shares + 1].find("Str"), std::string::npos);
}

class CrossRefFixture : public AuditFixture {
 protected:
  // mkdtemp writes the chosen name into its argument, so the pattern has to be a writable array.
  // Each test gets its own directory, which TearDown deletes with its contents.
  void SetUp() override {
    char pattern[] = "/tmp/planix-xref-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string Printed() {
    std::ifstream in(root_ + "/lpt1", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Report(RangeRef range, int margin) {
    CrossReferenceLayout layout;
    layout.file_name = "C:\\DATA\\BUDGET.WKS";
    layout.left_margin = margin;
    std::string out;
    WriteCrossReference(store, engine.dependencies(), range, layout, [&](std::string_view line) {
      out += line;
      out += "|\n";  // shows the trailing blanks
    });
    return out;
  }
  std::string root_;
};

TEST_F(CrossRefFixture, ReportOfASmallSheet) {
  ExpectGolden("audit_crossref", Report(Span(0, 0, 3, 1), 2));
  ExpectNoMarks();
}

// F1 has nine dependents, each padded to eight characters. Seven fit on the first line; G8 and G9
// go on a second one with 26 blanks in front. A blank line closes the entry.
TEST_F(CrossRefFixture, LongReferenceListsWrap) {
  for (int r = 0; r < 9; ++r) Formula(At(6, r), "+F1");
  Number(At(5, 0), 1);
  const std::string report = Report(Span(5, 0, 5, 0), 0);
  EXPECT_EQ(report.substr(report.find("F1    ")),
            "F1    , Int         9 : G1      G2      G3      G4      G5      G6      G7      |\n" +
                std::string(26, ' ') + "G8      G9      |\n|\n");
}

// The port writes to a file here. The margin of 3 and the rule of 77 make 80 characters, blank
// lines get no margin, and lines end in CR LF. A2 counts B2 as a reference although B2 names it
// only within A1..A2.
TEST_F(CrossRefFixture, PrintsThroughThePrinterPort) {
  PrinterPorts ports("file:" + root_ + "/lpt1", "");
  PortReportPrinter printer(ports, [] { return 0; });
  audit.printer = &printer;
  audit.left_margin = [] { return 3; };
  dialogue.ranges = {Span(0, 1, 1, 1)};  // A2..B2
  CrossRefCommand(context);
  EXPECT_EQ(dialogue.asked[0], "Range to Cross Reference: ");
  EXPECT_TRUE(dialogue.errors.empty());
  const std::string rule(77, '=');
  EXPECT_EQ(Printed(),
            "   C:\\DATA\\budget.wks : Cross Reference Report A2..B2\r\n"
            "\r\n"
            "   CELL  ,  TYPE , COUNT : REFERENCES\r\n"
            "   " +
                rule +
                "\r\n"
                "   A2    , Int         1 : B2      \r\n"
                "\r\n"
                "   B2    , Form        0 : \r\n"
                "\r\n");
}

// A path in a directory that does not exist cannot be opened, while /dev/full opens and then
// refuses the write; that separates the two error texts. The marks must be gone after a failure as
// well.
TEST_F(CrossRefFixture, PrinterFailures) {
  const struct {
    std::string lpt1;
    bool with_printer;
    std::string_view error;
  } cases[] = {
      {"", true, "Printer Not Ready"},
      {"file:" + root_ + "/no/such/dir/lpt1", true, "Printer Not Ready"},
      {"file:/dev/full", true, "Printer I/O Error"},
      {"file:" + root_ + "/lpt1", false, "Printer Not Ready"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lpt1);
    PrinterPorts ports(c.lpt1, "");
    PortReportPrinter printer(ports, [] { return 0; });
    // A case with a printer leaves this pointer aimed at an object that ends with the pass of the
    // loop. The case without one has to stay last, so that the command below the loop finds null.
    audit.printer = c.with_printer ? &printer : nullptr;
    dialogue.errors.clear();
    dialogue.ranges = {Span(0, 0, 3, 1)};
    CrossRefCommand(context);
    EXPECT_EQ(dialogue.errors, std::vector<std::string>{std::string(c.error)});
    ExpectNoMarks();
  }
  // ESC at the range: nothing printed, no error.
  dialogue.errors.clear();
  // With no printer set, the lack of an error shows that the range is asked for before the printer
  // is checked.
  dialogue.ranges = {std::nullopt};
  CrossRefCommand(context);
  EXPECT_TRUE(dialogue.errors.empty());
}

// Choice 3 runs OverView and 4 is Quit. Each key read adds a snapshot, so a count that stays at 1
// proves that Quit, and the commands without audit services, read no key.
TEST_F(AuditFixture, MenuItems) {
  dialogue.choices = {3};
  screen.keys = {kEsc};
  AuditCommand(context);
  EXPECT_EQ(dialogue.asked[0], "Trace CrossRef OverView Quit ");
  EXPECT_EQ(Cp437ToUtf8(screen.snapshots.at(0)).substr(0, 6), "PLANIX");
  dialogue.choices = {4};  // Quit
  AuditCommand(context);
  EXPECT_EQ(screen.snapshots.size(), 1u);
  // Without a screen Trace and OverView end at once.
  context.audit = nullptr;
  TraceCommand(context);
  OverviewCommand(context);
  EXPECT_EQ(screen.snapshots.size(), 1u);
}

}  // namespace
}  // namespace planix
