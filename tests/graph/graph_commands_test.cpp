// The graph menu commands with scripted answers.
#include "graph/graph_commands.h"

#include <deque>

#include "../commands/command_fixture.h"
#include "commands/config_block.h"
#include "graph/graph_state.h"

namespace planix {
namespace {

// Field boxes answered from a script too: each answer sets field values
// (1-based field, text) and chooses a field (0 for ESC).
struct FormAnswer {
  // Field n is written to fields[n - 1], so numbers run from 1 to the size of the box the command
  // opens.
  std::vector<std::pair<int, std::string>> edits;
  int chosen;
};

// Adds field boxes and the colour chooser to the scripted answers. An empty queue answers like
// ESC, so a loop that reopens its box ends once the script runs out.
class FormDialogue : public ScriptedDialogue {
 public:
  std::deque<FormAnswer> forms;
  // Copied before the edits are applied, so each entry holds the names and values the command
  // offered, not what the script typed.
  std::vector<std::vector<BoxField>> shown;
  std::vector<int> widths;
  std::vector<std::string> colour_names;
  std::deque<std::optional<uint8_t>> colours;

  int EditFieldsBox(std::string_view title, std::span<BoxField> fields, int width, int,
                    FieldBoxForm*) override {
    asked.emplace_back(title);
    shown.emplace_back(fields.begin(), fields.end());
    widths.push_back(width);
    if (forms.empty()) return 0;
    FormAnswer answer = forms.front();
    forms.pop_front();
    for (auto& [field, text] : answer.edits) {
      // Cuts the text at the box's width, as the real box would stop the typing: 45 letters at
      // width 39 leave 39. The edits go in even when the answer is ESC, so it is the command that
      // must drop them.
      fields[static_cast<size_t>(field - 1)].value = text.substr(0, static_cast<size_t>(width));
    }
    return answer.chosen;
  }
  bool ChooseColour(uint8_t& colour, int mode, std::string_view name) override {
    colour_names.emplace_back(name);
    EXPECT_EQ(mode, 1);
    if (colours.empty() || !colours.front()) return false;
    colour = *colours.front();
    colours.pop_front();
    return true;
  }
};

// The members are built in the order they stand: forms and graphs have to come before ctx, and
// graphs before g, which refers to the current graph inside it. Tests therefore see through g what
// a command changed.
struct GraphCommandTest : CommandFixture {
  FormDialogue forms;
  GraphState graphs{store.range_registry(), nullptr};
  CommandContext ctx{store, engine, forms, window, state, entry_store, jobs, {}};
  GraphSettings& g = graphs.current();

  GraphCommandTest() { ctx.graph = &graphs; }
};

TEST_F(GraphCommandTest, TypeMarksTheCurrentOneAndSetsDepth) {
  // Menu items count from 1 and types from 0, so item 2 is type 1 and item 5 below is type 4.
  forms.choices = {2};
  EXPECT_EQ(GraphTypeCommand(ctx), MenuAfter::kStay);
  EXPECT_EQ(g.Type(), 1);
  EXPECT_NE(g.DisplayFlags() & graph_flag::kDepth, 0);
  // The length is given because the text holds a NUL, where a plain literal would end. The mark is
  // still on X-Y, since the menu was put together before the choice was made.
  EXPECT_EQ(forms.asked.back().substr(0, 6), std::string("X-Y\0<", 5) + " ");
  EXPECT_EQ(GraphItemStatus(graphs, 49), ":BAR");
  forms.choices = {5};
  GraphTypeCommand(ctx);
  // The menu opens on the current type: type 1 preselects item 2. Choosing item 5 then has to take
  // away the depth flag that item 2 had set.
  EXPECT_EQ(forms.preselected.back(), 2);
  EXPECT_EQ(g.DisplayFlags() & graph_flag::kDepth, 0);
  // ESC keeps the type.
  GraphTypeCommand(ctx);
  EXPECT_EQ(g.Type(), 4);
}

TEST_F(GraphCommandTest, RangesAreAskedAndShownInTheMenu) {
  forms.ranges = {Span(1, 0, 1, 4)};
  GraphRangeBCommand(ctx);
  EXPECT_EQ(forms.asked.back(), "Indicate B Range");
  // Range 0 holds the X values and the series follow from 1, so B is range 2. Corners are column,
  // row, column, row from 0: (1, 0, 1, 4) shows as B1..B5.
  EXPECT_EQ(g.Range(2), Span(1, 0, 1, 4));
  EXPECT_EQ(GraphItemStatus(graphs, 52), ":B1..B5");
  EXPECT_EQ(GraphItemStatus(graphs, 53), "");
  GraphRangeBCommand(ctx);  // ESC
  EXPECT_EQ(g.Range(2), Span(1, 0, 1, 4));
}

TEST_F(GraphCommandTest, ResetClearsOneRangeOrTheWholeGraphUntilQuit) {
  g.SetRange(0, Span(0, 0, 0, 3));
  g.SetRange(1, Span(1, 0, 1, 3));
  g.SetTitle(0, "T");
  // The menu comes back after a reset, so the script needs Quit as well. A is range 1; the X range
  // and the title have to survive.
  forms.choices = {3, 9};  // A, then Quit
  GraphResetCommand(ctx);
  EXPECT_FALSE(g.Range(1).IsSet());
  EXPECT_TRUE(g.Range(0).IsSet());
  EXPECT_EQ(g.Title(0), "T");
  forms.choices = {1, 9};
  GraphResetCommand(ctx);
  // Comparing with fresh settings covers every field that the equality looks at, not just the
  // ranges and title set above.
  EXPECT_EQ(g, GraphSettings());
}

TEST_F(GraphCommandTest, DataLabelsTakeARangeAndAPosition) {
  forms.choices = {3, 4, 8};  // C, Right, Quit
  forms.ranges = {Span(2, 0, 2, 2)};
  DataLabelsCommand(ctx);
  // The label ranges stand in series order from kLabelA on, so C is two further. The position is
  // stored as the item number itself, 4 for Right.
  EXPECT_EQ(g.Range(static_cast<int>(GraphRange::kLabelA) + 2), Span(2, 0, 2, 2));
  EXPECT_EQ(g.LabelPosition(2), 4);
  EXPECT_NE(forms.asked.back().find(std::string("C:C1..C3\0R", 10)), std::string::npos);
  forms.choices = {7, 8};  // Reset, Quit
  DataLabelsCommand(ctx);
  EXPECT_FALSE(g.Range(static_cast<int>(GraphRange::kLabelA) + 2).IsSet());
}

TEST_F(GraphCommandTest, TitlesFormStopsAtThirtyNineCharactersAndEscKeepsThem) {
  // Field 1 is title 0 and field 4 is title 3; the 1 after the edits is the field chosen, which
  // accepts the form.
  forms.forms = {{{{1, std::string(45, 'M')}, {4, "Units"}}, 1}};
  TitlesCommand(ctx);
  EXPECT_EQ(forms.widths.back(), 39);
  EXPECT_EQ(g.Title(0), std::string(39, 'M'));
  EXPECT_EQ(g.Title(3), "Units");
  graphs.alternate_names = true;
  forms.forms = {{{{1, "lost"}}, 0}};
  TitlesCommand(ctx);
  EXPECT_EQ(forms.shown.back()[0].name, "FIRST");
  // The dialogue had already written "lost" into the field when it returned 0, so this holds only
  // if the command stores nothing after ESC.
  EXPECT_EQ(g.Title(0), std::string(39, 'M'));
  EXPECT_EQ(forms.shown.back()[0].value, std::string(39, 'M'));
}

TEST_F(GraphCommandTest, LegendsFormSetsTextsAndWhereTheLegendStands) {
  // Edit A and choose TABLE, then NONE, then QUIT.
  forms.forms = {{{{1, "North"}}, 8}, {{}, 9}, {{{2, std::string(25, 'S')}}, 10}};
  // The box opens again after 8 and 9 and closes on 10. Texts are stored on each round, so "North"
  // is kept though that round ended by choosing TABLE.
  LegendsCommand(ctx);
  EXPECT_EQ(forms.widths.back(), 19);
  EXPECT_EQ(g.Legend(0), "North");
  EXPECT_EQ(g.Legend(1), std::string(19, 'S'));
  // Both bits are masked because the places exclude each other: NONE must leave only its own bit,
  // though TABLE was chosen just before.
  EXPECT_EQ(g.DisplayFlags() & (graph_flag::kLegendRight | graph_flag::kLegendOff),
            graph_flag::kLegendOff);
  ASSERT_EQ(forms.shown.size(), 3u);
  EXPECT_EQ(forms.shown[0][6].name, "LINE  < ACTIVE >");
  EXPECT_EQ(forms.shown[1][7].name, "TABLE  < ACTIVE >");
  EXPECT_EQ(forms.shown[2][8].name, "NONE  < ACTIVE >");
  forms.forms = {{{}, 7}};  // LINE, then ESC
  LegendsCommand(ctx);
  EXPECT_EQ(g.DisplayFlags() & (graph_flag::kLegendRight | graph_flag::kLegendOff), 0);
}

TEST_F(GraphCommandTest, FormatSetsOneSeriesOrAllAndTheDepth) {
  // Read as 3 2, then 1 1, then 1 5 2, then 8. Graph's None comes after B's Lines and has to
  // overwrite it, so every series ends at format 0.
  forms.choices = {3, 2, 1, 1, 1, 5, 2, 8};  // B Lines; Graph None; Graph Depth Yes; Quit
  LineFormatCommand(ctx);
  for (int s = 0; s < kSeriesCount; ++s) EXPECT_EQ(g.LineFormat(s), 0) << s;
  EXPECT_NE(g.DisplayFlags() & graph_flag::kDepth, 0);
}

TEST_F(GraphCommandTest, ScaleMenuRemembersTheAxisAndClampsItsNumbers) {
  // Y-Scale: Manual, Upper 99, Step 60 (clamped by the prompt to 50),
  // Exp, Quit.
  forms.choices = {2, 2, 3, 6, 8, 10};
  forms.integers = {99, 50};
  ScaleCommand(ctx);
  EXPECT_TRUE(g.ManualScale(Axis::kY));
  EXPECT_FALSE(g.ManualScale(Axis::kX));
  EXPECT_EQ(g.Upper(Axis::kY), 99);
  EXPECT_EQ(g.Steps(Axis::kY), 50);
  // The command hands the limits to the prompt and stores what comes back, so the bounds are
  // checked here and the script answers with the 50 already clamped.
  EXPECT_EQ(forms.bounds.back(), (std::pair<int, int>{1, 50}));
  EXPECT_TRUE(g.Logarithmic(Axis::kY));
  forms.choices = {};
  ScaleCommand(ctx);
  // With no choices left the menu closes at once, but it has recorded its preselection: item 2,
  // the Y-Scale chosen in the call before.
  EXPECT_EQ(forms.preselected.back(), 2);
}

TEST_F(GraphCommandTest, GridChoices) {
  // The steps build on each other, so their order matters. Choice 1 after 0x07 gives 0x05: the low
  // two bits are replaced and 0x04 stays. Choice 5 takes 0x04 away again, choice 4 clears the low
  // bits, and choice 7 switches 0x40 on and later off.
  const std::vector<std::pair<int, uint8_t>> steps = {
      {3, 0x03}, {6, 0x07}, {1, 0x05}, {7, 0x45}, {5, 0x41}, {4, 0x40}, {7, 0x00}};
  for (auto [choice, flags] : steps) {
    forms.choices = {choice};
    GridCommand(ctx);
    EXPECT_EQ(g.DisplayFlags(), flags) << choice;
  }
}

TEST_F(GraphCommandTest, ColoursGoThroughTheColourChooser) {
  forms.choices = {7, 1};
  forms.colours = {uint8_t{0x2E}, uint8_t{0x91}};
  GraphColoursCommand(ctx);
  EXPECT_EQ(forms.colour_names, (std::vector<std::string>{"Inner", "A"}));
  // The low four bits are the foreground and the high four the background: 0x2E splits into 0x0E
  // and 0x02. 0x91 shows that the top bit belongs to the background, giving 9.
  EXPECT_EQ(g.Foreground(6), 0x0E);
  EXPECT_EQ(g.Background(6), 0x02);
  EXPECT_EQ(g.Foreground(0), 0x01);
  EXPECT_EQ(g.Background(0), 0x09);
}

TEST_F(GraphCommandTest, PatternsMarksAndStylesArePicked) {
  forms.choices = {8};  // Top
  forms.picks = {13};   // Waffle
  FillPatternsCommand(ctx);
  // Patterns are stored from 0, so pick 13 becomes 12. Marks and line styles below keep the number
  // picked: 12 stays 12 and 3 stays 3.
  EXPECT_EQ(g.Pattern(7), 12);
  EXPECT_EQ(forms.pick_items.size(), 13u);
  forms.choices = {6};
  forms.picks = {12};
  DataMarksCommand(ctx);
  EXPECT_EQ(g.Mark(5), 12);
  forms.choices = {2};
  forms.picks = {3};
  LineStylesCommand(ctx);
  EXPECT_EQ(g.LineStyle(1), 3);
  forms.choices = {2};
  forms.picks = {-1};  // ESC in the list
  LineStylesCommand(ctx);
  EXPECT_EQ(g.LineStyle(1), 3);
}

TEST_F(GraphCommandTest, FontSizesOutsideTheBoundsAreIgnored) {
  // AskNumber is scripted through whole numbers: 2 is stored, 5 ignored.
  forms.choices = {5, 5, 8};
  forms.integers = {2, 5};
  FontSizesCommand(ctx);
  // Both answers go to item 5, which is size 4. The second lies above 3.0, so the first one
  // stands.
  EXPECT_DOUBLE_EQ(g.FontSize(4), 2.0);
  EXPECT_EQ(forms.asked[1], "Legend: Enter Relative Font Size [0.25 .. 3.0 ] ? ");
}

TEST_F(GraphCommandTest, RangeRefreshDropsRangesOffTheSheet) {
  // Only the last row is off the sheet, yet the range is cleared as a whole and not cut back to
  // fit.
  g.SetRange(0, RangeRef{0, 0, 0, 9000});
  EXPECT_EQ(GraphRangeRefreshCommand(ctx), MenuAfter::kClose);
  EXPECT_FALSE(g.Range(0).IsSet());
}

TEST_F(GraphCommandTest, PrinterModelSetsModelClassAndTheProPrintersPica) {
  ConfigBlock config;
  ctx.config = &config;
  forms.picks = {8};
  PrinterModelCommand(ctx);
  EXPECT_EQ(forms.asked.back(), "  Printer or Output ");
  EXPECT_EQ(forms.pick_items.size(), 17u);
  EXPECT_EQ(config.GraphOutputDevice(), 8);
  EXPECT_EQ(config.GraphPrinterIndex(), 15);
  // The choice of model also rewrites this printer string. Model 7 below has to put its own text
  // in the same place, or the one for model 8 would stay behind.
  EXPECT_EQ(config.GraphPrinterString(GraphPrinterFamily::kEpson24Pin, 5), "\x1bI\x02");
  forms.picks = {7};
  PrinterModelCommand(ctx);
  EXPECT_EQ(config.GraphPrinterIndex(), 11);
  EXPECT_EQ(config.GraphPrinterString(GraphPrinterFamily::kEpson24Pin, 5), "\x1bP");
  forms.picks = {-1};
  PrinterModelCommand(ctx);
  EXPECT_EQ(config.GraphOutputDevice(), 7);
  // Each model number needs a class other than 0, so a model added to the list without one fails
  // here.
  for (int model = 1; model <= kPrinterModels; ++model) {
    EXPECT_NE(PrinterModelClass(model), 0) << model;
  }
}

TEST_F(GraphCommandTest, PrinterPortMarksTheCurrentPort) {
  ConfigBlock config;
  ctx.config = &config;
  forms.choices = {3};
  PrinterPortCommand(ctx);
  // The 28 characters include the NULs around the mark. It stands on Lpt1 because the text was
  // shown before port 3 was chosen.
  EXPECT_EQ(forms.asked.back(), std::string("1)Lpt1\0<\0ON\0> 2)Lpt2 3)File ", 28));
  EXPECT_EQ(config.PrintPort(), 3);
  PrinterPortCommand(ctx);  // ESC
  EXPECT_EQ(config.PrintPort(), 3);
}

// --- Named graphs ---

struct NamedGraphTest : GraphCommandTest {
  enum : uint8_t { kUse = 1, kCreate, kDelete, kMerge, kSplit, kInsert, kReset };
  // Both queues are replaced on each run, so no answer is left over from the run before. A missing
  // name is ESC at the name prompt.
  void Run(int choice, std::optional<std::string> name) {
    forms.choices = {choice};
    forms.texts = {name};
    NamedGraphsCommand(ctx);
  }
  // A named graph is a copy of the current one, so the title is set there first and also stays
  // there afterwards.
  void Create(std::string_view name, std::string_view title) {
    g.SetTitle(0, title);
    Run(kCreate, std::string(name));
  }
};

TEST_F(NamedGraphTest, CreateUseAndReplace) {
  Create("first", "one");
  Create("second", "two");
  Create("FIRST", "three");  // replaces, keeps the position
  ASSERT_EQ(graphs.named().count(), 2);
  EXPECT_EQ(graphs.named().at(1).name, "FIRST");
  EXPECT_EQ(graphs.named().at(1).settings.Title(0), "three");
  g.SetTitle(0, "other");
  // Set after "second" was stored, so Use must bring back its 0: the whole of the settings is
  // replaced, not only the title.
  g.SetMinorDivisions(Axis::kY, 40);
  Run(kUse, "second");
  EXPECT_EQ(g.Title(0), "two");
  EXPECT_EQ(g.MinorDivisions(Axis::kY), 0);
  Run(kUse, "main");  // the current graph itself
  EXPECT_EQ(g.Title(0), "two");
  Run(kUse, "nosuch");
  // The count covers the whole test, so it also shows that using "main" did not beep.
  EXPECT_EQ(jobs.beeps, 1);
}

TEST_F(NamedGraphTest, MainIsRefusedAndTheFiftyFirstIsReported) {
  Run(kCreate, "MAIN");
  EXPECT_EQ(graphs.named().count(), 0);
  EXPECT_EQ(jobs.beeps, 1);
  // G0 to G49 fill the fifty places. LAST is then refused with an error text, while the reserved
  // name MAIN only beeps.
  for (int i = 0; i < 50; ++i) Create("G" + std::to_string(i), "");
  Create("LAST", "");
  EXPECT_EQ(graphs.named().count(), 50);
  EXPECT_EQ(forms.errors, std::vector<std::string>{"Named Graphs>50"});
}

TEST_F(NamedGraphTest, EscOpensThePickListAndDeleteFixesTheOverlay) {
  for (std::string_view name : {"A1", "B2", "C3", "D4"}) Create(name, name);
  Run(kSplit, "d4");
  // The overlay is the graph's position, with 0x80 added for Split: D4 is fourth, so 0x84. Merge
  // stores the bare position, as the 2 for C3 below shows.
  EXPECT_EQ(graphs.overlay(), 0x84);
  EXPECT_NE(forms.asked.size(), 0u);
  // Merge shows the overlay's name.
  forms.choices = {kDelete};
  forms.texts = {std::nullopt};
  forms.picks = {3};  // MAIN, A1, B2, ...
  NamedGraphsCommand(ctx);
  // The last three texts are the menu, the name prompt and the list's title, so the menu is third
  // from the end.
  EXPECT_NE(forms.asked[forms.asked.size() - 3].find(std::string("Merge:\0D4", 9)),
            std::string::npos);
  EXPECT_EQ(forms.asked.back(), "4 Named Graphs");
  EXPECT_EQ(forms.pick_items.front(), "MAIN");
  ASSERT_EQ(graphs.named().count(), 3);
  EXPECT_EQ(graphs.named().at(2).name, "C3");
  // Pick 3 is B2, since MAIN heads the list. D4 moves from position 4 to 3 and the overlay must
  // follow it, keeping the Split bit.
  EXPECT_EQ(graphs.overlay(), 0x83);
  // Create's list leaves MAIN out; ESC in the list does nothing.
  forms.choices = {kCreate};
  forms.texts = {std::nullopt};
  NamedGraphsCommand(ctx);
  EXPECT_EQ(forms.pick_items.front(), "A1");
  EXPECT_EQ(graphs.named().count(), 3);
  Run(kReset, std::nullopt);
  EXPECT_EQ(graphs.overlay(), 0);
  Run(kMerge, "C3");
  EXPECT_EQ(graphs.overlay(), 2);
  Run(kDelete, "C3");
  // Deleting the overlay graph itself clears the overlay; position 2 now belongs to D4, which must
  // not take its place.
  EXPECT_EQ(graphs.overlay(), 0);
}

TEST_F(NamedGraphTest, InsertLabelsTheRangeAndGivesItThePictureFormat) {
  Create("sales", "");
  Number(At(2, 3), 5, 0x80 | 0x71);  // a protected cell in the range
  forms.choices = {kInsert};
  forms.texts = {"sales"};
  forms.ranges = {Span(1, 1, 3, 4)};
  NamedGraphsCommand(ctx);
  const BlockHandle first = store.FindCell(At(1, 1));
  ASSERT_NE(first, 0u);
  // The first character is skipped as the label's prefix. The rest is the name and the size:
  // columns 1 to 3 and rows 1 to 4 make 3,4.
  EXPECT_EQ(store.LabelText(first).substr(1), "SALES:3,4");
  EXPECT_EQ(FormatOf(At(1, 1)) & 0x7F, 0x7C);
  EXPECT_EQ(FormatOf(At(3, 4)) & 0x7F, 0x7C);
  // Only the low seven bits change to 0x7C; the protection bit 0x80 of the cell stays.
  EXPECT_EQ(FormatOf(At(2, 3)), 0x80 | 0x7C);
  EXPECT_EQ(window.picture_changes, 1);
}

}  // namespace
}  // namespace planix
