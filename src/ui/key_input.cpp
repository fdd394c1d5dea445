/*
 * Merges the mouse buttons, a running macro and the keyboard into one stream of key codes.
 * ReadKeyCode lets IdleLoop wait for input, then takes a button first, a macro key next and a
 * typed key last. While it waits, IdleLoop keeps the clock and insert mode current and counts idle
 * minutes, which a typed key sets back to 0. Hooks may be unset, so each is tested before it is
 * called.
 */
#include "ui/key_input.h"

#include "platform/keyboard.h"
#include "ui/colour_table.h"
#include "ui/text_screen.h"

namespace planix {

KeyInput::KeyInput(Machine& machine, TextScreen& screen) : machine_(machine), screen_(screen) {
  // The insert flag starts on: the BIOS insert bit, which the edit line reads
  // and the Ins key flips, agrees with it.
  machine_.keyboard().SetShiftFlags(machine_.keyboard().ShiftFlags() | shift::kInsert);
  // Noting the flags just set keeps the first idle pass from reporting the insert bit as a change.
  last_shift_ = machine_.keyboard().ShiftFlags();
}

bool KeyInput::KeyWaiting() {
  if (hooks_.macro_running && hooks_.macro_running()) return true;
  return machine_.KeyWaiting();
}

bool KeyInput::InputWaiting() { return KeyWaiting() || machine_.ButtonDown(); }

bool KeyInput::LeftButton() { return (machine_.mouse().Buttons() & Mouse::kLeft) != 0; }

bool KeyInput::OtherButton() {
  return (machine_.mouse().Buttons() & (Mouse::kRight | Mouse::kMiddle)) != 0;
}

void KeyInput::WaitButtonsReleased() {
  while (machine_.mouse().Buttons() != 0) machine_.IdleWait();
}

void KeyInput::WaitWhileLeftDown(uint32_t ticks) {
  uint32_t start = machine_.clock().Ticks();
  while (LeftButton() && machine_.clock().Ticks() - start <= ticks) machine_.IdleWait(20);
}

int KeyInput::MouseCol() const { return machine_.mouse().X() / 8; }

int KeyInput::MouseRow() const {
  // A height of 0 would divide by zero, so 8 takes its place; with height 16, Y 40 is row 2.
  int height = machine_.mouse().CharHeight();
  return machine_.mouse().Y() / (height > 0 ? height : 8);
}

void KeyInput::ErrorBeep() {
  // 880 Hz for 20 ms, then 440 Hz for 10 ms: one beep to the user.
  machine_.Beep();
}

void KeyInput::ToggleInsert() {
  insert_mode_ = !insert_mode_;
  machine_.keyboard().ToggleShiftBit(shift::kInsert);
  // Without this, IdleLoop would see the program's own toggle as a lock-key change.
  last_shift_ = machine_.keyboard().ShiftFlags();
}

std::string KeyInput::ClockText() const {
  DosDateTime now = machine_.clock().Now();
  // Hours 0 and 12 both leave 0 and show as 12. 13:05 becomes " 1:05 pm", the leading blank
  // keeping the text 8 characters wide.
  int hour = now.hour % 12;
  if (hour == 0) hour = 12;
  std::string text;
  text.push_back(hour >= 10 ? static_cast<char>('0' + hour / 10) : ' ');
  text.push_back(static_cast<char>('0' + hour % 10));
  text.push_back(':');
  text.push_back(static_cast<char>('0' + now.minute / 10));
  text.push_back(static_cast<char>('0' + now.minute % 10));
  text += now.hour < 12 ? " am" : " pm";
  return text;
}

void KeyInput::Blank() {
  Mouse& mouse = machine_.mouse();
  mouse.Hide();
  Video& video = machine_.video();
  video.Fill(0, 0, Video::kMaxCols - 1, Video::kMaxRows - 1, TextCell{' ', 0});
  uint16_t shape = video.CursorShape();
  screen_.HideCursor();
  // The key that ends blanking only restores the screen.
  if (machine_.ReadRawKey() == 0) machine_.ReadRawKey();
  video.SetCursorShape(shape);
  if (hooks_.redraw_all) hooks_.redraw_all();
  // Without the reset the count would still exceed the limit and IdleLoop would blank again at
  // once.
  idle_minutes_ = 0;
  mouse.Show();
}

void KeyInput::IdleLoop() {
  while (!InputWaiting()) {
    // The text has no seconds, so a change in it counts as one idle minute. The first text, met
    // with last_clock_ empty, does not count, and with the clock disabled the count stands still.
    if (clock_enabled_) {
      std::string text = ClockText();
      if (screen_.owned_by_view()) {
        // Minutes still count towards blanking; the clock is drawn afresh
        // once the view gives the screen back.
        if (text != last_clock_ && !last_clock_.empty()) ++idle_minutes_;
        last_clock_ = text;
        clock_hidden_ = true;
      } else if (text != last_clock_ || clock_hidden_) {
        if (text != last_clock_ && !last_clock_.empty()) ++idle_minutes_;
        last_clock_ = text;
        clock_hidden_ = false;
        if (hooks_.show_clock) hooks_.show_clock(text);
      }
    }
    // The comparison is strict: a limit of 300 blanks at a count of 301. A limit of 0 turns
    // blanking off as well.
    if (blank_minutes_ > 0 && blank_minutes_ < 32767 && idle_minutes_ > blank_minutes_ &&
        !blanking_suppressed_) {
      Blank();
      continue;
    }
    uint8_t shift_flags = machine_.keyboard().ShiftFlags();
    if (shift_flags != last_shift_) {
      last_shift_ = shift_flags;
      insert_mode_ = (shift_flags & shift::kInsert) != 0;
      if (hooks_.lock_keys_changed && !screen_.owned_by_view()) hooks_.lock_keys_changed(shift_flags);
      continue;
    }
    screen_.PollBusyIndicator();
    machine_.IdleWait();
  }
  screen_.SetColour(Colour::kValue);
}

KeyCode KeyInput::ReadKeyCode() {
  while (true) {
    bool macro = hooks_.macro_running && hooks_.macro_running();
    if (!macro) IdleLoop();
    KeyCode code = 0;
    bool from_user = true;
    // Buttons come before the macro's keys, so a held right button breaks into a running macro
    // with ESC. The release is not awaited here; callers use WaitButtonsReleased.
    if (OtherButton()) {
      code = key::kEsc;
    } else if (LeftButton()) {
      code = key::kGoto;
    } else {
      std::optional<KeyCode> macro_key;
      if (macro && hooks_.macro_next_key) macro_key = hooks_.macro_next_key();
      if (macro_key) {
        code = *macro_key;
        from_user = false;
        // Code 1 is dropped from macros as well as from the keyboard, so kCtrlEnd is returned only
        // for scan code 117.
        if (code == 1) continue;
      } else {
        code = machine_.ReadRawKey();
        idle_minutes_ = 0;
        // Only macro text may carry the command prefix; Ctrl+A is discarded.
        if (code == key::kMacroCommand || code == 1) continue;
      }
      // A typed 0 announces an extended key whose scan code is the next byte. A macro's 0 has no
      // second byte and is returned as it is.
      if (code == 0 && from_user) {
        uint8_t scan_code = machine_.ReadRawKey();
        char alt = AltKeyChar(scan_code);
        if (alt != 0) {
          const bool suspended = hooks_.macro_suspended && hooks_.macro_suspended();
          if (!suspended && hooks_.start_alt_macro && hooks_.start_alt_macro(alt)) {
            code = key::kEnter;
          } else {
            ErrorBeep();
            code = key::kNone;
          }
        } else {
          code = TranslateScanCode(scan_code);
        }
      } else if (code == key::kMacroCommand) {
        if (hooks_.run_macro_command) hooks_.run_macro_command();
        continue;
      }
    }
    // Macro keys are recorded like typed ones. Once the buffer is full, further keys are still
    // returned but no longer recorded.
    if (composing_ && compose_.size() < kComposeLimit) compose_.push_back(code);
    if (from_user && hooks_.user_key) hooks_.user_key(code);
    return code;
  }
}

}  // namespace planix
