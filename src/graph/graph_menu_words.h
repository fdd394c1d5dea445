// What the graph commands' questions share: words of option lines that
// carry a status, the texts of the values, and the range questions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"
#include "graph/graph_settings.h"

namespace planix {

class GraphState;

// A word of an option line with its status after it. Option words are
// separated by blanks, so the blanks inside become NULs (shown as blanks);
// the whole is cut to the 30 characters of a word.
std::string StatusWord(std::string_view word, std::string_view status);
// The words joined, each followed by a blank: an option text.
std::string OptionText(const std::vector<std::string>& words);
// "A1..B5", or empty for an unset range.
std::string GraphRangeText(RangeRef range);
// "A".."F".
inline char SeriesLetter(int series) { return static_cast<char>('A' + series); }
// `count` copies of one description.
std::vector<std::string> SameDescriptions(std::string_view description, int count);

}  // namespace planix
