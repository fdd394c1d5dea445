// The line coding of the help file's topic texts. A coded line holds no line
// end: the file separates lines with CR LF.
//
//   byte      shown as
//   1..13     that many blanks
//   14..31    (byte - 4) blanks, 10 to 27
//   32..128   the character itself; also ends a run started by 255
//   255       nothing; starts a run in which 129..254 stand for themselves
//   129..254  outside a run: a blank, then the character (byte - 128);
//             inside a run: the character itself
//   0         nothing
//
// Blank runs (1..31) and 255 inside a run leave the run going.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace planix {

inline constexpr size_t kMaxHelpLineChars = 80;

// CP437 characters of one coded line, cut at kMaxHelpLineChars.
std::string DecodeHelpLine(std::string_view coded);

struct HelpLineCode {
  std::string bytes;  // the coded line; empty when error is set
  std::string error;  // why the text cannot be coded
};

// Codes one line of CP437 text. The result never holds CR, LF or the DOS
// end-of-file mark (26), and never begins with "!" (which ends a topic).
// Characters 0..31 and 255 have no coded form (those bytes mean blanks or
// start a run); a line longer than kMaxHelpLineChars is refused.
HelpLineCode EncodeHelpLine(std::string_view text);

}  // namespace planix
