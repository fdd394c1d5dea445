// Pointing at a range with the cell pointer: the POINT mode of cell entry
// and the range prompts.
//
// PointRange(options) shows its indicator (" Refer", or " POINT" for cell
// entry), writes the prompt and after it the reference pointed so far,
// padded to 16, and moves the pointer until the range is accepted:
//
//   movement keys      the pointer moves as in READY mode, End included
//   "."                unanchored: anchors at the pointer; anchored: the
//                      pointer goes to the next corner of the range (the
//                      column and the row are swapped with the anchor's in
//                      turn)
//   8 Backspace        drops the anchor and puts the pointer back where
//                      pointing started
//   24 F4              steps the "$" signs: A1 -> $A$1 -> A$1 -> $A1 -> A1
//   26 F6              the other pane of the window
//   3 F9, 13 Enter     accept
//   27 ESC             anchored: drops the anchor; unanchored: cancel
//   6 left button      unanchored: anchors at the clicked cell and the range
//                      follows the mouse while the button is held;
//                      anchored: a long click (more than 5 ticks) drags
//                      afresh, a short one accepts
//   other printable    cell entry: pointing ends and the key goes back to
//                      the edit line; prompts: the address is typed on the
//                      prompt line, upper-cased and parsed (a range name or
//                      CURSOR is accepted); a bad one beeps and is asked
//                      again
//
// While anchored, the range is shown in the "Cursor" colour. At the end the
// pane is as it was before pointing (pointer and scroll position), in the
// pane where pointing started; RangeAnchor and RangeEnd hold the ordered
// corners and RangeText the reference text ("A4", "$B$2..C7", a name).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/cell_ref.h"
#include "ui/key_codes.h"
#include "ui/pane_state.h"

namespace planix {

class CellStore;
class ColumnLayout;
class EditLine;
class KeyInput;
class TextScreen;
class WorksheetDisplay;

inline constexpr std::string_view kReferIndicator = " Refer";
inline constexpr std::string_view kPointIndicator = " POINT";

struct PointOptions {
  std::string prompt;  // written before the reference
  int column = 0;      // screen column of the prompt (0-based)
  int row = 1;         // screen row of the prompt line (0-based)
  // Start anchored: at `start` when it is a valid range (anchor its first
  // corner, pointer its second), otherwise at the pointer.
  bool anchored = false;
  std::optional<RangeRef> start;
  KeyCode first_key = key::kNone;  // acted on before the first key is read
  bool from_entry = false;         // POINT mode of cell entry
  std::string_view indicator = kReferIndicator;
};

struct PointHooks {
  // An upper-case range name -> its range (typed answers).
  std::function<std::optional<RangeRef>(std::string_view name)> range_of_name;
};

class RangePointer {
 public:
  RangePointer(KeyInput& keys, TextScreen& screen, WorksheetDisplay& display, CellStore& store,
               EditLine& edit_line);
  RangePointer(const RangePointer&) = delete;
  RangePointer& operator=(const RangePointer&) = delete;

  PointHooks& hooks() { return hooks_; }

  // Returns the key that ended pointing: 13 (accepted, also after F9 or a
  // short click), 27 (cancelled), or in cell entry the printable key that is
  // handed back to the edit line.
  KeyCode PointRange(const PointOptions& options);

  // CommandDone: pointing did not end with ESC.
  bool command_done() const { return command_done_; }
  CellRef range_anchor() const { return range_anchor_; }
  CellRef range_end() const { return range_end_; }
  RangeRef range() const { return RangeRef::Of(range_anchor_, range_end_); }
  const std::string& range_text() const { return range_text_; }
  // AbsoluteFlags: bit 0 column absolute, bit 1 row absolute.
  int absolute_flags() const { return absolute_flags_; }

 private:
  struct Span {
    int first = 0;
    int last = -1;
  };

  bool HandleKey(KeyCode key, const PointOptions& options, bool& anchored, bool& accepted,
                 KeyCode& ending);
  bool TypedAddress(KeyCode key, const PointOptions& options, bool& accepted);
  void Mouse(bool& anchored, bool& accepted);
  void FollowMouse();
  std::optional<CellRef> CellAtMouse();
  void SwapCorner();
  void DrawLine(const PointOptions& options);
  std::string AddressText(CellRef cell) const;
  void UpdateText(bool anchored);
  void Highlight(std::optional<RangeRef> range);
  void PaintRow(int row, int first_column, int last_column, const ColumnLayout& layout);
  void RestorePane();
  CellRef Pointer() const;

  KeyInput& keys_;
  TextScreen& screen_;
  WorksheetDisplay& display_;
  CellStore& store_;
  EditLine& edit_line_;
  PointHooks hooks_;

  CellRef range_anchor_;
  CellRef range_end_;
  std::string range_text_;
  int absolute_flags_ = 0;
  bool command_done_ = false;

  PaneState start_pane_;
  bool pane_switched_ = false;
  bool swap_rows_next_ = false;
  bool typed_ = false;               // the range came from a typed answer
  std::optional<RangeRef> painted_;  // normalized
};

}  // namespace planix
