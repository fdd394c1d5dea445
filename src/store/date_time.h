// Date and time texts in every form the program shows, and the reading of
// typed dates and times (date entry, @DATEVAL, @TIMEVAL).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/date_serial.h"

namespace planix {

// Date forms of the special formats, plus the sortable form of data export.
enum class DateForm : std::uint8_t {
  kDayMonYear,    // 0x72  05-Jan-00
  kDayMon,        // 0x73  05-Jan
  kMonYear,       // 0x74  Jan 00
  kMonthDayYear,  // 0x79  01/05/00
  kDayMonthYear,  // 0x7A  05/01/00
  kSortable,      // YYYYMMDD, year in full
};

enum class TimeForm : std::uint8_t {
  kHmsAmPm,  // 0x77  1:05:09 pm
  kHm24,     // 0x78  13:05
  kHmAmPm,   // the status-line clock: 1:05 pm
};

enum class DateOrder : std::uint8_t { kMonthDayYear, kDayMonthYear };

// "Jan" .. "Dec" for month 1..12; "" otherwise.
std::string_view MonthName(int month);

// The year as the date forms write it: 1950..2049 as two digits, others in
// full.
std::string YearText(int year);

// The date text of a serial's day. A form outside the enumeration gives
// "0/0/0"; a serial without a calendar date (DateOfSerial) gives "".
std::string DateText(double serial, DateForm form);

// The time text of a value's fraction (TimeOfSerial). In the 12-hour forms
// the hour runs 0..12 ("0:00:00 am" is midnight, "12:00:00 pm" noon).
std::string TimeText(double value, TimeForm form);

// Date text as typed: split into up to three numbers at every character that
// is not a digit (a missing number is 0), taken in the given order, then
// DateSerial. "3/4" is 4 March 2000 month first.
double ParseDateText(std::string_view text, DateOrder order);

// As ParseDateText after removing blanks: the form cell entry uses.
double ParseDateEntry(std::string_view text, DateOrder order);

// Time text as typed: hours, minutes, seconds split as for dates. Hours
// below 12 gain 12 when the text holds a "p" or "P"; 12 o'clock with an "a"
// or "A" and no "p" is midnight.
double ParseTimeText(std::string_view text);

}  // namespace planix
