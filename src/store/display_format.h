// Value display formats: a number and a cell's FormatByte become the text of
// a column of a given width. The worksheet display, printing, data forms and
// graph axes call these; the status line asks for the short format code.
//
// FormatByte: bit 7 protection (ignored here); bits 6..4 the type; bit 3 the
// alternate form; bits 2..0 the decimals, mask number or fraction power. Type
// 7 (0x70..0x7F) holds the special formats in its low four bits.
//
//   0x00 Fixed         0x08 Fixed, blank cells shaded
//   0x10 Scientific    0x18 Engineering
//   0x20 Currency      0x28 Currency (alternate)
//   0x30 Percent       0x38 Mask 0..7 (masks 1..7 of InternationalSettings)
//   0x40 Comma         0x48 Comma (alternate)
//   0x50 Fraction      0x58 Fraction (alternate); denominator 2^(bits 2..0)
//   0x60 General       0x68 General
//   0x70 +/- bar   0x71 General   0x72 D-Mon-YY  0x73 D-Mon     0x74 Mon YY
//   0x75 Text      0x76 Hidden    0x77 h:mm:ss am/pm            0x78 h:mm
//   0x79 MM/DD/YY  0x7A DD/MM/YY  0x7B General, value gives the attribute
//   0x7C picture anchor  0x7D box  0x7E label  0x7F the default format
//
// 0x7F must be resolved to the pane's default format by the caller; if it
// arrives here it renders as General, like the other non-number formats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/date_time.h"
#include "store/international.h"

namespace planix {

namespace format_byte {
inline constexpr std::uint8_t kProtected = 0x80;
inline constexpr std::uint8_t kFormatBits = 0x7F;
inline constexpr std::uint8_t kBar = 0x70;
inline constexpr std::uint8_t kGeneral = 0x71;
inline constexpr std::uint8_t kDayMonYear = 0x72;
inline constexpr std::uint8_t kDayMon = 0x73;
inline constexpr std::uint8_t kMonYear = 0x74;
inline constexpr std::uint8_t kText = 0x75;
inline constexpr std::uint8_t kHidden = 0x76;
inline constexpr std::uint8_t kTimeHms = 0x77;
inline constexpr std::uint8_t kTimeHm = 0x78;
inline constexpr std::uint8_t kMonthDayYear = 0x79;
inline constexpr std::uint8_t kDayMonthYear = 0x7A;
inline constexpr std::uint8_t kAttribute = 0x7B;
inline constexpr std::uint8_t kPicture = 0x7C;
inline constexpr std::uint8_t kBox = 0x7D;
inline constexpr std::uint8_t kLabel = 0x7E;
inline constexpr std::uint8_t kDefault = 0x7F;
}  // namespace format_byte

// What a cell shows: `text` laid into the row `padding` columns after the
// cell's left edge. A rendered number never exceeds the width: one that does
// not fit becomes `width` "*" characters. A label may run past the cell.
struct CellText {
  std::string text;
  int padding = 0;
  // The value is below zero: the "Neg" colour applies when negatives are
  // highlighted.
  bool negative = false;
  // Format 0x7B: the attribute the value selects.
  std::optional<std::uint8_t> attribute;
};

struct RenderOptions {
  // Zero values shown blank (the zero-display setting).
  bool zero_blank = false;
};

// The cell text of a number in a column of `width` characters, right-aligned
// (the +/- bar left-aligned), starred when too wide.
CellText RenderValue(double value, std::uint8_t format, int width,
                     const InternationalSettings& intl, RenderOptions options = {});

// The format's text before alignment and starring, with the trailing blank
// of Fixed, Scientific and General texts and of non-negative Comma and
// Currency texts.
// Data forms and graph axes use it. A date format applied to a serial with
// no calendar date gives max(width, 1) "*" characters.
std::string FormatValueText(double value, std::uint8_t format, int width,
                            const InternationalSettings& intl, RenderOptions options = {});

// General text cut for a column: when it is longer than width - 1, not in
// exponent form, and its decimal character lies within the first width - 1
// characters, it is cut (not rounded) to width - 1; then a blank follows.
std::string GeneralCellText(double value, int width, char decimal_char = '.');

// Engineering: the value scaled by a power of 1000 into a field of 5 with
// `decimals` decimals, followed by the prefix letter (T G M k, blank, m u n
// p f a); "" for magnitudes from about 10^15 up or below about 10^-18.
std::string EngineeringText(double value, int decimals, char decimal_char = '.');

// Fraction with denominator 2^power: "2-3/8", "3/4", "-2"; "?-?/??" for a
// negative fraction part.
std::string FractionText(double value, int power, char decimal_char = '.');

// The value written through an input mask ("000-00-0000").
std::string MaskText(double value, std::string_view mask, const InternationalSettings& intl);

// +/- bar: n "+" or |n| "-" for the value rounded, "." for 0, "" when
// |n| >= 240; magnitudes of 32767 or more count as 1.
std::string BarText(double value);

// The attribute format 0x7B takes from a value: the low byte of its whole
// part toward zero (-1 gives 0xFF). Nothing for a non-finite value.
std::optional<std::uint8_t> AttributeOfValue(double value);

// The date form of a date format byte, nothing for other bytes. With
// day-first dates (UK) 0x79 shows day first too.
std::optional<DateForm> DateFormOfFormat(std::uint8_t format, const InternationalSettings& intl);

// The order typed dates take in a cell of this format: 0x79 month first
// (day first with UK dates), 0x7A day first; nothing for other formats.
std::optional<DateOrder> DateOrderOfFormat(std::uint8_t format, const InternationalSettings& intl);

// The short format code of the status line and @CELL("format"), at most 4
// characters: "F2", "C0", "D1", "G", ... ("" for the default 0x7F). With
// global protection on, "Pr " or "Un " goes in front and the result is cut
// to 4 again, so a protected Fixed-2 cell gives "Pr F".
std::string ShortFormatCode(std::uint8_t format, bool global_protection = false);

// The code in parentheses for the status panel, at most 6 characters:
// "(F2)", "(Pr F)"; "" when the code is empty.
std::string PanelFormatCode(std::uint8_t format, bool global_protection = false);

// A label in a column of `width` by its prefix character (the label's first
// byte): ' left, ^ centred, " right with one blank after, \ the first text
// character repeated over the width (blanks when there is none), 0xAE dots
// in front up to the width, 0xAF dots after; any other label left-aligned.
CellText LabelCellText(std::string_view label, int width);

}  // namespace planix
