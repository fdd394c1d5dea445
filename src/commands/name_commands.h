// The range-name menu "Create Delete Reset Table Build " (command 27).
//
// Create and Delete ask for a name (at most 11 characters); ESC there shows
// the names in a pick list instead. Create refuses to start with 252 names
// ("Max Names Exceeded"), finds or inserts the name and asks its range by
// pointing from the range it has; ESC at the range leaves the table as it
// was (a name inserted for the question is taken out again). Delete removes
// the name. Reset removes every name without asking. Table writes, from a
// cell downwards, one row per name: the name and its range's address as
// labels. Build reads such rows back: the first column's text is the name,
// the second column's text its range address; rows whose address does not
// parse, or whose name is empty or refused, are skipped.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "store/cell_ref.h"

namespace planix {

class Dialogue;
class RangeNameTable;

inline constexpr std::string_view kNamePromptTail =
    ": Range name is (11 chars max) ?  Press ESC for List ";
inline constexpr std::string_view kTablePositionPrompt = "Indicate Table Position : ";
inline constexpr std::string_view kBuildPrompt = "Enter range to build: ";

// A range as the name table shows it: "A1..B5", or one address for a
// single cell; "" for no range.
std::string NameRangeText(RangeRef range, int page_length);

// The pick list of names, titled " " + command + ": Select Range Name ".
// The chosen entry number, or 0 (ESC, or no names).
int PickRangeName(Dialogue& dialogue, const RangeNameTable& table, std::string_view command,
                  int page_length);

struct NameTableResult {
  int rows = 0;         // rows written
  bool failed = false;  // a cell could not be stored (the error state says why)
};
// The table of names from `at` downwards (nothing past the sheet's edge).
NameTableResult WriteNameTable(CommandContext& context, const RangeNameTable& table, CellRef at);

struct BuildResult {
  int named = 0;      // rows that gave a name its range
  bool full = false;  // stopped at 252 names
};
BuildResult BuildNames(CommandContext& context, RangeNameTable& table, RangeRef range);

MenuAfter CreateNameCommand(CommandContext& context);
MenuAfter DeleteNameCommand(CommandContext& context);
MenuAfter ResetNamesCommand(CommandContext& context);
MenuAfter NameTableCommand(CommandContext& context);
MenuAfter BuildNamesCommand(CommandContext& context);
// Command 27: the menu, then the chosen item.
MenuAfter RangeNameCommand(CommandContext& context);

// 22 audit (audit_commands.h) and 27 range names.
std::span<const CommandBinding> NameAuditCommandBindings();

}  // namespace planix
