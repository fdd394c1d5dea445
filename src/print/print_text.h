// The text rules of a print job that need no sheet: the setup string's
// escapes, the pitch codes, the layout of a header or footer line and the
// page estimate.
#pragma once

#include <string>
#include <string_view>

#include "print/print_settings.h"

namespace planix {

// The escape rule of setup strings and of embedded codes: a backslash and the
// three characters after it become the one byte of that decimal number
// (modulo 256) when the three form an integer, and nothing when they do not;
// every other character stands for itself.
std::string DecodeSetupString(std::string_view text);

// The control bytes that select `pitch` (1 Pica, 2 Elite, 3 Condensed) on a
// printer of `printer_class`; empty for None or an unknown pitch.
std::string PitchCode(int printer_class, int pitch);

// "@" becomes `date`, "#" the page number, each only while the text stays
// within 240 characters; then the text is laid out in `width` characters:
// no "|": centred (an odd leftover blank on the right), cut to the width;
// two segments: left half and right half; three: left, centre and right
// with side widths from the longer outer segment (at least 2, at most a
// third); four or more: unchanged, bars included.
std::string LayOutPageLine(std::string_view text, int width, std::string_view date, int page);

// Pages the Range prompt shows: 0 without a range or when the margins leave
// no body lines.
int PageEstimate(const PrintSettings& settings);

}  // namespace planix
