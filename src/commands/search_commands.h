// The search menu "Find Replace Justify Word " (command 21): text search
// through the cells' content texts, search and replace, re-flowing the labels
// of a range to a width, and the 20-line text editor over a column of labels.
//
// A cell's content text: a label's text without its prefix, a formula's
// text, a number's read-back text. A replaced text is entered as if typed, so
// a label may turn into a number or a formula.
//
// Find and Replace: "FIND : ", for Replace "REPLACE With: ", then
// kSearchOptionsPrompt (P pause at each match, U compare upper-cased, R ask
// for a range; without R the whole used sheet from the pointer). Rows are
// searched in order, within a row the existing cells from the current column
// on. A replacement that would make the text longer than 240 characters is
// skipped (the search goes on with the next cell); an entry that is refused
// ends the search. The count shows as " Found " N " occurances ...".
//
// Justify: the range's cells are collected column by column (at most 500
// filled cells; a range with more is refused before anything changes),
// cut into lines of at most the width, and written back as labels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"

namespace planix {

inline constexpr std::string_view kSearchMenuText = "Find Replace Justify Word ";
inline constexpr std::string_view kFindPrompt = "FIND : ";
inline constexpr std::string_view kReplacePrompt = "REPLACE With: ";
inline constexpr std::string_view kSearchOptionsPrompt =
    "SEARCH Options (P)ause (U)ppercase (R)ange: ";
inline constexpr std::string_view kSearchRangePrompt = "Enter Search Range";
inline constexpr std::string_view kCircularReplace = "Circular Replace Detected";
inline constexpr std::string_view kFindHint = " Press [ENTER] Next, [ESC] exit.";
inline constexpr std::string_view kReplaceHint = " Press [ENTER] Change, [SPACE] Skip, [ESC] exit.";
inline constexpr std::string_view kFoundText = " Found ";
inline constexpr std::string_view kOccurrencesText = " occurances ...";
inline constexpr std::string_view kPressAnyKey = "    Press Any Key to Continue ";
inline constexpr std::string_view kJustifyTitle = "JUSTIFY";
inline constexpr std::string_view kJustifyWidthPrompt = "Specify Resize Width ";
inline constexpr std::string_view kJustifyPadPrompt = "Pad with spaces (Y) or (N): ";
inline constexpr std::string_view kRangeTooSmall = " RANGE not large enough, Expand It! : ";
inline constexpr std::string_view kJustifyTooMany = "JUSTIFY: more than 500 cells";
inline constexpr int kJustifyMaxCells = 500;
inline constexpr int kMaxContentText = 240;

// The content text of a cell (empty for a blank or an empty position).
std::string CellContentText(CommandContext& context, CellRef cell);

struct SearchResult {
  int found = 0;     // matches counted
  int replaced = 0;  // replacements stored
};

// The search itself, without questions: `text` already upper-cased for
// `upper`; `range` searched from `start`. `replace` null: Find.
SearchResult RunSearch(CommandContext& context, std::string_view text, const std::string* replace,
                       bool pause, bool upper, RangeRef range, CellRef start);

// The justify line breaking: pieces joined by single blanks, cut into lines
// of at most `width` characters at blanks (or at the width).
std::vector<std::string> JustifyLines(const std::vector<std::string>& pieces, int width);
// A line widened to `width` by doubling blanks from the left, pass by pass;
// a line ending in "." stays as it is.
std::string PadJustifiedLine(std::string line, int width);

MenuAfter SearchMenuCommand(CommandContext& context);  // 21

}  // namespace planix
