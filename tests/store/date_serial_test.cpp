#include "store/date_serial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <ostream>

namespace planix {

void PrintTo(const CalendarDate& date, std::ostream* os) {
  *os << date.year << "-" << date.month << "-" << date.day;
}
void PrintTo(const TimeOfDay& time, std::ostream* os) {
  *os << time.hours << ":" << time.minutes << ":" << time.seconds;
}

namespace {

TEST(DateSerialTest, KnownDays) {
  const struct {
    double year, month, day, serial;
  } cases[] = {
      {1899, 12, 30, 0},
      {1900, 1, 1, 2},
      {1900, 2, 28, 60},
      {1900, 3, 1, 61},  // from here on the common spreadsheet serials
      {1999, 12, 31, 36525},
      {2000, 1, 1, 36526},
      {2050, 1, 1, 54789},
      {50, 1, 1, 54789},        // Jan moves to year 49, which takes the 2000 pivot
      {50, 3, 1, 18323},        // 1 March 1950
      {0, 1, 1, 36526},         // year 0 is 2000
      {1582, 10, 15, -115858},  // first Gregorian day
      {1582, 10, 4, -115859},   // last Julian day
      {1999, 13, 1, 36526},     // months and days run on
      {2000, 0, 1, 36495},
      {2000, 1, 32, 36557},
      {2000, 1, 1.5, 36526.5},  // the day is used unrounded
      {2000, 1.4, 1, 36526},    // month and year are rounded
      {1999.5, 0.6, 1, 36526},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_DOUBLE_EQ(DateSerial(c.year, c.month, c.day), c.serial);
  }
}

std::chrono::year_month_day CivilDate(int serial) {
  using std::chrono::days;
  using std::chrono::sys_days;
  return std::chrono::year_month_day(sys_days(std::chrono::year(1899) / 12 / 30) + days(serial));
}

// Oracle for the Gregorian range: serial s is the civil day 30 December 1899
// plus s days. Every day from 15 October 1582 to 31 December 9999.
TEST(DateSerialTest, GregorianDaysMatchTheCivilCalendar) {
  const int last = static_cast<int>(DateSerial(9999, 12, 31));
  ASSERT_EQ(CivilDate(last), std::chrono::year(9999) / 12 / 31);
  for (int serial = -115858; serial <= last; ++serial) {
    const std::chrono::year_month_day civil = CivilDate(serial);
    const CalendarDate expected{static_cast<int>(civil.year()),
                                static_cast<int>(static_cast<unsigned>(civil.month())),
                                static_cast<int>(static_cast<unsigned>(civil.day()))};
    ASSERT_EQ(DateOfSerial(serial), expected) << serial;
    ASSERT_EQ(DateSerial(expected.year, expected.month, expected.day), serial) << serial;
  }
}

// Before the reform the days are Julian: every fourth year is a leap year,
// 1500 and 1300 included. Walk back from 4 October 1582 to the year 200.
TEST(DateSerialTest, JulianDaysBeforeTheReform) {
  CalendarDate date{1582, 10, 4};
  auto days_in = [](int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && year % 4 == 0 ? 29 : kDays[month - 1];
  };
  for (int serial = -115859; date.year >= 200; --serial) {
    ASSERT_EQ(DateOfSerial(serial), date) << serial;
    ASSERT_EQ(DateSerial(date.year, date.month, date.day), serial) << serial;
    if (--date.day == 0) {
      if (--date.month == 0) {
        date.month = 12;
        --date.year;
      }
      date.day = days_in(date.year, date.month);
    }
  }
  EXPECT_EQ(DateSerial(1500, 3, 1) - DateSerial(1500, 2, 28), 2);
}

TEST(DateSerialTest, SerialsWithoutACalendarDate) {
  EXPECT_TRUE(DateOfSerial(kMinDateSerial).has_value());
  EXPECT_TRUE(DateOfSerial(kMaxDateSerial).has_value());
  EXPECT_FALSE(DateOfSerial(kMinDateSerial - 1).has_value());
  EXPECT_FALSE(DateOfSerial(kMaxDateSerial + 1).has_value());
  EXPECT_FALSE(DateOfSerial(1e300).has_value());
  EXPECT_FALSE(DateOfSerial(std::numeric_limits<double>::quiet_NaN()).has_value());
  EXPECT_FALSE(DateOfSerial(std::numeric_limits<double>::infinity()).has_value());
  EXPECT_EQ(DateOfSerial(36526.99), (CalendarDate{2000, 1, 1}));  // the time is dropped
}

TEST(TimeTest, FractionOfTheDay) {
  EXPECT_DOUBLE_EQ(TimeFraction(12, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(TimeFraction(18, 0, 0), 0.75);
  EXPECT_DOUBLE_EQ(TimeFraction(0, 90, 0), 1.5 / 24);
  EXPECT_DOUBLE_EQ(TimeFraction(0, 0, 0, 50), 0.5 / 86400);
}

// Every second of the day comes back as itself, with and without a date in
// front (where the fraction carries less precision).
TEST(TimeTest, EverySecondRoundTrips) {
  for (int second = 0; second < 86400; ++second) {
    const TimeOfDay expected{second / 3600, second / 60 % 60, second % 60};
    ASSERT_EQ(TimeOfSerial(second / 86400.0), expected) << second;
    ASSERT_EQ(TimeOfSerial(36526 + second / 86400.0), expected) << second;
    ASSERT_EQ(TimeOfSerial(TimeFraction(expected.hours, expected.minutes, expected.seconds)),
              expected)
        << second;
  }
}

// The quarter-second allowance carries a minute into the hour, but never a
// time into the next day: the last moments of a day are 23:59:59.
TEST(TimeTest, MinuteCarriesWithinTheDay) {
  struct Case {
    double value;
    TimeOfDay expected;
  };
  const Case cases[] = {
      {1.0 / 3.0, {8, 0, 0}},
      {(3600 * 8 - 0.1) / 86400, {8, 0, 0}},   // 7:59:59.9 lands on the hour
      {(86400 - 0.5) / 86400, {23, 59, 59}},   // 23:59:59.5
      {0.999999, {23, 59, 59}},                // 23:59:59.91
      {36526.999999, {23, 59, 59}},            // with a date: the same day
      {0.99999999999, {23, 59, 59}},
      {std::nextafter(1.0, 0.0), {23, 59, 59}},
      {-0.25, {-6, 0, 0}},
      {std::numeric_limits<double>::quiet_NaN(), {}},
      {1e300, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeOfSerial(c.value), c.expected) << c.value;
  }
}

}  // namespace
}  // namespace planix
