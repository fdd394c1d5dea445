/*
 * Draws the worksheet windows, the cell pointer and the panel and status lines on the text screen,
 * and moves the pointer. Prepare refits the current window's panes to the column widths; rows are
 * then built as text with a parallel string of attributes. After a move the panes are compared
 * with their earlier state to choose between a new pointer, a one-row scroll and a full redraw.
 * The pointer and highlights save the cells beneath them, so code that rewrites those cells must
 * drop the saved copy, or a later restore brings back old text.
 */
#include "ui/worksheet_display.h"

#include <algorithm>
#include <cstdlib>

#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/display_format.h"
#include "store/control_panel_text.h"
#include "ui/cursor_movement.h"
#include "ui/key_input.h"
#include "ui/scroll_bar.h"
#include "ui/text_screen.h"

namespace planix {

namespace {

constexpr char kRowMark = static_cast<char>(0xDE);      // ▐ before a row number
constexpr char kLeftHalf = static_cast<char>(0xDD);     // ▌
constexpr char kVertical = static_cast<char>(0xB3);     // │
constexpr char kHorizontal = static_cast<char>(0xC4);   // ─
constexpr char kTopLeft = static_cast<char>(0xDA);      // ┌
constexpr char kTopRight = static_cast<char>(0xBF);     // ┐
constexpr char kBottomLeft = static_cast<char>(0xC0);   // └
constexpr char kBottomRight = static_cast<char>(0xD9);  // ┘
constexpr int kRowFieldWidth = 6;                       // ▐ nnnn │
constexpr int kFrameLabelWidth = 20;                    // " (nn)│▌name        ▐"

// Decimal digits of a non-negative number, right-aligned in `width`.
std::string RightAlignedNumber(int value, int width) {
  // Negative values count as 0, and the loop body runs once even then, so 0 still gives one digit.
  std::string digits;
  unsigned v = static_cast<unsigned>(std::max(value, 0));
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + v % 10));
    v /= 10;
  } while (v != 0);
  return Pad(digits, -width);
}

bool Overlaps(int a_from, int a_to, int b_from, int b_to) {
  return a_from <= b_to && b_from <= a_to;
}

}  // namespace

WorksheetDisplay::WorksheetDisplay(TextScreen& screen, CellStore& store, DisplaySettings& settings)
    : screen_(screen), store_(store), settings_(settings) {
  ResetLayout();
}

// Draws nothing itself. The stale flag makes the next DrawPointer or RedrawRow draw the whole
// window, and the overlays are forgotten because their positions belong to the old layout.
void WorksheetDisplay::ResetLayout() {
  windows_.Reset(
      MakeInitialWindow(settings_.screen_rows, settings_.screen_cols, settings_.panel_lines));
  DropOverlays();
  panel_valid_ = false;
  window_stale_ = true;
}

// The hooks hold raw pointers to this display and to keys, so both must stay alive, at the same
// address, for as long as a hook can be called.
void WorksheetDisplay::ConnectKeyInput(KeyInput& keys) {
  KeyInputHooks& hooks = keys.hooks();
  KeyInput* input = &keys;
  // The key reader takes the insert flag from the shift flags before it calls.
  hooks.lock_keys_changed = [this, input](uint8_t flags) {
    ShowLockKeys(flags, input->insert_mode());
  };
  hooks.show_clock = [this](const std::string& text) { ShowClock(text); };
  hooks.redraw_all = [this]() {
    RedrawScreen();
    ShowModeIndicator(kReadyIndicator);
  };
}

// --- Preparation --------------------------------------------------------------

void WorksheetDisplay::Prepare() {
  // Called before drawing and moving, so changed column widths take effect without a separate
  // notice. The pane is sanitised first because the layout and the last visible column are worked
  // out from its fields. Without a split the second pane and layouts_[1] are left as they were.
  WindowRecord& w = windows_.current();
  const int panes = w.is_split() ? 2 : 1;
  for (int i = 0; i < panes; ++i) {
    PaneState& p = w.panes[i];
    SanitizePane(p, settings_.screen_rows, settings_.screen_cols);
    layouts_[i].Refresh(store_.column_widths(), p.default_width);
    p.last_visible_column = static_cast<int16_t>(
        layouts_[i].FitFromLeft(p.first_visible_column, ScrollingWidth(p, layouts_[i])));
  }
}

RowRenderContext WorksheetDisplay::ContextFor(const PaneState& pane,
                                              const ColumnLayout& layout) const {
  RowRenderContext ctx;
  ctx.store = &store_;
  ctx.layout = &layout;
  ctx.colours = &screen_.colours();
  ctx.international = settings_.international ? settings_.international : &default_international_;
  ctx.hooks = &hooks_;
  ctx.default_format = static_cast<uint8_t>(pane.default_format & 0xFF);
  ctx.render.zero_blank = settings_.zero_blank;
  ctx.highlight_negative = settings_.highlight_negative;
  ctx.show_unprotected = store_.protection() || settings_.show_unprotected;
  ctx.pictures_as_blank = screen_.Graphics() || settings_.pictures_enabled;
  ctx.picture_colour = settings_.picture_colour;
  return ctx;
}

// --- Low-level writing ----------------------------------------------------------

void WorksheetDisplay::WriteRuns(std::string_view text, std::string_view attrs, int col, int row) {
  // Cuts the line into runs of equal attribute, one write for each: attributes A A B over the text
  // xyz give xy in A, then z in B two columns further on. The shorter of the two strings sets the
  // length.
  const size_t n = std::min(text.size(), attrs.size());
  size_t i = 0;
  while (i < n) {
    size_t j = i + 1;
    while (j < n && attrs[j] == attrs[i]) ++j;
    screen_.WriteAttr(text.substr(i, j - i), col + static_cast<int>(i), row,
                      static_cast<uint8_t>(attrs[i]));
    i = j;
  }
}

// Must run before the cells are recoloured, since it reads characters and attributes from the
// screen as they are at that moment.
void WorksheetDisplay::SaveOverlay(Overlay& overlay, int col, int row, int width) {
  const Video& video = screen_.machine().video();
  overlay.on = true;
  overlay.col = col;
  overlay.row = row;
  overlay.width = width;
  overlay.under.resize(static_cast<size_t>(std::max(width, 0)));
  for (int i = 0; i < width; ++i) overlay.under[static_cast<size_t>(i)] = video.At(col + i, row);
}

// Puts the saved cells back and marks the overlay off; one that is already off is left alone. It
// builds its text in line_text_ and line_attrs_, so it must not be called while a row is being
// composed there.
void WorksheetDisplay::RestoreOverlay(Overlay& overlay) {
  if (!overlay.on) return;
  overlay.on = false;
  line_text_.clear();
  line_attrs_.clear();
  for (const TextCell& cell : overlay.under) {
    line_text_.push_back(static_cast<char>(cell.ch));
    line_attrs_.push_back(static_cast<char>(cell.attr));
  }
  WriteRuns(line_text_, line_attrs_, overlay.col, overlay.row);
}

void WorksheetDisplay::PaintAttr(int col, int row, int width, uint8_t attr) {
  const Video& video = screen_.machine().video();
  line_text_.clear();
  for (int i = 0; i < width; ++i)
    line_text_.push_back(static_cast<char>(video.At(col + i, row).ch));
  screen_.WriteAttr(line_text_, col, row, attr);
}

// Forgets the overlays without restoring them, for use when the cells beneath are about to be
// redrawn. A thumb position of -1 means none is drawn, so UpdateThumbs will not erase an old one.
void WorksheetDisplay::DropOverlays() {
  pointer_.on = false;
  row_highlight_.on = false;
  column_highlight_.on = false;
  h_thumb_ = -1;
  v_thumb_ = -1;
}

// Only overlays that touch the given columns are dropped, so redrawing a row in one of two panes
// side by side leaves the pointer in the other intact.
void WorksheetDisplay::DropOverlaysOnRow(int row, int col_from, int col_to) {
  for (Overlay* o : {&pointer_, &row_highlight_, &column_highlight_}) {
    if (o->on && o->row == row && Overlaps(o->col, o->col + o->width - 1, col_from, col_to)) {
      o->on = false;
    }
  }
}

// --- Pane geometry -------------------------------------------------------------

int WorksheetDisplay::ScreenRowOf(const PaneState& pane, int sheet_row) {
  // Covers the scrolling part only, not frozen title rows. With top_row 10, 20 visible rows and
  // first_grid_row 2, sheet row 12 gives 4 and sheet row 30 gives -1.
  const int i = sheet_row - pane.top_row;
  if (i < 0 || i >= pane.visible_rows) return -1;
  return pane.first_grid_row + i;
}

// False when the column is not in the scrolling part; x and width are then not to be used. x
// counts from the screen edge, past the title columns. A column is cut at the grid edge: 9 wide
// but starting 66 into a grid of 72, it gets width 6.
bool WorksheetDisplay::ColumnSpan(const PaneState& pane, const ColumnLayout& layout, int column,
                                  int& x, int& width) {
  if (column < pane.first_visible_column || column > pane.last_visible_column) return false;
  const int grid_x = pane.GridTextColumn();
  x = grid_x + TitleColumnsWidth(pane, layout) + layout.Span(pane.first_visible_column, column);
  width = std::min(layout.Width(column), grid_x + pane.grid_width - x);
  return width > 0;
}

// --- Drawing a pane ------------------------------------------------------------

void WorksheetDisplay::DrawPaneRow(const PaneState& pane, const ColumnLayout& layout,
                                   int screen_row, int sheet_row) {
  // The line starts 7 columns left of the grid origin. With origin 7 and a grid of 72, the row
  // field takes columns 0 to 5, the cells 6 to 77 and the separator 78, which leaves 79 to the
  // frame.
  const ColourTable& colours = screen_.colours();
  const char value_attr = static_cast<char>(colours.Attr(Colour::kValue));
  line_text_.clear();
  line_attrs_.clear();
  if (settings_.border_on) {
    // Row numbers start again at 1 on every sheet page: with 100 rows to a page, sheet_row 250
    // shows 51. The page length is held at 1 or more to keep the division valid.
    const int page = std::max(settings_.page_length, 1);
    line_text_.push_back(kRowMark);
    line_text_ += RightAlignedNumber(sheet_row % page + 1, 4);
    line_text_.push_back(kVertical);
    line_attrs_.assign(kRowFieldWidth, static_cast<char>(colours.Attr(Colour::kBorder)));
  } else {
    line_text_.push_back(kVertical);
    line_text_.append(kRowFieldWidth - 1, ' ');
    line_attrs_.assign(kRowFieldWidth, value_attr);
  }
  const RowRenderContext ctx = ContextFor(pane, layout);
  const int title_width = TitleColumnsWidth(pane, layout);
  if (title_width > 0) {
    RenderRow(ctx, sheet_row, pane.first_title_column,
              pane.first_title_column + pane.title_columns - 1, title_width, false, row_buffer_);
    line_text_ += row_buffer_.text;
    line_attrs_ += row_buffer_.attrs;
  }
  RenderRow(ctx, sheet_row, pane.first_visible_column, pane.last_visible_column,
            pane.grid_width - title_width, true, row_buffer_);
  line_text_ += row_buffer_.text;
  line_attrs_ += row_buffer_.attrs;
  // The column after the grid separates it from the frame or the next pane.
  line_text_.push_back(' ');
  line_attrs_.push_back(value_attr);
  screen_.SetMark(settings_.grid_mark);
  WriteRuns(line_text_, line_attrs_, pane.grid_origin_column - 7, screen_row);
  screen_.SetMark(false);
}

void WorksheetDisplay::DrawColumnLetters(const PaneState& pane, const ColumnLayout& layout) {
  const int row = pane.ColumnLetterRow();
  if (row < 0) return;
  const ColourTable& colours = screen_.colours();
  const int grid_width = pane.grid_width;
  const int left = pane.grid_origin_column - 7;
  if (!settings_.border_on) {
    std::string line(1, kTopLeft);
    line.append(static_cast<size_t>(grid_width + kRowFieldWidth), kHorizontal);
    line.push_back(kTopRight);
    screen_.WriteAttr(line, left, row, colours.Attr(Colour::kValue));
    return;
  }
  const int page = std::max(settings_.page_length, 1);
  // The bracket is six characters, as wide as the row field below, and shows the page of the top
  // row as letters: with 100 rows to a page, top_row 250 gives page index 2.
  line_text_.assign(1, '[');
  line_text_ += Pad(ColumnLetters(pane.top_row / page), -3);
  line_text_ += " ]";
  line_attrs_.assign(kRowFieldWidth, static_cast<char>(colours.Attr(Colour::kCursor)));
  line_text_.append(static_cast<size_t>(grid_width), static_cast<char>(settings_.dot_line_char));
  line_attrs_.append(static_cast<size_t>(grid_width),
                     static_cast<char>(colours.Attr(Colour::kBorder)));
  line_text_.push_back(' ');
  line_attrs_.push_back(static_cast<char>(colours.Attr(Colour::kValue)));

  // Each column: the separator on its last character, the letters right-
  // aligned (or centred) in the characters before it.
  auto place = [&](int column, int x) {
    // For a column 9 wide at x 0 the separator goes to 8, leaving room for 8 characters: a single
    // letter lands at 7 when right-aligned and at 3 when centred. Text positions add the six
    // characters of the bracket.
    const int w = layout.Width(column);
    if (w <= 0 || x >= grid_width) return;
    if (x + w - 1 < grid_width) {
      line_text_[static_cast<size_t>(kRowFieldWidth + x + w - 1)] =
          static_cast<char>(settings_.separator_char);
    }
    std::string letters = ColumnLetters(column);
    const int room = w - 1;
    if (room <= 0) return;
    if (static_cast<int>(letters.size()) > room) letters.erase(0, letters.size() - room);
    const int length = static_cast<int>(letters.size());
    const int at = x + (settings_.centre_letters ? (room - length) / 2 : room - length);
    for (int i = 0; i < length && at + i < grid_width; ++i) {
      line_text_[static_cast<size_t>(kRowFieldWidth + at + i)] = letters[static_cast<size_t>(i)];
    }
  };
  const int title_width = TitleColumnsWidth(pane, layout);
  for (int i = 0; i < pane.title_columns; ++i) {
    const int column = pane.first_title_column + i;
    if (column >= kColumnCount) break;
    const int x = layout.Span(pane.first_title_column, column);
    if (x >= title_width) break;
    place(column, x);
  }
  // Title columns cut at the grid edge must not show letters of the
  // scrolling part underneath them.
  for (int column = pane.first_visible_column; column <= pane.last_visible_column; ++column) {
    place(column, title_width + layout.Span(pane.first_visible_column, column));
  }
  WriteRuns(line_text_, line_attrs_, left, row);
}

void WorksheetDisplay::DrawPane(const PaneState& pane, const ColumnLayout& layout,
                                bool /*current_window*/) {
  DrawColumnLetters(pane, layout);
  for (int i = 0; i < pane.title_rows; ++i) {
    DrawPaneRow(pane, layout, pane.first_grid_row - pane.title_rows + i, pane.first_title_row + i);
  }
  for (int i = 0; i < pane.visible_rows; ++i) {
    const int sheet_row = pane.top_row + i;
    if (sheet_row >= kRowCount) break;
    DrawPaneRow(pane, layout, pane.first_grid_row + i, sheet_row);
  }
}

void WorksheetDisplay::DrawFrame(const WindowRecord& window, int number, bool current) {
  const ColourTable& colours = screen_.colours();
  const uint8_t attr = colours.Attr(settings_.border_on ? Colour::kBorder : Colour::kValue);
  const int left = window.left - 7;
  const int right = window.right;
  std::string line;
  if (settings_.border_on) {
    line = " (" + RightAlignedNumber(number, 2) + ")";
    line.push_back(kVertical);
    line.push_back(kLeftHalf);
    line += Pad(settings_.worksheet_name, 12);
    line.push_back(kRowMark);
  } else {
    line.push_back(kBottomLeft);
    line.append(kFrameLabelWidth, kHorizontal);
  }
  // Filled or cut to right - left characters, then one corner, so the line ends exactly in the
  // right frame column. From 0 to 79 that is 79 characters plus the corner; in a narrow window the
  // label is cut.
  if (static_cast<int>(line.size()) < right - left) {
    line.append(static_cast<size_t>(right - left) - line.size(), kHorizontal);
  }
  line.resize(static_cast<size_t>(std::max(right - left, 0)));
  line.push_back(kBottomRight);
  screen_.WriteAttr(line, left, window.bottom, attr);
  screen_.WriteAttr(std::string(1, kTopRight), right, window.top - 1, attr);
  for (int row = window.top; row < window.bottom; ++row) {
    screen_.WriteAttr(std::string(1, kVertical), right, row, attr);
  }
  if (current && settings_.border_on) DrawScrollBars(window);
}

void WorksheetDisplay::DrawScrollBars(const WindowRecord& window) {
  const uint8_t attr = screen_.colours().Attr(Colour::kScroll);
  // The frame label ends at left + 12 and the bar starts at left + 14. With left 7 and right 79
  // the bar is 55 long and covers columns 21 to 75.
  const int h_length = window.right - window.left - 17;
  if (h_length > 0) {
    screen_.WriteAttr(ScrollBarText(h_length, settings_.hscroll_char, kArrowLeft, kArrowRight),
                      window.left + 14, window.bottom, attr);
  }
  const int v_length = window.bottom - window.top - 3;
  const std::string bar = ScrollBarText(v_length, settings_.vscroll_char, kArrowUp, kArrowDown);
  for (int i = 0; i < static_cast<int>(bar.size()); ++i) {
    screen_.WriteAttr(std::string_view(&bar[static_cast<size_t>(i)], 1), window.right,
                      window.top + i, attr);
  }
  h_thumb_ = -1;
  v_thumb_ = -1;
}

// Moves the thumbs to match the pointer's place within the used part of the sheet. Each is written
// only when its position changed; the old spot is first refilled with the bar character in the bar
// colour.
void WorksheetDisplay::UpdateThumbs() {
  if (!settings_.border_on) return;
  const WindowRecord& w = windows_.current();
  const PaneState& p = w.active();
  const CellRef extent = store_.used_extent();
  const uint8_t bar_attr = screen_.colours().Attr(Colour::kScroll);
  const uint8_t thumb_attr = screen_.colours().Attr(Colour::kCursor);
  const char thumb = static_cast<char>(settings_.point_char);

  const int h_length = w.right - w.left - 17;
  const int h_offset = ThumbOffset(p.pointer_column, extent.column, h_length);
  const int h_col = h_offset < 0 ? -1 : w.left + 14 + h_offset;
  if (h_col != h_thumb_) {
    const char fill = static_cast<char>(settings_.hscroll_char);
    if (h_thumb_ >= 0) screen_.WriteAttr(std::string_view(&fill, 1), h_thumb_, w.bottom, bar_attr);
    if (h_col >= 0) screen_.WriteAttr(std::string_view(&thumb, 1), h_col, w.bottom, thumb_attr);
    h_thumb_ = h_col;
  }
  const int v_length = w.bottom - w.top - 3;
  const int v_offset = ThumbOffset(p.pointer_row, extent.row, v_length);
  const int v_row = v_offset < 0 ? -1 : w.top + v_offset;
  if (v_row != v_thumb_) {
    const char fill = static_cast<char>(settings_.vscroll_char);
    if (v_thumb_ >= 0) screen_.WriteAttr(std::string_view(&fill, 1), w.right, v_thumb_, bar_attr);
    if (v_row >= 0) screen_.WriteAttr(std::string_view(&thumb, 1), w.right, v_row, thumb_attr);
    v_thumb_ = v_row;
  }
}

void WorksheetDisplay::PaintInactivePointer(const PaneState& pane, const ColumnLayout& layout) {
  const int row = ScreenRowOf(pane, pane.pointer_row);
  int x = 0, width = 0;
  if (row < 0 || !ColumnSpan(pane, layout, pane.pointer_column, x, width)) return;
  PaintAttr(x, row, width, screen_.colours().Attr(Colour::kInActive));
}

// Works on a copy with layouts of its own, so the stored record keeps its values and layouts_,
// which belongs to the current window, is not disturbed.
void WorksheetDisplay::DrawWindowRecord(const WindowRecord& stored, int number, bool current) {
  WindowRecord w = stored;
  ColumnLayout layouts[2];
  const int panes = w.is_split() ? 2 : 1;
  for (int i = 0; i < panes; ++i) {
    SanitizePane(w.panes[i], settings_.screen_rows, settings_.screen_cols);
    layouts[i].Refresh(store_.column_widths(), w.panes[i].default_width);
    w.panes[i].last_visible_column = static_cast<int16_t>(layouts[i].FitFromLeft(
        w.panes[i].first_visible_column, ScrollingWidth(w.panes[i], layouts[i])));
  }
  if (panes == 2) DrawPane(w.panes[1], layouts[1], current);
  DrawPane(w.panes[0], layouts[0], current);
  if (!current) PaintInactivePointer(w.panes[0], layouts[0]);
  DrawFrame(w, number, current);
}

// --- Whole screen and window ---------------------------------------------------

bool WorksheetDisplay::LayoutCoversScreen() const {
  const WindowRecord& w = windows_.current();
  return windows_.count() == 1 && w.left <= 7 && w.top <= settings_.panel_lines &&
         w.right >= settings_.screen_cols - 1 && w.bottom >= settings_.fn_line_row - 1;
}

void WorksheetDisplay::FillBackground() {
  const std::string fill(static_cast<size_t>(settings_.screen_cols),
                         static_cast<char>(settings_.background_char));
  const uint8_t attr = screen_.colours().Attr(Colour::kBackGnd);
  for (int row = settings_.panel_lines; row < settings_.fn_line_row; ++row) {
    screen_.WriteAttr(fill, 0, row, attr);
  }
}

void WorksheetDisplay::RedrawScreen() {
  if (!CanDraw()) {
    window_stale_ = true;
    return;
  }
  ShowWait();
  Prepare();
  // The text buffer is only shown when the program next waits, so the screen
  // is composed in place: nobody sees a partial frame.
  if (!LayoutCoversScreen()) FillBackground();
  // Cleared before the windows are drawn, because a window's column letters can share a row with
  // the panel.
  for (int i = 0; i < settings_.panel_lines; ++i) ClearPanelLine(settings_.panel_row + i);
  panel_valid_ = false;
  windows_.StoreWindow(windows_.current_number());
  const int count = windows_.count();
  const int current = windows_.current_number();
  // Goes round from the window after the current one: with 3 windows and number 2 current, k 1
  // gives 3 and k 2 gives 1. The current window is drawn last, by RedrawWindow, so it lies on top.
  for (int k = 1; k < count; ++k) {
    const int n = (current - 1 + k) % count + 1;
    DrawWindowRecord(windows_.window(n), n, false);
  }
  DrawStatusLine();
  DrawFunctionKeyLine();
  RedrawWindow();
}

void WorksheetDisplay::RedrawWindow() {
  if (!CanDraw()) {
    window_stale_ = true;
    return;
  }
  Prepare();
  // The cells under the overlays are about to change; restoring them later would bring old text
  // back, so they are forgotten rather than restored.
  DropOverlays();
  Mouse& mouse = screen_.machine().mouse();
  mouse.Hide();
  WindowRecord& w = windows_.current();
  if (w.is_split()) DrawPane(w.other(), layouts_[1], true);
  DrawPane(w.active(), layouts_[0], true);
  if (hooks_.draw_pictures) hooks_.draw_pictures();
  DrawFrame(w, windows_.current_number(), true);
  mouse.Show();
  // Cleared before DrawPointer, which would otherwise find the window stale and call RedrawWindow
  // again without end.
  window_stale_ = false;
  DrawPointer();
}

// Redraws one sheet row wherever it shows, frozen or scrolling, in either pane. A stale window is
// redrawn whole instead, since its other rows are out of date too.
void WorksheetDisplay::RedrawRow(int row) {
  if (!CanDraw() || row < 0 || row >= kRowCount) return;
  if (window_stale_) {
    RedrawWindow();
    return;
  }
  Prepare();
  WindowRecord& w = windows_.current();
  bool touched = row == pane().pointer_row;
  if (touched) panel_valid_ = false;
  const int panes = w.is_split() ? 2 : 1;
  for (int i = 0; i < panes; ++i) {
    const PaneState& p = w.panes[i];
    const int from = p.grid_origin_column - 7;
    const int to = p.GridTextColumn() + p.grid_width;
    auto draw_at = [&](int screen_row) {
      for (const Overlay* o : {&pointer_, &row_highlight_}) {
        if (o->on && o->row == screen_row && Overlaps(o->col, o->col + o->width - 1, from, to)) {
          touched = true;
        }
      }
      DropOverlaysOnRow(screen_row, from, to);
      DrawPaneRow(p, layouts_[i], screen_row, row);
    };
    if (row >= p.first_title_row && row < p.first_title_row + p.title_rows) {
      draw_at(p.first_grid_row - p.title_rows + (row - p.first_title_row));
    }
    const int screen_row = ScreenRowOf(p, row);
    if (screen_row >= 0) draw_at(screen_row);
  }
  if (touched) {
    DrawPointer();
  } else {
    RepaintPictures();
  }
}

void WorksheetDisplay::RepaintPictures() {
  if (hooks_.pictures_listed && hooks_.draw_pictures && hooks_.pictures_listed()) {
    hooks_.draw_pictures();
  }
}

// Redraws the cell's row, then the rows above and below if they hold a boxed blank in the same
// column. A default format stands for the pane's own default, so that is looked up before the test
// for a box.
void WorksheetDisplay::RedrawCell(CellRef cell) {
  if (!cell.IsValid()) return;
  RedrawRow(cell.row);
  // A boxed blank's junction depends on the cells above and below it.
  for (int row : {cell.row - 1, cell.row + 1}) {
    if (row < 0 || row >= kRowCount) continue;
    const BlockHandle record = store_.FindCell(CellRef{cell.column, static_cast<int16_t>(row)});
    if (record != 0 && store_.KindOfRecord(record) == CellKind::kBlank) {
      uint8_t format = store_.FormatOf(record) & format_byte::kFormatBits;
      if (format == format_byte::kDefault)
        format = pane().default_format & format_byte::kFormatBits;
      if (format == format_byte::kBox) RedrawRow(row);
    }
  }
}

// --- The cell pointer ------------------------------------------------------------

void WorksheetDisplay::DrawPanelLine() {
  if (!CanDrawPanel()) return;
  const CellRef cell = CurrentCell();
  const InternationalSettings& intl =
      settings_.international ? *settings_.international : default_international_;
  const std::string text =
      ControlPanelText(store_, cell, settings_.page_length, hooks_.formula_text, intl);
  screen_.WriteAttr(Pad(text, settings_.screen_cols), 0, settings_.panel_row,
                    screen_.colours().Attr(Colour::kValue));
  panel_valid_ = true;
  panel_cell_ = cell;
}

void WorksheetDisplay::DrawPointer() {
  if (!CanDraw()) return;
  if (window_stale_) {
    // RedrawWindow ends by calling DrawPointer, so there is nothing left to do.
    RedrawWindow();
    return;
  }
  Prepare();
  screen_.HideCursor();
  const PaneState& p = pane();
  const ColumnLayout& layout = layouts_[0];
  const ColourTable& colours = screen_.colours();
  const int row = ScreenRowOf(p, p.pointer_row);
  int x = 0, width = 0;
  const bool visible = row >= 0 && ColumnSpan(p, layout, p.pointer_column, x, width);

  bool repainted = false;
  // An overlay in the wrong place is put back first, then the new cells are saved and coloured.
  // The order matters: where old and new places overlap, saving first would store highlighted
  // cells as if they were the sheet's own.
  auto place = [&](Overlay& o, bool show, int col, int at_row, int w, Colour colour) {
    if (o.on && (!show || o.col != col || o.row != at_row || o.width != w)) {
      RestoreOverlay(o);
      repainted = true;
    }
    if (show && !o.on) {
      SaveOverlay(o, col, at_row, w);
      PaintAttr(col, at_row, w, colours.Attr(colour));
      repainted = true;
    }
  };
  place(pointer_, visible, x, row, width, Colour::kCursor);
  const bool border = settings_.border_on;
  place(row_highlight_, border && row >= 0, p.grid_origin_column - 7, row, kRowFieldWidth,
        Colour::kPointer);
  place(column_highlight_, border && visible && p.ColumnLetterRow() >= 0, x, p.ColumnLetterRow(),
        width, Colour::kPointer);
  // Pictures lie over the cells: the pointer does not paint over them.
  if (repainted) RepaintPictures();
  UpdateThumbs();
  if (!panel_valid_ || !(panel_cell_ == CurrentCell())) DrawPanelLine();
  if (visible) {
    settings_.pointer_screen_col = x;
    settings_.pointer_screen_row = row;
    settings_.pointer_width = width;
    // GotoXY counts from 1, x and row from 0. With x 6 and width 9 the cursor goes to column 11,
    // the middle of the cell.
    screen_.GotoXY(x + width / 2 + 1, row + 1);
  }
  screen_.ShowCursor();
}

CellRef WorksheetDisplay::CurrentCell() const {
  return CellRef{pane().pointer_column, pane().pointer_row};
}

// --- Moving the pointer ------------------------------------------------------------

void WorksheetDisplay::SyncOtherPane() {
  // Panes side by side share the rows: the other pane takes the top row and pointer row but keeps
  // its own pointer column. Panes one above the other share the columns instead and keep their
  // pointer rows. Without a split or synchronisation nothing happens.
  WindowRecord& w = windows_.current();
  if (!w.is_split() || !w.synchronised) return;
  const PaneState& a = w.active();
  PaneState& o = w.other();
  if (w.split_vertical) {
    o.top_row = a.top_row;
    SetPanePointer(o, o.pointer_column, a.pointer_row, layouts_[1], bounds_);
  } else {
    o.first_visible_column = a.first_visible_column;
    SetPanePointer(o, a.pointer_column, o.pointer_row, layouts_[1], bounds_);
  }
}

// Expects top_row to be changed already and delta to be the change, 1 or -1. The rows on the
// screen are shifted by one and only the row that came into view is drawn; a pane of one row has
// nothing to shift.
void WorksheetDisplay::ScrollPane(int index, int delta) {
  const PaneState& p = windows_.current().panes[index];
  const ColumnLayout& layout = layouts_[index];
  const int top = p.first_grid_row;
  const int bottom = p.first_grid_row + p.visible_rows - 1;
  const int left = std::max(p.grid_origin_column - 7, 0);
  const int right = std::min(p.GridTextColumn() + p.grid_width, screen_.columns() - 1);
  if (bottom > top) {
    screen_.SetWindow(left + 1, top + 1, right + 1, bottom + 1);
    if (delta > 0) {
      screen_.ScrollWindowUp();
    } else {
      screen_.ScrollWindowDown();
    }
    screen_.SetWindow(1, 1, screen_.columns(), screen_.max_row() + 1);
  }
  if (delta > 0) {
    DrawPaneRow(p, layout, bottom, p.top_row + p.visible_rows - 1);
  } else {
    DrawPaneRow(p, layout, top, p.top_row);
  }
  // The panel letters in the bracket follow the top row.
  const int page = std::max(settings_.page_length, 1);
  // top_row - delta is the previous top row. With 100 rows to a page, a step from 99 to 100
  // changes the page from 0 to 1 and the bracket must be rewritten; the column highlight saved
  // there is dropped with it.
  if ((p.top_row - delta) / page != p.top_row / page) {
    if (column_highlight_.on && column_highlight_.row == p.ColumnLetterRow()) {
      column_highlight_.on = false;
    }
    DrawColumnLetters(p, layout);
  }
}

// b0 and b1 are the active and the other pane as they were before the change. Comparing the first
// and last visible column and the top row picks the cheapest way to update the screen.
void WorksheetDisplay::AfterPointerChange(const PaneState& b0, const PaneState& b1) {
  const WindowRecord& w = windows_.current();
  const PaneState& a = w.active();
  const PaneState& o = w.other();
  const bool columns0 = a.first_visible_column != b0.first_visible_column ||
                        a.last_visible_column != b0.last_visible_column;
  const int rows0 = a.top_row - b0.top_row;
  const bool split = w.is_split();
  const bool columns1 = split && (o.first_visible_column != b1.first_visible_column ||
                                  o.last_visible_column != b1.last_visible_column);
  const int rows1 = split ? o.top_row - b1.top_row : 0;
  const bool scrolled = columns0 || columns1 || rows0 != 0 || rows1 != 0;
  if (!CanDraw()) {
    if (scrolled) window_stale_ = true;
    return;
  }
  if (!scrolled || window_stale_) {
    DrawPointer();
    return;
  }
  const bool pictures = hooks_.pictures_listed && hooks_.pictures_listed();
  // The short way holds only for single rows, as ScrollPane shifts by one. Moved columns change
  // every row, and listed pictures lie over the rows, so those cases redraw the window.
  if (!pictures && !columns0 && !columns1 && std::abs(rows0) <= 1 && std::abs(rows1) <= 1) {
    // One row out of the pane: scroll its rows and draw the new one.
    RestoreOverlay(pointer_);
    // Put back before scrolling, or the shift would carry the highlighted cells along. The column
    // highlight can stay, since the letter line is outside the scrolled rows.
    RestoreOverlay(row_highlight_);
    if (rows0 != 0) ScrollPane(0, rows0);
    if (rows1 != 0) ScrollPane(1, rows1);
    DrawPointer();
    return;
  }
  RedrawWindow();
}

// Returns false for a key that does not move the pointer, leaving it to the caller. The panes are
// copied after Prepare, so the later comparison sees only what the move changed and not a refit.
bool WorksheetDisplay::MovePointer(KeyCode key) {
  if (!IsMovementKey(key)) return false;
  Prepare();
  WindowRecord& w = windows_.current();
  const PaneState before0 = w.active();
  const PaneState before1 = w.other();
  const bool end_before = settings_.end_mode;
  const MoveContext ctx{store_, layouts_[0], bounds_, settings_.page_length};
  MovePanePointer(w.active(), key, settings_.end_mode, ctx);
  SyncOtherPane();
  if (settings_.end_mode != end_before) ShowEndIndicator();
  AfterPointerChange(before0, before1);
  return true;
}

void WorksheetDisplay::SetPointer(int column, int row) {
  Prepare();
  WindowRecord& w = windows_.current();
  const PaneState before0 = w.active();
  const PaneState before1 = w.other();
  SetPanePointer(w.active(), column, row, layouts_[0], bounds_);
  SyncOtherPane();
  AfterPointerChange(before0, before1);
}

int WorksheetDisplay::ColumnAtScreen(int screen_col) {
  Prepare();
  const PaneState& p = pane();
  const ColumnLayout& layout = layouts_[0];
  for (int column = p.first_visible_column; column <= p.last_visible_column; ++column) {
    int x = 0, width = 0;
    if (ColumnSpan(p, layout, column, x, width) && screen_col >= x && screen_col < x + width) {
      return column;
    }
  }
  return -1;
}

// Moves only if the place is a cell of the active pane's scrolling part; frozen titles count as
// outside. With top_row 10 and first_grid_row 2, screen row 5 gives sheet row 13.
bool WorksheetDisplay::MovePointerToScreen(int screen_col, int screen_row) {
  const PaneState& p = pane();
  int column = ColumnAtScreen(screen_col);
  int i = screen_row - p.first_grid_row;
  if (column < 0 || i < 0 || i >= p.visible_rows) return false;
  SetPointer(column, p.top_row + i);
  return true;
}

int WorksheetDisplay::ColumnWidth(int column) {
  Prepare();
  return layouts_[0].Width(column);
}

void WorksheetDisplay::ScrollRows(int n) {
  SetPointer(pane().pointer_column, pane().pointer_row + n);
}

// The active pane is the one at index 0, so switching exchanges the two records. layouts_ goes by
// index too, and Prepare must refit it before the pointer is set.
bool WorksheetDisplay::SwitchPane() {
  WindowRecord& w = windows_.current();
  if (!w.is_split()) return false;
  std::swap(w.panes[0], w.panes[1]);
  Prepare();
  SetPanePointer(w.active(), w.active().pointer_column, w.active().pointer_row, layouts_[0],
                 bounds_);
  RedrawWindow();
  return true;
}

// Freezes the rows above the pointer, the columns left of it, or both. The refusals come before
// the first title field is changed, so false leaves the titles as they were. Column titles must be
// cleared before new ones are set; row titles can be replaced.
bool WorksheetDisplay::FreezeTitles(bool rows, bool columns) {
  WindowRecord& w = windows_.current();
  if (w.is_split()) return false;
  Prepare();
  PaneState& p = w.active();
  const int k_rows = p.pointer_row - p.top_row;
  const int k_columns = p.pointer_column - p.first_visible_column;
  if (rows && (k_rows < 1 || k_rows > p.visible_rows - 1)) return false;
  if (columns && (k_columns < 1 || p.title_columns > 0)) return false;
  // With no titles yet, top_row 10, pointer_row 13, first_grid_row 2 and 20 visible rows, rows 10
  // to 12 are frozen: title_rows 3, first_grid_row 5, visible_rows 17, top_row 13. Title and
  // visible rows together stay 20.
  if (rows) {
    // Existing title rows go back to the scrolling part first.
    p.first_grid_row = static_cast<int16_t>(p.first_grid_row - p.title_rows);
    p.visible_rows = static_cast<int16_t>(p.visible_rows + p.title_rows);
    p.first_title_row = p.top_row;
    p.title_rows = static_cast<int16_t>(k_rows);
    p.first_grid_row = static_cast<int16_t>(p.first_grid_row + k_rows);
    p.visible_rows = static_cast<int16_t>(p.visible_rows - k_rows);
    p.top_row = p.pointer_row;
  }
  if (columns) {
    p.first_title_column = p.first_visible_column;
    p.title_columns = static_cast<int16_t>(k_columns);
    p.first_visible_column = p.pointer_column;
  }
  SetPanePointer(p, p.pointer_column, p.pointer_row, layouts_[0], bounds_);
  RedrawWindow();
  return true;
}

// Reverses FreezeTitles for the active pane and lets the view start at the first frozen row and
// column: 3 title rows with first_grid_row 5 and 17 visible rows become first_grid_row 2 and 20
// visible rows.
void WorksheetDisplay::ClearTitles() {
  PaneState& p = pane();
  if (p.title_rows > 0) {
    p.first_grid_row = static_cast<int16_t>(p.first_grid_row - p.title_rows);
    p.visible_rows = static_cast<int16_t>(p.visible_rows + p.title_rows);
    p.top_row = p.first_title_row;
    p.title_rows = 0;
  }
  if (p.title_columns > 0) {
    p.first_visible_column = p.first_title_column;
    p.title_columns = 0;
  }
  Prepare();
  SetPanePointer(p, p.pointer_column, p.pointer_row, layouts_[0], bounds_);
  RedrawWindow();
}

// --- Control panel -------------------------------------------------------------------

void WorksheetDisplay::ClearPanelLine(int row) {
  // Blanks the screen row it is given, not just a panel row: the status and function-key lines use
  // it when the border is off. Overlays on the row are forgotten because their cells are gone.
  if (!CanDraw() || !settings_.panel_updating) return;
  screen_.WriteAttr(std::string(static_cast<size_t>(settings_.screen_cols), ' '), 0, row,
                    screen_.colours().Attr(Colour::kValue));
  DropOverlaysOnRow(row, 0, settings_.screen_cols - 1);
  if (row == settings_.panel_row) panel_valid_ = false;
}

// Blanks the panel rows, then redraws the letters and corners that share them: with panel rows 0
// and 1, a window whose top is 2 has its corner on row 1. The current window comes last so that it
// wins where windows overlap.
void WorksheetDisplay::ClearControlPanel() {
  if (!CanDraw() || !settings_.panel_updating) return;
  const int first = settings_.panel_row;
  const int last = settings_.panel_row + settings_.panel_lines - 1;
  for (int row = first; row <= last; ++row) ClearPanelLine(row);
  panel_valid_ = false;
  // Column letters and frame corners that share the control panel's rows.
  Prepare();
  auto redraw_letters = [&](const WindowRecord& window, const ColumnLayout* layouts) {
    const int panes = window.is_split() ? 2 : 1;
    for (int i = 0; i < panes; ++i) {
      const PaneState& p = window.panes[i];
      if (p.ColumnLetterRow() < first || p.ColumnLetterRow() > last) continue;
      if (layouts) {
        DrawColumnLetters(p, layouts[i]);
      } else {
        ColumnLayout layout;
        layout.Refresh(store_.column_widths(), p.default_width);
        PaneState fitted = p;
        SanitizePane(fitted, settings_.screen_rows, settings_.screen_cols);
        fitted.last_visible_column = static_cast<int16_t>(
            layout.FitFromLeft(fitted.first_visible_column, ScrollingWidth(fitted, layout)));
        DrawColumnLetters(fitted, layout);
      }
    }
    if (window.top - 1 >= first && window.top - 1 <= last) {
      screen_.WriteAttr(
          std::string(1, kTopRight), window.right, window.top - 1,
          screen_.colours().Attr(settings_.border_on ? Colour::kBorder : Colour::kValue));
    }
  };
  for (int n = 1; n <= windows_.count(); ++n) {
    if (n != windows_.current_number()) redraw_letters(windows_.window(n), nullptr);
  }
  redraw_letters(windows_.current(), layouts_);
}

void WorksheetDisplay::ShowPanelText(std::string_view text) {
  if (!CanDraw() || !settings_.panel_updating) return;
  const int row = settings_.panel_row + 1;
  screen_.WriteAt(Pad(text, settings_.screen_cols), 0, row);
  DropOverlaysOnRow(row, 0, settings_.screen_cols - 1);
}

// --- Status and function-key lines -------------------------------------------------------

void WorksheetDisplay::ShowModeIndicator(std::string_view text) {
  // The text is kept even when nothing can be drawn, so DrawStatusLine can show it later. With
  // indicator_attr_set_ false the colour is looked up at each drawing and follows a changed colour
  // table.
  indicator_text_ = std::string(text);
  indicator_attr_set_ = false;
  if (!CanDrawPanel()) return;
  screen_.WriteAttr(ModeIndicatorBox(text), settings_.indicator_col - 1, settings_.indicator_row,
                    screen_.colours().Attr(Colour::kMenuBk));
}

void WorksheetDisplay::ShowModeIndicator(std::string_view text, uint8_t attr) {
  indicator_text_ = std::string(text);
  indicator_attr_ = attr;
  indicator_attr_set_ = true;
  if (!CanDrawPanel()) return;
  screen_.WriteAttr(ModeIndicatorBox(text), settings_.indicator_col - 1, settings_.indicator_row,
                    attr);
}

// Does not touch indicator_text_, so the next status line drawn with the border on replaces the
// wait box by the former indicator.
void WorksheetDisplay::ShowWait() {
  if (!CanDrawPanel()) return;
  screen_.WriteAttr(ModeIndicatorBox(kWaitIndicator), settings_.indicator_col - 1,
                    settings_.indicator_row, settings_.error_attr);
}

void WorksheetDisplay::ShowMemoryGauge() {
  if (!CanDrawPanel()) return;
  MemoryManager& memory = store_.memory();
  const bool short_of_memory = memory.MemoryShort() || store_.errors().out_of_memory();
  screen_.WriteAttr(MemoryGaugeText(memory.TotalFree(), settings_.memory_total, short_of_memory),
                    kMemoryGaugeColumn, settings_.indicator_row,
                    screen_.colours().Attr(Colour::kBottom));
}

void WorksheetDisplay::ShowLockKeys(uint8_t shift_flags, bool insert_mode) {
  shift_flags_ = shift_flags;
  insert_mode_ = insert_mode;
  if (!CanDrawPanel()) return;
  screen_.WriteAttr(LockKeysText(shift_flags, insert_mode), kLockKeysColumn,
                    settings_.indicator_row, screen_.colours().Attr(Colour::kBottom));
}

void WorksheetDisplay::ShowEndIndicator() {
  if (!CanDrawPanel()) return;
  screen_.WriteAttr(EndIndicatorText(settings_.end_mode), kEndIndicatorColumn,
                    settings_.indicator_row, screen_.colours().Attr(Colour::kBottom));
}

void WorksheetDisplay::ShowClock(std::string_view text) {
  clock_text_ = std::string(text);
  if (!CanDrawPanel()) return;
  screen_.WriteAttr(text, settings_.screen_cols - kClockFromRight, settings_.indicator_row,
                    screen_.colours().Attr(Colour::kBottom));
}

// Rebuilds the line from kept state: the base text first, then the gauge and indicators over it,
// since the base is laid out for the full width and would cover them. With the border off the line
// is blank.
void WorksheetDisplay::DrawStatusLine() {
  if (!CanDraw()) return;
  if (!settings_.border_on) {
    ClearPanelLine(settings_.indicator_row);
    return;
  }
  if (!settings_.panel_updating) return;
  screen_.WriteAttr(StatusLineText(settings_.manual_recalc, settings_.recalc_fixed,
                                   settings_.protection_unlocked, settings_.screen_cols),
                    0, settings_.indicator_row, screen_.colours().Attr(Colour::kBottom));
  ShowMemoryGauge();
  ShowEndIndicator();
  ShowLockKeys(shift_flags_, insert_mode_);
  if (!clock_text_.empty()) ShowClock(clock_text_);
  // Copied because ShowModeIndicator assigns to indicator_text_ and then reads its argument again,
  // which must not point into that string.
  const std::string text = indicator_text_;
  if (indicator_attr_set_) {
    ShowModeIndicator(text, indicator_attr_);
  } else {
    ShowModeIndicator(text);
  }
}

// The labels are laid out before the drawing test, so fn_labels_ matches the settings even when
// nothing is drawn.
void WorksheetDisplay::DrawFunctionKeyLine() {
  fn_labels_ = LayoutFunctionKeys(settings_.function_key_line, settings_.screen_cols);
  if (!CanDraw()) return;
  if (!settings_.border_on) {
    ClearPanelLine(settings_.fn_line_row);
    return;
  }
  screen_.WriteAttr(FunctionKeyLineText(fn_labels_, settings_.screen_cols), 0,
                    settings_.fn_line_row, screen_.colours().Attr(Colour::kFnLine));
}

}  // namespace planix
