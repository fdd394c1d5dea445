/*
 * Converts date serials and time fractions to text, and typed text back to them. Going out,
 * DateOfSerial or TimeOfSerial supplies the parts and AppendNumber writes each number into the
 * result. Coming in, SplitNumbers yields three numbers that DateSerial or TimeFraction combines.
 * No state is kept between calls, and malformed typed text raises no error here.
 */
#include "store/date_time.h"

#include <algorithm>
#include <array>
#include <utility>

namespace planix {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Numbers in typed dates saturate here: far beyond any real date, well
// inside the exact range of a double.
constexpr double kMaxTypedNumber = 1e9;

// Digits come out lowest first, so they are collected in the buffer and copied back to front; 5
// with min_digits 2 becomes "05". The sign is not counted in min_digits, which must not exceed the
// buffer size.
void AppendNumber(std::string& out, long long value, int min_digits) {
  if (value < 0) {
    out += '-';
    value = -value;
  }
  char buffer[24];
  int count = 0;
  do {
    buffer[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count < min_digits) buffer[count++] = '0';
  while (count > 0) out += buffer[--count];
}

// Up to three numbers, split at every non-digit character.
std::array<double, 3> SplitNumbers(std::string_view text) {
  std::array<double, 3> numbers{};
  std::size_t field = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      numbers[field] = std::min(numbers[field] * 10 + (c - '0'), kMaxTypedNumber);
    } else if (++field == numbers.size()) {
      break;
    }
  }
  return numbers;
}

bool Contains(std::string_view text, char upper) {
  for (const char c : text) {
    if (c == upper || c == upper + ('a' - 'A')) return true;
  }
  return false;
}

}  // namespace

std::string_view MonthName(int month) {
  if (month < 1 || month > 12) return {};
  return kMonthNames[static_cast<std::size_t>(month - 1)];
}

std::string YearText(int year) {
  std::string out;
  // The window spans exactly one hundred years, so two digits name one year: 1950 is "50", 2005 is
  // "05", 2049 is "49".
  if (year >= 1950 && year <= 2049) {
    AppendNumber(out, year % 100, 2);
  } else {
    AppendNumber(out, year, 1);
  }
  return out;
}

std::string DateText(double serial, DateForm form) {
  std::string out;
  // Tested before the serial is converted, so a bad form gives this text even for a serial without
  // a date.
  if (form > DateForm::kSortable) return "0/0/0";
  const std::optional<CalendarDate> date = DateOfSerial(serial);
  if (!date) return out;
  switch (form) {
    case DateForm::kDayMonYear:
      AppendNumber(out, date->day, 2);
      out += '-';
      out += MonthName(date->month);
      out += '-';
      out += YearText(date->year);
      break;
    case DateForm::kDayMon:
      AppendNumber(out, date->day, 2);
      out += '-';
      out += MonthName(date->month);
      break;
    case DateForm::kMonYear:
      out += MonthName(date->month);
      out += ' ';
      out += YearText(date->year);
      break;
    case DateForm::kMonthDayYear:
      AppendNumber(out, date->month, 2);
      out += '/';
      AppendNumber(out, date->day, 2);
      out += '/';
      out += YearText(date->year);
      break;
    case DateForm::kDayMonthYear:
      AppendNumber(out, date->day, 2);
      out += '/';
      AppendNumber(out, date->month, 2);
      out += '/';
      out += YearText(date->year);
      break;
    case DateForm::kSortable:
      AppendNumber(out, date->year, 4);
      AppendNumber(out, date->month, 2);
      AppendNumber(out, date->day, 2);
      break;
  }
  return out;
}

std::string TimeText(double value, TimeForm form) {
  const TimeOfDay time = TimeOfSerial(value);
  std::string out;
  if (form == TimeForm::kHm24) {
    AppendNumber(out, time.hours, 1);
    out += ':';
    AppendNumber(out, time.minutes, 2);
    return out;
  }
  // Only hours above 12 are shifted: 13 becomes 1, while 0 and 12 stay.
  AppendNumber(out, time.hours > 12 ? time.hours - 12 : time.hours, 1);
  out += ':';
  AppendNumber(out, time.minutes, 2);
  if (form == TimeForm::kHmsAmPm) {
    out += ':';
    AppendNumber(out, time.seconds, 2);
  }
  out += time.hours < 12 ? " am" : " pm";
  return out;
}

double ParseDateText(std::string_view text, DateOrder order) {
  const std::array<double, 3> numbers = SplitNumbers(text);
  double month = numbers[0];
  double day = numbers[1];
  if (order == DateOrder::kDayMonthYear) std::swap(month, day);
  return DateSerial(numbers[2], month, day);
}

// A blank would otherwise act as a separator: " 3/4" would be read as 0, 3, 4.
double ParseDateEntry(std::string_view text, DateOrder order) {
  std::string compact;
  compact.reserve(text.size());
  for (const char c : text) {
    if (c != ' ') compact += c;
  }
  return ParseDateText(compact, order);
}

double ParseTimeText(std::string_view text) {
  const std::array<double, 3> numbers = SplitNumbers(text);
  double hours = numbers[0];
  const bool afternoon = Contains(text, 'P');
  // A "p" anywhere outranks an "a". "3 pm" becomes 15, "12:30 pm" stays at 12, and hours of 13 or
  // more are left alone.
  if (hours < 12 && afternoon) hours += 12;
  if (hours == 12 && !afternoon && Contains(text, 'A')) hours = 0;
  return TimeFraction(hours, numbers[1], numbers[2]);
}

}  // namespace planix
