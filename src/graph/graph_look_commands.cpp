// How the series are drawn: colours, fill patterns, data marks and line
// styles. Each offers its items until ESC.
#include <string>
#include <vector>

#include "commands/dialogue.h"
#include "graph/graph_commands.h"
#include "graph/graph_menu_words.h"
#include "graph/graph_state.h"

namespace planix {

namespace {

// The position in this list is the item number given to Foreground, Background and SetColours, so
// the order must not change.
constexpr std::array<std::string_view, kColourItems> kColourItemNames = {
    "A", "B", "C", "D", "E", "F", "Inner", "Outer", "Title", "Value"};
// Patterns are numbered from 0 (0..12), marks and line styles from 1 (1..12 and 1..3). The pick
// list answers from 1, so only the patterns need a shift when stored.
constexpr int kPatternCount = 13;
constexpr int kMarkCount = 12;
constexpr int kLineStyleCount = 3;

// Cuts trailing blanks: in "Red  " the last non-blank is at 2, so 3 characters stay. Text of
// blanks alone finds nothing and gives an empty string.
std::string Trimmed(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

// Items below kSeriesCount are the series letters; the next one is "Side" and whatever follows it
// "Top".
std::string SeriesName(int item) {
  return item < kSeriesCount ? std::string(1, SeriesLetter(item))
                             : std::string(item == kSeriesCount ? "Side" : "Top");
}

}  // namespace

// The words are rebuilt on each round, so the line shows the colours just chosen, and the last
// choice is passed back as the starting one.
MenuAfter GraphColoursCommand(CommandContext& context) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphSettings& g = context.graph->current();
  int choice = 1;
  for (;;) {
    std::vector<std::string> words;
    for (int item = 0; item < kColourItems; ++item) {
      words.push_back(StatusWord(kColourItemNames[static_cast<size_t>(item)],
                                 " " + Trimmed(ColourName(g.Foreground(item))) + "/" +
                                     Trimmed(ColourName(g.Background(item)))));
    }
    choice = context.dialogue.ChooseOption(
        OptionText(words), SameDescriptions("Select Series or Item", kColourItems), choice);
    if (choice < 1 || choice > kColourItems) return MenuAfter::kStay;
    const int item = choice - 1;
    // Both colours travel in one byte, foreground in the low four bits: foreground 14 on
    // background 1 is 14 + 16 = 30, and 30 & 15 and 30 >> 4 give 14 and 1 back.
    auto pair = static_cast<uint8_t>(g.Foreground(item) | g.Background(item) << 4);
    if (context.dialogue.ChooseColour(pair, 1, kColourItemNames[static_cast<size_t>(item)])) {
      g.SetColours(item, pair & 15, pair >> 4);
    }
  }
}

// The names of the patterns never change, so they are listed once; the option words carry the
// current patterns and are made anew on each round.
MenuAfter FillPatternsCommand(CommandContext& context) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphSettings& g = context.graph->current();
  std::vector<std::string> names;
  for (int p = 0; p < kPatternCount; ++p) names.emplace_back(PatternName(p));
  int choice = 1;
  for (;;) {
    std::vector<std::string> words;
    for (int item = 0; item < kPatternItems; ++item) {
      words.push_back(StatusWord(SeriesName(item), ":" + std::string(PatternName(g.Pattern(item)))));
    }
    choice = context.dialogue.ChooseOption(
        OptionText(words), SameDescriptions("PATTERN:Select curve to modify", kPatternItems),
        choice);
    if (choice < 1 || choice > kPatternItems) return MenuAfter::kStay;
    const int item = choice - 1;
    context.dialogue.ShowMessageBox(
        0x11, "Select Type of Fill Pattern . . .[" + std::string(PatternName(g.Pattern(item))) + "]");
    const int picked = context.dialogue.PickFromList(names, 1, "Fill Pattern");
    // Row 1 of the list is pattern 0. An answer outside the list leaves the pattern as it was.
    if (picked >= 1 && picked <= kPatternCount) g.SetPattern(item, picked - 1);
  }
}

// Covers the series only, unlike the fill patterns, which have further items.
MenuAfter DataMarksCommand(CommandContext& context) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphSettings& g = context.graph->current();
  std::vector<std::string> names;
  for (int m = 1; m <= kMarkCount; ++m) names.emplace_back(MarkName(m));
  int choice = 1;
  for (;;) {
    std::vector<std::string> words;
    for (int s = 0; s < kSeriesCount; ++s) {
      // The braces make a string of two characters, the colon and the mark itself.
      words.push_back(StatusWord(SeriesName(s),
                                 std::string{':', static_cast<char>(MarkCharacter(g.Mark(s)))}));
    }
    choice = context.dialogue.ChooseOption(
        OptionText(words), SameDescriptions("MARK: Select Curve to modify", kSeriesCount), choice);
    if (choice < 1 || choice > kSeriesCount) return MenuAfter::kStay;
    context.dialogue.ShowMessageBox(0x11, "Select type of data mark...");
    const int picked = context.dialogue.PickFromList(names, 1, " Data Marks ");
    // The list was filled from mark 1, so the row number is already the mark number.
    if (picked >= 1 && picked <= kMarkCount) g.SetMark(choice - 1, picked);
  }
}

// Both the option words and the pick list show a style by its picture, so the two can be compared
// by eye.
MenuAfter LineStylesCommand(CommandContext& context) {
  if (context.graph == nullptr) return MenuAfter::kStay;
  GraphSettings& g = context.graph->current();
  std::vector<std::string> pictures;
  for (int style = 1; style <= kLineStyleCount; ++style) {
    pictures.push_back(LineStylePicture(style));
  }
  int choice = 1;
  for (;;) {
    std::vector<std::string> words;
    for (int s = 0; s < kSeriesCount; ++s) {
      words.push_back(StatusWord(SeriesName(s), ":" + LineStylePicture(g.LineStyle(s))));
    }
    choice = context.dialogue.ChooseOption(
        OptionText(words), SameDescriptions("STYLE: Select curve to modify", kSeriesCount),
        choice);
    if (choice < 1 || choice > kSeriesCount) return MenuAfter::kStay;
    const int picked = context.dialogue.PickFromList(pictures, 1, "Select Line Style");
    if (picked >= 1 && picked <= kLineStyleCount) g.SetLineStyle(choice - 1, picked);
  }
}

}  // namespace planix
