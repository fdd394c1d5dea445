#include "platform/terminal_front_end.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/graphics_text_cells.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace planix {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Button-event tracking (1002: presses, releases, motion while a button is
// held) in the SGR form (1006), which has no 223-column limit.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr auto kPollPresentInterval = std::chrono::milliseconds(40);

// Signal handlers can reach only process-wide state; this is the one such
// object, and only one TerminalFrontEnd may own the terminal at a time.
struct SignalState {
  volatile sig_atomic_t armed = 0;    // the terminal is in our modes and ours to restore
  volatile sig_atomic_t resized = 0;  // SIGWINCH came
  int out_fd = -1;
  int in_fd = -1;
  struct termios modes {};
  bool have_modes = false;
  char reset[512] = {};
  size_t reset_len = 0;
  struct sigaction previous[std::size(kFatalSignals)] = {};
  bool caught[std::size(kFatalSignals)] = {};
  struct sigaction previous_winch {};
  bool installed = false;
};

SignalState& Signals() {
  static SignalState state;
  return state;
}

void OnFatalSignal(int sig) {
  SignalState& s = Signals();
  if (s.armed != 0) {
    s.armed = 0;
    size_t done = 0;
    while (done < s.reset_len) {
      ssize_t n = write(s.out_fd, s.reset + done, s.reset_len - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    if (s.have_modes) tcsetattr(s.in_fd, TCSANOW, &s.modes);
  }
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
    if (kFatalSignals[i] == sig) sigaction(sig, &s.previous[i], nullptr);
  }
  // Blocked until this handler returns, then taken by the previous disposition.
  raise(sig);
}

void OnResize(int /*sig*/) {
  Signals().resized = 1;
}

void InstallSignals() {
  SignalState& s = Signals();
  if (s.installed) throw std::runtime_error("the terminal is already in use by another front end");
  s.installed = true;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnFatalSignal;
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
    struct sigaction old {};
    sigaction(kFatalSignals[i], nullptr, &old);
    s.caught[i] = old.sa_handler != SIG_IGN;  // nohup and friends: leave ignored signals alone
    if (s.caught[i]) sigaction(kFatalSignals[i], &action, &s.previous[i]);
  }
  // Installed before ncurses starts, which then keeps its own handlers off.
  // SA_RESTART keeps a resize from failing the program's other system calls
  // (waiting for a child); poll() still returns early, which is what the
  // input loop needs to repaint.
  action.sa_handler = OnResize;
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &s.previous_winch);
}

void RemoveSignals() {
  SignalState& s = Signals();
  if (!s.installed) return;
  s.armed = 0;
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
    if (s.caught[i]) sigaction(kFatalSignals[i], &s.previous[i], nullptr);
  }
  sigaction(SIGWINCH, &s.previous_winch, nullptr);
  s.installed = false;
}

// A terminfo string without its padding ("$<5>"), or "" when absent.
std::string TerminfoString(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

// Drawn instead of a code page 437 picture when the terminal cannot show it
// in one column.
wchar_t AsciiLookAlike(uint8_t b) {
  if (b >= 0x20 && b < 0x7F) return b;
  switch (b) {
    case 0x10:
    case 0x1A:
      return '>';
    case 0x11:
    case 0x1B:
      return '<';
    case 0x18:
    case 0x1E:
      return '^';
    case 0x19:
    case 0x1F:
      return 'v';
    case 0x07:
    case 0xF9:
    case 0xFA:
      return '.';
    case 0xB3:
    case 0xBA:
      return '|';
    case 0xC4:
    case 0xCD:
      return '-';
    case 0x00:
    case 0xFF:
      return ' ';
    default:
      break;
  }
  if (b >= 0xB4 && b <= 0xDA) return '+';
  if ((b >= 0xB0 && b <= 0xB2) || (b >= 0xDB && b <= 0xDF) || b == 0xFE) return '#';
  return '?';
}

// PC colour numbers (blue = 1, green = 2, red = 4, bright = 8) as the
// terminal's ANSI numbers (red = 1, green = 2, blue = 4, bright = 8).
short AnsiColour(int pc) {
  return static_cast<short>((pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2 | (pc & 8));
}

// The xterm 256-colour entries nearest the PC palette (cube levels 0, 95,
// 135, 175, 215, 255 and the grey ramp).
constexpr short kXterm256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};

bool EnsureUtf8Locale() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  if (current == nullptr || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0) {
    std::setlocale(LC_CTYPE, "");
  }
  // Terminals today speak UTF-8 even where the locale was never set (LANG
  // unset in a container, a bare ssh session); only LC_CTYPE changes, so
  // number formatting and sorting stay as they were.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(const MachineOptions& options) : quiet_(options.quiet) {
  Start(stdout, stdin, nullptr);
}

TerminalFrontEnd::TerminalFrontEnd(const MachineOptions& options, std::FILE* out, std::FILE* in,
                                   const char* term)
    : quiet_(options.quiet) {
  Start(out, in, term);
}

void TerminalFrontEnd::Start(std::FILE* out, std::FILE* in, const char* term) {
  const bool utf8 = EnsureUtf8Locale();
  out_ = out;
  in_fd_ = fileno(in);
  out_fd_ = fileno(out);
  have_saved_modes_ = tcgetattr(in_fd_, &saved_modes_) == 0;
  InstallSignals();
  screen_ = newterm(term, out, in);
  if (screen_ == nullptr) {
    RemoveSignals();
    const char* name = term != nullptr ? term : std::getenv("TERM");
    throw std::runtime_error(std::string("cannot start the terminal of type \"") +
                             (name != nullptr ? name : "") + "\" (check TERM)");
  }
  set_term(screen_);
  // Without cursor addressing (TERM=dumb, a pipe's idea of a terminal) the
  // screen cannot be drawn: refuse rather than run blind.
  if (TerminfoString("cup").empty()) {
    const char* name = term != nullptr ? term : std::getenv("TERM");
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    RemoveSignals();
    throw std::runtime_error(std::string("a terminal of type \"") + (name != nullptr ? name : "") +
                             "\" cannot place the cursor, so the screen cannot be shown "
                             "(set TERM to the terminal's type, such as xterm or vt100)");
  }
  raw();
  noecho();
  nonl();
  meta(stdscr, TRUE);
  keypad(stdscr, FALSE);  // keys are decoded by TerminalKeyDecoder, bytes as they come
  intrflush(stdscr, FALSE);
  typeahead(-1);  // finish every update, so the terminal always shows a whole screen
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);

  SignalState& s = Signals();
  // A terminal without an alternate screen (vt100) is cleared on the way
  // out, so the sheet does not stay under the shell's prompt.
  const std::string leave_screen = TerminfoString("rmcup");
  if (leave_screen.empty()) exit_clear_ = TerminfoString("clear");
  // The cursor is shown after leaving the alternate screen: some terminals
  // (tmux) restore the cursor state they saved when it was entered.
  std::string reset = std::string(kMouseOff) + TerminfoString("sgr0") + leave_screen + exit_clear_ +
                      TerminfoString("cnorm");
  s.reset_len = std::min(reset.size(), sizeof s.reset);
  std::memcpy(s.reset, reset.data(), s.reset_len);
  s.out_fd = out_fd_;
  s.in_fd = in_fd_;
  s.modes = saved_modes_;
  s.have_modes = have_saved_modes_;
  s.armed = 1;

  if (const char* delay = std::getenv("ESCDELAY")) {
    int ms = std::atoi(delay);
    if (ms >= 1 && ms <= 5000) escape_delay_ms_ = ms;
  }
  SetUpColours();
  for (int b = 0; b < 256; ++b) {
    char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(b));
    bool one_column = utf8 && wcwidth(static_cast<wchar_t>(cp)) == 1;
    glyphs_[b] = one_column ? static_cast<wchar_t>(cp) : AsciiLookAlike(static_cast<uint8_t>(b));
  }
  half_block_ = utf8 && wcwidth(L'\u2580') == 1 && colour_mode_ != ColourMode::kNone;
  refresh();  // enters the full-screen mode before the mouse is switched on
  WriteRaw(kMouseOn);
}

TerminalFrontEnd::~TerminalFrontEnd() {
  if (screen_ != nullptr) {
    set_term(screen_);
    if (!suspended_) {
      WriteRaw(kMouseOff);
      endwin();
      WriteRaw(exit_clear_);
    }
    delscreen(screen_);
  }
  RemoveSignals();
}

void TerminalFrontEnd::SetUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 256 && COLOR_PAIRS > 256) {
    colour_mode_ = ColourMode::k256;
  } else if (COLORS >= 16) {
    colour_mode_ = ColourMode::k16;
  } else if (COLORS >= 8) {
    colour_mode_ = ColourMode::k8;
  }
}

short TerminalFrontEnd::PairFor(int key, short fg, short bg) {
  short& pair = pairs_[static_cast<size_t>(key)];
  if (pair == 0) {
    // Pairs are made as the screen first needs them; when the terminal has
    // fewer pairs than the screen has combinations, the rest share pair 1.
    if (next_pair_ >= COLOR_PAIRS || init_pair(next_pair_, fg, bg) == ERR) return 1;
    pair = next_pair_++;
  }
  return pair;
}

void TerminalFrontEnd::CursesLook(uint8_t pc_attr, unsigned& attrs, short& pair) {
  const int fg = pc_attr & 0x0F;
  const int bg = pc_attr >> 4;
  attrs = A_NORMAL;
  pair = 0;
  switch (colour_mode_) {
    case ColourMode::k256:
      pair = PairFor(fg << 4 | bg, kXterm256[fg], kXterm256[bg]);
      return;
    case ColourMode::k16:
      pair = PairFor(fg << 4 | bg, AnsiColour(fg), AnsiColour(bg));
      return;
    case ColourMode::k8:
      pair = PairFor((fg & 7) << 4 | (bg & 7), AnsiColour(fg & 7), AnsiColour(bg & 7));
      if (fg & 8) attrs |= A_BOLD;
      return;
    case ColourMode::kNone:
      // As a monochrome adapter shows it.
      if (bg & 7) {
        attrs |= A_REVERSE;
      } else if ((fg & 7) == 1) {
        attrs |= A_UNDERLINE;
      }
      if (fg & 8) attrs |= A_BOLD;
      return;
  }
}

void TerminalFrontEnd::RepaintAll() {
  repaint_ = true;
}

void TerminalFrontEnd::CheckResize() {
  if (Signals().resized == 0) return;
  Signals().resized = 0;
  struct winsize ws {};
  if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    resizeterm(ws.ws_row, ws.ws_col);
  }
  repaint_ = true;
}

void TerminalFrontEnd::Present(const Machine& machine) {
  if (suspended_) return;
  set_term(screen_);
  CheckResize();
  const Video& video = machine.video();
  const Mouse& mouse = machine.mouse();
  int pointer_col = -1;
  int pointer_row = -1;
  if (mouse.PointerVisible() && !video.GraphicsShown()) {
    pointer_col = mouse.X() / 8;
    pointer_row = mouse.Y() / std::max(mouse.CharHeight(), 1);
  }
  last_present_at_ = SteadyClock::now();
  const bool same_layout = video.Cols() == shown_cols_ && video.Rows() == shown_rows_ &&
                           video.GraphicsShown() == shown_graphics_;
  if (!repaint_ && same_layout && video.Generation() == shown_generation_ &&
      pointer_col == shown_pointer_col_ && pointer_row == shown_pointer_row_ &&
      mouse.TextCursorMask() == shown_pointer_mask_) {
    return;
  }
  if (repaint_ || !same_layout) werase(stdscr);
  if (repaint_) clearok(curscr, TRUE);
  if (video.GraphicsShown() && half_block_) {
    DrawGraphics(machine);
  } else {
    DrawText(machine, pointer_col, pointer_row);
  }
  ShowCursor(machine);
  wnoutrefresh(stdscr);
  doupdate();
  decoder_.SetScreenSize(video.Cols(), video.Rows());
  shown_generation_ = video.Generation();
  shown_pointer_col_ = pointer_col;
  shown_pointer_row_ = pointer_row;
  shown_pointer_mask_ = mouse.TextCursorMask();
  shown_cols_ = video.Cols();
  shown_rows_ = video.Rows();
  shown_graphics_ = video.GraphicsShown();
  repaint_ = false;
}

void TerminalFrontEnd::DrawText(const Machine& machine, int pointer_col, int pointer_row) {
  const Video& video = machine.video();
  const int rows = std::min(video.Rows(), LINES);
  const int cols = std::min(video.Cols(), COLS);
  if (cols <= 0) return;
  std::vector<cchar_t> line(static_cast<size_t>(cols));
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      TextCell cell = video.At(col, row);
      uint8_t attr = cell.attr;
      if (col == pointer_col && row == pointer_row) attr ^= machine.mouse().TextCursorMask();
      wchar_t text[2] = {glyphs_[cell.ch], 0};
      // A monochrome adapter shows attribute 0 (and its blink/intensity
      // variants) as nothing at all.
      if (colour_mode_ == ColourMode::kNone && (attr & 0x77) == 0) text[0] = L' ';
      unsigned attrs = 0;
      short pair = 0;
      CursesLook(attr, attrs, pair);
      setcchar(&line[static_cast<size_t>(col)], text, attrs, pair, nullptr);
    }
    mvwadd_wchnstr(stdscr, row, 0, line.data(), cols);
  }
  // A screen larger than the terminal (a 43- or 50-row display choice, a
  // wide user mode): the top-left part is shown, and the terminal's last row
  // says so instead of the row it would cut.
  if (video.Rows() > LINES || video.Cols() > COLS) {
    const std::string note = "Terminal " + std::to_string(COLS) + "x" + std::to_string(LINES) +
                             " shows the top-left part of the " + std::to_string(video.Cols()) +
                             "x" + std::to_string(video.Rows()) + " screen";
    wattr_set(stdscr, A_REVERSE, 0, nullptr);
    mvwaddnstr(stdscr, LINES - 1, 0, note.c_str(), cols);
    wclrtoeol(stdscr);
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
  }
}

// The pixel framebuffer in half-block characters (the upper half in the
// foreground colour, the lower in the background), scaled to the terminal.
// Each half cell shows the most frequent colour of its pixels other than the
// picture's background, so thin lines and text survive the scaling.
void TerminalFrontEnd::DrawGraphics(const Machine& machine) {
  const Video& video = machine.video();
  const int width = video.PixelWidth();
  const int height = video.PixelHeight();
  const int cols = COLS;
  const int rows = LINES;
  if (cols <= 0 || rows <= 0) return;
  std::array<int, 16> counts{};
  for (int y = 0; y < height; y += 4) {
    for (int x = 0; x < width; x += 4) ++counts[video.Pixel(x, y) & 15];
  }
  const int background =
      static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  auto sample = [&](int x0, int x1, int y0, int y1) {
    std::array<int, 16> c{};
    for (int y = y0; y < std::max(y1, y0 + 1); ++y) {
      for (int x = x0; x < std::max(x1, x0 + 1); ++x) ++c[video.Pixel(x, y) & 15];
    }
    c[static_cast<size_t>(background)] = 0;
    auto best = std::max_element(c.begin(), c.end());
    return *best > 0 ? static_cast<int>(best - c.begin()) : background;
  };
  std::vector<cchar_t> line(static_cast<size_t>(cols));
  // The sheet in a graphics screen choice: cells that show only their
  // character stay readable text, the others (pictures over the sheet) are
  // drawn as half blocks of their own 8-pixel cell. A screen where most
  // cells show something else (a chart, the preview) is all half blocks,
  // scaled to the whole terminal.
  const std::vector<bool> text_cells = TextCellsOverPixels(video);
  const long text_count = std::count(text_cells.begin(), text_cells.end(), true);
  if (!text_cells.empty() && text_count * 2 >= static_cast<long>(text_cells.size()) &&
      video.Cols() <= cols && video.Rows() <= rows) {
    const int step = height / video.Rows();
    for (int row = 0; row < video.Rows(); ++row) {
      for (int col = 0; col < video.Cols(); ++col) {
        const TextCell cell = video.At(col, row);
        wchar_t text[2] = {glyphs_[cell.ch], 0};
        uint8_t attr = cell.attr;
        if (!text_cells[static_cast<size_t>(row) * video.Cols() + col]) {
          text[0] = L'\u2580';
          const int top = sample(col * 8, col * 8 + 8, row * step, row * step + step / 2);
          const int bottom = sample(col * 8, col * 8 + 8, row * step + step / 2, (row + 1) * step);
          attr = static_cast<uint8_t>(bottom << 4 | top);
        }
        unsigned attrs = 0;
        short pair = 0;
        CursesLook(attr, attrs, pair);
        setcchar(&line[static_cast<size_t>(col)], text, attrs, pair, nullptr);
      }
      mvwadd_wchnstr(stdscr, row, 0, line.data(), video.Cols());
    }
    return;
  }
  for (int row = 0; row < rows; ++row) {
    const int y0 = 2 * row * height / (2 * rows);
    const int ym = (2 * row + 1) * height / (2 * rows);
    const int y1 = (2 * row + 2) * height / (2 * rows);
    for (int col = 0; col < cols; ++col) {
      const int x0 = col * width / cols;
      const int x1 = (col + 1) * width / cols;
      const int top = sample(x0, x1, y0, ym);
      const int bottom = sample(x0, x1, ym, y1);
      wchar_t text[2] = {L'\u2580', 0};
      unsigned attrs = 0;
      short pair = 0;
      CursesLook(static_cast<uint8_t>(bottom << 4 | top), attrs, pair);
      setcchar(&line[static_cast<size_t>(col)], text, attrs, pair, nullptr);
    }
    mvwadd_wchnstr(stdscr, row, 0, line.data(), cols);
  }
}

void TerminalFrontEnd::ShowCursor(const Machine& machine) {
  const Video& video = machine.video();
  const int col = video.CursorCol();
  const int row = video.CursorRow();
  const bool inside = col >= 0 && row >= 0 && col < std::min(video.Cols(), COLS) &&
                      row < std::min(video.Rows(), LINES);
  if (video.GraphicsShown() || !video.CursorVisible() || !inside) {
    curs_set(0);
    return;
  }
  // Start and end scan lines: a shape of four lines or more is a block.
  const int start = video.CursorShape() >> 8 & 0x1F;
  const int end = video.CursorShape() & 0x1F;
  curs_set(end - start + 1 >= 4 ? 2 : 1);
  wmove(stdscr, row, col);
}

bool TerminalFrontEnd::ReadInput(Machine& machine, int wait_ms, bool from_poll) {
  std::vector<TerminalInput> inputs;
  if (decoder_.Pending()) {
    auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - last_byte_at_);
    int left = std::max(0, escape_delay_ms_ - static_cast<int>(since.count()));
    wait_ms = wait_ms < 0 ? left : std::min(wait_ms, left);
  }
  struct pollfd p {
    in_fd_, POLLIN, 0
  };
  int ready = poll(&p, 1, wait_ms);
  if (ready < 0 && errno != EINTR) throw SessionEnd{1};
  if (ready > 0) {
    if ((p.revents & POLLIN) != 0) {
      uint8_t buf[512];
      ssize_t n = read(in_fd_, buf, sizeof buf);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) throw SessionEnd{1};
      if (n > 0) {
        last_byte_at_ = SteadyClock::now();
        for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buf[i], inputs);
      }
    } else if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      throw SessionEnd{1};  // the terminal went away
    }
  }
  if (decoder_.Pending() &&
      SteadyClock::now() - last_byte_at_ >= std::chrono::milliseconds(escape_delay_ms_)) {
    decoder_.Timeout(inputs);
  }
  Deliver(machine, inputs, from_poll);
  return !inputs.empty();
}

void TerminalFrontEnd::Deliver(Machine& machine, const std::vector<TerminalInput>& inputs,
                               bool from_poll) {
  for (const TerminalInput& in : inputs) {
    switch (in.kind) {
      case TerminalInput::Kind::kKey:
        machine.keyboard().Push(in.key_word);
        break;
      case TerminalInput::Kind::kLockToggle:
        machine.keyboard().ToggleShiftBit(in.lock_bit);
        break;
      case TerminalInput::Kind::kMouse:
        mouse_queue_.Push(in.col * 8, in.row * std::max(machine.mouse().CharHeight(), 1),
                          in.buttons);
        break;
    }
  }
  ApplyMouseStates(machine, from_poll);
}

bool TerminalFrontEnd::ApplyMouseStates(Machine& machine, bool from_poll) {
  return mouse_queue_.Apply(machine.mouse(), from_poll);
}

void TerminalFrontEnd::WaitForInput(Machine& machine, int timeout_ms) {
  if (suspended_) return;
  Present(machine);
  if (ApplyMouseStates(machine, false)) return;
  const SteadyClock::time_point deadline =
      SteadyClock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  for (;;) {
    int wait = -1;
    if (timeout_ms >= 0) {
      wait = static_cast<int>(std::max<int64_t>(
          0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now())
                 .count()));
    }
    if (ReadInput(machine, wait, false)) return;
    if (Signals().resized != 0) Present(machine);
    if (timeout_ms >= 0 && SteadyClock::now() >= deadline) return;
  }
}

void TerminalFrontEnd::Poll(Machine& machine) {
  if (suspended_) return;
  // Long jobs poll instead of waiting; their progress is shown from here.
  if (SteadyClock::now() - last_present_at_ >= kPollPresentInterval) Present(machine);
  if (ApplyMouseStates(machine, true)) return;
  ReadInput(machine, 0, true);
}

void TerminalFrontEnd::Bell() {
  if (quiet_ || suspended_) return;
  set_term(screen_);
  beep();
}

void TerminalFrontEnd::SuspendForChild() {
  if (suspended_) return;
  set_term(screen_);
  WriteRaw(kMouseOff);
  Signals().armed = 0;  // the child owns the terminal now
  def_prog_mode();
  endwin();
  suspended_ = true;
}

void TerminalFrontEnd::ResumeAfterChild() {
  if (!suspended_) return;
  set_term(screen_);
  reset_prog_mode();
  suspended_ = false;
  Signals().armed = 1;
  repaint_ = true;
  clearok(curscr, TRUE);
  refresh();
  WriteRaw(kMouseOn);
  // Whatever the child left unread is not ours to decode.
  decoder_ = TerminalKeyDecoder();
  mouse_queue_.Clear();
}

void TerminalFrontEnd::WriteRaw(const std::string& bytes) {
  std::fflush(out_);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(out_fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace planix
