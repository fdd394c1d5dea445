// String @functions on CP437 byte strings. Positions are 1-based. Counts and
// positions arrive as small integers; results longer than 240 characters are
// cut by the caller (a string value holds at most 240).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace planix {

// @MID(s, start, count): count characters from position start. A start
// below 1 counts from the first character; a count below 1 or a start past
// the end gives the empty text.
std::string MidOf(std::string_view s, int start, int count);
// The first n characters (all of s when n exceeds its length).
std::string LeftOf(std::string_view s, int n);
// The n characters from position length - n + 1.
std::string RightOf(std::string_view s, int n);

// s repeated n times, stopping at `limit` characters before the text is
// built, so a huge n costs no more than the limit.
std::string RepeatOf(std::string_view s, int n, size_t limit);

// start + p - 1, where p is the position of sub in s from position start on;
// 0 when not found. A start below 1 searches from the first character.
int FindOf(std::string_view sub, std::string_view s, int start);

// a..z upper-cased; nothing else changes.
std::string UpperOf(std::string_view s);
// Bit 5 (0x20) set in every character: letters become lower case, and so do
// some other characters ("@" becomes "`", "[" becomes "{", and codes 0x80 and
// up move by 0x20). Worksheets written for the program expect exactly this.
std::string LowerOf(std::string_view s);
// The first character and every character after a blank upper-cased (a..z
// only), every other character with bit 5 set as in LowerOf.
std::string ProperOf(std::string_view s);
// Every run of blanks reduced to one, then one leading and one trailing
// blank removed.
std::string TrimOf(std::string_view s);

// @VAL: blanks removed, then an optional sign and a number in the standard
// syntax with the given decimal character; 0 when the rest is empty or no
// number. Not tidied.
double ValOf(std::string_view s, char decimal_char);

}  // namespace planix
