/*
 * Runs the machine's screen, keyboard and mouse through one SDL window. WaitForInput and Poll pump
 * SDL events into Handle, which turns keys and text into terminal bytes for the decoder and puts
 * mouse states in a queue that ApplyMouseStates hands to the machine. Present draws a frame and
 * records the scale, offsets and image size that MouseAt needs to map window positions back, so
 * mouse mapping follows the last frame drawn. The constructor must bring up SDL, the window and
 * the renderer in that order, and the destructor takes them down in reverse.
 */
#include "platform/window_front_end.h"


#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/screen_frame.h"
#include "platform/sdl_library.h"
#include "platform/video.h"

namespace planix {
namespace {

using WindowClock = std::chrono::steady_clock;
constexpr auto kWindowPollPresent = std::chrono::milliseconds(40);
constexpr int kStartScale = 2;

uint8_t SdlButtons(uint32_t state) {
  uint8_t b = 0;
  if (state & SDL_BUTTON_LMASK) b |= Mouse::kLeft;
  if (state & SDL_BUTTON_RMASK) b |= Mouse::kRight;
  if (state & SDL_BUTTON_MMASK) b |= Mouse::kMiddle;
  return b;
}

}  // namespace

WindowFrontEnd::WindowFrontEnd(const MachineOptions& /*options*/) {
  // The program keeps its own signal handling (the terminal's restore, the
  // swap file); SDL would turn SIGINT into a quit event.
  Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  Sdl().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // SDL falls back to drawing off screen when there is no display, which
  // would run the program unseen; such a driver counts only when asked for.
  const bool driver_chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driver_chosen && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    throw std::runtime_error("no display to open a window on (DISPLAY is not set)");
  }
  if (Sdl().Init(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("no display to open a window on (") + Sdl().GetError() +
                             ")");
  }
  const std::string driver = Sdl().GetCurrentVideoDriver();
  // The driver is known only after Init, so this second check catches a fallback that the
  // environment test above let through.
  if (!driver_chosen && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
    Sdl().Quit();
    throw std::runtime_error("no display to open a window on");
  }
  int scale = kStartScale;
  SDL_DisplayMode mode;
  if (Sdl().GetDesktopDisplayMode(0, &mode) == 0) {
    // The scale starts at 2 at most and drops when the desktop, less 64 pixels of height, has no
    // room for that.
    scale = std::min(scale, WholePixelScale(mode.w, mode.h - 64, image_w_, image_h_));
  }
  window_ = Sdl().CreateWindow("planix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             image_w_ * scale, image_h_ * scale, SDL_WINDOW_RESIZABLE);
  if (window_ != nullptr) renderer_ = Sdl().CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    // The error text is copied before the cleanup calls, which could replace it. The cleanup is
    // done by hand because a constructor that throws never gets its destructor run.
    std::string reason = Sdl().GetError();
    if (window_ != nullptr) Sdl().DestroyWindow(window_);
    Sdl().Quit();
    throw std::runtime_error("cannot open a window (" + reason + ")");
  }
  Sdl().SetWindowMinimumSize(window_, 320, 200);
  Sdl().StartTextInput();
}

WindowFrontEnd::~WindowFrontEnd() {
  if (texture_ != nullptr) Sdl().DestroyTexture(texture_);
  Sdl().DestroyRenderer(renderer_);
  Sdl().DestroyWindow(window_);
  Sdl().Quit();
}

void WindowFrontEnd::Present(const Machine& machine) {
  const Video& video = machine.video();
  const Mouse& mouse = machine.mouse();
  // Taken even when the frame turns out to be unchanged, so Poll spaces out the checks as well as
  // the drawing.
  last_present_at_ = WindowClock::now();
  const bool pointer = mouse.PointerVisible() && !video.GraphicsShown();
  // A pointer move matters only while the pointer is drawn; the generation does not cover it, so
  // its position is compared separately.
  if (!repaint_ && video.Generation() == shown_generation_ && pointer == shown_pointer_ &&
      (!pointer || (mouse.X() == shown_pointer_x_ && mouse.Y() == shown_pointer_y_))) {
    return;
  }
  const ScreenImage image = RenderFrame(video, mouse);
  int out_w = 0;
  int out_h = 0;
  Sdl().GetRendererOutputSize(renderer_, &out_w, &out_h);
  scale_ = WholePixelScale(out_w, out_h, image.width, image.height);
  image_w_ = image.width;
  image_h_ = image.height;
  char_height_ = FrameCharHeight(video);
  graphics_ = video.GraphicsShown();
  const int w = image.width * scale_;
  const int h = image.height * scale_;
  // A 640x350 image at scale 2 is 1280x700; in a 1400x800 output the offsets are 60 and 50. A
  // picture larger than the output starts at 0 rather than at a negative offset.
  offset_x_ = std::max(0, (out_w - w) / 2);
  offset_y_ = std::max(0, (out_h - h) / 2);
  ScaleToRgb(image, scale_, rgb_);
  // The texture has the size of the enlarged picture, so it is replaced when the scale or the
  // image size changes. If creation fails the pointer stays null, this frame is plain black, and
  // the next one drawn tries again.
  if (texture_ == nullptr || texture_w_ != w || texture_h_ != h) {
    if (texture_ != nullptr) Sdl().DestroyTexture(texture_);
    texture_ = Sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 w, h);
    texture_w_ = w;
    texture_h_ = h;
  }
  if (texture_ != nullptr) {
    // The pitch is in bytes: four for each pixel of a row.
    Sdl().UpdateTexture(texture_, nullptr, rgb_.data(), w * static_cast<int>(sizeof(uint32_t)));
  }
  Sdl().SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  Sdl().RenderClear(renderer_);
  SDL_Rect dst{offset_x_, offset_y_, w, h};
  if (texture_ != nullptr) Sdl().RenderCopy(renderer_, texture_, nullptr, &dst);
  Sdl().RenderPresent(renderer_);
  shown_generation_ = video.Generation();
  shown_pointer_ = pointer;
  shown_pointer_x_ = mouse.X();
  shown_pointer_y_ = mouse.Y();
  repaint_ = false;
}

void WindowFrontEnd::FeedBytes(Machine& machine, const std::string& bytes) {
  std::vector<TerminalInput> inputs;
  decoder_.Feed(bytes, inputs);
  // A key event is whole: a lone ESC is the Esc key at once.
  if (decoder_.Pending()) decoder_.Timeout(inputs);
  for (const TerminalInput& in : inputs) {
    // Only keys and lock toggles are taken from the decoder; the window's mouse goes through
    // MouseAt instead.
    if (in.kind == TerminalInput::Kind::kKey) machine.keyboard().Push(in.key_word);
    if (in.kind == TerminalInput::Kind::kLockToggle) machine.keyboard().ToggleShiftBit(in.lock_bit);
  }
}

void WindowFrontEnd::SyncModifiers(Machine& machine, uint16_t mods) {
  // The upper four bits, which hold the lock states, are kept; the lower four are rebuilt from
  // SDL's modifiers, so a released Shift, Ctrl or Alt is cleared too.
  uint8_t flags = machine.keyboard().ShiftFlags() & 0xF0;
  if (mods & KMOD_RSHIFT) flags |= shift::kRightShift;
  if (mods & KMOD_LSHIFT) flags |= shift::kLeftShift;
  if (mods & KMOD_CTRL) flags |= shift::kCtrl;
  if (mods & KMOD_ALT) flags |= shift::kAlt;
  machine.keyboard().SetShiftFlags(flags);
}

void WindowFrontEnd::MouseAt(Machine& machine, int window_x, int window_y, uint8_t buttons) {
  // Undoes the centring and enlargement of the last frame: with offset 60 and scale 2, window x
  // 700 is image x 320. Positions on the black border clamp to the nearest edge of the picture.
  const int ix = std::clamp((window_x - offset_x_) / std::max(scale_, 1), 0, image_w_ - 1);
  const int iy = std::clamp((window_y - offset_y_) / std::max(scale_, 1), 0, image_h_ - 1);
  int x = ix, y = iy;
  if (!graphics_) {
    // In text cells, as the terminal reports the mouse.
    x = ix / 8 * 8;
    // Converts from the drawn character height to the mouse's own: with 14-line characters, image
    // y 100 is row 7, which becomes 56 if the mouse counts 8 lines to a row.
    y = iy / std::max(char_height_, 1) * std::max(machine.mouse().CharHeight(), 1);
  }
  mouse_queue_.Push(x, y, buttons);
}

bool WindowFrontEnd::ApplyMouseStates(Machine& machine, bool from_poll) {
  return mouse_queue_.Apply(machine.mouse(), from_poll);
}

bool WindowFrontEnd::Handle(Machine& machine, const SDL_Event& event) {
  Keyboard& keyboard = machine.keyboard();
  switch (event.type) {
    case SDL_QUIT:
      for (char c : std::string(kCloseKeys)) {
        // ESC is pushed with its scan code in the high byte, the other characters with a zero high
        // byte.
        keyboard.Push(c == '\x1b' ? static_cast<uint16_t>(scan::kEsc << 8 | 0x1B)
                                  : static_cast<uint8_t>(c));
      }
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        // The window's content is lost although the generation is unchanged, so Present must be
        // forced past its early return.
        repaint_ = true;
        Present(machine);
      }
      return false;
    case SDL_KEYDOWN: {
      SyncModifiers(machine, event.key.keysym.mod);
      const WindowKey key = TranslateWindowKey(event.key.keysym.sym, event.key.keysym.mod);
      // Set anew on each key press, so a flag left by a key that produced no text cannot swallow
      // the text of a later key.
      eat_text_ = key.eats_text;
      if (key.lock_bit != 0) {
        keyboard.ToggleShiftBit(key.lock_bit);
        return true;
      }
      // Nothing to send here usually means a printable key, whose character follows as
      // SDL_TEXTINPUT.
      if (key.bytes.empty()) return false;
      FeedBytes(machine, key.bytes);
      return true;
    }
    case SDL_KEYUP:
      SyncModifiers(machine, event.key.keysym.mod);
      return false;
    case SDL_TEXTINPUT:
      if (eat_text_) {
        eat_text_ = false;
        return false;
      }
      FeedBytes(machine, event.text.text);
      return true;
    case SDL_MOUSEMOTION:
      buttons_ = SdlButtons(event.motion.state);
      MouseAt(machine, event.motion.x, event.motion.y, buttons_);
      // Mouse events report no input themselves; the callers learn of it from ApplyMouseStates
      // once the queue is applied.
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // From the event, not SDL's current state: a press and its release
      // pumped together must still be seen as a press.
      const uint8_t bit = event.button.button == SDL_BUTTON_LEFT     ? Mouse::kLeft
                          : event.button.button == SDL_BUTTON_RIGHT  ? Mouse::kRight
                          : event.button.button == SDL_BUTTON_MIDDLE ? Mouse::kMiddle
                                                                     : 0;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        buttons_ |= bit;
      } else {
        buttons_ &= static_cast<uint8_t>(~bit);
      }
      MouseAt(machine, event.button.x, event.button.y, buttons_);
      return false;
    }
    default:
      return false;
  }
}

void WindowFrontEnd::WaitForInput(Machine& machine, int timeout_ms) {
  // Done once only: afterwards the lock flags change by toggling, and SyncModifiers leaves them
  // alone.
  if (!locks_synced_) {
    // The keyboard's lock lights as they are when the window opens.
    const SDL_Keymod mods = Sdl().GetModState();
    uint8_t flags = machine.keyboard().ShiftFlags() & ~(shift::kCapsLock | shift::kNumLock);
    if (mods & KMOD_CAPS) flags |= shift::kCapsLock;
    if (mods & KMOD_NUM) flags |= shift::kNumLock;
    machine.keyboard().SetShiftFlags(flags);
    locks_synced_ = true;
  }
  Present(machine);
  // States still queued from an earlier call go to the machine before the wait, or they would sit
  // there until the next event.
  if (ApplyMouseStates(machine)) return;
  const auto deadline = WindowClock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  for (;;) {
    SDL_Event event;
    int wait = -1;
    // A negative timeout waits without limit. Otherwise the wait is worked out again each round,
    // so events that give no input do not extend the deadline.
    if (timeout_ms >= 0) {
      wait = static_cast<int>(std::max<int64_t>(
          0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - WindowClock::now())
                 .count()));
    }
    const int got = wait < 0 ? Sdl().WaitEvent(&event) : Sdl().WaitEventTimeout(&event, wait);
    bool input = false;
    if (got != 0) {
      // All waiting events are drained before returning. Handle stands to the left of || so that
      // it runs for each event even after input was seen.
      input = Handle(machine, event);
      while (Sdl().PollEvent(&event) != 0) input = Handle(machine, event) || input;
    }
    if (ApplyMouseStates(machine)) input = true;
    if (input) return;
    Present(machine);
    if (timeout_ms >= 0 && WindowClock::now() >= deadline) return;
  }
}

void WindowFrontEnd::Poll(Machine& machine) {
  if (WindowClock::now() - last_present_at_ >= kWindowPollPresent) Present(machine);
  // When a queued state was delivered, no further events are read in this call, so the program can
  // act on that state first.
  if (ApplyMouseStates(machine, true)) return;
  SDL_Event event;
  while (Sdl().PollEvent(&event) != 0) Handle(machine, event);
  ApplyMouseStates(machine, true);
}

}  // namespace planix
