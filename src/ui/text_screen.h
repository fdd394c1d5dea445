// Every character the program shows goes through this layer. In the text
// choice characters go straight into the text cells; in the graphics choices
// they are also drawn from the bitmap fonts into the framebuffer, so pictures
// and graphs can share the screen with the sheet. The text cells stay current
// in every choice.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "ui/colour_table.h"

namespace planix {

// Pad(text, width): width >= 256 centres in (width - 256) columns, a negative
// width right-aligns in -width columns, otherwise left-aligns; longer text is
// cut to the width.
std::string Pad(std::string_view text, int width);
// n copies of ch, n at most 240.
std::string Repeat(char ch, int n);

struct ScreenGeometry {
  int columns = 80;
  int max_row = 24;
  int pixel_width = 640;
  int pixel_height = 200;
};

class TextScreen {
 public:
  explicit TextScreen(Machine& machine);
  ~TextScreen();
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  Machine& machine() { return machine_; }
  ColourTable& colours() { return colours_; }
  const ColourTable& colours() const { return colours_; }

  // Adapter (GraphicsAdapter code) and options the layer needs from start-up.
  void SetAdapter(int adapter) { adapter_ = adapter; }
  int adapter() const { return adapter_; }
  void SetQuickVideo(bool quick) { quick_video_ = quick; }
  void SetNoTimer(bool no_timer) { no_timer_ = no_timer; }
  void SetCursorShape(uint16_t shape) { cursor_shape_ = shape; }
  uint16_t cursor_shape() const { return cursor_shape_; }
  // Choice 8: the user-supplied mode's rows and columns.
  void SetUserVideo(int rows, int cols);
  void SetFontCode(int font_code) { font_code_ = font_code; }
  int font_code() const { return font_code_; }

  // Sets a screen choice (0 text; 1 CGA, 2 Hercules, 4 AT&T, 5 EGA, 6 VGA,
  // 7 EGA mono, 8 user mode, 9 VGA mono). 255 is taken as 0. Calls the
  // screen-set hook with the choice and font code afterwards.
  void SetScreen(int choice);
  int screen_choice() const { return screen_choice_; }
  void SetScreenSetHook(std::function<void(int choice, int font_code)> hook) {
    screen_set_hook_ = std::move(hook);
  }
  bool Graphics() const { return screen_choice_ != 0 && screen_choice_ != 8; }
  int char_height() const { return char_height_; }
  int max_row() const { return max_row_; }
  int columns() const { return columns_per_row_; }

  uint8_t text_attr() const { return text_attr_; }
  void SetTextAttr(uint8_t attr) { text_attr_ = attr; }
  void SetColour(Colour c) { text_attr_ = colours_.Attr(c); }

  // 0-based position; clipped on both axes, text past the right edge is cut.
  void WriteAt(std::string_view text, int col, int row);
  // Writes text in the given attribute without changing TextAttr.
  void WriteAttr(std::string_view text, int col, int row, uint8_t attr);
  // 1-based, as the BIOS cursor call.
  void GotoXY(int col, int row);
  // 1-based clip window; remembered 0-based.
  void SetWindow(int left, int top, int right, int bottom);
  void ClearWindow();
  void ScrollWindowUp();
  void ScrollWindowDown();
  void ClearScreen();

  // Save/restore of rectangles under pop-up boxes, as a stack.
  void SaveRect(int left, int top, int width, int height);
  void RestoreRect(bool release = true);
  size_t saved_rects() const { return saved_.size(); }

  // Single-line frame (0-based, inclusive); the inside is filled with blanks.
  void DrawBox(int left, int top, int right, int bottom);
  // Graphics choices only: a two-pixel frame around a cell area (characters).
  void DrawCellFrame(int left, int top, int right, int bottom);
  // While set, graphics writers draw the last pixel row of each character
  // as the dotted pattern 44h.
  void SetMark(bool mark) { mark_ = mark; }

  void HideCursor();
  void ShowCursor();

  // The blinking busy indicator: "│" + text padded to 8 + "│". There are no
  // interrupts here: long loops call PollBusyIndicator(), which blinks it
  // with a period of 8 ticks.
  void StartBusyIndicator(std::string_view text, int col, int row);
  void StopBusyIndicator();
  void PollBusyIndicator();
  bool busy_indicator_active() const { return busy_active_; }

  // Screen ownership: while a full-screen view (help, graph view, preview,
  // the text editor, a picture) owns the screen, the idle services (clock,
  // lock-key marks) draw nothing into it. Views nest; the count is the depth.
  void TakeForView() { ++view_depth_; }
  void ReleaseFromView() {
    if (view_depth_ > 0) --view_depth_;
  }
  bool owned_by_view() const { return view_depth_ > 0; }

 private:
  struct SavedRect {
    int left, top, width, height;
    std::vector<TextCell> cells;
    std::vector<uint8_t> pixels;  // graphics choices
  };

  void DrawGlyphs(std::string_view text, int col, int row, uint8_t attr);
  void RedrawGlyphRow(int row);
  void WriteBusyBox(uint8_t attr);

  Machine& machine_;
  int view_depth_ = 0;
  ColourTable colours_;
  int adapter_ = 6;
  bool quick_video_ = true;
  bool no_timer_ = false;
  uint16_t cursor_shape_ = 0x0507;
  int screen_choice_ = 0;
  int font_code_ = 1;
  int char_height_ = 8;
  int row_step_ = 1;
  int max_row_ = 24;
  int columns_per_row_ = 80;
  int user_rows_ = 25;
  int user_cols_ = 132;
  ScreenGeometry geometry_;
  uint8_t text_attr_ = 7;
  int clip_left_ = 0, clip_top_ = 0, clip_right_ = 79, clip_bottom_ = 24;
  bool mark_ = false;
  std::vector<SavedRect> saved_;
  std::function<void(int, int)> screen_set_hook_;
  bool busy_active_ = false;
  std::string busy_text_;
  int busy_col_ = 0, busy_row_ = 0;
  uint32_t busy_start_tick_ = 0;
  int busy_phase_ = -1;
};

}  // namespace planix
