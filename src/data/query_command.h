// The query command (32): the option line "InpRange OutRange Criteria
// FindRec Extract Reset Quit ". InpRange, OutRange and Criteria ask
// "Indicate INPUT Range" (OUTPUT, CRITERIA); Reset unsets the three
// ranges; the line comes back after them and after FindRec, and closes
// after Extract and Quit.
//
// FindRec needs the input and criteria ranges, Extract all three; a
// missing one is named in an error box. FindRec goes through the condition
// rows in turn and, for each, the matching records from the first down:
// the cell pointer moves to the record (the column of the row's last
// condition) and the record form titled " FOUND" shows it; leaving the
// form by choosing a field goes on to the next match, ESC ends the search.
// No match at all sounds the beep.
//
// Extract, under "# WAIT #": for each condition row and each matching
// record in turn one output row is filled, from the row below the output
// range's field names down: every field named in the output's first row
// that the input range has is copied from the record (a number, also a
// formula's, as a number; a label as that label; any other cell as its
// contents entered as typed). An extract that would pass the sheet's last
// row stops there with an error box. The beep ends it.
#pragma once

#include <string_view>

#include "commands/command_context.h"

namespace planix {

inline constexpr std::string_view kQueryOptionText =
    "InpRange OutRange Criteria FindRec Extract Reset Quit ";
inline constexpr std::string_view kNoInputRangeMessage = "Input Range Not Defined";
inline constexpr std::string_view kNoOutputRangeMessage = "Output Range Not Defined";
inline constexpr std::string_view kNoCriteriaRangeMessage = "Criteria Range Not Defined";
inline constexpr std::string_view kOutputFullMessage = "Output Past Last Row - Extract Stopped";

struct ExtractResult {
  int records = 0;        // output rows written
  bool stopped = false;   // ESC
  bool overflow = false;  // the next record would have passed the last row
};

// Extract with the context's query ranges, all three set. No messages.
ExtractResult ExtractRecords(CommandContext& context);

MenuAfter QueryCommand(CommandContext& context);  // 32

}  // namespace planix
