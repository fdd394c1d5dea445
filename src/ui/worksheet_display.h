// The worksheet display: the control panel line, the windows onto the sheet
// (each with one or two panes), column letters and row numbers, the cells,
// the cell pointer, the scroll bars, the function-key line and the status
// line; and the cursor keys of READY and POINT mode.
//
// Redraw is incremental. The display remembers what it put over the drawn
// sheet (the pointer cell, the highlighted row number and column letters,
// the scroll-bar thumbs) together with the screen cells beneath, so a pointer
// move puts back the old cells and draws the new ones; a move of one row out
// of the pane scrolls the pane's rows and draws the one new row; only a
// change of the column scroll or a jump redraws the window. Anything that
// redraws a row or a window forgets the overlays it covered.
//
// Screen layout on 25 x 80 (rows and columns 0-based):
//   row 0      control panel line 0   " A1: contents"
//   row 1      prompts and menus; also the first window's column letters
//   rows 2-21  row numbers (columns 0-5) and the grid (columns 6-77)
//   row 22     the window's bottom frame with the horizontal scroll bar
//   row 23     the function-key line
//   row 24     the status line
//   column 79  the right frame with the vertical scroll bar
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video.h"
#include "store/cell_ref.h"
#include "ui/key_codes.h"
#include "ui/status_line.h"
#include "ui/window_record.h"
#include "ui/worksheet_display_layout.h"
#include "ui/worksheet_display_row.h"
#include "commands/job_services.h"
#include "ui/worksheet_display_settings.h"

namespace planix {

class CellStore;
class KeyInput;
class TextScreen;

inline constexpr std::string_view kReadyIndicator = " READY!";

class WorksheetDisplay {
 public:
  WorksheetDisplay(TextScreen& screen, CellStore& store, DisplaySettings& settings);
  WorksheetDisplay(const WorksheetDisplay&) = delete;
  WorksheetDisplay& operator=(const WorksheetDisplay&) = delete;

  DisplayHooks& hooks() { return hooks_; }
  WindowSet& windows() { return windows_; }
  const WindowSet& windows() const { return windows_; }
  // The active pane of the current window.
  PaneState& pane() { return windows_.current().active(); }
  const PaneState& pane() const { return windows_.current().active(); }
  PointerBounds& pointer_bounds() { return bounds_; }
  DisplaySettings& settings() { return settings_; }

  // One window fitted to the screen geometry of the settings (a new sheet).
  void ResetLayout();
  // Routes the idle services of the key reader here: lock-key indicators,
  // the clock, and the redraw after screen blanking.
  void ConnectKeyInput(KeyInput& keys);

  // --- Drawing ----------------------------------------------------------------

  // Everything: all windows, frames, control panel, status and function-key
  // lines, then the pointer. "# WAIT #" shows while it works; the mode
  // indicator shown before comes back at the end.
  void RedrawScreen();
  // The current window: both panes, frame, scroll bars, pictures, pointer.
  void RedrawWindow();
  // The cell pointer of the current pane, its row number and column letters,
  // the thumbs, panel line 0 and the hardware cursor. Draws only what
  // changed since the last call.
  void DrawPointer();
  // The same, under the name the ready loop uses.
  void DrawCellPointer() { DrawPointer(); }
  // A sheet row wherever a pane of the current window shows it.
  void RedrawRow(int row);
  // The row of a cell, and the boxed blanks just above and below it.
  void RedrawCell(CellRef cell);
  // The text the screen shows is no longer what the display drew (a pop-up
  // was drawn over it and not restored): the next DrawPointer() redraws
  // the window.
  void InvalidateWindow() { window_stale_ = true; }

  // --- Pointer ----------------------------------------------------------------

  // One cursor key (the table in cursor_movement.h). Returns false for a key
  // that is not a movement key, which then has no effect. Redraws what the
  // move changed.
  bool MovePointer(KeyCode key);
  // The same, under the name the ready loop uses.
  bool MoveCursor(KeyCode key) { return MovePointer(key); }
  // Clamps (column, row), makes it the pointer, scrolls and redraws as needed.
  void SetPointer(int column, int row);
  // The pointer n rows down (up for n < 0).
  void ScrollRows(int n);
  // Mouse support: the sheet column under a screen column of the active
  // pane's grid (scrolling part), or -1; the pointer moved to the cell under
  // a screen position (nothing when it lies outside the grid).
  int ColumnAtScreen(int screen_col);
  bool MovePointerToScreen(int screen_col, int screen_row);
  // The width a column shows with in the active pane, and the pane's grid
  // width (the most a column-width drag may give).
  int ColumnWidth(int column);
  int WindowWidth() const { return pane().grid_width; }
  CellRef CurrentCell() const;
  // F6: the other pane of a split window becomes the active one (the two
  // PaneState blocks are exchanged). False when the window is not split.
  bool SwitchPane();
  // Freezes the rows above and/or the columns left of the pointer (within
  // the pane's view) as titles. False, with nothing changed, when the window
  // is split, the pointer is on the first visible row (column), or title
  // columns already exist.
  bool FreezeTitles(bool rows, bool columns);
  // Gives the title rows and columns back to the scrolling part.
  void ClearTitles();

  // --- Control panel ------------------------------------------------------------

  // Blanks the control panel lines and redraws the column letters that lie
  // in them; panel line 0 is redrawn by the next DrawPointer().
  void ClearControlPanel();
  void ClearPanelLine(int row);
  // A prompt text on the line below panel line 0, padded to the screen
  // width, in the current text attribute.
  void ShowPanelText(std::string_view text);

  // --- Status and function-key lines ----------------------------------------------

  // "│" + text padded to 8 + "│" at IndicatorCol - 1 of IndicatorRow; the
  // text is remembered and comes back after a full redraw.
  void ShowModeIndicator(std::string_view text);
  void ShowModeIndicator(std::string_view text, uint8_t attr);
  const std::string& mode_indicator() const { return indicator_text_; }
  // "# WAIT #" in ErrorAttr (not remembered as the indicator).
  void ShowWait();
  void ShowMemoryGauge();
  void ShowLockKeys(uint8_t shift_flags, bool insert_mode);
  void ShowEndIndicator();
  void ShowClock(std::string_view text);
  void DrawStatusLine();
  void DrawFunctionKeyLine();
  // Where each label of the function-key line stands (mouse clicks).
  const std::vector<FunctionKeyLabel>& function_key_labels() const { return fn_labels_; }

 private:
  // Something drawn over the sheet and the cells it covers.
  struct Overlay {
    bool on = false;
    int col = 0;
    int row = 0;
    int width = 0;
    std::vector<TextCell> under;
  };

  void Prepare();
  RowRenderContext ContextFor(const PaneState& pane, const ColumnLayout& layout) const;
  bool CanDraw() const { return settings_.screen_updating; }
  bool CanDrawPanel() const {
    return settings_.screen_updating && settings_.panel_updating && settings_.border_on;
  }

  // Drawing pieces.
  void DrawWindowRecord(const WindowRecord& window, int number, bool current);
  void DrawPane(const PaneState& pane, const ColumnLayout& layout, bool current_window);
  void DrawColumnLetters(const PaneState& pane, const ColumnLayout& layout);
  void DrawPaneRow(const PaneState& pane, const ColumnLayout& layout, int screen_row,
                   int sheet_row);
  void DrawFrame(const WindowRecord& window, int number, bool current);
  void DrawScrollBars(const WindowRecord& window);
  void PaintInactivePointer(const PaneState& pane, const ColumnLayout& layout);
  void WriteRuns(std::string_view text, std::string_view attrs, int col, int row);
  void ScrollPane(int index, int delta);
  void FillBackground();
  bool LayoutCoversScreen() const;
  // The pictures over the sheet again, after cells were drawn over them.
  void RepaintPictures();
  void DrawPanelLine();

  // Pointer geometry: screen row of a sheet row in the pane's scrolling part
  // (-1 when not shown), and the visible screen span of a scrolling column.
  static int ScreenRowOf(const PaneState& pane, int sheet_row);
  static bool ColumnSpan(const PaneState& pane, const ColumnLayout& layout, int column, int& x,
                         int& width);

  void SaveOverlay(Overlay& overlay, int col, int row, int width);
  void RestoreOverlay(Overlay& overlay);
  void PaintAttr(int col, int row, int width, uint8_t attr);
  void DropOverlays();
  void DropOverlaysOnRow(int row, int col_from, int col_to);
  void UpdateThumbs();
  void SyncOtherPane();
  void AfterPointerChange(const PaneState& before_active, const PaneState& before_other);

  TextScreen& screen_;
  CellStore& store_;
  DisplaySettings& settings_;
  DisplayHooks hooks_;
  WindowSet windows_;
  PointerBounds bounds_;
  ColumnLayout layouts_[2];  // panes 0 and 1 of the current window
  InternationalSettings default_international_;
  RenderedRow row_buffer_;
  std::string line_text_;
  std::string line_attrs_;

  bool window_stale_ = true;
  Overlay pointer_;
  Overlay row_highlight_;
  Overlay column_highlight_;
  int h_thumb_ = -1;  // screen column of the drawn horizontal thumb
  int v_thumb_ = -1;  // screen row of the drawn vertical thumb
  bool panel_valid_ = false;
  CellRef panel_cell_;

  std::string indicator_text_{kReadyIndicator};
  uint8_t indicator_attr_ = 0;
  bool indicator_attr_set_ = false;
  uint8_t shift_flags_ = 0;
  bool insert_mode_ = true;
  std::string clock_text_;
  std::vector<FunctionKeyLabel> fn_labels_;
};

}  // namespace planix
