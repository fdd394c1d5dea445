/*
 * Runs the search menu: Find, Replace and Justify, with a fourth choice passed on to the word
 * editor. Find and Replace collect their answers in AskSearchQuestions, walk the cells in
 * RunSearch and then report the count; Justify gathers cell texts, rewraps them with JustifyLines
 * and writes the lines back over the range. Both paths read cells through CellContentText and
 * write through StoreEntry. The search answers and the justify width stay in the command state as
 * the next defaults. The settings services may be absent; then hints, counts and key waits are
 * left out.
 */
#include "commands/search_commands.h"

#include <algorithm>

#include "commands/config_block.h"
#include "commands/dialogue.h"
#include "commands/erase_commands.h"
#include "commands/job_services.h"
#include "commands/questions.h"
#include "commands/settings_services.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "commands/word_editor.h"
#include "formula/formula_engine.h"
#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/number_text.h"
#include "platform/dos_path.h"

namespace planix {

namespace {

constexpr uint8_t kSearchGotoKey = 6;
constexpr int kSearchProgressEvery = 8;
// A replacement that recreates the search text from its neighbours (search
// "ab", replacement "ba") rewrites one cell again and again; after this many
// rewrites of one cell the search moves on.
constexpr int kSearchRewritesPerCell = kMaxContentText;

std::string SearchUpper(std::string_view text) { return DosUpper(text); }

int SearchHintRow(const CommandContext& context) {
  const int row = context.config ? context.config->IndicatorRow() - 1 : 23;
  return std::max(0, row);
}

int SearchPanelRow(const CommandContext& context) {
  return context.config ? context.config->PanelRow() : 0;
}

}  // namespace

// Gives the text that Find and Justify work on: a label without its prefix character, a number in
// its read-back form, a formula as its rendered source and not its result. A missing cell and a
// blank one both give "".
std::string CellContentText(CommandContext& context, CellRef cell) {
  CellStore& store = context.store;
  const BlockHandle record = store.FindCell(cell);
  if (record == 0) return {};
  const char decimal = context.engine.settings().chars.decimal_char();
  switch (store.KindOfRecord(record)) {
    case CellKind::kLabel: {
      std::string_view text = store.LabelText(record);
      if (!text.empty() && IsLabelPrefix(static_cast<uint8_t>(text.front()))) text.remove_prefix(1);
      return std::string(text);
    }
    case CellKind::kRealNumber:
    case CellKind::kIntegerNumber:
      return ReadBackText(store.ValueOf(record), decimal);
    case CellKind::kNumberFormula:
    case CellKind::kStringFormula:
      return context.engine.Render(FormulaCode::FromBytes(store.FormulaCodeOf(record)));
    case CellKind::kBlank:
      return {};
  }
  return {};
}

SearchResult RunSearch(CommandContext& context, std::string_view text, const std::string* replace,
                       bool pause, bool upper, RangeRef range, CellRef start) {
  SearchResult result;
  // An empty text would be found at position 0 of any content, so it ends here with zero counts.
  if (text.empty() || !range.IsSet()) return result;
  const RangeRef r = range.Normalized();
  SettingsServices* services = context.hooks.settings;
  int examined = 0;
  // Rows above the start are left out here, and the test inside the walk drops the cells left of
  // it in the start row. The search does not wrap round to them.
  const RangeRef rows{r.first_column, start.row, r.last_column, r.last_row};
  context.store.ForEachInRange(rows, [&](CellRef cell, NodeHandle) {
    if (cell.row == start.row && cell.column < start.column) return true;
    if (++examined % kSearchProgressEvery == 0) context.window.ShowProgress(cell);
    // Each turn reads the cell afresh and searches from its beginning. With search "ab" and
    // replacement "ba", "aab" becomes "aba", then "baa", and the third look finds nothing: two
    // replacements.
    for (int rewrites = 0; rewrites < kSearchRewritesPerCell; ++rewrites) {
      std::string content = CellContentText(context, cell);
      // The position found in the upper-cased copy is applied to the original content below, so
      // SearchUpper must keep every character in its place. The caller passes the search text
      // already upper-cased when upper is set.
      const size_t at = (upper ? SearchUpper(content) : content).find(text);
      if (at == std::string::npos) return true;
      // Counted before the key is read, so a match that is skipped, stopped at with ESC or too
      // long to replace is still in the found count.
      ++result.found;
      // Stays Enter without a pause or without services, so replacing then goes on unasked.
      uint8_t key = dialogue_key::kEnter;
      if (pause) {
        context.window.GoTo(cell);
        context.window.RedrawScreen();
        if (services) {
          services->WriteRow(SearchHintRow(context), replace ? kReplaceHint : kFindHint);
          key = services->ReadKey();
        }
        if (key == kSearchGotoKey) key = dialogue_key::kEnter;
      }
      if (key == dialogue_key::kEsc) return false;
      // Find leaves the cell after its first match, so a cell holding the text twice counts once.
      if (replace == nullptr) return true;
      if (key != dialogue_key::kEnter) return true;  // skipped
      content.replace(at, text.size(), *replace);
      // Too long for a cell: skipped, and never tried on this cell again.
      if (static_cast<int>(content.size()) > kMaxContentText) return true;
      // A refused entry (protection, memory) ends the search.
      if (context.entry.StoreEntry(content, cell) != EntryOutcome::kStored) return false;
      ++result.replaced;
    }
    return true;
  });
  context.window.EndProgress();
  return result;
}

namespace {

// The questions of Find and Replace; false after ESC at the first one.
bool AskSearchQuestions(CommandContext& context, bool replace, std::string& text,
                        std::string& replacement, std::string& options, RangeRef& range,
                        CellRef& start) {
  Dialogue& dialogue = context.dialogue;
  CommandState& state = context.state;
  // Steps: 0 search text, 1 replacement, 2 options, 3 range. ESC goes back one question, and Find
  // passes over step 1 both ways.
  int step = 0;
  for (;;) {
    switch (step) {
      case 0: {
        std::string answer = state.find_text;
        if (dialogue.AskText(kFindPrompt, answer) == dialogue_key::kEsc) return false;
        state.find_text = answer;
        step = replace ? 1 : 2;
        break;
      }
      case 1: {
        std::string answer = state.replace_text;
        if (dialogue.AskText(kReplacePrompt, answer) == dialogue_key::kEsc) {
          step = 0;
          break;
        }
        state.replace_text = answer;
        step = 2;
        break;
      }
      case 2: {
        std::string answer = state.search_options;
        if (dialogue.AskText(kSearchOptionsPrompt, answer) == dialogue_key::kEsc) {
          step = replace ? 1 : 0;
          break;
        }
        state.search_options = SearchUpper(answer);
        const bool upper = state.search_options.find('U') != std::string::npos;
        // The text as typed stays in the state for the next prompt; only this working copy is
        // upper-cased. With U, search "ab" and replacement "xAB" count as circular because "XAB"
        // holds "AB"; without U they do not.
        text = upper ? SearchUpper(state.find_text) : state.find_text;
        replacement = state.replace_text;
        options = state.search_options;
        // Circular: the replacement brings the search text back, as the
        // comparison sees it.
        if (replace && !text.empty() &&
            (upper ? SearchUpper(replacement) : replacement).find(text) != std::string::npos) {
          dialogue.ShowError(kCircularReplace);
          step = 1;
          break;
        }
        step = 3;
        break;
      }
      case 3: {
        const CellRef extent = context.store.used_extent();
        // Without R the search covers the used part of the sheet but begins at the current cell;
        // with R it begins at the first cell of the range asked for.
        if (options.find('R') == std::string::npos) {
          range = RangeRef{0, 0, extent.column, extent.row};
          start = context.window.CurrentCell();
          return true;
        }
        RangeRef asked = RangeRef::None();
        if (!dialogue.AskRangeWithDefault(kSearchRangePrompt, asked, 0)) {
          step = 2;
          break;
        }
        range = asked.Normalized();
        start = range.First();
        return true;
      }
    }
  }
}

void SearchAndReport(CommandContext& context, bool replace) {
  std::string text, replacement, options;
  RangeRef range = RangeRef::None();
  CellRef start{};
  if (!AskSearchQuestions(context, replace, text, replacement, options, range, start)) return;
  const bool pause = options.find('P') != std::string::npos;
  const bool upper = options.find('U') != std::string::npos;
  SettingsServices* services = context.hooks.settings;
  if (services) services->WriteRow(SearchHintRow(context), replace ? kReplaceHint : kFindHint);
  const SearchResult result =
      RunSearch(context, text, replace ? &replacement : nullptr, pause, upper, range, start);
  context.jobs.Beep();
  if (services) {
    const int row = SearchPanelRow(context);
    services->WriteRow(SearchHintRow(context), "");
    services->WriteRow(row, std::string(kFoundText) + std::to_string(result.found) +
                                std::string(kOccurrencesText));
    services->WriteRow(row + 1, kPressAnyKey);
    // Waits here because the redraw below would otherwise wipe the count off the screen at once.
    services->ReadKey();
  }
  context.window.RedrawScreen();
}

}  // namespace

// --- Justify ----------------------------------------------------------------------

std::vector<std::string> JustifyLines(const std::vector<std::string>& pieces, int width) {
  std::vector<std::string> lines;
  // With width 0 the cut below would remove nothing and never end.
  if (width < 1) return lines;
  const size_t w = static_cast<size_t>(width);
  std::string buffer;
  // Takes full lines off the front of the buffer until the rest fits in the width. The rest stays,
  // so that the next piece can continue the line; with all set it is flushed as the last line.
  auto cut = [&](bool all) {
    for (;;) {
      const size_t lead = buffer.find_first_not_of(' ');
      buffer.erase(0, lead == std::string::npos ? buffer.size() : lead);
      if (buffer.size() <= w) break;
      // Looking at position w itself lets a word that ends exactly at the width stay whole: with
      // width 5, "hello world" has its blank at 5 and gives "hello".
      size_t at = buffer.rfind(' ', w);
      // A word longer than the width is broken: with width 3, "abcdefgh" gives "abc", "def" and
      // "gh".
      if (at == std::string::npos || at == 0) at = w;
      std::string line = buffer.substr(0, at);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(std::move(line));
      buffer.erase(0, at);
    }
    if (all && !buffer.empty()) {
      while (!buffer.empty() && buffer.back() == ' ') buffer.pop_back();
      if (!buffer.empty()) lines.push_back(buffer);
      buffer.clear();
    }
  };
  for (const std::string& piece : pieces) {
    // Empty pieces must go before front() is called on them; Justify produces them from cells
    // holding just blanks.
    if (piece.empty()) continue;
    if (!buffer.empty() && buffer.back() != ' ' && piece.front() != ' ') buffer += ' ';
    buffer += piece;
    cut(false);
  }
  cut(true);
  return lines;
}

// Widens the gaps between words, leftmost first, until the line reaches the width: "a b c" at
// width 8 becomes "a  b  c" after one pass and "a   b  c" in the second. A line ending in a full
// stop stays short.
std::string PadJustifiedLine(std::string line, int width) {
  const size_t w = static_cast<size_t>(std::max(width, 0));
  if (line.empty() || line.back() == '.' || line.size() >= w) return line;
  // Without a blank there is no gap to widen and the loop below would never end, so a single word
  // is filled up on the right.
  if (line.find(' ') == std::string::npos) {
    line.append(w - line.size(), ' ');
    return line;
  }
  while (line.size() < w) {
    // One pass: a blank after every run's first blank, left to right.
    for (size_t i = 0; i < line.size() && line.size() < w; ++i) {
      if (line[i] != ' ') continue;
      line.insert(i, 1, ' ');
      while (i < line.size() && line[i] == ' ') ++i;
    }
  }
  return line;
}

namespace {

int JustifyRangeWidth(CommandContext& context, RangeRef r) {
  int total = 0;
  for (int c = r.first_column; c <= r.last_column; ++c) {
    const int width = context.store.column_widths().RawWidth(c);
    total += width == ColumnWidths::kUseGlobal ? context.window.GlobalWidth() : width;
  }
  // At least 1 even if the column widths add up to 0, since JustifyLines gives no lines for less.
  return std::clamp(total, 1, kMaxContentText);
}

void JustifyCommand(CommandContext& context) {
  Dialogue& dialogue = context.dialogue;
  RangeRef range = RangeRef::None();
  if (!dialogue.AskRange(kJustifyTitle, range)) return;
  const RangeRef r = range.Normalized();
  int width = context.state.justify_width > 0 ? context.state.justify_width
                                              : JustifyRangeWidth(context, r);
  if (!dialogue.AskInteger(1, kMaxContentText, kJustifyWidthPrompt, width)) return;
  width = std::clamp(width, 1, kMaxContentText);
  context.state.justify_width = width;
  std::string pad_answer = "Y";
  if (dialogue.AskText(kJustifyPadPrompt, pad_answer) == dialogue_key::kEsc) return;
  const bool pad = !pad_answer.empty() && (pad_answer.front() == 'Y' || pad_answer.front() == 'y');

  // Column by column; a range holding more than the collector takes is
  // refused before anything is erased.
  std::vector<std::string> pieces;
  int filled = 0;
  // The text is read down each column and then on to the next, the same order in which the lines
  // are written back. Passing the limit stops both the walk and this loop, and the count left
  // above the limit is what triggers the refusal.
  for (int c = r.first_column; c <= r.last_column && filled <= kJustifyMaxCells; ++c) {
    context.store.ForEachInRange(RangeRef{static_cast<int16_t>(c), r.first_row, static_cast<int16_t>(c), r.last_row}, [&](CellRef cell, NodeHandle) {
      std::string text = CellContentText(context, cell);
      if (text.empty()) return true;
      if (++filled > kJustifyMaxCells) return false;
      if (pad) {
        const size_t first = text.find_first_not_of(' ');
        const size_t last = text.find_last_not_of(' ');
        text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
      }
      pieces.push_back(std::move(text));
      return true;
    });
  }
  if (filled > kJustifyMaxCells) {
    dialogue.ShowError(kJustifyTooMany);
    return;
  }
  std::vector<std::string> lines = JustifyLines(pieces, width);
  const int64_t cells = int64_t{r.last_column - r.first_column + 1} * (r.last_row - r.first_row + 1);
  // Tested before the erase, so a range too small for the result keeps its cells.
  if (static_cast<int64_t>(lines.size()) > cells) {
    dialogue.ShowError(kRangeTooSmall);
    return;
  }
  // The pieces are copies, so the cells can go now; cells beyond the last new line stay empty.
  EraseRange(context.engine, r);
  const char prefix = static_cast<char>(context.store.default_label_prefix());
  const int rows = r.last_row - r.first_row + 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    // The last line keeps its natural length, as the end of the text.
    if (pad && i + 1 < lines.size()) line = PadJustifiedLine(std::move(line), width);
    const int index = static_cast<int>(i);
    // Lines fill the first column before the next: in a range of 3 rows, index 4 goes to column 4
    // / 3 = 1 and row 4 % 3 = 1, the second cell of the second column.
    const CellRef cell{static_cast<int16_t>(r.first_column + index / rows),
                       static_cast<int16_t>(r.first_row + index % rows)};
    // The prefix marks the line as a label, so one beginning with a digit is not entered as a
    // number.
    context.entry.StoreEntry(std::string(1, prefix) + line, cell);
  }
  context.window.RedrawScreen();
}

}  // namespace

MenuAfter SearchMenuCommand(CommandContext& context) {
  // ESC comes back as one past the last word and falls to the default case, which does nothing.
  const int choice = AskQuestion(context.dialogue, OptionQuestion::kSearch, kSearchMenuText, 1);
  switch (choice) {
    case 1:
      SearchAndReport(context, false);
      break;
    case 2:
      SearchAndReport(context, true);
      break;
    case 3:
      JustifyCommand(context);
      break;
    case 4:
      RunWordEditor(context);
      break;
    default:
      break;
  }
  return MenuAfter::kClose;
}

}  // namespace planix
