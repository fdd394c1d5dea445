// Day counting in the form of the Julian-day algorithms: months are counted
// from March so that the leap day ends the counting year, and 30.6001 days
// per month with truncation gives the month lengths of March to February.
#include "store/date_serial.h"

#include <cmath>

namespace planix {
namespace {

// Julian day number of serial 0 (30 December 1899).
constexpr double kJulianDayOfSerialZero = 2415019.0;
// First serial of the Gregorian calendar (15 October 1582), and the same
// threshold before the Gregorian correction of ten days is applied.
constexpr double kFirstGregorianSerial = -115858.0;
constexpr double kFirstGregorianUncorrected = -115848.0;

}  // namespace

double DateSerial(double year, double month, double day) {
  year = std::round(year);
  month = std::round(month);
  if (month < 3) {
    month += 12;
    year -= 1;
  }
  if (year < 100) year += year >= 50 ? 1900 : 2000;
  double serial = std::trunc((month + 1) * 30.6001) + std::floor(year * 365.25) + day - 694024.0;
  if (serial >= kFirstGregorianUncorrected) {
    const double century = std::floor(year / 100);
    serial = serial - century + std::floor(century / 4) + 2;
  }
  return serial;
}

std::optional<CalendarDate> DateOfSerial(double serial) {
  if (!std::isfinite(serial) || serial < kMinDateSerial || serial > kMaxDateSerial) {
    return std::nullopt;
  }
  const double z = std::trunc(serial + kJulianDayOfSerialZero);
  double a = z;
  if (serial >= kFirstGregorianSerial) {
    const double alpha = std::trunc((z - 1867216.25) / 36524.25);
    a = z + 1 + alpha - std::trunc(alpha / 4);
  }
  const double b = a + 1524;
  const double c = std::trunc((b - 122.1) / 365.25);
  const double d = std::trunc(365.25 * c);
  const double e = std::trunc((b - d) / 30.6001);
  CalendarDate date;
  date.day = static_cast<int>(b - d - std::trunc(30.6001 * e));
  date.month = static_cast<int>(e < 13.5 ? e - 1 : e - 13);
  date.year = static_cast<int>(date.month > 2 ? c - 4716 : c - 4715);
  return date;
}

double TimeFraction(double hours, double minutes, double seconds, double hundredths) {
  return hours / 24 + minutes / 1440 + seconds / 86400 + hundredths / 8640000;
}

TimeOfDay TimeOfSerial(double value) {
  TimeOfDay time;
  if (!std::isfinite(value)) return time;
  const double fraction = value - std::trunc(value);  // |fraction| < 1
  const double hours = std::trunc(fraction * 24);
  const double minutes_exact = (fraction * 24 - hours + 0.0000694) * 60;
  const double minutes = std::trunc(minutes_exact);
  const double seconds = std::trunc((minutes_exact - minutes) * 60);
  time.hours = static_cast<int>(hours);
  time.minutes = static_cast<int>(minutes);
  time.seconds = static_cast<int>(seconds);
  if (time.minutes >= 60) {
    time.minutes -= 60;
    ++time.hours;
  }
  // The allowance can lift the last quarter second of a day into the next
  // one; the time of a value stays on the value's own day.
  if (time.hours >= 24) time = {23, 59, 59};
  return time;
}

}  // namespace planix
