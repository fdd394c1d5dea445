// The graph options: legends, line formats, titles, scales, grid and font
// sizes.
#include <string>
#include <vector>

#include "commands/dialogue.h"
#include "commands/format_commands.h"
#include "graph/graph_commands.h"
#include "graph/graph_menu_words.h"
#include "graph/graph_state.h"
#include "store/display_format.h"
#include "store/number_text.h"

namespace planix {

namespace {

constexpr std::string_view kActive = " < ACTIVE >";
constexpr std::string_view kOn = ": < ON >";

}  // namespace

// Edits the legend texts and the legend's place in one box. The rows are the series, then LINE,
// TABLE, NONE and QUIT, so with six series they are 1..6, 7, 8, 9 and 10. The box comes back after
// each answer until QUIT or an answer below 1.
MenuAfter LegendsCommand(CommandContext& context) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphSettings& g = context.graph->current();
  constexpr int kLine = kSeriesCount + 1, kTable = kSeriesCount + 2, kNone = kSeriesCount + 3;
  constexpr int kQuit = kSeriesCount + 4;
  int choice = 1;
  for (;;) {
    const uint8_t flags = g.DisplayFlags();
    // kLegendOff is tested first, so it wins if both bits are set. With neither bit set the legend
    // is a line.
    const int active = (flags & graph_flag::kLegendOff) != 0     ? kNone
                       : (flags & graph_flag::kLegendRight) != 0 ? kTable
                                                                 : kLine;
    std::vector<BoxField> fields;
    for (int s = 0; s < kSeriesCount; ++s) {
      fields.push_back(BoxField{std::string(1, SeriesLetter(s)), true, g.Legend(s)});
    }
    const std::array<std::string_view, 3> choices = {"LINE ", "TABLE ", "NONE "};
    for (int c = 0; c < 3; ++c) {
      std::string name(choices[static_cast<size_t>(c)]);
      // kLine + c is the row number of this choice, the same numbering that `active` uses.
      if (kLine + c == active) name.append(kActive);
      fields.push_back(BoxField{name, false, {}});
    }
    fields.push_back(BoxField{"QUIT.", false, {}});
    choice = context.dialogue.EditFieldsBox("Enter Legends/Options:", fields,
                                            static_cast<int>(GraphSettings::kLegendMax), choice);
    // Leaves before the texts are stored, so the edits of this round are dropped; those of earlier
    // rounds are already in the settings.
    if (choice < 1) return MenuAfter::kStay;
    // The texts are stored whatever row was answered, so picking TABLE or QUIT keeps what was
    // typed. The first kSeriesCount fields are the series, in order.
    for (int s = 0; s < kSeriesCount; ++s) g.SetLegend(s, fields[static_cast<size_t>(s)].value);
    // Each of the three choices settles both legend bits, so they are never left set together by a
    // choice here; the other display flags pass through. A series row or QUIT changes neither bit.
    uint8_t legend = g.DisplayFlags();
    if (choice == kLine) legend &= ~(graph_flag::kLegendRight | graph_flag::kLegendOff);
    if (choice == kTable) {
      legend = (legend & ~graph_flag::kLegendOff) | graph_flag::kLegendRight;
    }
    if (choice == kNone) legend = (legend & ~graph_flag::kLegendRight) | graph_flag::kLegendOff;
    g.SetDisplayFlags(legend);
    if (choice == kQuit) return MenuAfter::kStay;
  }
}

// Sets lines and symbols for one series or for all of them, and the depth of the bars. Row 1 is
// the whole graph, the series follow from row 2, and Quit comes last.
MenuAfter LineFormatCommand(CommandContext& context) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphSettings& g = context.graph->current();
  constexpr int kQuit = kSeriesCount + 2;
  constexpr int kDepth = 5;
  int choice = 1;
  for (;;) {
    std::vector<std::string> words{"Graph"};
    for (int s = 0; s < kSeriesCount; ++s) {
      words.push_back(StatusWord(std::string(1, SeriesLetter(s)),
                                 " " + std::string(LineFormatName(g.LineFormat(s)))));
    }
    words.emplace_back("Quit");
    std::vector<std::string> descriptions =
        SameDescriptions("Format for GRAPH or Curve", kSeriesCount + 1);
    descriptions.emplace_back("@");
    choice = context.dialogue.ChooseOption(OptionText(words), descriptions, choice);
    if (choice < 1 || choice >= kQuit) return MenuAfter::kStay;
    // Row 2 is series 0, which is "A".
    const int series = choice - 2;  // -1: the whole graph
    const std::vector<std::string> format_descriptions = {
        "Neither lines nor symbols", "Lines between the points", "Symbols at the points",
        "Lines and symbols", "Bars drawn with depth, or flat"};
    // The menu counts the formats from 1 and the settings from 0, hence the + 1 here and the - 1
    // below. The whole graph has no single format to start from, so the starting choice is Depth.
    const int format = context.dialogue.ChooseOption(
        "None Lines Symbols Both Depth ", format_descriptions,
        series < 0 ? kDepth : g.LineFormat(series) + 1);
    if (format >= 1 && format <= 4) {
      // With series -1 the test holds for each s and all series get the format; otherwise just the
      // one chosen.
      for (int s = 0; s < kSeriesCount; ++s) {
        if (series < 0 || s == series) g.SetLineFormat(s, format - 1);
      }
    } else if (format == kDepth) {
      // Depth is a display flag of the graph and not part of a series' format, so the answer holds
      // for all bars even when a single series was chosen.
      const bool depth = (g.DisplayFlags() & graph_flag::kDepth) != 0;
      const int answer = context.dialogue.ChooseOption(
          "No Yes ", std::vector<std::string>{"Flat bars", "Bars with depth"}, depth ? 2 : 1);
      // Any other answer than 1 or 2 leaves the flag alone.
      if (answer == 1) g.SetDisplayFlags(g.DisplayFlags() & ~graph_flag::kDepth);
      if (answer == 2) g.SetDisplayFlags(g.DisplayFlags() | graph_flag::kDepth);
    }
  }
}

// Asks for the four titles in one box, once. `alternate_names` changes only the label of the first
// row, not which title it edits.
MenuAfter TitlesCommand(CommandContext& context) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphSettings& g = context.graph->current();
  const std::array<std::string_view, 4> names = {
      context.graph->alternate_names ? "FIRST" : "MAIN", "SECOND", "X-AXIS", "Y-AXIS"};
  std::vector<BoxField> fields;
  for (int i = 0; i < 4; ++i) {
    fields.push_back(BoxField{std::string(names[static_cast<size_t>(i)]), true, g.Title(i)});
  }
  const int choice = context.dialogue.EditFieldsBox(
      " Enter Graph Titles (40 Characters Max) ", fields,
      static_cast<int>(GraphSettings::kTitleMax), 1);
  // All four are stored together, or none when the box was left with an answer below 1.
  if (choice >= 1) {
    for (int i = 0; i < 4; ++i) g.SetTitle(i, fields[static_cast<size_t>(i)].value);
  }
  return MenuAfter::kStay;
}

namespace {

// The scale menu of one axis, until Quit or ESC.
void AxisScaleMenu(CommandContext& context, GraphSettings& g, Axis axis) {
  // The number of the last word below; the case labels follow the same order, so a word added in
  // between shifts both.
  constexpr int kQuit = 10;
  int choice = 1;
  for (;;) {
    const bool manual = g.ManualScale(axis);
    const bool log = g.Logarithmic(axis);
    // Auto and Manual, like Exp and Normal, are two words for one setting, and exactly one of each
    // pair is marked ON.
    const std::vector<std::string> words = {
        StatusWord("Auto", manual ? "" : ": ON "),
        StatusWord("Manual", manual ? ": ON " : ""),
        StatusWord("Upper", " " + GeneralText(g.Upper(axis))),
        StatusWord("Lower", " " + GeneralText(g.Lower(axis))),
        StatusWord("Format", " " + ShortFormatCode(g.AxisFormat(axis))),
        StatusWord("Step", " " + std::to_string(g.Steps(axis))),
        StatusWord("Div", " " + std::to_string(g.MinorDivisions(axis))),
        StatusWord("Exp", log ? ": ON " : ""),
        StatusWord("Normal", log ? "" : ": ON "),
        "Quit"};
    const std::vector<std::string> descriptions = {
        "Scale the axis to the data",      "Scale the axis between the limits",
        "The upper limit of a manual scale", "The lower limit of a manual scale",
        "How the numbers on the axis look", "The number of steps on the axis",
        "Minor divisions between the steps", "Logarithmic axis",
        "Linear axis",                       "@"};
    choice = context.dialogue.ChooseOption(OptionText(words), descriptions, choice);
    if (choice < 1 || choice >= kQuit) return;
    switch (choice) {
      case 1:
      // Auto stores false and Manual true. The limits are not touched, so they are still there
      // when the scale is made manual again.
      case 2:
        g.SetManualScale(axis, choice == 2);
        break;
      case 3:
      case 4: {
        // The question starts from the present limit, and the setter runs only if a number was
        // given. Entering a limit does not itself switch the axis to a manual scale.
        double value = choice == 3 ? g.Upper(axis) : g.Lower(axis);
        if (context.dialogue.AskNumber(choice == 3 ? "Upper Limit ? " : "Lower Limit ? ",
                                       value)) {
          if (choice == 3) {
            g.SetUpper(axis, value);
          } else {
            g.SetLower(axis, value);
          }
        }
        break;
      }
      case 5:
        // No format comes back when the question was given up; the axis then keeps its own.
        if (auto format = ChooseFormat(context.dialogue, context.state)) {
          g.SetAxisFormat(axis, *format);
        }
        break;
      case 6: {
        int steps = g.Steps(axis);
        // At least one step is asked for, while the minor divisions below may be 0.
        if (context.dialogue.AskInteger(1, GraphSettings::kMaxSteps,
                                        "Specify number of STEPS on Axis: ", steps)) {
          g.SetSteps(axis, steps);
        }
        break;
      }
      case 7: {
        int divisions = g.MinorDivisions(axis);
        if (context.dialogue.AskInteger(0, GraphSettings::kMaxDivisions, "Minor Divisions :",
                                        divisions)) {
          g.SetMinorDivisions(axis, divisions);
        }
        break;
      }
      case 8:
      case 9:
        // Exp stores true and Normal false.
        g.SetLogarithmic(axis, choice == 8);
        break;
      default:
        break;
    }
  }
}

}  // namespace

// Asks for the axis and then runs its menu; leaving that menu ends the command and does not ask
// for the axis again.
MenuAfter ScaleCommand(CommandContext& context) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphState& graphs = *context.graph;
  const std::vector<std::string> descriptions = {"Scale of the X axis", "Scale of the Y axis",
                                                 "@"};
  // Starts on the axis chosen last time.
  const int choice = context.dialogue.ChooseOption(
      "X-Scale Y-Scale Quit ", descriptions, graphs.last_scale_axis == Axis::kX ? 1 : 2);
  if (choice != 1 && choice != 2) return MenuAfter::kStay;
  const Axis axis = choice == 1 ? Axis::kX : Axis::kY;
  // Noted before the menu runs, and only for a real choice, so Quit keeps the earlier axis.
  graphs.last_scale_axis = axis;
  AxisScaleMenu(context, graphs.current(), axis);
  return MenuAfter::kStay;
}

// Changes one thing about the grid and returns. The direction, the line kind and the minor grid
// are separate bits, so up to three words can be marked ON at once.
MenuAfter GridCommand(CommandContext& context) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphSettings& g = context.graph->current();
  const uint8_t flags = g.DisplayFlags();
  // The grid bits read as a number: 1 horizontal, 2 vertical, 3 both, 0 none.
  const int grid = flags & graph_flag::kGridMask;
  const bool solid = (flags & graph_flag::kSolidGrid) != 0;
  const std::vector<std::string> words = {
      StatusWord("Horizon", grid == 1 ? kOn : ""),  StatusWord("Vertical", grid == 2 ? kOn : ""),
      StatusWord("Both", grid == 3 ? kOn : ""),     StatusWord("Clear", grid == 0 ? kOn : ""),
      StatusWord("Dot", solid ? "" : kOn),          StatusWord("Solid", solid ? kOn : ""),
      StatusWord("Minor", (flags & graph_flag::kMinorGrid) != 0 ? kOn : "")};
  const std::vector<std::string> descriptions = {
      "Grid lines across the graph", "Grid lines up the graph", "Grid lines both ways",
      "No grid lines",               "Dotted grid lines",       "Solid grid lines",
      "Minor grid lines on or off"};
  const int choice = context.dialogue.ChooseOption(OptionText(words), descriptions, 1);
  uint8_t next = flags;
  if (choice >= 1 && choice <= 4) {
    // choice % 4 turns the menu row into the grid bits: rows 1, 2 and 3 stay as they are and row
    // 4, Clear, becomes 0. The mask clears the old direction first; without it, Vertical after
    // Horizon would give 1 | 2 = 3, both.
    next = static_cast<uint8_t>((flags & ~graph_flag::kGridMask) | (choice % 4));
  } else if (choice == 5) {
    next = flags & ~graph_flag::kSolidGrid;
  } else if (choice == 6) {
    next = flags | graph_flag::kSolidGrid;
  } else if (choice == 7) {
    // A toggle: the one word here that both sets and clears its bit.
    next = flags ^ graph_flag::kMinorGrid;
  }
  // After any other answer `next` still equals the old flags, so this stores what was there.
  g.SetDisplayFlags(next);
  return MenuAfter::kStay;
}

// Sets the relative size of each kind of text until Quit or an answer outside the rows. As in the
// titles, `alternate_names` changes just the first label.
MenuAfter FontSizesCommand(CommandContext& context) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphSettings& g = context.graph->current();
  const std::array<std::string_view, kFontItems> labels = {
      context.graph->alternate_names ? "First" : "Main", "Second", "X-axis", "Y-axis", "Legend", "Values", "Labels"};
  constexpr int kQuit = kFontItems + 1;
  int choice = 1;
  for (;;) {
    std::vector<std::string> words;
    for (int i = 0; i < kFontItems; ++i) {
      words.push_back(StatusWord(labels[static_cast<size_t>(i)], " " + GeneralText(g.FontSize(i))));
    }
    words.emplace_back("Quit");
    std::vector<std::string> descriptions = SameDescriptions("Set font size", kFontItems);
    descriptions.emplace_back("@");
    choice = context.dialogue.ChooseOption(OptionText(words), descriptions, choice);
    if (choice < 1 || choice >= kQuit) return MenuAfter::kStay;
    const int item = choice - 1;
    // Starts from the present size. The prompt names the bounds, but the question itself does not
    // enforce them.
    double size = g.FontSize(item);
    const std::string prompt = std::string(labels[static_cast<size_t>(item)]) +
                               ": Enter Relative Font Size [0.25 .. 3.0 ] ? ";
    // A size outside the bounds is ignored.
    if (context.dialogue.AskNumber(prompt, size)) g.SetFontSize(item, size);
  }
}

}  // namespace planix
