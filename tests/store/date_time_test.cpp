/*
 * Checks the conversions between serial numbers and date or time text, in both directions.
 * DateText and TimeText turn a number into a display form, and ParseDateText, ParseDateEntry and
 * ParseTimeText turn typed text back into a number. The whole part of a serial counts days and the
 * fraction is the time of day, so 36526 is 1 January 2000 and 0.5 is noon. Each test walks a table
 * of cases.
 */
#include "store/date_time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace planix {
namespace {

// The day-month-year form shortens the year to two digits from 1950 (18264) and writes it in full
// before that and from 2050 (54789). The slashed forms keep two digits, so 54788, the last day of
// 2049, ends in 49. A serial too large for the calendar gives empty text.
TEST(DateTextTest, EveryForm) {
  const struct {
    double serial;
    DateForm form;
    const char* text;
  } cases[] = {
      {36557, DateForm::kDayMonYear, "01-Feb-00"},
      {36557, DateForm::kDayMon, "01-Feb"},
      {36557, DateForm::kMonYear, "Feb 00"},
      {36557, DateForm::kMonthDayYear, "02/01/00"},
      {36557, DateForm::kDayMonthYear, "01/02/00"},
      {36557, DateForm::kSortable, "20000201"},
      {2, DateForm::kDayMonYear, "01-Jan-1900"},
      {36526, DateForm::kDayMonYear, "01-Jan-00"},
      {36525, DateForm::kDayMonYear, "31-Dec-99"},
      {54789, DateForm::kDayMonYear, "01-Jan-2050"},
      {18264, DateForm::kDayMonYear, "01-Jan-50"},
      {18263, DateForm::kDayMonYear, "31-Dec-1949"},
      {54788, DateForm::kMonthDayYear, "12/31/49"},
      {40000, DateForm::kMonYear, "Jul 09"},
      {-115859, DateForm::kSortable, "15821004"},
      {static_cast<double>(0), static_cast<DateForm>(42), "0/0/0"},
      {1e12, DateForm::kDayMonYear, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.serial << " form " << static_cast<int>(c.form));
    EXPECT_EQ(DateText(c.serial, c.form), c.text);
  }
}

TEST(TimeTextTest, EveryForm) {
  // 13:05:09 as a fraction of a day.
  const double one_pm = 13.0 / 24 + 5.0 / 1440 + 9.0 / 86400;
  const struct {
    double value;
    TimeForm form;
    const char* text;
  } cases[] = {
      {0.5, TimeForm::kHmsAmPm, "12:00:00 pm"},
      {0.0, TimeForm::kHmsAmPm, "0:00:00 am"},
      {0.75, TimeForm::kHm24, "18:00"},
      {0.75, TimeForm::kHmsAmPm, "6:00:00 pm"},
      {one_pm, TimeForm::kHmsAmPm, "1:05:09 pm"},
      {one_pm, TimeForm::kHm24, "13:05"},
      {one_pm, TimeForm::kHmAmPm, "1:05 pm"},
      {36526 + one_pm, TimeForm::kHmAmPm, "1:05 pm"},
      {1.0 / 3.0, TimeForm::kHmsAmPm, "8:00:00 am"},
      {11.5 / 24, TimeForm::kHmAmPm, "11:30 am"},
      {0.999999, TimeForm::kHmsAmPm, "11:59:59 pm"},  // not the next day's 0:00
      {0.999999, TimeForm::kHm24, "23:59"},
  };
  // Seconds are cut, not rounded: 0.999999 of a day is 86399.9 seconds and shows 11:59:59 pm. One
  // third must still give 8:00:00, so binary error may not pull it back to 7:59:59.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value);
    EXPECT_EQ(TimeText(c.value, c.form), c.text);
  }
}

// The century does not follow from the year digits alone: 1/1/50 is read as 2050, but 3/1/50 as
// 1950.
TEST(ParseDateTest, NumbersInEitherOrder) {
  const struct {
    const char* text;
    DateOrder order;
    double serial;
  } cases[] = {
      {"3/4", DateOrder::kMonthDayYear, 36589},  // 4 March 2000
      {"3/4", DateOrder::kDayMonthYear, 36619},  // 3 April 2000
      {"12/31/99", DateOrder::kMonthDayYear, 36525},
      {"31/12/99", DateOrder::kDayMonthYear, 36525},
      {"1/1/50", DateOrder::kMonthDayYear, 54789},
      {"3/1/50", DateOrder::kMonthDayYear, 18323},
      {"12/25/1999", DateOrder::kMonthDayYear, 36519},
      {"2-29-2000", DateOrder::kMonthDayYear, 36585},
      {"1/1", DateOrder::kMonthDayYear, 36526},  // a missing year is 2000
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ParseDateText(c.text, c.order), c.serial);
  }
  EXPECT_DOUBLE_EQ(ParseDateEntry("12 / 31 / 99", DateOrder::kMonthDayYear), 36525);
  // A digit run too long for an integer must still give a finite number; which one is left open.
  EXPECT_TRUE(
      std::isfinite(ParseDateText("99999999999999999999999/1/1", DateOrder::kMonthDayYear)));
}

TEST(ParseTimeTest, HoursMinutesSecondsAndHalfDay) {
  const struct {
    const char* text;
    double hours;
  } cases[] = {
      {"12:00", 12},
      {"6:00 pm", 18},
      {"6:00 PM", 18},
      {"6p", 18},
      {"6:00", 6},
      {"18:00", 18},
      {"12:30 pm", 12.5},
      {"12:30 am", 0.5},
      {"10:30:15", 10 + 30 / 60.0 + 15 / 3600.0},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Expected values are in hours and results in days. The tolerance absorbs the rounding of the
    // divisions.
    EXPECT_NEAR(ParseTimeText(c.text), c.hours / 24, 1e-12);
  }
}

}  // namespace
}  // namespace planix
