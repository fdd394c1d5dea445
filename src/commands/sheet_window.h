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
  // The error beep: a command that had nothing to do says so.
  virtual void Beep() = 0;
};

}  // namespace planix
