// The macro name table: the 98 names that may stand in braces in macro text,
// in table order (the recorder and the edit line's keyword list show them in
// this order). Entries 1..74 and 75..98 were each meant to be sorted, but the
// order is not strictly so (INSON stands before INSOFF), so a name is found by
// its own sorted index, never by searching the table itself.
//
// An entry is a key or a command:
//   key      its expansion is the key codes it types; `repeat` keys take a
//            repeat count as their argument, the others take arguments that
//            are typed after the keys, each followed by Enter ({GOTO A1}).
//   command  its expansion is KeyCode 20 and its command code; its arguments
//            follow, each followed by Enter, and the command reads them when
//            its turn comes. min_args..max_args is how many it takes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace planix {

// The byte after KeyCode 20 in an expansion. CALL and LET keep the letters
// their expansions are known by; every other code is the program's own.
enum class MacroCode : uint8_t {
  kSyntaxError = 17,  // an unknown braced name; raises "Syntax Error:"
  kBeep = 'B',
  kTone = 't',
  kCall = 'C',
  kJump = 'J',
  kReturn = 'R',
  kExit = 'x',
  kRestart = 'r',
  kQuit = 'Q',
  kIf = 'I',
  kWhile = 'W',
  kFor = 'F',
  kNext = 'N',
  kLet = 'E',
  kGet = 'G',
  kGetLabel = 'L',
  kGetNumber = 'V',
  kInRange = 'g',
  kPick = 'P',
  kMenuCall = 'M',
  kMenuJump = 'm',
  kNewMenu = 'n',
  kMenuWidth = 'w',
  kMenuXY = 'X',
  kIndicatorXY = 'Y',
  kDefault = 'D',
  kOption = 'O',
  kDelay = 'd',
  kRecalc = 'c',
  kUpdate = 'U',
  kClearScreen = 'K',
  kGotoXY = 'k',
  kWrite = 'o',
  kWriteLine = 'l',
  kOpen = 'p',
  kAppend = 'a',
  kClose = 'z',
  kRead = 'e',
  kBorderOff = 'b',
  kBorderOn = 'A',
  kPanelOff = 'h',
  kPanelOn = 'H',
  kScreenOff = 's',
  kScreenOn = 'S',
  kBreakOff = 'f',
  kBreakOn = 'T',
  kInsertToggle = 'i',
  kInsertOn = 'j',
  kInsertOff = 'q',
  kIoInit = 'Z',
  kIoLabel = 'u',
  kIoValue = 'v',
};

struct MacroName {
  std::string_view name;
  bool command = false;
  bool repeat = false;                       // a key that takes a repeat count
  MacroCode code = MacroCode::kSyntaxError;  // commands only
  std::string_view keys;                     // keys only: what the key types
  int min_args = 0;
  int max_args = 0;
};

inline constexpr int kMacroNameCount = 98;
inline constexpr size_t kMacroNameLength = 12;

// Every entry in table order (entry n is index n - 1).
std::span<const MacroName> MacroNames();
// The entry of an upper-case name, nullptr when there is none.
const MacroName* FindMacroName(std::string_view name);
// The command of a code (nullptr for an unknown code): its argument counts.
const MacroName* FindMacroCommand(uint8_t code);

}  // namespace planix
