/*
 * Checks how a cell's value, format byte and column width become the text on the screen. Most
 * tests pass a table to CheckCases, which renders each value and compares padding and text as one
 * string, so the expected strings fix exact columns. In the format byte, bit 0x80 is protection,
 * and for the numeric types the low three bits hold the number of decimals. Further tests cover
 * input masks, international settings, the colour-style attribute, the short format codes and
 * label prefixes.
 */
#include "store/display_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace planix {
namespace {

// The cell as the display lays it: padding blanks, then the text.
std::string Shown(const CellText& cell) {
  // The join hides how blanks are split between padding and text, so a test that cares about the
  // split must call the lower-level function itself.
  return std::string(cell.padding, ' ') + cell.text;
}

std::string Render(double value, std::uint8_t format, int width,
                   const InternationalSettings& intl = {}, RenderOptions options = {}) {
  return Shown(RenderValue(value, format, width, intl, options));
}

struct FormatCase {
  double value;
  std::uint8_t format;
  int width;
  const char* shown;
};

void CheckCases(const FormatCase* begin, const FormatCase* end,
                const InternationalSettings& intl = {}) {
  for (const FormatCase* c = begin; c != end; ++c) {
    // The format is traced in hex to match the tables, and the stream goes back to decimal for the
    // width.
    SCOPED_TRACE(testing::Message() << c->value << " in format 0x" << std::hex << int{c->format}
                                    << std::dec << " width " << c->width);
    EXPECT_EQ(Render(c->value, c->format, c->width, intl), c->shown);
  }
}

// Halves round away from zero, so 2.5 shows 3 and -2.5 shows -3. Text that does not fit is
// replaced by asterisks across the whole width. The closing parenthesis of a negative takes the
// column that is blank after other numbers, which keeps digits aligned. General is cut, not
// rounded: 3.14159265 in width 6 keeps five characters, 3.141.
TEST(RenderValueTest, NumberFormats) {
  const FormatCase cases[] = {
      // Fixed: d decimals right-justified in w-1, then one blank.
      {3.14159, 0x02, 9, "    3.14 "},
      {2.5, 0x00, 9, "       3 "},
      {-2.5, 0x00, 9, "      -3 "},
      {1.5, 0x0A, 6, " 1.50 "},  // alternate Fixed renders as Fixed
      {123456789, 0x02, 9, "*********"},
      {-0.004, 0x82, 9, "    0.00 "},  // protection bit plays no part
      // Comma: parentheses for negatives, a blank after others.
      {-1234567, 0x40, 12, " (1,234,567)"},
      {999, 0x40, 9, "     999 "},
      {1234.5, 0x42, 12, "   1,234.50 "},
      {-1234.5, 0x4A, 12, "  (1,234.50)"},
      // Currency: the Comma text with the currency string in front.
      {-5, 0x22, 9, "  ($5.00)"},
      {1234.5, 0x22, 12, "  $1,234.50 "},
      {7, 0x28, 5, "  $7 "},
      // Percent: value x 100, then "%".
      {0.125, 0x31, 9, "    12.5%"},
      {0.07, 0x30, 5, "   7%"},
      {-0.5, 0x30, 5, " -50%"},
      // Scientific: two-digit exponent; no decimal character with 0 decimals.
      {1234.5, 0x12, 12, "   1.23E+03 "},
      {1900, 0x10, 9, "   2E+03 "},
      {-0.000123, 0x11, 12, "   -1.2E-04 "},
      // General, cut to w-1 when a decimal character lies within it.
      {3.14159265, 0x71, 6, "3.141 "},
      {1.0 / 3.0, 0x71, 9, "0.333333 "},
      {1234567, 0x71, 9, "*********"},  // exponent form is never cut
      {1234567, 0x71, 14, " 1.234567E+06 "},
      {1e-5, 0x71, 9, " 0.00001 "},
      {1e20, 0x71, 9, "   1E+20 "},
      {123456789, 0x71, 9, "*********"},
      {12345.678, 0x71, 7, "12345. "},
      {0.5, 0x60, 9, "     0.5 "},  // types 0x60, 0x68 and the unlisted
      {0.5, 0x6F, 9, "     0.5 "},  // special formats render as General
      {0.5, 0x75, 9, "     0.5 "},
      {0.5, 0x7B, 9, "     0.5 "},
      {0.5, 0x7C, 9, "     0.5 "},
      {0.5, 0x7D, 9, "     0.5 "},
      {0.5, 0x7E, 9, "     0.5 "},
      {0.5, 0x7F, 9, "     0.5 "},
      {0.5, 0x76, 9, "         "},  // Hidden
  };
  CheckCases(std::begin(cases), std::end(cases));
}

TEST(RenderValueTest, EngineeringGroupsAndPrefixes) {
  // The text itself begins with two blanks. Render adds three of padding to fill the nine columns,
  // which the first case below cannot tell apart from five blanks of padding.
  EXPECT_EQ(FormatValueText(0.0047, 0x19, 9, {}), "  4.7m");
  // The value is scaled by a power of 1000 and the prefix takes the last column: 0.0047 is 4.7
  // times 1/1000, hence 4.7m. Without a prefix that column stays blank. Beyond the prefixes, at
  // 1.5e16 and 1e-19, the cell is blank rather than filled with asterisks.
  const FormatCase cases[] = {
      {0.0047, 0x19, 9, "     4.7m"},  {1.5e16, 0x19, 9, "         "},  // group 5: nothing
      {1500, 0x19, 9, "     1.5k"},    {0, 0x19, 9, "     0.0 "},
      {0.5, 0x19, 9, "     0.5 "},     {-2200000, 0x19, 9, "    -2.2M"},
      {0.0005, 0x18, 9, "     500u"},  // k = -3 is group -2
      {0.001, 0x19, 9, "     1.0m"},   {1e-18, 0x19, 9, "     1.0a"},
      {1e-19, 0x19, 9, "         "},   {9.99e14, 0x19, 9, "   999.0T"},
      {123.456, 0x1A, 9, "  123.46 "},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

// The low three bits d select a denominator of 2 to the power d, and the result is then reduced.
// With d = 3, 2.375 has 0.375 x 8 = 3 eighths. With d = 2, 2.99 has 3.96 quarters, which rounds to
// 4 and carries to 3. With d = 3, 0.001 rounds to no eighths and shows 0.
TEST(RenderValueTest, Fractions) {
  const FormatCase cases[] = {
      {2.375, 0x53, 9, "    2-3/8"}, {0.75, 0x52, 9, "      3/4"},  {-2.5, 0x53, 9, "   ?-?/??"},
      {-2, 0x53, 9, "       -2"},    {2.375, 0x5B, 9, "    2-3/8"},  // alternate form renders alike
      {2.5, 0x57, 9, "    2-1/2"},                                   // 64/128 reduced
      {2.99, 0x52, 9, "        3"},  // rounds up to a whole: carried
      {0.001, 0x53, 9, "        0"},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

// The value is rounded, halves away from zero, to give the number of signs, so 2.5 draws three.
// Bars carry no padding. Twelve signs exceed the nine columns and give asterisks. The results for
// 300 and for 40000 of either sign are special outcomes that this table holds fixed.
TEST(RenderValueTest, BarIsLeftAligned) {
  const FormatCase cases[] = {
      {3.4, 0x70, 9, "+++"}, {-2, 0x70, 9, "--"},    {0, 0x70, 9, "."},
      {2.5, 0x70, 9, "+++"}, {-2.5, 0x70, 9, "---"}, {300, 0x70, 9, ""},
      {40000, 0x70, 9, "+"}, {-40000, 0x70, 9, "+"}, {12, 0x70, 9, "*********"},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

// Dates and times are right-justified over the full width, without the trailing blank that numbers
// have. 01-Jan-1900 takes 11 characters and so needs a wider cell than 01-Jan-00.
TEST(RenderValueTest, DatesAndTimes) {
  const FormatCase cases[] = {
      {2, 0x72, 12, " 01-Jan-1900"},      {36526, 0x72, 10, " 01-Jan-00"},
      {36525, 0x72, 10, " 31-Dec-99"},    {54789, 0x72, 12, " 01-Jan-2050"},
      {36557.75, 0x72, 10, " 01-Feb-00"},  // the time of day plays no part
      {36557, 0x73, 9, "   01-Feb"},      {36557, 0x74, 9, "   Feb 00"},
      {36557, 0x79, 9, " 02/01/00"},      {36557, 0x7A, 9, " 01/02/00"},
      {2, 0x72, 9, "*********"},     // 11 characters do not fit
      {1e12, 0x72, 9, "*********"},  // no calendar date
      {0.5, 0x77, 12, " 12:00:00 pm"},    {0, 0x77, 12, "  0:00:00 am"},
      {0.75, 0x78, 9, "    18:00"},       {0.75, 0x77, 12, "  6:00:00 pm"},
  };
  CheckCases(std::begin(cases), std::end(cases));

  // The same format byte 0x79 shows month first by default and day first after this call, so the
  // order comes from the settings, not from the cell.
  InternationalSettings uk;
  uk.ApplyUnitedKingdom();
  EXPECT_EQ(Render(36557, 0x79, 9, uk), " 01/02/00");
  // The literal is split because a hex escape takes in all hex digits that follow it; unsplit, the
  // 5 would become part of the character code.
  EXPECT_EQ(Render(-5, 0x22, 9, uk),
            "  (\x9C"
            "5.00)");
}

// Digits fill the mask from the right. 12345 covers the last five places of the first mask, and
// the zeros before them remain. In the second mask the unused leading places vanish together with
// the punctuation before the first digit.
TEST(RenderValueTest, InputMasks) {
  const FormatCase cases[] = {
      {123456789, 0x39, 12, " 123-45-6789"},
      {12345, 0x39, 12, " 000-01-2345"},  // left-over "0" placeholders stay
      {5551234567, 0x3A, 15, " (555)-123-4567"},
      {1234567, 0x3A, 15, "      (123-4567"},  // starts at the first digit
      {12345.67, 0x3B, 12, " 012345.6700"},
      {9123456789, 0x39, 12, "9123-45-6789"},  // a digit beyond the mask goes in front
      {5, 0x38, 9, "         "},               // mask 0: none
      {5, 0x3C, 9, "         "},               // empty slot
  };
  CheckCases(std::begin(cases), std::end(cases));

  InternationalSettings intl;
  // Mask numbers start at 1 while the array starts at 0, so MaskText(4) reads masks[3].
  intl.masks[3].mask = "#??0";
  EXPECT_EQ(MaskText(7, intl.MaskText(4), intl), "#777");
  intl.masks[3].mask = "0,00";
  // With a comma as decimal character, the comma in the mask marks the decimal place, and 3.25
  // fills it as 3,25.
  intl.decimal_char = ',';
  EXPECT_EQ(MaskText(3.25, intl.MaskText(4), intl), "3,25");
}

TEST(RenderValueTest, InternationalCharacters) {
  InternationalSettings intl;
  intl.currency = "DM";
  intl.decimal_char = ',';
  intl.thousands_char = '.';
  // One third must still be cut to eight characters here, so the search for the decimal character
  // has to use the configured one and not a fixed point.
  const FormatCase cases[] = {
      {1234.5, 0x22, 12, " DM1.234,50 "}, {3.14159, 0x02, 9, "    3,14 "},
      {0.5, 0x71, 9, "     0,5 "},        {1.0 / 3.0, 0x71, 9, "0,333333 "},
      {1234.5, 0x12, 12, "   1,23E+03 "},
  };
  CheckCases(std::begin(cases), std::end(cases), intl);
  intl.currency = "EURO$";  // at most four characters
  EXPECT_EQ(Render(1, 0x20, 9, intl), "   EURO1 ");
}

TEST(RenderValueTest, ZeroBlankAndWidths) {
  RenderOptions blank_zero;
  // Blanking tests the stored value, not the digits shown: 0.001 still appears as 0.00. For the
  // bar format it also removes the dot that stands for zero.
  blank_zero.zero_blank = true;
  EXPECT_EQ(Render(0, 0x02, 9, {}, blank_zero), "         ");
  EXPECT_EQ(Render(0, 0x70, 9, {}, blank_zero), "");
  EXPECT_EQ(Render(0.001, 0x02, 9, {}, blank_zero), "    0.00 ");
  EXPECT_EQ(Render(0, 0x02, 9), "    0.00 ");
  EXPECT_EQ(Render(5, 0x02, 0), "");
  // One column is kept for the trailing blank, so width 1 has no room for a digit and width 2 is
  // the least that shows one.
  EXPECT_EQ(Render(5, 0x71, 1), "*");
  EXPECT_EQ(Render(5, 0x71, 2), "5 ");
}

// The flag follows the value even where the text has lost its sign. The attribute is the low byte
// of the value cut to an integer: 286 is 256 + 30 and gives 30, and -257 gives 0xFF. Values that
// are not finite have no attribute and display ERR.
TEST(RenderValueTest, NegativeFlagAndAttribute) {
  EXPECT_TRUE(RenderValue(-5, 0x22, 9, {}).negative);
  EXPECT_TRUE(RenderValue(-0.001, 0x02, 9, {}).negative);  // below zero, shown 0.00
  EXPECT_FALSE(RenderValue(5, 0x22, 9, {}).negative);
  EXPECT_FALSE(RenderValue(0, 0x22, 9, {}).negative);

  EXPECT_EQ(RenderValue(30, 0x7B, 9, {}).attribute, 30);
  EXPECT_EQ(RenderValue(30, 0xFB, 9, {}).attribute, 30);
  EXPECT_EQ(RenderValue(286, 0x7B, 9, {}).attribute, 30);
  EXPECT_EQ(RenderValue(30.9, 0x7B, 9, {}).attribute, 30);
  EXPECT_EQ(RenderValue(-1, 0x7B, 9, {}).attribute, 0xFF);
  EXPECT_EQ(RenderValue(-257, 0x7B, 9, {}).attribute, 0xFF);
  EXPECT_EQ(RenderValue(1e300, 0x7B, 9, {}).attribute, 0);
  EXPECT_FALSE(RenderValue(30, 0x71, 9, {}).attribute.has_value());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(RenderValue(nan, 0x7B, 9, {}).attribute.has_value());
  EXPECT_FALSE(RenderValue(-inf, 0x7B, 9, {}).attribute.has_value());
  EXPECT_EQ(Render(nan, 0x7B, 9), "      ERR");
}

// Codes are for display and cannot be mapped back to a format: D3 stands for both 0x53 and 0x74.
TEST(ShortFormatCodeTest, EveryTypeAndSpecialFormat) {
  const struct {
    std::uint8_t format;
    const char* code;
  } cases[] = {
      {0x02, "F2"}, {0x0A, "B2"}, {0x12, "S2"}, {0x1A, "e2"}, {0x20, "C0"}, {0x2A, "U2"},
      {0x31, "%1"}, {0x39, "d1"}, {0x40, ",0"}, {0x4B, "/3"}, {0x53, "D3"}, {0x5B, "f3"},
      {0x60, "G0"}, {0x6F, "g7"}, {0x70, "+"},  {0x71, "G"},  {0x72, "D1"}, {0x73, "D2"},
      {0x74, "D3"}, {0x75, "T"},  {0x76, "H"},  {0x77, "D6"}, {0x78, "D7"}, {0x79, "D4"},
      {0x7A, "D5"}, {0x7B, "M"},  {0x7C, "V"},  {0x7D, "X"},  {0x7E, "L"},  {0x7F, ""},
      {0x82, "F2"}, {0xFF, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int{c.format});
    EXPECT_EQ(ShortFormatCode(c.format), c.code);
  }
  // With the second argument set, the protection bit chooses Pr or Un and the decimals digit is
  // dropped, so 0x82 becomes Pr F instead of F2.
  EXPECT_EQ(ShortFormatCode(0x82, true), "Pr F");
  EXPECT_EQ(ShortFormatCode(0x02, true), "Un F");
  EXPECT_EQ(ShortFormatCode(0xF0, true), "Pr +");
  EXPECT_EQ(ShortFormatCode(0xFF, true), "Pr ");
  EXPECT_EQ(PanelFormatCode(0x02), "(F2)");
  EXPECT_EQ(PanelFormatCode(0x82, true), "(Pr F)");
  // An empty code stays empty and gets no parentheses.
  EXPECT_EQ(PanelFormatCode(0x7F), "");
}

// The first character sets the layout and is not shown, unless it is no known prefix. Centring abc
// in 9 columns pads (9 - 3) / 2 = 3 blanks. Right alignment leaves the last column free, as
// numbers do, so it pads 5. Repetition uses just the first character after the backslash.
TEST(LabelCellTextTest, Prefixes) {
  const struct {
    const char* label;
    int width;
    const char* shown;
  } cases[] = {
      {"'abc", 9, "abc"},
      {"^abc", 9, "   abc"},
      {"\"abc", 9, "     abc"},
      {"\\-", 5, "-----"},
      {"\\=-", 5, "====="},
      {"\\", 5, "     "},  // nothing to repeat: blanks
      {"\xAE"
       "abc",
       6, "...abc"},
      {"\xAF"
       "abc",
       6, "abc..."},
      {"^abcdefgh", 5, "abcdefgh"},  // runs on past the cell
      {"\"abcdefgh", 5, "abcdefgh"},
      {"|abc", 9, "abc"},
      {"abc", 9, "abc"},
      {"", 9, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Shown(LabelCellText(c.label, c.width)), c.shown);
  }
}

}  // namespace
}  // namespace planix
