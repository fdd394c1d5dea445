// The print job's bytes, through print files, t.prn and the printer ports.
#include <gtest/gtest.h>

#include <string>

#include "print_fixture.h"

namespace planix {
namespace {

constexpr const char* kCrLf = "\r\n";

int CountLines(const std::string& bytes) {
  int n = 0;
  for (size_t at = bytes.find(kCrLf); at != std::string::npos; at = bytes.find(kCrLf, at + 2)) ++n;
  return n;
}

struct PrintJobTest : PrintFixture {
  // With no pitch chosen a job opens without a pitch code, so the expected bytes below can begin
  // with the page itself.
  PrintJobTest() { config.SetPrintDeviceWord(kPitchNone); }
  void Rows(int count, int first_row = 0) {
    for (int i = 0; i < count; ++i) Label(At(0, first_row + i), "'R" + std::to_string(i + 1));
  }
};

// The 12-line page leaves 12 - 1 - 1 - 6 = 4 body lines, the six being the header and the footer
// with two blank lines each. So R1 to R4 fill page 1, and R5 and R6 open page 2. Margins 2 and 22
// leave 20 characters, two halves of 10 for the header.
TEST_F(PrintJobTest, FormattedPagesWithMarginsHeaderAndFooter) {
  Rows(6);
  PrintSettings& s = settings();
  s.range = Span(0, 0, 0, 5);
  s.margins = {2, 22, 12, 1, 1};
  s.header = "Page #|@";
  s.footer = "F";
  dialogue.texts.push_back("out");
  Run(65);
  Run(73);
  Run(70);  // the rest of page 2
  Run(74);
  const std::string header1 = "  Page 1     01-Jan-00\r\n";
  const std::string header2 = "  Page 2     01-Jan-00\r\n";
  const std::string footer = "  " + std::string(9, ' ') + "F" + std::string(10, ' ') + "\r\n";
  const std::string expected = "\r\n" + header1 + "\r\n\r\n" + "  R1\r\n  R2\r\n  R3\r\n  R4\r\n" +
                               "\r\n\r\n" + footer + "\r\n" + "\r\n" + header2 + "\r\n\r\n" +
                               "  R5\r\n  R6\r\n" +
                               "\r\n\r\n" +  // the eject's body lines, without the margin
                               "\r\n\r\n" + footer + "\r\n";  // the footer keeps it
  EXPECT_EQ(Host("OUT.PRN"), expected);
  EXPECT_TRUE(dialogue.errors.empty());
  EXPECT_EQ(s.current_line, 1);
  EXPECT_EQ(s.current_page, 3);
}

TEST_F(PrintJobTest, PageLength66WithMargins2Gives56BodyLines) {
  Rows(100);
  settings().range = Span(0, 0, 0, 99);
  dialogue.texts.push_back("long");
  Run(65);
  Run(73);
  Run(70);
  Run(74);
  const std::string bytes = Host("LONG.PRN");
  // Two whole pages of 66. The assertion stops the test on another count, because the fixed
  // indexes below could then run past the vector.
  ASSERT_EQ(CountLines(bytes), 132);
  // Page 1 holds R1..R56 between its header block and its footer block;
  // page 2 starts with R57 after its own header block.
  size_t at = 0;
  std::vector<std::string> lines;
  for (size_t end; (end = bytes.find(kCrLf, at)) != std::string::npos; at = end + 2) {
    lines.push_back(bytes.substr(at, end - at));
  }
  EXPECT_EQ(lines[5], "R1");
  EXPECT_EQ(lines[60], "R56");
  EXPECT_EQ(lines[61], "");
  EXPECT_EQ(lines[66 + 5], "R57");
  EXPECT_EQ(lines[66 + 5 + 43], "R100");
}

TEST_F(PrintJobTest, CodeRowsEjectOrSendBytesAndPrintNoLine) {
  Label(At(0, 0), "'one");
  Label(At(0, 1), "|\\027E");
  Label(At(0, 2), "|::");
  Label(At(0, 3), "'two");
  PrintSettings& s = settings();
  s.range = Span(0, 0, 0, 3);
  s.mode = PrintMode::kUnformatted;
  s.set_margin(Margin::kPageLength, 4);
  PrintToFile("codes");
  EXPECT_EQ(Host("CODES.PRN"),
            "one\r\n\x1b"
            "E\r\n\r\n\r\ntwo\r\n");
}

TEST_F(PrintJobTest, WideRangePrintsInStripsWithBorders) {
  const char* heads[] = {"'Name", "'Q1", "'Q2", "'Q3", "'Q4"};
  for (int c = 0; c < 5; ++c) Label(At(c, 0), heads[c]);
  Label(At(0, 1), "'East");
  Label(At(0, 2), "'West");
  for (int c = 1; c < 5; ++c) {
    Number(At(c, 1), c);
    Number(At(c, 2), c + 4);
  }
  PrintSettings& s = settings();
  s.range = Span(1, 1, 4, 2);
  // The span names A1 alone, yet each strip prints row 1 over its own columns, so Q3 and Q4 head
  // the second strip.
  s.border_rows = Span(0, 0, 0, 0);
  s.border_columns = Span(0, 0, 0, 0);
  s.mode = PrintMode::kUnformatted;
  s.margins = {0, 27, 6, 0, 0};  // 27 - 9 border characters: two columns a strip
  PrintToFile("wide");
  EXPECT_EQ(Host("WIDE.PRN"),
            "Name     Q1       Q2\r\n"
            "East            1        2\r\n"
            "West            5        6\r\n"
            "\r\n\r\n\r\n"  // the first strip's page ejected
            "Name     Q3       Q4\r\n"
            "East            3        4\r\n"
            "West            7        8\r\n");
}

TEST_F(PrintJobTest, AppendContinuesTheLineCount) {
  Rows(2);
  PrintSettings& s = settings();
  s.range = Span(0, 0, 0, 1);
  s.margins = {0, 10, 10, 0, 0};
  s.footer = "f";
  PrintToFile("log");
  const std::string first = Host("LOG.PRN");
  EXPECT_EQ(first, std::string(10, ' ') + "\r\n\r\n\r\nR1\r\nR2\r\n");
  PrintToFile("log", true);
  // Lines 6 and 7 of the page, then its footer block; no second header.
  EXPECT_EQ(Host("LOG.PRN"), first + "R1\r\nR2\r\n\r\n\r\n" + "    f     \r\n");
  EXPECT_EQ(s.current_line, 1);
}

// After the one-blank margin each piece holds 9 - 1 = 8 characters, and the listing text itself
// starts with a blank: " A1: 'Sa", then "les". Format and column width stand in brackets, the
// formula appears instead of its value, and the empty B1 gets no line.
TEST_F(PrintJobTest, CellListingShowsContentsAsTheControlPanel) {
  Label(At(0, 0), "'Sales");
  Number(At(0, 1), 42, 0x02);
  Formula(At(1, 1), "+A2*2");
  store.column_widths().SetWidth(1, 12);
  PrintSettings& s = settings();
  s.range = Span(0, 0, 1, 1);
  s.mode = PrintMode::kListing;
  s.margins = {1, 9, 66, 2, 2};  // pieces of 8 characters
  PrintToFile("list");
  EXPECT_EQ(Host("LIST.PRN"),
            "  A1: 'Sa\r\n les\r\n"
            "  A2 [F2]\r\n : 42\r\n"
            "  B2 [W12\r\n ]: +A2*2\r\n");
}

TEST_F(PrintJobTest, PitchAndSetupStringOpenTheJob) {
  Rows(1);
  config.SetPrintDeviceWord(2);
  settings().range = Span(0, 0, 0, 0);
  settings().mode = PrintMode::kUnformatted;
  settings().setup = "\\027E";
  PrintToFile("setup");
  EXPECT_EQ(Host("SETUP.PRN"),
            "\x1bM\x1b"
            "ER1\r\n");
}

TEST_F(PrintJobTest, PortsAndTprnReceiveTheSameBytes) {
  Rows(3);
  settings().range = Span(0, 0, 0, 2);
  settings().header = "H";
  PrintToFile("ref");
  const std::string reference = Host("REF.PRN");
  // LPT1 mapped to a host file.
  settings().current_line = 1;
  settings().current_page = 1;
  Run(64);
  Run(73);
  EXPECT_EQ(Host("lpt1.out"), reference);
  // The File port: "t.prn" in the data directory.
  config.SetPrintPort(3);
  settings().current_line = 1;
  settings().current_page = 1;
  Run(73);
  EXPECT_EQ(Host("t.prn"), reference);
  EXPECT_TRUE(dialogue.errors.empty());
}

TEST_F(PrintJobTest, SpoolerGetsTheJobOnItsInput) {
  MakePorts("spool:tee " + (dir / "spooled").string());
  // MakePorts has destroyed the session, so context.print dangles until it is pointed at the new
  // one. Range and mode are set after this because they belong to the session.
  session = std::make_unique<PrintSession>(store, *files, *ports);
  context.print = session.get();
  Rows(2);
  settings().range = Span(0, 0, 0, 1);
  settings().mode = PrintMode::kUnformatted;
  Run(73);
  EXPECT_TRUE(dialogue.errors.empty());
  EXPECT_EQ(Host("spooled"), "R1\r\nR2\r\n");
}

// A command that does not exist, one that exits with failure, a device that is always full and a
// port with no mapping must end in the same single message.
TEST_F(PrintJobTest, PrinterFaultsAreReported) {
  const struct {
    std::string lpt1;
  } cases[] = {{"spool:no-such-spooler-program"}, {"spool:false"}, {"file:/dev/full"}, {""}};
  Rows(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lpt1);
    MakePorts(c.lpt1);
    session = std::make_unique<PrintSession>(store, *files, *ports);
    context.print = session.get();
    settings().range = Span(0, 0, 0, 1);
    dialogue.errors.clear();
    Run(73);
    ASSERT_EQ(dialogue.errors.size(), 1u);
    EXPECT_EQ(dialogue.errors[0], print_message::kIoError);
  }
}

TEST_F(PrintJobTest, BadSettingsAreRefusedBeforeAnythingIsSent) {
  Rows(1);
  Run(73);
  ASSERT_EQ(dialogue.errors.size(), 1u);
  EXPECT_EQ(dialogue.errors[0], print_message::kRangeUndefined);
  // No page width left beside the border columns.
  settings().range = Span(0, 0, 0, 0);
  // Columns A and B at 9 characters each take all 18 between the margins, which leaves 0 for the
  // range.
  settings().border_columns = Span(0, 0, 1, 0);
  settings().margins = {0, 18, 66, 2, 2};
  Run(73);
  ASSERT_EQ(dialogue.errors.size(), 2u);
  EXPECT_EQ(dialogue.errors[1], print_message::kNoPageWidth);
  // ReadHostFile also gives an empty string for a file that was never created, so this holds
  // whether or not the port was opened.
  EXPECT_EQ(Host("lpt1.out"), "");
}

TEST_F(PrintJobTest, EscStopsTheJobAndKeepsTheLineCount) {
  Rows(50);
  settings().range = Span(0, 0, 0, 49);
  settings().mode = PrintMode::kUnformatted;
  jobs.break_after = 3;
  PrintToFile("esc");
  EXPECT_EQ(Host("ESC.PRN"), "R1\r\nR2\r\nR3\r\nR4\r\n");
  EXPECT_TRUE(dialogue.errors.empty());
  // Four lines were sent, so the next one is 5. A stopped job neither ejects the page nor resets
  // the count.
  EXPECT_EQ(settings().current_line, 5);
}

TEST_F(PrintJobTest, PrintFileThatCannotBeOpenedIsReported) {
  // A directory that is not there (a read-only one would not stop root).
  dialogue.texts.push_back("nodir\\x");
  Run(65);
  ASSERT_EQ(dialogue.errors.size(), 1u);
  EXPECT_EQ(dialogue.errors[0], "NODIR\\X.PRN, Unable to Open");
  EXPECT_FALSE(session->print_file_open());
  EXPECT_FALSE(std::filesystem::exists(dir / "nodir"));
}

}  // namespace
}  // namespace planix
