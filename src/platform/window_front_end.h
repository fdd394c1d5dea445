// The window front end: shows the machine's screen in an SDL2 window as the
// PC would (the text cells in the 8x14 or 8x8 code page 437 font, the
// graphics framebuffer while it is shown, both in the 16-colour palette),
// enlarged by the largest whole factor that fits and centred on black. The
// window can be resized.
//
// Keys reach the machine as the terminal front end would deliver them (see
// window_keys.h); the mouse in text cells, as the terminal reports it. The
// real lock keys toggle the machine's lock flags, as do F12 (Scroll Lock),
// Shift+F12 (Num Lock) and Ctrl+F12 (Caps Lock).
//
// Closing the window does not end the program: it types ESC six times (out
// of any menu or prompt), then "/" and "Q", the menu's quit command, which
// asks "No Yes" as it always does, so nothing unsaved is lost unasked.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/front_end.h"
#include "platform/machine_options.h"
#include "platform/mouse.h"
#include "platform/terminal_keys.h"
#include "platform/window_keys.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace planix {

class WindowFrontEnd : public FrontEnd {
 public:
  // Throws std::runtime_error when there is no display to open a window on.
  explicit WindowFrontEnd(const MachineOptions& options);
  ~WindowFrontEnd() override;
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  void WaitForInput(Machine& machine, int timeout_ms) override;
  void Poll(Machine& machine) override;
  void Present(const Machine& machine) override;
  void Bell() override {}
  bool Headless() const override { return false; }

  // The keys a closed window types: out of menus and prompts, then the quit
  // command.
  static constexpr char kCloseKeys[] = "\x1b\x1b\x1b\x1b\x1b\x1b/Q";

 private:
  // Handles one event; true when it gave the machine input.
  bool Handle(Machine& machine, const SDL_Event& event);
  void FeedBytes(Machine& machine, const std::string& bytes);
  void MouseAt(Machine& machine, int window_x, int window_y, uint8_t buttons);
  bool ApplyMouseStates(Machine& machine, bool from_poll = false);
  void SyncModifiers(Machine& machine, uint16_t mods);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_w_ = 0;
  int texture_h_ = 0;
  TerminalKeyDecoder decoder_;
  bool eat_text_ = false;
  bool locks_synced_ = false;
  uint8_t buttons_ = 0;
  MouseQueue mouse_queue_;

  // Where the picture sits in the window, to map the mouse back.
  int scale_ = 1;
  int offset_x_ = 0;
  int offset_y_ = 0;
  int image_w_ = 640;
  int image_h_ = 350;
  int char_height_ = 14;
  bool graphics_ = false;

  std::vector<uint32_t> rgb_;
  uint64_t shown_generation_ = ~0ull;
  int shown_pointer_x_ = -1;
  int shown_pointer_y_ = -1;
  bool shown_pointer_ = false;
  bool repaint_ = true;
  std::chrono::steady_clock::time_point last_present_at_{};
};

}  // namespace planix
