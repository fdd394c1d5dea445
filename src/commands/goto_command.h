// Going to a cell (the goto key, F5, in READY mode).
//
// "GOTO:Enter Cell,(ESC for LIST) ? " offers the last answer (at most 11
// characters; while a macro runs the answer is its keys up to Enter). The
// answer, trimmed and upper-cased, is the next offer; as a cell address, a
// range, CURSOR or a range name it sends the pointer to the top-left cell,
// anything else changes nothing. ESC shows the range names, when there are
// any, in a pick list; a chosen name with a valid range is gone to alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"
#include "store/cell_ref.h"

namespace planix {

inline constexpr std::string_view kGotoPrompt = "GOTO:Enter Cell,(ESC for LIST) ? ";
inline constexpr int kGotoAnswerLength = 11;

// A typed range reference: an address or two, CURSOR (the pointer's cell),
// or a range name. The text is upper-cased; nullopt for anything else.
std::optional<RangeRef> ParseRangeAnswer(std::string_view text, CellRef cursor, int page_length,
                                         const CommandHooks& hooks);

// The lines of the range-name pick list: the name padded to 12, ": " and the
// range's corners ("A1..B5", one address for a single cell), 30 characters.
std::vector<std::string> RangeNameListLines(const std::vector<NamedRange>& names, int page_length);

MenuAfter GotoCommand(CommandContext& context);

}  // namespace planix
