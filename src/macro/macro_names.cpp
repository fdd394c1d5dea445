/*
 * Ties each macro word to either the key codes it types or a command code with its argument
 * counts, and looks entries up in both directions. Three small builders fill the rows, so a key
 * row carries no command code of its own and a command row carries no keys. A name is found by
 * binary search through a separate array of row numbers, while a command code is found by a scan
 * in table order. Both lookups return pointers into the one constant table, so the results stay
 * valid for the whole run and need no release.
 */
#include "macro/macro_names.h"

#include <algorithm>
#include <array>

namespace planix {

namespace {

using C = MacroCode;

// The code is a filler here and has no meaning unless `command` is true. The repeat count is
// announced by `repeat` alone and is not counted in max_args, which stays 0.
constexpr MacroName Key(std::string_view name, std::string_view keys, bool repeat) {
  return MacroName{name, false, repeat, C::kSyntaxError, keys, 0, 0};
}
// A key that takes arguments typed after it (each followed by Enter).
constexpr MacroName ArgKey(std::string_view name, std::string_view keys) {
  // Accepts from 0 to 8 arguments, and takes no repeat count.
  return MacroName{name, false, false, C::kSyntaxError, keys, 0, 8};
}
// Leaves `keys` empty, since a command types nothing itself.
constexpr MacroName Cmd(std::string_view name, MacroCode code, int min_args, int max_args) {
  return MacroName{name, true, false, code, {}, min_args, max_args};
}

// Key codes as the key reader gives them: 16 Down, 25 Up, 11 Left, 4 Right,
// 17 PgDn, 14 PgUp, 2 big left, 9 big right, 8 Backspace, 19 Del, 27 Esc,
// 7 Home, 15 End, 5 Edit, 3 Calc, 6 Goto, 26 Window, 21 View, 29 Graph,
// 24 Abs; 0 is the input pause.
constexpr std::array<MacroName, kMacroNameCount> kNames{{
    ArgKey("?", std::string_view("\0", 1)),
    ArgKey("ABS", "\x18"),
    Cmd("APPEND", C::kAppend, 2, 2),
    Cmd("BEEP", C::kBeep, 0, 0),
    ArgKey("BLANK", "/RE"),
    Cmd("BORDEROFF", C::kBorderOff, 0, 0),
    Cmd("BORDERON", C::kBorderOn, 0, 0),
    Key("BS", "\x08", true),
    ArgKey("CALC", "\x03"),
    Cmd("CALL", C::kCall, 1, 1),
    Cmd("CLOSE", C::kClose, 1, 1),
    Cmd("CLRSCR", C::kClearScreen, 0, 0),
    Key("DEL", "\x13", true),
    Cmd("DELAY", C::kDelay, 1, 1),
    Key("DN", "\x10", true),
    ArgKey("EDIT", "\x05"),
    ArgKey("END", "\x0F"),
    Key("ESC", "\x1B", true),
    Cmd("ESCOFF", C::kBreakOff, 0, 0),
    Cmd("ESCON", C::kBreakOn, 0, 0),
    Cmd("EXIT", C::kExit, 0, 0),
    Cmd("FOR", C::kFor, 4, 4),
    Cmd("GET", C::kGet, 1, 1),
    ArgKey("GOTO", "\x06"),
    Cmd("GOTOXY", C::kGotoXY, 2, 2),
    ArgKey("GRAPH", "\x1D"),
    ArgKey("HELP/NA", "HELP"),
    ArgKey("HOME", "\x07"),
    Cmd("IF", C::kIf, 1, 1),
    Cmd("INDXY", C::kIndicatorXY, 2, 2),
    Cmd("INKEY", C::kGet, 1, 1),
    Cmd("INLABEL", C::kGetLabel, 2, 2),
    Cmd("INRANGE", C::kInRange, 2, 2),
    Cmd("INS", C::kInsertToggle, 0, 0),
    Cmd("INSON", C::kInsertOn, 0, 0),
    Cmd("INSOFF", C::kInsertOff, 0, 0),
    Cmd("INVALUE", C::kGetNumber, 2, 2),
    Cmd("IOINIT", C::kIoInit, 1, 1),
    Cmd("IOLABEL", C::kIoLabel, 2, 2),
    Cmd("IOVALUE", C::kIoValue, 2, 2),
    Cmd("JUMP", C::kJump, 1, 1),
    Cmd("LET", C::kLet, 2, 2),
    Key("LT", "\x0B", true),
    Cmd("MENUCALL", C::kMenuCall, 1, 1),
    Cmd("MENUJUMP", C::kMenuJump, 1, 1),
    Cmd("MENUOFF", C::kPanelOff, 0, 0),
    Cmd("MENUON", C::kPanelOn, 0, 0),
    Cmd("MENUWIDTH", C::kMenuWidth, 1, 1),
    Cmd("MENUXY", C::kMenuXY, 2, 2),
    ArgKey("NAME", "\x18"),
    Cmd("NEXT", C::kNext, 0, 0),
    Cmd("OPEN", C::kOpen, 3, 3),
    Cmd("OPTION", C::kOption, 1, 1),
    Key("PGDN", "\x11", true),
    Key("PGLT", "\x02", true),
    Key("PGRT", "\x09", true),
    Key("PGUP", "\x0E", true),
    Cmd("PICK", C::kPick, 2, 2),
    Cmd("QUIT", C::kQuit, 0, 0),
    Cmd("READ", C::kRead, 2, 2),
    Cmd("RECALC", C::kRecalc, 0, 1),
    Cmd("RESTART", C::kRestart, 0, 0),
    Cmd("RET", C::kReturn, 0, 0),
    Key("RT", "\x04", true),
    Cmd("SCRNOFF", C::kScreenOff, 0, 0),
    Cmd("SCRNON", C::kScreenOn, 0, 0),
    Cmd("TONE", C::kTone, 2, 2),
    Key("UP", "\x19", true),
    Cmd("UPDATE", C::kUpdate, 0, 0),
    ArgKey("VIEW", "\x15"),
    Cmd("WHILE", C::kWhile, 2, 2),
    ArgKey("WINDOW", "\x1A"),
    Cmd("WRITE", C::kWrite, 1, 2),
    Cmd("WRITELN", C::kWriteLine, 0, 2),
    Key("BACKSPACE", "\x08", true),
    Key("BIGLEFT", "\x02", true),
    Key("BIGRIGHT", "\x09", true),
    Cmd("BRANCH", C::kJump, 1, 1),
    Cmd("BREAKOFF", C::kBreakOff, 0, 0),
    Cmd("BREAKON", C::kBreakOn, 0, 0),
    Key("D", "\x10", true),
    Cmd("DEFAULT", C::kDefault, 1, 1),
    Key("DOWN", "\x10", true),
    ArgKey("ESCAPE", "\x1B"),
    Cmd("GETLABEL", C::kGetLabel, 2, 2),
    Cmd("GETNUMBER", C::kGetNumber, 2, 2),
    Key("L", "\x0B", true),
    Key("LEFT", "\x0B", true),
    Cmd("MENUBRANCH", C::kMenuJump, 1, 1),
    Cmd("NEWMENU", C::kNewMenu, 2, 2),
    Cmd("PANELOFF", C::kPanelOff, 0, 0),
    Cmd("PANELON", C::kPanelOn, 0, 0),
    Key("R", "\x04", true),
    Cmd("RETURN", C::kReturn, 0, 0),
    Key("RIGHT", "\x04", true),
    Key("U", "\x19", true),
    Cmd("WINDOWSOFF", C::kScreenOff, 0, 0),
    Cmd("WINDOWSON", C::kScreenOn, 0, 0),
}};

// Row numbers sorted by name, so the table keeps its display order. The array begins 0, 1, 2, 74,
// 3, because BACKSPACE in row 74 sorts between APPEND and BEEP. A uint8_t holds row numbers up to
// 255, so a table of more than 256 rows needs a wider type.
constexpr auto kSortedIndex = [] {
  std::array<uint8_t, kMacroNameCount> index{};
  for (size_t i = 0; i < index.size(); ++i) index[i] = static_cast<uint8_t>(i);
  std::sort(index.begin(), index.end(),
            [](uint8_t a, uint8_t b) { return kNames[a].name < kNames[b].name; });
  return index;
}();

}  // namespace

std::span<const MacroName> MacroNames() {
  return kNames;
}

// Compares bytes exactly, so a lower-case name finds nothing.
const MacroName* FindMacroName(std::string_view name) {
  const auto* it =
      std::lower_bound(kSortedIndex.begin(), kSortedIndex.end(), name,
                       [](uint8_t i, std::string_view n) { return kNames[i].name < n; });
  // The search stops at the first name not less than the one asked for, which may be a different
  // name: "GO" stops at GOTO and is turned down here. The end test must come first, because the
  // end position cannot be read.
  if (it == kSortedIndex.end() || kNames[*it].name != name) return nullptr;
  return &kNames[*it];
}

// Several names may share a code, and the first in table order wins: 'J' gives JUMP, not BRANCH.
// Such names carry equal argument counts, so the choice does not change the counts.
const MacroName* FindMacroCommand(uint8_t code) {
  for (const MacroName& entry : kNames) {
    // Without the `command` test, code 17 would match the first key row, as key rows hold
    // kSyntaxError as filler.
    if (entry.command && static_cast<uint8_t>(entry.code) == code) return &entry;
  }
  return nullptr;
}

}  // namespace planix
