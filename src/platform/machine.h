// The PC that the program runs on: video, keyboard, mouse, clock, speaker,
// the hardware profile, files, child programs and printer ports, and the front
// end that shows the screen and feeds input. Everything above src/platform/
// reaches the host only through this object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/event_log.h"
#include "platform/front_end.h"
#include "platform/hardware_profile.h"
#include "platform/keyboard.h"
#include "platform/machine_options.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace planix {

class DosFiles;
class ProcessRunner;
class PrinterPorts;
class SerialPorts;

class Machine {
 public:
  // A machine without a front end answers every wait with SessionEnd{3} and
  // every poll with nothing: enough for tests of the layers above.
  explicit Machine(MachineOptions options = {}, std::unique_ptr<FrontEnd> front_end = nullptr);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineOptions& options() const { return options_; }
  Video& video() { return video_; }
  const Video& video() const { return video_; }
  Keyboard& keyboard() { return keyboard_; }
  Mouse& mouse() { return mouse_; }
  const Mouse& mouse() const { return mouse_; }
  Clock& clock() { return clock_; }
  EventLog& events() { return events_; }
  HardwareProfile& hardware() { return hardware_; }
  DosFiles& files() { return *files_; }
  ProcessRunner& processes() { return *processes_; }
  PrinterPorts& printers() { return *printers_; }
  SerialPorts& serial() { return *serial_; }
  FrontEnd* front_end() { return front_end_.get(); }
  bool Headless() const { return options_.headless; }

  // INT 16h AH=00h in the two-read form: an extended key gives 0 first and
  // its scan code on the next call. Blocks until a key arrives.
  uint8_t ReadRawKey();
  // INT 16h AH=01h: a key (or the second half of an extended key) is waiting.
  bool KeyWaiting();
  // A long job's break test: true when the next waiting key is ESC, which is
  // then taken. Other keys stay queued as type-ahead. Never blocks.
  bool TakeWaitingEsc();
  // Any mouse button is down (polled, never blocks).
  bool ButtonDown();
  // A wait point of an idle loop: the program has nothing to do until input
  // arrives. Returns after input arrived or after the timeout (real clocks).
  void IdleWait(int timeout_ms = 50);
  // Waits until more than `ticks` ticks have passed or input is waiting. A
  // virtual clock jumps to the end at once.
  void WaitTicks(uint32_t ticks);

  // The speaker: the terminal bell (unless silenced) and the events log.
  void Beep();
  void Tone(int frequency_hz, int duration_ms);

  // Shows the screen now (the front ends also present before every wait).
  void Present();
  // The program is about to clear the screen for the last time.
  void BeforeShutdown();

 private:
  MachineOptions options_;
  std::unique_ptr<FrontEnd> front_end_;
  Video video_;
  Keyboard keyboard_;
  Mouse mouse_;
  Clock clock_;
  EventLog events_;
  HardwareProfile hardware_;
  std::unique_ptr<DosFiles> files_;
  std::unique_ptr<ProcessRunner> processes_;
  std::unique_ptr<PrinterPorts> printers_;
  std::unique_ptr<SerialPorts> serial_;
  int pending_scan_ = -1;  // second half of an extended key, -1 when none
};

}  // namespace planix
