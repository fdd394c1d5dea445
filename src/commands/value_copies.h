// The range value copies: VALUE, TRANSPOSE, SCALE, INVERT (commands 108 to
// 111) and FORMULA (159).
//
// Every cell of the source that has a record is written to the output cell
// at the same offset from the output's top-left corner (TRANSPOSE exchanges
// the row and column offsets):
//   - a number (a constant, or a formula's current number) as a number
//     constant: as it is for VALUE and TRANSPOSE, times the factor for
//     SCALE, 1 divided by it for INVERT; when that fails (ERR, division by
//     zero, a result the sheet cannot hold) the label "@ERR" instead;
//   - a label with its text and prefix; a text formula's string as a label
//     with the default prefix (nothing when it has no text); a blank not at
//     all;
//   - FORMULA: every cell's edit text (a formula as its text with
//     addresses, not names; a number as its read-back text; a label with its
//     prefix) entered as if typed, so formulas keep their references.
// The whole source is read before anything is written, so an output that
// overlaps the source still gets the source's old contents. Affected
// formulas are recalculated afterwards.
//
// Errors, each leaving the sheet unchanged: 4 when the output would run off
// the sheet (the source's full extent from the output corner); 5 when global
// protection is on and a cell to be written is protected. Running out of
// memory stops with error 4; what was written stays.
#pragma once

#include <functional>
#include <string_view>

#include "commands/command_context.h"
#include "commands/structure_change.h"

namespace planix {

enum class ValueCopyKind : uint8_t { kValue, kTranspose, kScale, kInvert, kFormula };

// The command's title: "VALUE", "TRANSPOSE", "SCALE", "INVERT", "FORMULA".
std::string_view ValueCopyTitle(ValueCopyKind kind);

// `factor` is used by SCALE only. Texts of FORMULA are entered through
// EnterAsTyped(context, ...).
StructureOutcome CopyValues(CommandContext& context, ValueCopyKind kind, RangeRef source,
                            CellRef output, double factor = 1);

// SCALE first asks title + " factor is: " (1 offered); then the source
// range (title + " range is : ") and "Output Range is : " (one cell, the
// output's top-left corner). ESC at any question leaves.
MenuAfter ValueCopyCommand(CommandContext& context);      // 108
MenuAfter TransposeCopyCommand(CommandContext& context);  // 109
MenuAfter ScaleCopyCommand(CommandContext& context);      // 110
MenuAfter InvertCopyCommand(CommandContext& context);     // 111
MenuAfter FormulaCopyCommand(CommandContext& context);    // 159

inline constexpr std::string_view kOutputRangePrompt = "Output Range is : ";
inline constexpr std::string_view kErrLabel = "@ERR";

}  // namespace planix
