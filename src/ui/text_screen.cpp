/*
 * Writes text to the machine's video, which holds a character and attribute for each cell; in the
 * graphics choices the same text is also painted as pixels from a bitmap font. SetScreen fixes the
 * sizes that all later drawing relies on, so it comes first and again after a change of font or
 * user size. Writes pass through WriteAttr, which clips to the screen and not to the window; the
 * window bounds clearing and scrolling. Saved rectangles form a stack, and the busy box blinks
 * only as often as PollBusyIndicator is called.
 */
#include "ui/text_screen.h"

#include <algorithm>

#include "platform/bitmap_font.h"

namespace planix {

namespace {

constexpr uint8_t kBoxTopLeft = 0xDA, kBoxTopRight = 0xBF, kBoxBottomLeft = 0xC0;
constexpr uint8_t kBoxBottomRight = 0xD9, kBoxHorizontal = 0xC4, kBoxVertical = 0xB3;
constexpr uint8_t kBusyOn = 0x4E, kBusyOff = 0x44;

struct ChoiceInfo {
  int pixel_width;
  int pixel_height;
  bool planar;
  bool two_colour;
};

// The default row serves the text choices 0 and 8, for which SetScreen works out its own sizes.
ChoiceInfo InfoFor(int choice) {
  switch (choice) {
    case 1: return {640, 200, false, true};
    case 2: return {720, 348, false, true};
    case 4: return {640, 400, false, true};
    case 5: return {640, 350, true, false};
    case 6: return {640, 480, true, false};
    case 7: return {640, 350, true, true};
    case 9: return {640, 480, true, true};
    default: return {640, 200, false, false};
  }
}

}  // namespace

// The width also picks the alignment, and longer text is cut. 0 to 255 aligns left, a negative
// width aligns right in its absolute size, and 256 or more centres in width - 256. Pad("abc", 266)
// fills 10 characters: (10 - 3) / 2 = 3 blanks, the text, then 4 blanks.
std::string Pad(std::string_view text, int width) {
  if (width >= 256) {
    int w = width - 256;
    std::string_view cut = text.substr(0, static_cast<size_t>(w));
    int left = (w - static_cast<int>(cut.size())) / 2;
    std::string out(static_cast<size_t>(left), ' ');
    out.append(cut);
    out.resize(static_cast<size_t>(w), ' ');
    return out;
  }
  if (width < 0) {
    int w = -width;
    std::string_view cut = text.substr(0, static_cast<size_t>(w));
    std::string out(static_cast<size_t>(w) - cut.size(), ' ');
    out.append(cut);
    return out;
  }
  std::string out(text.substr(0, static_cast<size_t>(width)));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

std::string Repeat(char ch, int n) { return std::string(static_cast<size_t>(std::clamp(n, 0, 240)), ch); }

TextScreen::TextScreen(Machine& machine) : machine_(machine) {}

TextScreen::~TextScreen() { StopBusyIndicator(); }

void TextScreen::SetUserVideo(int rows, int cols) {
  user_rows_ = std::clamp(rows, 1, Video::kMaxRows);
  user_cols_ = std::clamp(cols, 1, Video::kMaxCols);
}

void TextScreen::SetScreen(int choice) {
  // Choices outside the table fall back to plain text instead of failing.
  if (choice == 255 || choice < 0 || choice > 9 || choice == 3) choice = 0;
  screen_choice_ = choice;
  text_attr_ = 7;
  max_row_ = 24;
  columns_per_row_ = 80;
  ChoiceInfo info = InfoFor(choice);
  Video& video = machine_.video();
  if (choice == 0) {
    char_height_ = 8;
    row_step_ = 1;
    if (adapter_ >= 5 && adapter_ <= 8 && font_code_ == 1) {
      // The BIOS keeps the row count less one, and max_row_ is the last row counted from 0. A BIOS
      // value of 49 gives 50 rows and max_row_ 49; a value of 24 is raised to 43 rows.
      int rows = machine_.hardware().BiosRowsMinusOne() + 1;
      max_row_ = std::clamp(rows, 43, 50) - 1;
    }
    geometry_ = {80, max_row_, 640, 200};
    video.ShowText();
  } else if (choice == 8) {
    char_height_ = 8;
    row_step_ = 1;
    max_row_ = user_rows_ - 1;
    columns_per_row_ = user_cols_;
    geometry_ = {user_cols_, max_row_, user_cols_ * 8, user_rows_ * 8};
    video.ShowText();
  } else {
    if (choice == 2) columns_per_row_ = 90;
    char_height_ = font_code_ == 1 ? 8 : 14;
    // In graphics a text row is as many pixels high as its characters, so row * row_step_ is its
    // top pixel line.
    row_step_ = char_height_;
    if (font_code_ == 1 || font_code_ == 3) {
      // Only whole rows count: 350 lines at 14 pixels give 25 rows, so max_row_ is 24. Other font
      // codes keep the 25 rows set above.
      max_row_ = std::min(info.pixel_height / char_height_, Video::kMaxRows) - 1;
    }
    geometry_ = {columns_per_row_, max_row_, info.pixel_width, info.pixel_height};
    video.ShowGraphics(info.pixel_width, info.pixel_height);
    video.ClearPixels(0);
  }
  video.SetTextSize(columns_per_row_, max_row_ + 1);
  video.Fill(0, 0, Video::kMaxCols - 1, Video::kMaxRows - 1, TextCell{' ', 0x07});
  // SetWindow clamps to columns_per_row_ and max_row_, so both must have their new values by now.
  SetWindow(1, 1, columns_per_row_, max_row_ + 1);

  // The mouse follows the choice: its pixel range, and the text pointer that
  // keeps the character and XORs the attribute.
  Mouse& mouse = machine_.mouse();
  mouse.Reset();
  int max_x = choice == 6 ? 639 : geometry_.pixel_width - 1;
  // Text screens count 8 mouse units for each row, so 25 rows end at 199.
  int max_y = choice == 6 ? 479 : (choice == 0 || choice == 8 ? (max_row_ + 1) * 8 - 1
                                                             : geometry_.pixel_height - 1);
  mouse.SetRangeX(0, max_x);
  mouse.SetRangeY(0, max_y);
  mouse.MoveTo(1, 1);
  mouse.SetCharHeight(char_height_);
  mouse.Show();
  mouse.SetTextCursorMask(adapter_ == 0 || adapter_ == 2 ? 0xFF : 0x7C);
  // Called last, so the hook finds the video, window and mouse already set up.
  if (screen_set_hook_) screen_set_hook_(screen_choice_, font_code_);
}

void TextScreen::DrawGlyphs(std::string_view text, int col, int row, uint8_t attr) {
  ChoiceInfo info = InfoFor(screen_choice_);
  const uint8_t* font = char_height_ == 8 ? Font8().data() : Font14().data();
  Video& video = machine_.video();
  uint8_t fg = attr & 0x0F;
  uint8_t bg = (attr >> 4) & 0x0F;
  // With one ink the attribute's colours are lost; any background but black becomes inverse. 0x70
  // is drawn as 0 on 15, and 0x07 as 15 on 0.
  bool invert = info.two_colour && bg != 0;
  if (info.two_colour) {
    fg = invert ? 0 : 15;
    bg = invert ? 15 : 0;
  }
  int y0 = row * row_step_;
  for (size_t i = 0; i < text.size(); ++i) {
    int x0 = (col + static_cast<int>(i)) * 8;
    // Glyphs lie in character order, char_height_ bytes each: "A" (65) at height 14 starts at byte
    // 910. The unsigned cast keeps codes from 0x80 up, such as the box characters, from becoming
    // negative offsets.
    const uint8_t* glyph = font + static_cast<size_t>(static_cast<uint8_t>(text[i])) * char_height_;
    for (int line = 0; line < char_height_; ++line) {
      int y = y0 + line;
      if (y >= geometry_.pixel_height) return;
      uint8_t bits = glyph[line];
      uint8_t line_fg = fg;
      // While mark_ is set, the bottom line of each glyph gives way to two dots, at pixels 1 and 5
      // of the 8.
      if (mark_ && line == char_height_ - 1) {
        bits = 0x44;
        if (!info.two_colour) line_fg = 7;
      }
      for (int b = 0; b < 8; ++b) {
        bool on = (bits & (0x80 >> b)) != 0;
        video.SetPixel(x0 + b, y, on ? line_fg : bg);
      }
    }
  }
}

void TextScreen::WriteAttr(std::string_view text, int col, int row, uint8_t attr) {
  if (row < 0 || row > max_row_ || col >= columns_per_row_) return;
  if (col < 0) {
    if (static_cast<int>(text.size()) <= -col) return;
    // Text that starts left of the screen loses its hidden part: "abcdef" at column -3 shows "def"
    // from column 0.
    text.remove_prefix(static_cast<size_t>(-col));
    col = 0;
  }
  text = text.substr(0, std::min<size_t>(text.size(), 132));
  int room = columns_per_row_ - col;
  if (static_cast<int>(text.size()) > room) text = text.substr(0, static_cast<size_t>(room));
  Video& video = machine_.video();
  // The cells are filled in graphics too, because scrolling and RedrawGlyphRow read the characters
  // back from them.
  for (size_t i = 0; i < text.size(); ++i) {
    video.Put(col + static_cast<int>(i), row, static_cast<uint8_t>(text[i]), attr);
  }
  if (Graphics()) DrawGlyphs(text, col, row, attr);
}

void TextScreen::WriteAt(std::string_view text, int col, int row) {
  WriteAttr(text, col, row, text_attr_);
}

// Takes columns and rows counted from 1, while the video counts from 0.
void TextScreen::GotoXY(int col, int row) { machine_.video().SetCursor(col - 1, row - 1); }

// Takes inclusive edges counted from 1 and keeps them from 0. Right and bottom never fall before
// left and top, so the window has at least one cell and the blank strings made from its width are
// never of negative length.
void TextScreen::SetWindow(int left, int top, int right, int bottom) {
  clip_left_ = std::clamp(left - 1, 0, columns_per_row_ - 1);
  clip_top_ = std::clamp(top - 1, 0, max_row_);
  clip_right_ = std::clamp(right - 1, clip_left_, columns_per_row_ - 1);
  clip_bottom_ = std::clamp(bottom - 1, clip_top_, max_row_);
}

// Repaints one window row from the stored cells, a character at a time because each may have its
// own attribute.
void TextScreen::RedrawGlyphRow(int row) {
  if (!Graphics()) return;
  const Video& video = machine_.video();
  for (int col = clip_left_; col <= clip_right_; ++col) {
    TextCell cell = video.At(col, row);
    char ch = static_cast<char>(cell.ch);
    DrawGlyphs(std::string_view(&ch, 1), col, row, cell.attr);
  }
}

void TextScreen::ClearWindow() {
  std::string blanks(static_cast<size_t>(clip_right_ - clip_left_ + 1), ' ');
  for (int row = clip_top_; row <= clip_bottom_; ++row) WriteAt(blanks, clip_left_, row);
}

void TextScreen::ClearScreen() {
  // ClearWindow works on the clip fields, so they are widened for the call and put back. They go
  // back directly because SetWindow expects edges counted from 1.
  int l = clip_left_, t = clip_top_, r = clip_right_, b = clip_bottom_;
  SetWindow(1, 1, columns_per_row_, max_row_ + 1);
  ClearWindow();
  clip_left_ = l;
  clip_top_ = t;
  clip_right_ = r;
  clip_bottom_ = b;
}

void TextScreen::ScrollWindowUp() {
  Video& video = machine_.video();
  // Goes from the top down so that each row is read before it is overwritten. In a window of one
  // row the loop does nothing and the row is just blanked.
  for (int row = clip_top_; row < clip_bottom_; ++row) {
    for (int col = clip_left_; col <= clip_right_; ++col) {
      TextCell cell = video.At(col, row + 1);
      video.Put(col, row, cell.ch, cell.attr);
    }
    RedrawGlyphRow(row);
  }
  std::string blanks(static_cast<size_t>(clip_right_ - clip_left_ + 1), ' ');
  WriteAt(blanks, clip_left_, clip_bottom_);
}

void TextScreen::ScrollWindowDown() {
  Video& video = machine_.video();
  // Goes from the bottom up, for the same reason as in ScrollWindowUp: the other direction would
  // copy the top row all the way down.
  for (int row = clip_bottom_; row > clip_top_; --row) {
    for (int col = clip_left_; col <= clip_right_; ++col) {
      TextCell cell = video.At(col, row - 1);
      video.Put(col, row, cell.ch, cell.attr);
    }
    RedrawGlyphRow(row);
  }
  std::string blanks(static_cast<size_t>(clip_right_ - clip_left_ + 1), ' ');
  WriteAt(blanks, clip_left_, clip_top_);
}

void TextScreen::SaveRect(int left, int top, int width, int height) {
  SavedRect rect{left, top, std::max(width, 0), std::max(height, 0), {}, {}};
  const Video& video = machine_.video();
  rect.cells.reserve(static_cast<size_t>(rect.width) * rect.height);
  for (int row = top; row < top + rect.height; ++row) {
    for (int col = left; col < left + rect.width; ++col) rect.cells.push_back(video.At(col, row));
  }
  // The pixels are kept as well, since lines and pictures drawn over the grid cannot be rebuilt
  // from the characters.
  if (Graphics()) {
    for (int y = top * row_step_; y < (top + rect.height) * row_step_; ++y) {
      for (int x = left * 8; x < (left + rect.width) * 8; ++x) rect.pixels.push_back(video.Pixel(x, y));
    }
  }
  saved_.push_back(std::move(rect));
}

// Works on the rectangle saved last. Without `release` it stays on the stack and can be restored
// again. The pixel loop is sized by the current row_step_, so the screen choice and font height
// must still be those of the save.
void TextScreen::RestoreRect(bool release) {
  if (saved_.empty()) return;
  const SavedRect& rect = saved_.back();
  Video& video = machine_.video();
  size_t i = 0;
  for (int row = rect.top; row < rect.top + rect.height; ++row) {
    for (int col = rect.left; col < rect.left + rect.width; ++col, ++i) {
      video.Put(col, row, rect.cells[i].ch, rect.cells[i].attr);
    }
  }
  if (!rect.pixels.empty()) {
    i = 0;
    for (int y = rect.top * row_step_; y < (rect.top + rect.height) * row_step_; ++y) {
      for (int x = rect.left * 8; x < (rect.left + rect.width) * 8; ++x, ++i) {
        video.SetPixel(x, y, rect.pixels[i]);
      }
    }
  }
  if (release) saved_.pop_back();
}

// The corners are inclusive and the inside is blanked, so whatever must come back has to be saved
// before. A box less than two cells wide or high is not drawn.
void TextScreen::DrawBox(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  int inner = right - left - 1;
  std::string line;
  line.push_back(static_cast<char>(kBoxTopLeft));
  line.append(static_cast<size_t>(inner), static_cast<char>(kBoxHorizontal));
  line.push_back(static_cast<char>(kBoxTopRight));
  WriteAt(line, left, top);
  std::string middle;
  middle.push_back(static_cast<char>(kBoxVertical));
  middle.append(static_cast<size_t>(inner), ' ');
  middle.push_back(static_cast<char>(kBoxVertical));
  for (int row = top + 1; row < bottom; ++row) WriteAt(middle, left, row);
  line.front() = static_cast<char>(kBoxBottomLeft);
  line.back() = static_cast<char>(kBoxBottomRight);
  WriteAt(line, left, bottom);
}

void TextScreen::DrawCellFrame(int left, int top, int right, int bottom) {
  if (!Graphics()) return;
  Video& video = machine_.video();
  ChoiceInfo info = InfoFor(screen_choice_);
  // Both ends are inclusive pixels: columns 2 to 4 cover x 16 to 39.
  int x0 = left * 8, x1 = (right + 1) * 8 - 1;
  int y0 = top * row_step_, y1 = (bottom + 1) * row_step_ - 1;
  uint8_t colour = colours_.Attr(Colour::kPointer) & 0x0F;
  auto plot = [&](int x, int y) {
    // On the planar colour choices the pointer colour is merged into the pixels, and a second call
    // does not take it away. Elsewhere the pixels are inverted, so drawing the same frame again
    // removes it.
    if (info.planar && !info.two_colour) {
      video.SetPixel(x, y, video.Pixel(x, y) | colour);
    } else {
      video.SetPixel(x, y, video.Pixel(x, y) ^ 0x0F);
    }
  };
  for (int t = 0; t < 2; ++t) {
    for (int x = x0; x <= x1; ++x) {
      plot(x, y0 + t);
      plot(x, y1 - t);
    }
    // The sides leave out the two lines at the top and bottom that the loop above has drawn;
    // inverting the corners twice would erase them.
    for (int y = y0 + 2; y <= y1 - 2; ++y) {
      plot(x0 + t, y);
      plot(x1 - t, y);
    }
  }
}

void TextScreen::HideCursor() { machine_.video().SetCursorShape(Video::kHiddenCursor); }

void TextScreen::ShowCursor() { machine_.video().SetCursorShape(cursor_shape_); }

void TextScreen::WriteBusyBox(uint8_t attr) {
  std::string box;
  box.push_back(static_cast<char>(kBoxVertical));
  box += Pad(busy_text_, 8);
  box.push_back(static_cast<char>(kBoxVertical));
  WriteAttr(box, busy_col_, busy_row_, attr);
}

void TextScreen::StartBusyIndicator(std::string_view text, int col, int row) {
  busy_active_ = true;
  busy_text_ = std::string(text);
  busy_col_ = col;
  busy_row_ = row;
  // The blinking is timed from this tick, so the box always begins with its "on" colour.
  busy_start_tick_ = machine_.clock().Ticks();
  busy_phase_ = 0;
  WriteBusyBox(kBusyOn);
}

void TextScreen::PollBusyIndicator() {
  if (!busy_active_ || no_timer_) return;
  // Each colour lasts four clock ticks: 5 ticks after the start the phase is 5 and the box is in
  // its "off" colour. It is rewritten only when the colour changes, so frequent polling costs
  // little. With no_timer_ set it stays as first drawn.
  int phase = static_cast<int>((machine_.clock().Ticks() - busy_start_tick_) % 8);
  int shown = phase < 4 ? 0 : 4;
  if (shown == busy_phase_) return;
  busy_phase_ = shown;
  WriteBusyBox(shown == 0 ? kBusyOn : kBusyOff);
}

// Only ends the blinking; the box stays on the screen until something else is written there.
void TextScreen::StopBusyIndicator() { busy_active_ = false; }

}  // namespace planix
