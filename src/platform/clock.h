// Timer ticks (18.2065 per second) and the date and time of day. A real clock
// follows the host's monotonic clock and local time; a virtual clock (headless
// runs) starts at a fixed moment and moves only when told to.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace planix {

struct DosDateTime {
  int year = 2000, month = 1, day = 1;
  int hour = 12, minute = 0, second = 0, hundredths = 0;
};

// Parses YYYY-MM-DDTHH:MM:SS; nullopt when malformed.
std::optional<DosDateTime> ParseIsoDateTime(std::string_view text);

class Clock {
 public:
  static constexpr double kTicksPerSecond = 18.2065;

  Clock();                                  // real
  explicit Clock(const DosDateTime& start);  // virtual

  bool IsVirtual() const { return virtual_; }
  uint32_t Ticks() const;  // ticks since the clock started
  DosDateTime Now() const;
  void Advance(uint32_t ticks);  // virtual clocks only; ignored by a real one

 private:
  bool virtual_ = false;
  std::chrono::steady_clock::time_point start_;
  DosDateTime virtual_start_;
  uint64_t virtual_ticks_ = 0;
};

}  // namespace planix
