// Turning the text of a macro cell into keys.
//
//   "~"             Enter (13)
//   "{NAME args}"   a name of the macro name table: a key gives its keys (a
//                   repeat key as many times as its one argument says, at
//                   least once; a count of 32767 or more counts as once), a
//                   key with arguments its keys and then each argument and
//                   Enter, a command KeyCode 20, its code, then each argument
//                   and Enter
//   "{RANGENAME}"   a call of that range: 20, "C", the name, Enter
//   anything else   in braces: 20 and code 17, which reports "Syntax Error:"
//                   when it is executed; outside braces a character stands
//                   for itself
//
// Inside braces the name ends at a blank, the argument separator or "}".
// Arguments are separated by blanks or the argument separator (runs count as
// one), except inside parentheses (nesting counted) or double quotes (taken
// whole, quotes kept); "~" in an argument adds an Enter to it. A "{" whose
// "}" never comes (outside quotes and parentheses) is a syntax error.
//
// The expansion grows as needed. Each command's arguments are recorded as
// one unit (where they end and how many there are), so a command that
// finds too few or too many reports a syntax error instead of reading on
// into the keys that follow.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace planix {

struct MacroExpansion {
  struct Command {
    uint32_t at = 0;    // index of the KeyCode 20
    uint32_t end = 0;   // index just past its last argument's Enter
    uint16_t args = 0;  // arguments between at + 2 and end
  };
  std::vector<uint8_t> keys;
  std::vector<Command> commands;  // in order of `at`

  void Clear() {
    keys.clear();
    commands.clear();
  }
  // The command whose KeyCode 20 stands at `at`; nullptr when none does
  // (a 20 typed into the cell's text).
  const Command* CommandAt(uint32_t at) const;
};

struct MacroExpanderContext {
  char argument_char = ',';
  // Whether an upper-case name is a range name (a braced name is a call).
  std::function<bool(std::string_view name)> is_range_name;
  // The value of a repeat count's text; nullopt-like failures give 0.
  std::function<double(std::string_view text)> number;
};

inline constexpr size_t kMaxMacroExpansion = size_t{1} << 22;

void ExpandMacroText(std::string_view text, const MacroExpanderContext& context,
                     MacroExpansion& out);

}  // namespace planix
