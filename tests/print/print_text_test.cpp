#include "print/print_text.h"

#include <gtest/gtest.h>

#include <string>

namespace planix {
namespace {

struct LayoutCase {
  const char* text;
  int width;
  std::string expected;
};

TEST(PrintText, HeaderAndFooterLayout) {
  const std::string date = "05-Jan-00";
  const LayoutCase cases[] = {
      // Left half and right half.
      {"Page #|@", 80, "Page 7" + std::string(34, ' ') + std::string(31, ' ') + date},
      // Three one-letter segments: sides of 2, centre of 76 (odd leftover right).
      {"a|b|c", 80, "a " + std::string(37, ' ') + "b" + std::string(38, ' ') + " c"},
      // Side width from the longer outer segment, at most a third.
      {"left|mid|r", 20, "left" + std::string(4, ' ') + "mid" + std::string(5, ' ') + "   r"},
      // Four segments: unchanged, bars included.
      {"a|b|c|d", 80, "a|b|c|d"},
      // No bar: centred, the odd blank on the right; too long: cut.
      {"ab", 5, " ab  "},
      {"abcdefgh", 5, "abcde"},
      {"", 4, "    "},
      // Each half cut to its width.
      {"abcdef|ghijkl", 6, "abcghi"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LayOutPageLine(c.text, c.width, date, 7), c.expected);
  }
}

TEST(PrintText, DateAndPageReplacedOnlyWithinTheLimit) {
  // The date would take the text past 240 characters, so "@" stays; the
  // page number still fits. Three bars keep the text as it is.
  const std::string text = std::string(232, 'x') + "@#|||";
  EXPECT_EQ(LayOutPageLine(text, 80, "05-Jan-00", 3), std::string(232, 'x') + "@3|||");
}

TEST(PrintText, SetupStringEscapes) {
  const struct {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"\\027E", std::string("\x1b"
                             "E")},
      {"a\\015b", std::string("a\x0f"
                              "b")},
      {"\\300", std::string(1, static_cast<char>(300 % 256))},
      {"\\0x1Z", "Z"},       // not a number: the four characters are dropped
      {"ab\\12", "ab\\12"},  // fewer than three after the backslash: copied
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecodeSetupString(c.text), c.bytes);
  }
}

TEST(PrintText, PitchCodesByPrinterClass) {
  EXPECT_EQ(PitchCode(printer_class::kEpson, 1), "\x1bP");
  EXPECT_EQ(PitchCode(printer_class::kProPrinter, 2), "\x1bM");
  EXPECT_EQ(PitchCode(printer_class::kEpson24Pin, 3), "\x0f");
  EXPECT_EQ(PitchCode(printer_class::kOkidata, 1), "\x1e");
  EXPECT_EQ(PitchCode(printer_class::kOkidata, 3), "\x1d");
  EXPECT_EQ(PitchCode(printer_class::kHp, 3), "\x1b&k7.2H");
  EXPECT_EQ(PitchCode(printer_class::kHp, 4), "");
}

TEST(PrintText, PageEstimate) {
  PrintSettings s;
  EXPECT_EQ(PageEstimate(s), 0);
  s.range = RangeRef{0, 0, 3, 111};  // 112 rows, 66 - (2 + 2 + 5) = 57 a page
  EXPECT_EQ(PageEstimate(s), 2);
  s.set_margin(Margin::kPageLength, 9);
  EXPECT_EQ(PageEstimate(s), 0);
}

}  // namespace
}  // namespace planix
