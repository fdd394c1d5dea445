// The program's one-byte key codes, as ReadKeyCode() delivers them.
// Printable characters are themselves (32..255, code page 437).
#pragma once

#include <cstdint>

namespace planix {

using KeyCode = uint8_t;

namespace key {
inline constexpr KeyCode kNone = 0;
inline constexpr KeyCode kCtrlEnd = 1;
inline constexpr KeyCode kBackTab = 2;   // also Ctrl+Left
inline constexpr KeyCode kCalc = 3;      // F9
inline constexpr KeyCode kRight = 4;
inline constexpr KeyCode kEdit = 5;      // F2
inline constexpr KeyCode kGoto = 6;      // F5; also the left mouse button
inline constexpr KeyCode kHome = 7;
inline constexpr KeyCode kBackspace = 8;
inline constexpr KeyCode kTab = 9;       // also Ctrl+Right
inline constexpr KeyCode kLeft = 11;
inline constexpr KeyCode kEnter = 13;    // also the left button inside the keyboard reader
inline constexpr KeyCode kPgUp = 14;
inline constexpr KeyCode kEnd = 15;
inline constexpr KeyCode kDown = 16;
inline constexpr KeyCode kPgDn = 17;
inline constexpr KeyCode kIns = 18;
inline constexpr KeyCode kDel = 19;
inline constexpr KeyCode kMacroCommand = 20;  // only macro text carries it
inline constexpr KeyCode kView = 21;     // F7
inline constexpr KeyCode kMacro = 23;    // F3
inline constexpr KeyCode kAbs = 24;      // F4
inline constexpr KeyCode kUp = 25;
inline constexpr KeyCode kWindow = 26;   // F6
inline constexpr KeyCode kEsc = 27;      // also the right or middle button
inline constexpr KeyCode kHelp = 28;     // F1
inline constexpr KeyCode kGraph = 29;    // F10
inline constexpr KeyCode kCtrlPgUp = 30;
inline constexpr KeyCode kCtrlPgDn = 31;
}  // namespace key

// Translation of a BIOS extended key's scan code; 0 for keys not in the table.
KeyCode TranslateScanCode(uint8_t scan_code);
// The letter or digit of an Alt key's scan code, 0 when it is not one.
char AltKeyChar(uint8_t scan_code);

}  // namespace planix
