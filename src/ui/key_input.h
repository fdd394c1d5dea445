// The single key source of the program: ReadKeyCode() translates BIOS keys
// and mouse buttons into KeyCodes, runs the idle services while it waits
// (clock, lock-key indicators, screen blanking), starts Alt+letter macros and
// hands a running macro's keys through. The macro engine, the range names and
// the display attach through the hooks, since they live above this layer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "ui/key_codes.h"

namespace planix {

class TextScreen;

struct KeyInputHooks {
  // The keys come from a running macro now (false while the macro waits for
  // the user: its input pause, or a keyboard question of a macro command).
  std::function<bool()> macro_running;
  // A macro is running but suspended for a keyboard question (GET, PICK,
  // the step prompt...): keys come from the user, and an Alt key does not
  // start another macro in the middle of the command.
  std::function<bool()> macro_suspended;
  // Every key the user typed, as it is returned (the input pause ends on
  // the user's Enter or ESC).
  std::function<void(KeyCode)> user_key;
  // The next key of the running macro; nullopt: read one key from the user.
  std::function<std::optional<KeyCode>()> macro_next_key;
  // Key 20 in macro text: run the macro command that follows.
  std::function<void()> run_macro_command;
  // Alt+letter or digit: look up the macro named "\X"; true when it started.
  std::function<bool(char)> start_alt_macro;
  // The idle loop saw the shift state change (lock-key indicators).
  std::function<void(uint8_t shift_flags)> lock_keys_changed;
  // Shows the clock text on the status row.
  std::function<void(const std::string&)> show_clock;
  // Redraws the whole screen after blanking.
  std::function<void()> redraw_all;
};

class KeyInput {
 public:
  static constexpr size_t kComposeLimit = 2048;

  KeyInput(Machine& machine, TextScreen& screen);

  KeyInputHooks& hooks() { return hooks_; }

  KeyCode ReadKeyCode();
  uint8_t ReadRawKey() { return machine_.ReadRawKey(); }
  bool KeyWaiting();
  bool InputWaiting();
  bool LeftButton();
  bool OtherButton();
  void WaitButtonsReleased();
  void WaitWhileLeftDown(uint32_t ticks);
  void WaitTicks(uint32_t ticks) { machine_.WaitTicks(ticks); }
  // Text column and row under the mouse pointer.
  int MouseCol() const;
  int MouseRow() const;
  void ErrorBeep();

  bool insert_mode() const { return insert_mode_; }
  void ToggleInsert();

  // Idle services.
  void SetClockEnabled(bool enabled) { clock_enabled_ = enabled; }
  bool clock_enabled() const { return clock_enabled_; }
  // Minutes without a key before the screen blanks; 32767 means never.
  void SetBlankMinutes(int minutes) { blank_minutes_ = minutes; }
  void SetBlankingSuppressed(bool suppressed) { blanking_suppressed_ = suppressed; }
  int mouse_ratio() const { return mouse_ratio_; }
  void SetMouseRatio(int ratio) { mouse_ratio_ = ratio; }

  // Compose buffer (the macro recorder owns its use).
  void SetComposing(bool active) { composing_ = active; }
  bool composing() const { return composing_; }
  const std::vector<KeyCode>& compose_buffer() const { return compose_; }
  void ClearCompose() { compose_.clear(); }

 private:
  void IdleLoop();
  void Blank();
  std::string ClockText() const;

  Machine& machine_;
  TextScreen& screen_;
  KeyInputHooks hooks_;
  bool insert_mode_ = true;
  bool clock_enabled_ = true;
  std::string last_clock_;
  bool clock_hidden_ = false;  // a full-screen view held the screen at the last tick
  int idle_minutes_ = 0;
  int blank_minutes_ = 300;
  bool blanking_suppressed_ = false;
  uint8_t last_shift_ = 0;
  int mouse_ratio_ = 8;
  bool composing_ = false;
  std::vector<KeyCode> compose_;
};

}  // namespace planix
