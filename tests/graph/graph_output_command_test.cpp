// The graph output menu (62) over a fake printing: the image size rule,
// the option bits, and GO plotting through the print session's output.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "../commands/command_fixture.h"
#include "commands/config_block.h"
#include "graph/graph_commands.h"
#include "graph/graph_printing.h"
#include "graph/graph_state.h"

namespace planix {
namespace {

// Answers number prompts from a queue of its own, so fractions can be scripted. An empty entry is
// one ESC and is used up; an empty queue is ESC every time.
class InchDialogue : public ScriptedDialogue {
 public:
  std::deque<std::optional<double>> numbers;
  bool AskNumber(std::string_view prompt, double& value) override {
    asked.emplace_back(prompt);
    if (numbers.empty() || !numbers.front()) {
      if (!numbers.empty()) numbers.pop_front();
      return false;
    }
    value = *numbers.front();
    numbers.pop_front();
    return true;
  }
};

// Stands in for the print session and records what GO does. An empty string returned means no
// error, and a text in begin_error makes the plot fail before it starts.
class FakePrinting : public GraphPrinting {
 public:
  int line = 1;
  int lines_run = 0;
  int ejects = 0;
  // Stays at -1 until EndPlot is called, so a plot of 0 lines can be told from none.
  int plotted_lines = -1;
  std::string bytes;
  std::string begin_error;
  bool destination_printer = false;

  int LeftMargin() const override { return 2; }
  int Pitch(const CommandContext&) const override { return 1; }
  int CurrentLine() const override { return line; }
  void SetDestinationPrinter() override { destination_printer = true; }
  std::string Line(CommandContext&) override {
    ++lines_run;
    ++line;
    return {};
  }
  std::string PageEject(CommandContext&) override {
    ++ejects;
    return {};
  }
  std::string BeginPlot(CommandContext&) override { return begin_error; }
  void Send(std::string_view b) override { bytes.append(b); }
  std::string EndPlot(CommandContext&, int lines) override {
    plotted_lines = lines;
    line += lines;
    return {};
  }
};

struct GraphOutputTest : CommandFixture {
  InchDialogue ask;
  ConfigBlock config;
  GraphState graphs{store.range_registry(), nullptr};
  CommandContext ctx{store, engine, ask, window, state, entry_store, jobs, {}};
  // Graphs owns the fake; this pointer is good only as long as graphs.printing is not replaced.
  FakePrinting* printing = nullptr;

  enum : uint8_t { kImage = 1, kOutput, kDevice, kEject, kGo, kQuit };
  enum : uint8_t { kHigh = 1, kWide, kPortrait = 4, kLandscape, kDraft = 7, kNlq, kImageQuit = 10 };

  GraphOutputTest() {
    ctx.graph = &graphs;
    ctx.config = &config;
    auto fake = std::make_unique<FakePrinting>();
    printing = fake.get();
    graphs.printing = std::move(fake);
  }
  // Adds the output menu's Quit only. A run that enters the image menu must bring its own
  // kImageQuit, or that menu would take the choices meant for the outer one.
  void Run(std::initializer_list<int> choices) {
    ask.choices.assign(choices);
    ask.choices.push_back(kQuit);
    EXPECT_EQ(GraphOutputCommand(ctx), MenuAfter::kStay);
  }
  void ChartInColumnsAB() {
    for (int16_t r = 0; r < 3; ++r) {
      Label({0, r}, std::string(1, static_cast<char>('a' + r)));
      Number({1, r}, r + 1.0);
    }
    // Column A gives the X labels a, b, c and column B the first series 1, 2, 3, which is enough
    // for GO to plot.
    graphs.current().SetRange(0, RangeRef{0, 0, 0, 2});
    graphs.current().SetRange(1, RangeRef{1, 0, 1, 2});
  }
};

// Below 100 the answer is inches, from 100 on hundredths; nonsense is
// ignored.
TEST_F(GraphOutputTest, ImageSizeInInchesOrHundredths) {
  struct Case {
    double answer;
    int stored;
  };
  // 3.5 is taken as inches and becomes 350, while 350 is stored as it is. 99.99 and 100 stand on
  // either side of the limit.
  const Case cases[] = {{3.5, 350}, {350, 350}, {99.99, 9999}, {100, 100}, {0, 400}, {-2, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Set again for each case, so an ignored answer shows as 400 and not as the value of the case
    // before.
    graphs.current().SetPrintHeight(400);
    ask.numbers = {c.answer};
    Run({kImage, kHigh, kImageQuit});
    EXPECT_EQ(graphs.current().PrintHeight(), c.stored);
  }
  EXPECT_EQ(ask.asked[2], "Graph Height (inch) ? ");
  ask.numbers = {7};
  Run({kImage, kWide, kImageQuit});
  EXPECT_EQ(graphs.current().PrintWidth(), 700);
  // The last text is the output menu after Quit, so the image menu with the new width is the one
  // before. The literal is split because \0 followed by 7 would read as a single octal character.
  EXPECT_NE(ask.asked[ask.asked.size() - 2].find(std::string("Wide:\0" "7.00\0in", 13)),
            std::string::npos);
}

TEST_F(GraphOutputTest, OrientationDensityAndFormatAreMarked) {
  Run({kImage, kLandscape, kDraft, kImageQuit, kOutput, 2});
  // Landscape and PIC each set a bit here, and the second run clears both. The density is kept
  // apart from them: 1 for draft, 2 for NLQ.
  EXPECT_EQ(config.GraphOptionByte(), 0x03);
  EXPECT_EQ(graphs.printer_density(), 1);
  EXPECT_EQ(config.GraphDefaultWord(), 1);
  EXPECT_TRUE(printing->destination_printer);
  // The image menu as shown after both choices: the marks moved.
  const std::string& image = ask.asked[3];
  // Texts 0 to 3 are the output menu and then the image menu three times: on entry, after
  // Landscape and after Draft.
  EXPECT_NE(image.find(std::string("Landscape\0<\0ON\0>", 16)), std::string::npos);
  EXPECT_NE(image.find(std::string("Draft\0<\0ON\0>", 12)), std::string::npos);
  EXPECT_NE(image.find(std::string("Portrait ", 9)), std::string::npos);
  // Shown before PIC was chosen, so the mark is still on Print; the output menu that follows
  // already says PIC.
  EXPECT_EQ(ask.asked[5], std::string("1)Print\0<\0ON\0> 2)PIC ", 21));
  EXPECT_EQ(ask.asked[6].substr(0, 18), std::string("Image Output:\0PIC ", 18));
  Run({kOutput, 1, kImage, kPortrait, kNlq, kImageQuit});
  EXPECT_EQ(config.GraphOptionByte(), 0x00);
  EXPECT_EQ(graphs.printer_density(), 2);
}

// GO on the printer: the print Line first when at line 1, the plot in the
// printer's bytes, the lines it took handed back; Eject ejects.
TEST_F(GraphOutputTest, GoPlotsOnThePrinter) {
  ChartInColumnsAB();
  // Sizes are in hundredths of an inch, so this is one inch high and two wide.
  graphs.current().SetPrintHeight(100);
  graphs.current().SetPrintWidth(200);
  graphs.set_printer_density(1);
  config.SetGraphPrinterIndex(3);
  Run({kGo, kEject});
  EXPECT_EQ(printing->lines_run, 1);
  EXPECT_EQ(printing->ejects, 1);
  // 1 x 2 inches in draft: 72 rows, nine head rows of 22 units, 198 units,
  // on to the end of line 6.
  EXPECT_EQ(printing->plotted_lines, 6);
  EXPECT_NE(printing->bytes.find("  \x1bK"), std::string::npos);  // after the left margin
  EXPECT_TRUE(ask.errors.empty());
  Run({kGo});  // not at line 1 now: no Line
  EXPECT_EQ(printing->lines_run, 1);
}

TEST_F(GraphOutputTest, GoRefusals) {
  config.SetGraphPrinterIndex(3);
  Run({kGo});
  EXPECT_EQ(ask.errors, std::vector<std::string>{"Define x-y ranges"});
  ChartInColumnsAB();
  // Nearly 100 inches wide, to go over the memory limit. The refusal must come before a byte is
  // sent.
  graphs.current().SetPrintWidth(9999);
  config.SetGraphPrinterIndex(17);
  Run({kGo});
  EXPECT_EQ(ask.errors.back(), "Not enough Memory to Plot");
  EXPECT_TRUE(printing->bytes.empty());
  // 6 inches fits, so the plot gets as far as BeginPlot. Its error has to reach the user
  // unchanged, and again nothing may have been sent.
  graphs.current().SetPrintWidth(600);
  printing->begin_error = "Printer I/O Error";
  Run({kGo});
  EXPECT_EQ(ask.errors.back(), "Printer I/O Error");
  EXPECT_TRUE(printing->bytes.empty());
}

}  // namespace
}  // namespace planix
