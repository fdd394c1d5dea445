// What a long command (sort, fill, what-if tables, regression, query, print,
// plotting, macro loops) may ask of the machine while it works: the error
// beep, a busy indicator on the status row and a poll for the user's ESC.
// Commands never reach the keyboard or the speaker themselves, so a test can
// count beeps and break a job at a chosen step.
#pragma once

#include <string_view>

namespace planix {

class JobServices {
 public:
  virtual ~JobServices() = default;

  // The error beep (also the "done" beep of a long command).
  virtual void Beep() = 0;
  // Shows `text` ("# WAIT #", " CALC ! ", ...) as the blinking busy
  // indicator until EndBusy(); a second StartBusy replaces the text.
  virtual void StartBusy(std::string_view text) = 0;
  // Keeps the indicator blinking; long loops call it with BreakRequested().
  virtual void PollBusy() = 0;
  virtual void EndBusy() = 0;
  // True when the user pressed ESC (or Ctrl+Break) since the job started;
  // the key is consumed. Always false while breaks are turned off (the
  // macro command that forbids breaking a macro).
  virtual bool BreakRequested() = 0;
  virtual void SetBreakEnabled(bool enabled) = 0;
  virtual bool break_enabled() const = 0;
};

// The busy indicator for the lifetime of a scope.
class BusyScope {
 public:
  BusyScope(JobServices& jobs, std::string_view text) : jobs_(jobs) { jobs_.StartBusy(text); }
  ~BusyScope() { jobs_.EndBusy(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  JobServices& jobs_;
};

inline constexpr std::string_view kWaitIndicator = "# WAIT #";

}  // namespace planix
