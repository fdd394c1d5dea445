/*
 * Checks how doubles are tidied to the 40-bit significand of the six-byte real, which values count
 * as integer cells, and how reals are packed into bytes. Fixed tables pin the edges of range and
 * rounding, while seeded random loops look for values that break the general rules. The round-trip
 * tests depend on tidying first: a tidied value must survive PackReal6 and UnpackReal6 bit for
 * bit.
 */
#include "store/real_number.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace planix {
namespace {

// When error is true, out must be 0, because the value is compared in the failing cases too.
struct TidyCase {
  const char* name;
  double in;
  double out;
  bool error;
};

TEST(TidyNumber, RangeAndPrecisionOfTheSixByteReal) {
  const double inf = std::numeric_limits<double>::infinity();
  // At 1.0 one ulp is 2^-39. Adding 2^-40 is therefore a tie and falls back to the even 1.0, while
  // 1 + 2^-39 + 2^-40 ties upwards to 1 + 2^-38. Too large is an error, but too small becomes zero
  // without one.
  const TidyCase cases[] = {
      {"zero", 0.0, 0.0, false},
      {"one", 1.0, 1.0, false},
      {"largest allowed", 1.7014118346E+38, 0x1.fffffffffap+126, false},
      {"just above the largest", 1.7014118347E+38, 0.0, true},
      {"negative above the largest", -1.7014118347E+38, 0.0, true},
      {"infinity", inf, 0.0, true},
      {"nan", std::nan(""), 0.0, true},
      {"smallest real", 0x1p-128, 0x1p-128, false},
      {"below the smallest", 0x1.fffffp-129, 0.0, false},
      {"negative below the smallest", -0x1p-129, 0.0, false},
      {"half an ulp ties to even (down)", 1.0 + 0x1p-40, 1.0, false},
      {"half an ulp ties to even (up)", 1.0 + 0x1p-39 + 0x1p-40, 1.0 + 0x1p-38, false},
      {"three quarters of an ulp rounds up", 1.0 + 3 * 0x1p-41, 1.0 + 0x1p-39, false},
      {"a quarter ulp rounds down", -(2.0 + 0x1p-40), -2.0, false},
      {"carry into the exponent", 2.0 - 0x1p-45, 2.0, false},
  };
  for (const TidyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TidyResult t = TidyNumber(c.in);
    EXPECT_EQ(t.error, c.error);
    EXPECT_EQ(t.value, c.out);
  }
}

// Rounding lifts the limit slightly above 1.7014118346E+38, so a stored maximum must still be
// accepted when it is tidied again.
TEST(TidyNumber, TheLimitStaysALimitWhenTidiedAgain) {
  TidyResult once = TidyNumber(1.7014118346E+38);
  ASSERT_FALSE(once.error);
  EXPECT_FALSE(TidyNumber(once.value).error);
  EXPECT_EQ(TidyNumber(once.value).value, once.value);
  EXPECT_TRUE(TidyNumber(once.value + 0x1p87).error);  // the next 40-bit value up
}

TEST(TidyNumber, NegativeZeroBecomesPositiveZero) {
  TidyResult t = TidyNumber(-0.0);
  EXPECT_FALSE(t.error);
  // A plain comparison cannot see this, since -0.0 == 0.0; only the sign bit tells them apart.
  EXPECT_FALSE(std::signbit(t.value));
}

TEST(TidyNumber, IsIdempotentAndKeepsFortyBits) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-120, 120);
  for (int i = 0; i < 20000; ++i) {
    double x = std::ldexp(mantissa(rng), exponent(rng));
    TidyResult t = TidyNumber(x);
    ASSERT_FALSE(t.error);
    EXPECT_EQ(TidyNumber(t.value).value, t.value);
    // A mantissa close to zero can push x below 2^-128, which tidies to zero and has no relative
    // error to check.
    if (t.value != 0.0) {
      EXPECT_LE(std::fabs(t.value - x), std::fabs(x) * 0x1p-40);
      int e;
      double frac = std::frexp(t.value, &e);
      double scaled = std::ldexp(frac, 40);  // a 40-bit significand is whole here
      EXPECT_EQ(scaled, std::trunc(scaled));
    }
  }
}

TEST(IntegerCellRule, WholeAndBelow32767) {
  // The bound applies to the magnitude on both sides, and 1e-10 shows that nearly whole is not
  // enough.
  const std::pair<double, bool> cases[] = {
      {32766.0, true}, {32767.0, false}, {-32766.0, true}, {-32767.0, false}, {12.0, true},
      {12.5, false},   {0.0, true},      {-1.0, true},     {40000.0, false},  {1e-10, false},
  };
  for (auto [value, integer] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(IsIntegerCellValue(value), integer);
  }
}

TEST(Real6, KnownBytes) {
  // 1.0 and 0.5 differ only in the first byte, 1.0 and -1.0 only in the top bit of the last.
  const std::pair<double, std::array<uint8_t, 6>> cases[] = {
      {0.0, {0, 0, 0, 0, 0, 0}},        {1.0, {0x81, 0, 0, 0, 0, 0}},
      {-1.0, {0x81, 0, 0, 0, 0, 0x80}}, {0.5, {0x80, 0, 0, 0, 0, 0}},
      {3.0, {0x82, 0, 0, 0, 0, 0x40}},  {0x1p-128, {0x01, 0, 0, 0, 0, 0}},
  };
  for (const auto& [value, bytes] : cases) {
    SCOPED_TRACE(value);
    std::array<uint8_t, 6> packed{};
    PackReal6(value, packed.data());
    EXPECT_EQ(packed, bytes);
    EXPECT_EQ(UnpackReal6(bytes.data()), value);
  }
}

TEST(Real6, TidiedValuesRoundTripExactly) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  // Magnitudes stay at or below 2^126, so no value here runs into the upper limit.
  std::uniform_int_distribution<int> exponent(-127, 126);
  for (int i = 0; i < 20000; ++i) {
    double v = TidyNumber(std::ldexp(mantissa(rng), exponent(rng))).value;
    uint8_t bytes[6];
    PackReal6(v, bytes);
    ASSERT_EQ(UnpackReal6(bytes), v);
  }
  // Every byte pattern unpacks to a value the sheet can hold, apart from the
  // sliver between 1.7014118346E+38 and the real's own maximum.
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 20000; ++i) {
    uint8_t bytes[6];
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(byte(rng));
    double v = UnpackReal6(bytes);
    TidyResult t = TidyNumber(v);
    if (!t.error) {
      ASSERT_EQ(t.value, v);
    }
  }
}

}  // namespace
}  // namespace planix
