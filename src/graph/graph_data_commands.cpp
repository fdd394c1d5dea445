// The chart type and the data of the graph: X and series ranges, data
// labels, reset and the range check.
#include <string>
#include <vector>

#include "commands/dialogue.h"
#include "graph/graph_commands.h"
#include "graph/graph_menu_words.h"
#include "graph/graph_state.h"

namespace planix {

namespace {

// The words stand in the order of the chart type numbers, X-Y as 0 up to Wall as 12, because the
// choice is turned into a type by position alone. Contour, 13, is not offered.
constexpr std::string_view kTypeOptions =
    "X-Y Bar Pie Stack Line Cume Hloc /Radar Area Delta Polar Strip Wall ";
constexpr int kMenuTypes = 13;
constexpr std::string_view kPositionOptions = "Above Below Left Right None ";

// Index 0 is X and 1 onwards are the series, hence the letter of index - 1. The dialogue works on
// a copy, stored only when it reports success, so a cancelled question leaves the graph as it was.
MenuAfter AskGraphRange(CommandContext& context, int index) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphSettings& g = context.graph->current();
  RangeRef range = g.Range(index);
  const std::string letter = index == 0 ? "X" : std::string(1, SeriesLetter(index - 1));
  if (context.dialogue.AskRangeWithDefault("Indicate " + letter + " Range", range, 0)) {
    g.SetRange(index, range);
  }
  return MenuAfter::kStay;
}

}  // namespace

MenuAfter GraphTypeCommand(CommandContext& context) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphSettings& g = context.graph->current();
  // The current type is marked in the line and chosen at the start.
  std::vector<std::string> words;
  std::string_view rest = kTypeOptions;
  for (int type = 0; type < kMenuTypes; ++type) {
    const size_t blank = rest.find(' ');
    // Cuts one word off the front at each pass, so kMenuTypes must match the number of words in
    // the option line.
    std::string word(rest.substr(0, blank));
    rest.remove_prefix(blank + 1);
    words.push_back(type == g.Type() ? StatusWord(word, " <") : word);
  }
  // Choices count from 1 and types from 0: Bar, type 1, starts the menu at 2. A type without a
  // word, such as Contour, starts it at the first entry.
  const int choice = context.dialogue.ChooseOption(
      OptionText(words), SameDescriptions("Select Graph Type", kMenuTypes),
      g.Type() < kMenuTypes ? g.Type() + 1 : 1);
  // A choice outside the list leaves the type unchanged.
  if (choice >= 1 && choice <= kMenuTypes) g.ChooseType(choice - 1);
  return MenuAfter::kStay;
}

MenuAfter GraphRangeXCommand(CommandContext& context) { return AskGraphRange(context, 0); }
MenuAfter GraphRangeACommand(CommandContext& context) { return AskGraphRange(context, 1); }
MenuAfter GraphRangeBCommand(CommandContext& context) { return AskGraphRange(context, 2); }
MenuAfter GraphRangeCCommand(CommandContext& context) { return AskGraphRange(context, 3); }
MenuAfter GraphRangeDCommand(CommandContext& context) { return AskGraphRange(context, 4); }
MenuAfter GraphRangeECommand(CommandContext& context) { return AskGraphRange(context, 5); }
MenuAfter GraphRangeFCommand(CommandContext& context) { return AskGraphRange(context, 6); }

// Loops until Quit or a choice below 1. The words are rebuilt at each pass so that they show the
// ranges just changed, and choice is carried over so the menu reopens on the entry last used.
MenuAfter DataLabelsCommand(CommandContext& context) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphSettings& g = context.graph->current();
  constexpr int kReset = kSeriesCount + 1;
  constexpr int kQuit = kSeriesCount + 2;
  int choice = 1;
  for (;;) {
    std::vector<std::string> words;
    std::vector<std::string> descriptions;
    for (int s = 0; s < kSeriesCount; ++s) {
      const RangeRef range = g.Range(static_cast<int>(GraphRange::kLabelA) + s);
      std::string status;
      if (range.IsSet()) {
        // A set range is followed by the first letter of its label position; an unset one shows no
        // status.
        status = ":" + GraphRangeText(range) + " " +
                 std::string(LabelPositionName(g.LabelPosition(s)).substr(0, 1));
      }
      words.push_back(StatusWord(std::string(1, SeriesLetter(s)), status));
      descriptions.push_back(std::string("Labels of curve ") + SeriesLetter(s));
    }
    words.emplace_back("Reset");
    descriptions.emplace_back("Clear all Labels");
    words.emplace_back("Quit");
    descriptions.emplace_back("@");
    choice = context.dialogue.ChooseOption(OptionText(words), descriptions, choice);
    if (choice < 1 || choice >= kQuit) return MenuAfter::kStay;
    if (choice == kReset) {
      // Clears the label ranges only; the positions are not touched here.
      for (int s = 0; s < kSeriesCount; ++s) {
        g.SetRange(static_cast<int>(GraphRange::kLabelA) + s, RangeRef::None());
      }
      continue;
    }
    const int series = choice - 1;
    const int index = static_cast<int>(GraphRange::kLabelA) + series;
    RangeRef range = g.Range(index);
    if (!context.dialogue.AskRangeWithDefault(
            std::string("Label Range for Curve ") + SeriesLetter(series), range, 0)) {
      continue;
    }
    // The range is stored before the position is asked for, so leaving the second question keeps
    // the new range with the old position.
    g.SetRange(index, range);
    const int position = context.dialogue.ChooseOption(
        kPositionOptions, SameDescriptions("Indicate Position of Label", 5),
        g.LabelPosition(series));
    // Positions are stored as the choice itself, counted from 1, unlike the chart types.
    if (position >= 1 && position <= 5) g.SetLabelPosition(series, position);
  }
}

MenuAfter GraphResetCommand(CommandContext& context) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphState& graphs = *context.graph;
  // Must equal the number of words built below, as it also sizes the descriptions and ends the
  // loop.
  constexpr int kQuit = 9;  // Graph, X, A..F, Quit
  int choice = 1;
  for (;;) {
    // Fetched anew at each pass, so the words show the state after the last reset.
    const GraphSettings& g = graphs.current();
    std::vector<std::string> words{"Graph"};
    for (int i = 0; i <= kSeriesCount; ++i) {
      const std::string letter = i == 0 ? "X" : std::string(1, SeriesLetter(i - 1));
      const RangeRef range = g.Range(i);
      words.push_back(StatusWord(letter, range.IsSet() ? ":" + GraphRangeText(range) : ""));
    }
    words.emplace_back("Quit");
    std::vector<std::string> descriptions = SameDescriptions("Reset GRAPH or Curve", kQuit - 1);
    descriptions.emplace_back("@");
    choice = context.dialogue.ChooseOption(OptionText(words), descriptions, choice);
    if (choice < 1 || choice >= kQuit) return MenuAfter::kStay;
    if (choice == 1) {
      graphs.ResetGraph();
    } else {
      // Choice 2 is X, range 0, and choice 3 is series A, range 1, hence the offset of 2.
      graphs.current().SetRange(choice - 2, RangeRef::None());
    }
  }
}

// Returns kClose with or without a graph, while the other commands here return kStay. Ranges are
// dropped first, so the texts shown next no longer include them.
MenuAfter GraphRangeRefreshCommand(CommandContext& context) {
  // The submenu this item opens follows; it shows the range texts.
  if (context.graph != nullptr) context.graph->current().DropRangesOutsideSheet();
  return MenuAfter::kClose;
}

}  // namespace planix
