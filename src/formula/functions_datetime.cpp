// Dates and times on the sheet's date serials (day 0 = 30 December 1899,
// the fraction the time of day): @DATE @TIME @TODAY @DAY @MONTH @YEAR @HOUR
// @MINUTE @SECOND @DATEVAL @TIMEVAL.
#include <optional>

#include "formula/fn_environment.h"
#include "formula/function_call.h"
#include "formula/function_descriptor.h"
#include "store/date_serial.h"
#include "store/date_time.h"

namespace planix {
namespace {

// Kind n does not round, so a fraction in any of the three arguments reaches DateSerial as it is.
void Date(FunctionCall& call) {
  call.SetNumber(DateSerial(call.number(0), call.number(1), call.number(2)));
}

void Time(FunctionCall& call) {
  call.SetNumber(TimeFraction(call.number(0), call.number(1), call.number(2)));
}

// Now() is passed on uncut: any time of day in it stays in the result, where @HOUR(@TODAY) can
// read it.
void Today(FunctionCall& call) {
  call.SetNumber(call.evaluator().functions().Now());
}

enum class DatePart { kDay, kMonth, kYear };

// @YEAR counts from 1900: 1999 is 99 and 2001 is 101.
template <DatePart P>
void PartOfDate(FunctionCall& call) {
  std::optional<CalendarDate> d = DateOfSerial(call.number(0));
  // An empty result means the serial has no calendar date; d may be read only after this test.
  if (!d) return call.SetError();
  switch (P) {
    case DatePart::kDay:
      return call.SetNumber(d->day);
    case DatePart::kMonth:
      return call.SetNumber(d->month);
    case DatePart::kYear:
      // Years before 1900 come out negative: 1899 gives -1.
      return call.SetNumber(d->year - 1900);
  }
}

enum class TimePart { kHour, kMinute, kSecond };

// Unlike PartOfDate, there is no ERR exit of its own here, since TimeOfSerial returns a plain
// value, not an optional.
template <TimePart P>
void PartOfTime(FunctionCall& call) {
  TimeOfDay t = TimeOfSerial(call.number(0));
  switch (P) {
    case TimePart::kHour:
      return call.SetNumber(t.hours);
    case TimePart::kMinute:
      return call.SetNumber(t.minutes);
    case TimePart::kSecond:
      return call.SetNumber(t.seconds);
  }
}

// Typed dates in month/day/year order, whatever the international setting.
void DateVal(FunctionCall& call) {
  call.SetNumber(ParseDateText(call.text(0), DateOrder::kMonthDayYear));
}

// Kind s turns a number argument into its General form text first, so ParseTimeText is given text
// in either case.
void TimeVal(FunctionCall& call) {
  call.SetNumber(ParseTimeText(call.text(0)));
}

// Every count is fixed, so the call class is 10 plus the count: 13 for @DATE, 10 for @TODAY. A
// body may read only arguments below its count.
constexpr FunctionDescriptor kDateTime[] = {
    {"DATE", 54, 3, 3, "nnn", Date},
    {"TODAY", 55, 0, 0, "", Today},
    {"DAY", 60, 1, 1, "n", PartOfDate<DatePart::kDay>},
    {"MONTH", 61, 1, 1, "n", PartOfDate<DatePart::kMonth>},
    {"YEAR", 62, 1, 1, "n", PartOfDate<DatePart::kYear>},
    {"TIME", 64, 3, 3, "nnn", Time},
    {"HOUR", 65, 1, 1, "n", PartOfTime<TimePart::kHour>},
    {"MINUTE", 66, 1, 1, "n", PartOfTime<TimePart::kMinute>},
    {"SECOND", 67, 1, 1, "n", PartOfTime<TimePart::kSecond>},
    {"DATEVAL", 77, 1, 1, "s", DateVal},
    {"TIMEVAL", 78, 1, 1, "s", TimeVal},
};

}  // namespace

// The span points into a constant with static lifetime, so callers may keep it.
std::span<const FunctionDescriptor> DateTimeFunctions() {
  return kDateTime;
}

}  // namespace planix
