// The stored form of the menu files PLANIX.mnu and PLANIX.mn2, shared by the
// program's reader (ui/menu_file.h) and the build-time coder (tools/menucode).
//
// A menu file is lines of code page 437 text, each character stored with 128
// added (mod 256), each line ended by CR LF (LF alone or CR alone also ends a
// line; a byte 1Ah, the DOS end-of-file mark, ends the file). No character may
// code to CR, LF or 1Ah. After decoding:
//
//   item section   two lines per item, in item-number order: the name (at
//                  most 16 characters), then the description (at most 240;
//                  "@" alone means "Exit this menu")
//   "!"            a line starting with "!" ends the item section
//   menu section   one line per menu, menu 1 being the main menu: entries
//                  separated by ",", each an item number optionally followed
//                  by "/" and the number of the menu the item opens; ";"
//                  starts a comment; an entry with a negative item number is
//                  left out; the absolute value of a menu number is used
//
// A name beginning with C4h (─) gets a separator row above it; a name
// beginning with "/" starts the second column of its box; "*" in a name is
// shown as 10h (►). Header-only and free of other planix code, so the build
// tool can use it without the libraries.
#pragma once

#include "commands/command_table.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace planix::menu_format {

inline constexpr int kMaxItems = 160;  // item numbers 1..160, one per command
inline constexpr int kMaxLines = 40;   // menu numbers 1..40
inline constexpr size_t kNameMax = 16;
inline constexpr size_t kDescriptionMax = 240;
inline constexpr size_t kLineMax = 255;  // longer lines are cut when read
inline constexpr size_t kEntryMax = 20;  // characters of one menu-line entry
inline constexpr int kMaxWords = 24;     // words of one box, separators included
inline constexpr size_t kWordMax = 30;   // characters of one word

inline constexpr uint8_t kEndOfFile = 0x1A;
inline constexpr char kSectionEnd = '!';
inline constexpr char kComment = ';';
inline constexpr char kEntrySeparator = ',';
inline constexpr char kSubmenuMark = '/';
inline constexpr char kSecondColumn = '/';
inline constexpr uint8_t kSeparatorMark = 0xC4;
inline constexpr char kArrowMark = '*';
inline constexpr uint8_t kArrow = 0x10;
inline constexpr char kExitDescription = '@';

inline constexpr uint8_t Code(uint8_t ch) {
  return static_cast<uint8_t>(ch + 128);
}
inline constexpr uint8_t Decode(uint8_t byte) {
  return static_cast<uint8_t>(byte - 128);
}

// A character can be stored when its coded byte is no line end and no
// end-of-file mark.
inline constexpr bool Codable(uint8_t ch) {
  const uint8_t coded = Code(ch);
  return coded != '\r' && coded != '\n' && coded != kEndOfFile;
}

// Command numbers without a routine of their own only open the submenu
// their entry names (or do nothing); the list is the command table's.
using ::planix::HasRoutine;

}  // namespace planix::menu_format
