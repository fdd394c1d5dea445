// SIGINT as a break request. While armed, an interrupt signal (kill -INT, or
// Ctrl+C where the terminal makes one) does not end the program: it is kept
// as a request that the running job takes with Take(). Disarming puts the
// earlier handler back (the fatal-signal cleanup, which ends the program).
// One catcher is armed at a time; arming a second one replaces the first.
#pragma once

namespace planix {

class InterruptSignal {
 public:
  InterruptSignal() = default;
  ~InterruptSignal() { Disarm(); }
  InterruptSignal(const InterruptSignal&) = delete;
  InterruptSignal& operator=(const InterruptSignal&) = delete;

  void Arm();
  void Disarm();
  bool armed() const { return armed_; }
  // True once for every signal since the last call (while armed).
  bool Take();

 private:
  bool armed_ = false;
};

}  // namespace planix
