// The page settings of the print menu: range, borders, margins, setup
// string, pitch, header, footer and the print mode.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "commands/config_block.h"
#include "commands/dialogue.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "print/print_routines.h"
#include "print/print_session.h"
#include "print/print_text.h"
#include "store/cell_store.h"

namespace planix {

namespace {

// An option word may hold blanks: they travel as NULs, which the option box
// shows as blanks and which end the hotkey search.
std::string Word(std::string_view text) {
  std::string word(text);
  std::replace(word.begin(), word.end(), ' ', '\0');
  return word;
}

// Corners are put in order before the address is written, and an unset range gives empty text, so
// the menu then shows the bare label.
std::string RangeTextOf(const RangeRef& range, int page_length) {
  return range.IsSet() ? RangeAddressText(range.Normalized(), page_length) : std::string();
}

// The dialogue edits a copy, so Esc leaves the stored text as it was. Leaving the prompt by
// another key stores the answer, and an empty answer clears the text. The caller passes the
// settings field itself, which is how the new text reaches the session.
MenuAfter AskPrintText(CommandContext& context, std::string_view prompt, std::string& text) {
  std::string answer = text;
  TextPromptOptions options;
  options.max_length = static_cast<int>(kPrintTextMax);
  if (context.dialogue.AskText(prompt, answer, options) != dialogue_key::kEsc) {
    // The stored text stays within 240 characters whatever the dialogue hands back.
    if (answer.size() > kPrintTextMax) answer.resize(kPrintTextMax);
    text = answer;
  }
  return MenuAfter::kStay;
}

// Unlike the commands that ask something, a mode command closes the menu, with or without a print
// session.
MenuAfter SetMode(CommandContext& context, PrintMode mode) {
  if (context.print != nullptr) context.print->settings().mode = mode;
  return MenuAfter::kClose;
}

// The width in characters of a range's columns.
int ColumnsWidth(CellStore& store, const RangeRef& range) {
  // An unset range counts as 0, so callers can add the widths of several ranges without testing
  // each one.
  if (!range.IsSet()) return 0;
  const RangeRef r = range.Normalized();
  // Entry n is where column n starts, so the width is the start of the column after the last minus
  // the start of the first. With starts 0, 9, 18, 27, 36, 45, columns 2 to 4 give 45 - 18 = 27.
  // The list must therefore have an entry one past the last column.
  const auto& starts = store.column_widths().starts();
  return starts[static_cast<size_t>(r.last_column) + 1] -
         starts[static_cast<size_t>(r.first_column)];
}

}  // namespace

MenuAfter PrintRangeCommand(CommandContext& context) {
  if (context.print == nullptr) return MenuAfter::kClose;
  PrintSettings& settings = context.print->settings();
  // Both figures in the prompt come from the settings as they stand before the question, so a new
  // range shows its width and pages only when the command is run again.
  const int wide = ColumnsWidth(context.store, settings.border_columns) +
                   ColumnsWidth(context.store, settings.range);
  const std::string prompt = std::string(print_prompt::kRange) + std::to_string(wide) + ":Pages " +
                             std::to_string(PageEstimate(settings)) + "]";
  // The question works on a copy: a refused prompt leaves the old range, and an accepted one is
  // stored with its corners in order.
  RangeRef range = settings.range;
  if (context.dialogue.AskRangeWithDefault(prompt, range, 0)) settings.range = range.Normalized();
  return MenuAfter::kStay;
}

MenuAfter PrintBordersCommand(CommandContext& context) {
  if (context.print == nullptr) return MenuAfter::kClose;
  PrintSettings& settings = context.print->settings();
  const int page_length = context.window.PageLength();
  // Blanks inside an option become NULs through Word, while the plain blanks added here separate
  // the options. Their order fixes the numbers tested below: 1 rows, 2 columns, 3 none.
  const std::string words =
      Word("Rows   :" + RangeTextOf(settings.border_rows, page_length)) + " " +
      Word("Columns:" + RangeTextOf(settings.border_columns, page_length)) + " None ";
  const std::vector<std::string> descriptions =
      QuestionDescriptions(context.dialogue, OptionQuestion::kPrintBorders);
  const int choice = context.dialogue.ChooseOption(words, descriptions, settings.borders_choice);
  // A result outside 1 to 3 means nothing was chosen; the borders and the remembered choice both
  // stay.
  if (choice < 1 || choice > 3) return MenuAfter::kStay;
  // Remembered before the range is asked, so the next visit starts on this option even when the
  // range prompt is cancelled.
  settings.borders_choice = choice;
  if (choice == 3) {
    settings.border_rows = RangeRef::None();
    settings.border_columns = RangeRef::None();
    return MenuAfter::kStay;
  }
  // A reference into the settings, so the one prompt below serves both borders; only an accepted
  // answer is written through it.
  RangeRef& border = choice == 1 ? settings.border_rows : settings.border_columns;
  RangeRef range = border;
  const std::string_view prompt =
      choice == 1 ? print_prompt::kBorderRows : print_prompt::kBorderColumns;
  if (context.dialogue.AskRangeWithDefault(prompt, range, 0)) border = range.Normalized();
  return MenuAfter::kStay;
}

MenuAfter PrintMarginsCommand(CommandContext& context) {
  if (context.print == nullptr) return MenuAfter::kClose;
  PrintSettings& settings = context.print->settings();
  // The labels must keep the order of Margin, because one index picks the label, the bounds and
  // the stored value.
  static constexpr std::array<std::string_view, 5> kLabels = {"Left ", "Right", "PgLen", "Top  ",
                                                              "Bot  "};
  std::string words;
  for (size_t i = 0; i < kLabels.size(); ++i) {
    std::string value = std::to_string(settings.margins[i]);
    // Pads short values to five characters so the options keep their width as values change: "80"
    // gets three blanks, and a longer value would not be cut.
    value.resize(std::max<size_t>(value.size(), 5), ' ');
    words += Word(std::string(kLabels[i]) + ": " + value) + " ";
  }
  const std::vector<std::string> descriptions(kLabels.size(),
                                              std::string(print_prompt::kMarginHelp));
  const int choice = context.dialogue.ChooseOption(words, descriptions, 1);
  if (choice < 1 || choice > static_cast<int>(kLabels.size())) return MenuAfter::kStay;
  // Options count from 1 and the arrays from 0: choice 3 is index 2, the page length.
  const size_t i = static_cast<size_t>(choice - 1);
  const Margin margin = static_cast<Margin>(i);
  const std::string prompt = margin == Margin::kPageLength ? std::string("Lines per Page: ")
                                                           : std::string(kLabels[i]) + " Margin: ";
  MarginBounds bounds = kMarginBounds[i];
  // A page needs at least one line: page length 0 would never end a page.
  if (margin == Margin::kPageLength) bounds.low = 1;
  int value = settings.margins[i];
  if (context.dialogue.AskInteger(bounds.low, bounds.high, prompt, value)) {
    // The value is held to the bounds here as well, so the stored margin does not depend on the
    // dialogue's own check.
    settings.margins[i] = std::clamp(value, bounds.low, bounds.high);
    if (settings.right() < settings.left()) settings.set_margin(Margin::kRight, 80);
  }
  return MenuAfter::kStay;
}

// Setup string, header and footer share AskPrintText and differ only in the prompt and the field
// passed. The session must be tested first, since the field is reached through it.
MenuAfter PrintSetupCommand(CommandContext& context) {
  if (context.print == nullptr) return MenuAfter::kClose;
  return AskPrintText(context, print_prompt::kSetup, context.print->settings().setup);
}

MenuAfter PrintHeaderCommand(CommandContext& context) {
  if (context.print == nullptr) return MenuAfter::kClose;
  return AskPrintText(context, print_prompt::kHeader, context.print->settings().header);
}

MenuAfter PrintFooterCommand(CommandContext& context) {
  if (context.print == nullptr) return MenuAfter::kClose;
  return AskPrintText(context, print_prompt::kFooter, context.print->settings().footer);
}

// Works on the settings block and not on the print session, so it needs only the configuration to
// be present.
MenuAfter PrintPitchCommand(CommandContext& context) {
  if (context.config == nullptr) return MenuAfter::kClose;
  const int current = PrinterChoiceOf(context.config).pitch;
  static constexpr std::array<std::string_view, 4> kNames = {
      "Pica    :", "Elite   :", "Condense:", "None    :"};
  std::string words;
  for (size_t i = 0; i < kNames.size(); ++i) {
    std::string word(kNames[i]);
    // Only the pitch now in force gets the marker; the options count from 1, hence the + 1.
    if (static_cast<int>(i) + 1 == current) word += print_prompt::kOn;
    words += Word(word) + " ";
  }
  const std::vector<std::string> descriptions(kNames.size(), std::string(print_prompt::kPitchHelp));
  const int choice = context.dialogue.ChooseOption(words, descriptions, current);
  if (choice >= 1 && choice <= static_cast<int>(kNames.size())) {
    // The options stand in the order of the pitch numbers, so the choice is stored unchanged:
    // Condense is 3. Leaving the menu without a choice writes nothing.
    context.config->SetPrintDeviceWord(static_cast<uint16_t>(choice));
  }
  return MenuAfter::kStay;
}

MenuAfter PrintModeMarkerCommand(CommandContext& context) {
  (void)context;  // the marker is the items' status (PrintItemStatus)
  return MenuAfter::kStay;
}

MenuAfter PrintFormattedCommand(CommandContext& context) {
  return SetMode(context, PrintMode::kFormatted);
}
MenuAfter PrintListingCommand(CommandContext& context) {
  return SetMode(context, PrintMode::kListing);
}
MenuAfter PrintUnformattedCommand(CommandContext& context) {
  return SetMode(context, PrintMode::kUnformatted);
}

}  // namespace planix
