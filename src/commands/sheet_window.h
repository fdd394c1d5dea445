// What the worksheet commands need of the window on the sheet: the cell
// pointer, the window's global format and width, and redrawing. The screen
// layer implements it (ui/dialogue_impl.h).
#pragma once

#include <cstdint>

#include "store/cell_ref.h"

namespace planix {

class SheetWindow {
 public:
  virtual ~SheetWindow() = default;

  // The cell pointer of the current pane.
  virtual CellRef CurrentCell() const = 0;
  // Moves the cell pointer there, scrolling as needed.
  virtual void GoTo(CellRef cell) = 0;
  // The cells the pointer may reach (the whole sheet unless a mode narrows
  // it; an unset range gives the whole sheet back).
  virtual void SetPointerBounds(RangeRef bounds) { (void)bounds; }

  // The window's global format: the FormatByte cells of format 7Fh show with.
  virtual uint8_t GlobalFormat() const = 0;
  virtual void SetGlobalFormat(uint8_t format) = 0;
  // The window's global column width (columns whose width byte is 255).
  virtual int GlobalWidth() const = 0;
  virtual void SetGlobalWidth(int width) = 0;
  // Characters the current pane has for sheet columns.
  virtual int WindowWidth() const = 0;
  // Rows per panel (8192: no panels).
  virtual int PageLength() const = 0;

  // Column widths changed: positions recomputed, the pointer kept in view,
  // the window redrawn.
  virtual void ColumnWidthsChanged() = 0;
  virtual void RedrawWindow() = 0;
  virtual void RedrawScreen() = 0;
  // A long loop has reached `cell`: its address on the status row.
  virtual void ShowProgress(CellRef cell) = 0;
  // The loop is over: the status row as it was.
  virtual void EndProgress() = 0;
  // A picture anchored in the sheet was removed: the pictures are rebuilt.
  virtual void PicturesChanged() = 0;
  // One window laid out for a new worksheet.
  virtual void ResetWindows() = 0;
  // A retrieve has run (the window records are the file's, or the user's
  // after a failure): the screen redrawn as they stand.
  virtual void WindowsReloaded() = 0;
  // The control panel's prompt lines cleared, as after a menu closes.
  virtual void ClearControlPanel() = 0;

  // A full-screen view (graph view, preview, the text editor, a picture)
  // takes the whole screen: the idle loop draws no clock or lock-key marks
  // into it until it is given back, which redraws the sheet. Views nest.
  virtual void TakeScreen() = 0;
  virtual void GiveBackScreen() = 0;
};

// Holds the screen for a full-screen view for the lifetime of a scope.
class FullScreenView {
 public:
  explicit FullScreenView(SheetWindow& window) : window_(window) { window_.TakeScreen(); }
  ~FullScreenView() { window_.GiveBackScreen(); }
  FullScreenView(const FullScreenView&) = delete;
  FullScreenView& operator=(const FullScreenView&) = delete;

 private:
  SheetWindow& window_;
};

}  // namespace planix
