// The terminal front end: shows the machine's screen on a terminal through
// ncursesw and feeds its keyboard and mouse from the terminal's input.
//
// The terminal runs raw, so every control key reaches the program (Ctrl+C is
// key 3, Ctrl+Z 26, Ctrl+\ 28) and Backspace arrives as 8. Keys are decoded
// by TerminalKeyDecoder (see terminal_keys.h, which also lists the host keys
// for the lock keys: F12 Scroll Lock, Shift+F12 Num Lock, Ctrl+F12 Caps
// Lock). Alt+letter is ESC then the letter within the escape delay: 50 ms,
// or ESCDELAY milliseconds from the environment as ncurses programs take it.
// The mouse is read as SGR (1006) button-event reports.
//
// Starting sets LC_CTYPE from the environment, or to C.UTF-8 when that is
// not a UTF-8 locale (the screen is drawn in UTF-8; other categories are left
// alone). A picture the terminal cannot show in one column is drawn as an
// ASCII look-alike. While the graphics screen is shown it is drawn in
// half-block characters scaled to the terminal; when it is the sheet in a
// graphics screen choice (most cells show just their character), those cells
// stay text and only the others, the pictures, are half blocks.
//
// Colours: with 256 colours the PC palette is matched exactly from the xterm
// colour cube; with 16 the terminal's own bright colours stand in; with 8,
// bright foregrounds are bold and bright backgrounds show dim; without
// colours, a background shows as reverse video, blue-on-black as underline
// and a bright foreground as bold. Attribute bit 7 is a bright background.
//
// A terminal without an alternate screen (vt100) is cleared when the program
// ends. The terminal is given back on every way out: the destructor, and SIGINT,
// SIGTERM, SIGHUP and SIGQUIT, whose handler restores the saved terminal
// modes with tcsetattr and writes the terminal's reset sequences (captured
// at start, since endwin is not async-signal-safe) with write(2), then puts
// back the previous disposition and raises the signal again. A signal that
// was ignored at start stays ignored.
#pragma once

#include <termios.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/front_end.h"
#include "platform/machine_options.h"
#include "platform/mouse.h"
#include "platform/terminal_keys.h"

struct screen;  // ncurses' SCREEN

namespace planix {

class Mouse;

class TerminalFrontEnd : public FrontEnd {
 public:
  // Takes over the terminal on standard input and output. Throws
  // std::runtime_error when ncurses cannot start on it, or when the
  // terminal type has no cursor addressing (TERM=dumb).
  explicit TerminalFrontEnd(const MachineOptions& options);
  // Draws on `out` and reads `in` as terminal type `term` (nullptr: $TERM).
  // Neither stream is closed.
  TerminalFrontEnd(const MachineOptions& options, std::FILE* out, std::FILE* in, const char* term);
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  void WaitForInput(Machine& machine, int timeout_ms) override;
  void Poll(Machine& machine) override;
  void Present(const Machine& machine) override;
  void Bell() override;
  void SuspendForChild() override;
  void ResumeAfterChild() override;
  bool Headless() const override { return false; }

  // The next Present repaints the whole terminal, not only what changed.
  void RepaintAll();

 private:
  enum class ColourMode : uint8_t { kNone, k8, k16, k256 };

  void Start(std::FILE* out, std::FILE* in, const char* term);
  void SetUpColours();
  // The curses attributes and colour pair that show a PC attribute byte.
  void CursesLook(uint8_t pc_attr, unsigned& attrs, short& pair);
  short PairFor(int key, short fg, short bg);
  void DrawText(const Machine& machine, int pointer_col, int pointer_row);
  void DrawGraphics(const Machine& machine);
  void ShowCursor(const Machine& machine);
  void CheckResize();

  // Reads what the terminal sent within `wait_ms` (0: only what is there),
  // decodes it and hands it to the machine. True when anything was handed.
  bool ReadInput(Machine& machine, int wait_ms, bool from_poll);
  void Deliver(Machine& machine, const std::vector<TerminalInput>& inputs, bool from_poll);
  // `from_poll`: the program polls rather than waits (MouseQueue).
  bool ApplyMouseStates(Machine& machine, bool from_poll);
  void WriteRaw(const std::string& bytes);

  bool quiet_ = false;
  screen* screen_ = nullptr;
  std::FILE* out_ = nullptr;
  int in_fd_ = -1;
  int out_fd_ = -1;
  struct termios saved_modes_ {};
  bool have_saved_modes_ = false;
  bool suspended_ = false;
  int escape_delay_ms_ = 50;
  std::string exit_clear_;  // written after endwin: the terminal has no alternate screen

  TerminalKeyDecoder decoder_;
  std::chrono::steady_clock::time_point last_byte_at_{};
  MouseQueue mouse_queue_;

  ColourMode colour_mode_ = ColourMode::kNone;
  std::array<short, 256> pairs_{};  // by PC foreground * 16 + background; 0 until made
  short next_pair_ = 1;
  std::array<wchar_t, 256> glyphs_{};  // what each code page 437 byte is drawn as
  bool half_block_ = false;            // the graphics screen can be drawn in half blocks

  // What was shown last, to skip a pass when nothing changed.
  uint64_t shown_generation_ = ~0ull;
  int shown_pointer_col_ = -1;
  int shown_pointer_row_ = -1;
  uint8_t shown_pointer_mask_ = 0;
  int shown_cols_ = -1;
  int shown_rows_ = -1;
  bool shown_graphics_ = false;
  bool repaint_ = true;
  std::chrono::steady_clock::time_point last_present_at_{};
};

}  // namespace planix
