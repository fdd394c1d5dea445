// The job services of commands/job_services.h on the text screen: the beep
// through the key input (so a macro's beep setting applies), the busy
// indicator beside the mode indicator, the break poll on the machine's key
// queue (a running macro's own keys never break a job: only the user's ESC).
#pragma once

#include <string_view>

#include "commands/job_services.h"

namespace planix {

class KeyInput;
class Machine;
class TextScreen;
struct DisplaySettings;

class ScreenJobServices : public JobServices {
 public:
  ScreenJobServices(Machine& machine, KeyInput& keys, TextScreen& screen,
                    const DisplaySettings& settings);

  void Beep() override;
  void StartBusy(std::string_view text) override;
  void PollBusy() override;
  void EndBusy() override;
  bool BreakRequested() override;
  void SetBreakEnabled(bool enabled) override { break_enabled_ = enabled; }
  bool break_enabled() const override { return break_enabled_; }

 private:
  Machine& machine_;
  KeyInput& keys_;
  TextScreen& screen_;
  const DisplaySettings& settings_;
  bool break_enabled_ = true;
};

}  // namespace planix
