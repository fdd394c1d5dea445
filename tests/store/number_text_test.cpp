#include "store/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "store/real_number.h"

namespace planix {

void PrintTo(const DecimalNumber& number, std::ostream* os) {
  *os << (number.negative ? "-" : "") << number.digits << "e" << number.exponent - 10;
}

namespace {

struct FixedCase {
  double value;
  int decimals;
  const char* expected;
};

// Expected texts are hand-rounded from the value's exact binary expansion to
// 11 significant digits, then to the decimals, halves away from zero.
TEST(FixedTextTest, RoundsElevenDigitsThenDecimalsHalfAway) {
  const FixedCase cases[] = {
      {3.14159, 2, "3.14"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.5, 0, "1"},
      {0.3, 0, "0"},
      {0.125, 2, "0.13"},    // exact tie
      {-0.125, 2, "-0.13"},  // exact tie, away from zero
      {2.675, 2, "2.68"},    // binary 2.67499999999999982...: 11 digits first
      {1.005, 2, "1.01"},    // binary 1.00499999999999989...
      {0.005, 2, "0.01"},
      {0.0049, 2, "0.00"},
      {-0.001, 2, "0.00"},  // rounds to zero: no sign
      {99.995, 2, "100.00"},
      {9.99999999999, 0, "10"},
      {1234567.891, 0, "1234568"},
      {123456789012345.0, 2, "123456789010000.00"},  // digits beyond 11 are zeros
      {0.0, 3, "0.000"},
      {-0.0, 1, "0.0"},
      {1e20, 0, "100000000000000000000"},
      {0.1 + 0.2, 17, "0.30000000000000000"},
      {1.0 / 3.0, 13, "0.3333333333300"},
      {7.0, -3, "7"},  // negative decimals clamp to 0
  };
  for (const FixedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals);
    EXPECT_EQ(FixedText(c.value, c.decimals), c.expected);
  }
}

TEST(FixedTextTest, DecimalCharacterAndGrouping) {
  EXPECT_EQ(FixedText(3.5, 1, ','), "3,5");
  EXPECT_EQ(GroupedText(1234567, 0, '.', ','), "1,234,567");
  EXPECT_EQ(GroupedText(-1234567.5, 2, '.', ','), "-1,234,567.50");
  EXPECT_EQ(GroupedText(999, 0, '.', ','), "999");
  EXPECT_EQ(GroupedText(999.999, 2, '.', ','), "1,000.00");
  EXPECT_EQ(GroupedText(1234.5, 2, ',', '.'), "1.234,50");
  EXPECT_EQ(GroupedText(123456, 1, '.', ','), "123,456.0");
}

TEST(FixedTextTest, NonFiniteIsErr) {
  EXPECT_EQ(FixedText(std::numeric_limits<double>::quiet_NaN(), 2), "ERR");
  EXPECT_EQ(GeneralText(std::numeric_limits<double>::infinity()), "ERR");
  EXPECT_EQ(ScientificText(-std::numeric_limits<double>::infinity(), 2), "ERR");
}

struct GeneralCase {
  double value;
  const char* expected;
};

TEST(GeneralTextTest, ShortestForm) {
  const GeneralCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {0.5, "0.5"},
      {1234567, "1.234567E+06"},
      {1.0 / 3.0, "0.33333333333"},
      {2.0 / 3.0, "0.66666666667"},
      {1e-5, "0.00001"},
      {1e20, "1E+20"},
      {-1e20, "-1E+20"},
      {1e6, "1000000"},
      {1e-6, "0.000001"},
      {1e-7, "1E-07"},
      {123.456, "123.456"},
      {-42, "-42"},
      {0.1 + 0.2, "0.3"},
      {999999.9999999, "1000000"},  // at most 1E6 stays fixed; 11 digits carry
      {1000000.1, "1.0000001E+06"},
      {12345.678901234, "12345.678901"},
      {1.23456789012e-5, "0.0000123456789"},  // 13 decimals
      {1.7014118346e38, "1.701411835E+38"},   // 9 mantissa decimals
      {1e100, "1E+100"},
      {5e-324, "4.940656458E-324"},
  };
  for (const GeneralCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value);
    EXPECT_EQ(GeneralText(c.value), c.expected);
  }
  EXPECT_EQ(GeneralText(0.5, ','), "0,5");
  EXPECT_EQ(GeneralText(1234567, ','), "1,234567E+06");
}

TEST(ScientificTextTest, MantissaDecimalsAndExponent) {
  const FixedCase cases[] = {
      {1234.5, 2, "1.23E+03"},
      {1900, 0, "2E+03"},  // rounded, not cut
      {-0.000123, 1, "-1.2E-04"},
      {0.0, 2, "0.00E+00"},
      {9.99, 1, "1.0E+01"},  // carry into the exponent
      {1e-300, 1, "1.0E-300"},
      {1.0 / 3.0, 10, "3.3333333333E-01"},
      {1.0 / 3.0, 12, "3.333333333300E-01"},  // past 11 digits: zeros
  };
  for (const FixedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals);
    EXPECT_EQ(ScientificText(c.value, c.decimals), c.expected);
  }
}

TEST(ToDecimalTest, TiesAtTheTwelfthDigitGoAwayFromZero) {
  // 2^-16 = 1.52587890625E-05 exactly: twelve digits ending in 5.
  const double tie = std::ldexp(1.0, -16);
  EXPECT_EQ(ToDecimal(tie), (DecimalNumber{false, 15258789063ULL, -5}));
  EXPECT_EQ(ToDecimal(-tie), (DecimalNumber{true, 15258789063ULL, -5}));
  EXPECT_EQ(ToDecimal(12345678901.5), (DecimalNumber{false, 12345678902ULL, 10}));
  EXPECT_EQ(ToDecimal(99999999999.5), (DecimalNumber{false, 10000000000ULL, 11}));
}

// Oracle: the exact decimal expansion of the double (glibc prints every
// digit of the binary value when asked for enough of them), rounded to 11
// digits half away from zero by string arithmetic.
DecimalNumber OracleDecimal(double value) {
  DecimalNumber result;
  if (value == 0) return result;
  std::vector<char> buffer(1200);
  std::snprintf(buffer.data(), buffer.size(), "%.800e", std::fabs(value));
  const std::string text(buffer.data());
  const std::size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  int exponent = std::atoi(text.c_str() + e + 1);
  std::uint64_t lead = std::stoull(digits.substr(0, 11));
  if (digits[11] >= '5') ++lead;
  if (lead == 100000000000ULL) {
    lead = 10000000000ULL;
    ++exponent;
  }
  result.negative = value < 0;
  result.digits = lead;
  result.exponent = exponent;
  return result;
}

TEST(ToDecimalTest, BothPathsMatchTheExactExpansion) {
  std::mt19937_64 random(20240611);
  std::vector<double> values;
  // Every binary exponent, random mantissas.
  for (int i = 0; i < 6000; ++i) {
    double v = std::bit_cast<double>(random() & 0x7FEFFFFFFFFFFFFFULL);
    if (random() & 1) v = -v;
    values.push_back(v);
  }
  // Sheet-sized numbers: short decimals, money, integers, fractions.
  std::uniform_real_distribution<double> exponent(-12, 15);
  for (int i = 0; i < 6000; ++i) {
    values.push_back(std::pow(10.0, exponent(random)));
    values.push_back(static_cast<double>(random() % 100000000) / 100.0);
    values.push_back(static_cast<double>(random() % 1000000000000ULL) + 0.5);
  }
  for (int k = -1074; k <= 1023; ++k) values.push_back(std::ldexp(1.0, k));
  values.push_back(std::numeric_limits<double>::max());
  values.push_back(std::numeric_limits<double>::denorm_min());
  for (const double v : values) {
    if (v == 0 || !std::isfinite(v)) continue;
    const DecimalNumber expected = OracleDecimal(v);
    ASSERT_EQ(ToDecimal(v), expected) << std::hexfloat << v;
    ASSERT_EQ(number_text_detail::ToDecimalExact(v), expected) << std::hexfloat << v;
  }
}

}  // namespace
}  // namespace planix

namespace planix {
namespace {

// The way a typed number enters the sheet: the nearest double, then tidied.
double ReadBack(const std::string& text, char decimal_char = '.') {
  std::string canonical = text;
  for (char& c : canonical) {
    if (c == decimal_char) c = '.';
  }
  return TidyNumber(std::strtod(canonical.c_str(), nullptr)).value;
}

int SignificantDigits(const std::string& text) {
  const std::string mantissa = text.substr(0, text.find('E'));
  int count = 0;
  bool started = false;
  for (char c : mantissa) {
    if (c < '0' || c > '9') continue;
    started = started || c != '0';
    if (started) ++count;
  }
  return count;
}

TEST(ReadBackTextTest, NamesTheStoredNumber) {
  const GeneralCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {0.1, "0.1"},
      {-0.5, "-0.5"},
      {0.1 + 0.2, "0.3"},
      {32767, "32767"},
      {1e6, "1000000"},
      {1e20, "1E+20"},
      {123456.789012, "123456.789012"},        // General: 123456.78901
      {123456789.12, "1.2345678912E+08"},      // General: 1.234567891E+08
      {12345678901234.0, "1.234567890123E+13"},
      {1.0 / 3.0, "0.3333333333335"},          // the 40-bit third, not 1/3
      {1000.0000000065, "1000.0000000065"},    // 14 digits: 13 lie too far apart here
      {0.0000123456789012, "1.23456789012E-05"},  // more than 13 decimals: scientific
      {0.000001234567, "0.000001234567"},
      {1.7014118346e38, "1.7014118346E+38"},
      {0x1p-128, "2.938735877056E-39"},
  };
  for (const GeneralCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value);
    const double stored = TidyNumber(c.value).value;
    EXPECT_EQ(ReadBackText(stored), c.expected);
    EXPECT_EQ(ReadBack(c.expected), stored);
  }
  EXPECT_EQ(ReadBackText(TidyNumber(123456.789012).value, ','), "123456,789012");
  EXPECT_EQ(ReadBackText(std::numeric_limits<double>::infinity()), "ERR");
  // A value the sheet cannot hold keeps its display text.
  EXPECT_EQ(ReadBackText(1e300), "1E+300");
}

// Over every magnitude the sheet holds: the text reads back to the stored
// number, has at most 14 significant digits, and is never longer than a
// display text that reads back too.
TEST(ReadBackTextTest, EveryStoredNumberReadsBack) {
  std::mt19937_64 random(20240516);
  std::vector<double> values;
  for (int i = 0; i < 80000; ++i) {
    const double significand = 1 + std::ldexp(static_cast<double>(random() >> 25), -39);
    values.push_back(std::ldexp(significand, static_cast<int>(random() % 255) - 128));
  }
  for (int exponent = -38; exponent <= 38; ++exponent) {
    const double power = TidyNumber(std::pow(10.0, exponent)).value;
    values.push_back(power);
    values.push_back(power * (1 + 0x1p-39));
    values.push_back(power * (1 - 0x1p-39));
  }
  values.push_back(TidyNumber(1.7014118346e38).value);
  values.push_back(0x1p-128);
  int longest = 0;
  for (double v : values) {
    const double stored = TidyNumber(v).value;
    for (const double x : {stored, -stored}) {
      const std::string text = ReadBackText(x);
      ASSERT_EQ(ReadBack(text), x) << text;
      longest = std::max(longest, SignificantDigits(text));
      const std::string shown = GeneralText(x);
      if (ReadBack(shown) == x) {
        ASSERT_LE(SignificantDigits(text), SignificantDigits(shown)) << text << " " << shown;
      }
    }
  }
  EXPECT_EQ(longest, 14);
}

}  // namespace
}  // namespace planix
