// Everything typed entry needs, built and wired once: the edit line, range
// pointing, the store-as-typed services and cell entry itself. The shell
// owns one and calls cell_entry().EnterCell(key) from the ready loop; the
// prompts use edit_line() and pointer(); commands store through store().
//
// Wiring done here: F9 on the edit line evaluates through the formula
// engine; F1 "@" lists the engine's functions; typed range answers look up
// range names through the engine's name hooks; entries into cells of format
// 7Fh see the pane's default format; failures beep until the shell attaches
// the error box (store().hooks().show_error).
#pragma once

#include "ui/cell_entry.h"
#include "ui/edit_line.h"
#include "ui/point_mode.h"
#include "commands/store_entry.h"

namespace planix {

class ErrorState;
class FormulaEngine;
class KeyInput;
class TextScreen;
class WorksheetDisplay;

class CellEntryServices {
 public:
  CellEntryServices(KeyInput& keys, TextScreen& screen, WorksheetDisplay& display,
                    FormulaEngine& engine, ErrorState& errors);
  CellEntryServices(const CellEntryServices&) = delete;
  CellEntryServices& operator=(const CellEntryServices&) = delete;

  EditLine& edit_line() { return edit_line_; }
  RangePointer& pointer() { return pointer_; }
  EntryStore& store() { return store_; }
  CellEntry& cell_entry() { return entry_; }

 private:
  EditLine edit_line_;
  RangePointer pointer_;
  EntryStore store_;
  CellEntry entry_;
};

}  // namespace planix
