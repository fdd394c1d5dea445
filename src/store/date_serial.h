// Date serials and time fractions shared by the date formats, the date and
// time @functions and date entry.
//
// The whole part of a serial counts days: day 0 is 30 December 1899, so
// 1 January 1900 is 2 and from 1 March 1900 on the serials agree with the
// common spreadsheet serials (1 January 2000 is 36526). Serials below
// -115858 (before 15 October 1582) are days of the Julian calendar, later
// ones of the Gregorian. The fraction is the time of day.
#pragma once

#include <optional>

namespace planix {

struct CalendarDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  bool operator==(const CalendarDate&) const = default;
};

struct TimeOfDay {
  int hours = 0;  // 0..23 (negative for a negative value)
  int minutes = 0;
  int seconds = 0;
  bool operator==(const TimeOfDay&) const = default;
};

// Serials outside this range have no calendar date here (the day arithmetic
// starts at Julian day 0, and years stay well inside an int).
inline constexpr double kMinDateSerial = -2415018.0;
inline constexpr double kMaxDateSerial = 365'000'000.0;

// The serial of (year, month, day). Year and month are rounded to integers,
// the day is used as given, fraction included. After January and February
// are moved to the end of the previous year, a year below 100 is taken as
// 19xx when it is 50 or more and 20xx otherwise, so (50, 1, 1) is
// 1 January 2050 but (50, 3, 1) is 1 March 1950. Months outside 1..12 and
// days outside the month run on into the neighbouring months.
double DateSerial(double year, double month, double day);

// The calendar date of a serial's day (truncated toward zero after adding
// the Julian day of day 0), or nothing when the serial is not finite or
// lies outside kMinDateSerial..kMaxDateSerial.
std::optional<CalendarDate> DateOfSerial(double serial);

// hours/24 + minutes/1440 + seconds/86400 + hundredths/8640000.
double TimeFraction(double hours, double minutes, double seconds, double hundredths = 0);

// The time of day of a value's fraction (value minus its whole part toward
// zero). Minutes are taken with a quarter-second allowance so that fractions
// written as decimals land on the intended minute; a minute that reaches 60
// carries into the hour, and a time that would reach 24:00 is 23:59:59 (the
// display and @HOUR, @MINUTE, @SECOND all take their parts from here).
TimeOfDay TimeOfSerial(double value);

}  // namespace planix
