/*
 * Supplies ticks and the date from one of two sources, fixed when the clock is built. A real clock
 * takes ticks from the steady clock and the date from local time, so a change of the host's date
 * does not disturb the ticks. A virtual clock derives both from a single tick count that Advance
 * raises.
 */
#include "platform/clock.h"

#include <cstdio>
#include <ctime>

namespace planix {

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Adds whole seconds to a civil date and time.
DosDateTime AddSeconds(DosDateTime t, uint64_t seconds) {
  // Works in seconds since midnight: 23:59:30 plus 45 gives 86415, which is one day and 15
  // seconds, so 00:00:15 on the next day. Hundredths are left alone.
  uint64_t total = static_cast<uint64_t>(t.hour) * 3600 + t.minute * 60 + t.second + seconds;
  uint64_t days = total / 86400;
  total %= 86400;
  t.hour = static_cast<int>(total / 3600);
  t.minute = static_cast<int>(total / 60 % 60);
  t.second = static_cast<int>(total % 60);
  // Steps one day at a time, so month ends and leap years need no formula; the cost grows with the
  // number of days.
  while (days-- > 0) {
    if (++t.day > DaysInMonth(t.year, t.month)) {
      t.day = 1;
      if (++t.month > 12) {
        t.month = 1;
        ++t.year;
      }
    }
  }
  return t;
}

}  // namespace

std::optional<DosDateTime> ParseIsoDateTime(std::string_view text) {
  // The scan below would not notice text after the seconds, so the length is checked first.
  if (text.size() != 19) return std::nullopt;
  std::string s(text);
  DosDateTime t;
  char sep1 = 0, sep2 = 0, sep3 = 0, sep4 = 0, sep5 = 0;
  if (std::sscanf(s.c_str(), "%4d%c%2d%c%2d%c%2d%c%2d%c%2d", &t.year, &sep1, &t.month, &sep2,
                  &t.day, &sep3, &t.hour, &sep4, &t.minute, &sep5, &t.second) != 11) {
    return std::nullopt;
  }
  if (sep1 != '-' || sep2 != '-' || sep3 != 'T' || sep4 != ':' || sep5 != ':') return std::nullopt;
  if (t.year < 1980 || t.year > 2099 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59) {
    return std::nullopt;
  }
  return t;
}

Clock::Clock() : start_(std::chrono::steady_clock::now()) {}

Clock::Clock(const DosDateTime& start)
    : virtual_(true), start_(std::chrono::steady_clock::now()), virtual_start_(start) {}

uint32_t Clock::Ticks() const {
  // Keeps the low 32 bits of the count, while Now uses all 64.
  if (virtual_) return static_cast<uint32_t>(virtual_ticks_);
  auto elapsed = std::chrono::steady_clock::now() - start_;
  double seconds = std::chrono::duration<double>(elapsed).count();
  return static_cast<uint32_t>(seconds * kTicksPerSecond);
}

DosDateTime Clock::Now() const {
  if (virtual_) {
    // 100 ticks are 5.4925 seconds, which gives 5 whole seconds and 49 hundredths.
    double seconds = static_cast<double>(virtual_ticks_) / kTicksPerSecond;
    auto whole = static_cast<uint64_t>(seconds);
    DosDateTime t = AddSeconds(virtual_start_, whole);
    t.hundredths = static_cast<int>((seconds - static_cast<double>(whole)) * 100);
    return t;
  }
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm local {};
  localtime_r(&ts.tv_sec, &local);
  DosDateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
  return t;
}

void Clock::Advance(uint32_t ticks) {
  if (virtual_) virtual_ticks_ += ticks;
}

}  // namespace planix
