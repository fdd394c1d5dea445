// Label prefixes: the prefix chooser, range label prefix (command 28) and
// the default prefix for new labels (83).
//
// Prefix chooser: "Left Center Right" and two dot-leader words, "Dot:" + a
// NUL (shown as a blank) + "L" + AFh + "..." and "Dot:" + NUL + AEh + "..."
// + "R", giving ' ^ " AFh AEh. ESC gives no prefix.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "commands/command_context.h"
#include "store/cell_ref.h"

namespace planix {

class CellStore;
class Dialogue;

// The chooser's option text (it holds two NUL characters).
std::string LabelPrefixOptionText();
// The prefix of item 1..5.
uint8_t LabelPrefixOfItem(int item);
std::optional<uint8_t> ChooseLabelPrefix(Dialogue& dialogue);

// Replaces the prefix character of every label in the range.
void ApplyLabelPrefix(CellStore& store, RangeRef range, uint8_t prefix);

MenuAfter RangeLabelPrefixCommand(CommandContext& context);   // 28
MenuAfter GlobalLabelPrefixCommand(CommandContext& context);  // 83

}  // namespace planix
