/*
 * Lets the user point at a cell or a range with keys, mouse or a typed address. PointRange runs
 * the loop: HandleKey acts on one key, then the text, the highlight, the cell pointer and the
 * prompt line are brought up to date before the next key is read. While pointing, the range lies
 * between range_anchor_ and the display's pointer. The highlight is painted over the display's own
 * output, so it is taken off before the pane is switched. At the end the starting pane is put back
 * and the corners are left in order.
 */
#include "ui/point_mode.h"

#include <algorithm>

#include "platform/machine.h"
#include "store/cell_store.h"
#include "ui/cell_entry.h"
#include "ui/colour_table.h"
#include "ui/edit_line.h"
#include "ui/key_input.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"
#include "ui/worksheet_display_layout.h"

namespace planix {

namespace {

constexpr int kRangeTextWidth = 16;
constexpr uint32_t kLongClickTicks = 5;

CellRef Ref(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

char PointModeUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

RangePointer::RangePointer(KeyInput& keys, TextScreen& screen, WorksheetDisplay& display,
                           CellStore& store, EditLine& edit_line)
    : keys_(keys), screen_(screen), display_(display), store_(store), edit_line_(edit_line) {}

CellRef RangePointer::Pointer() const {
  return display_.CurrentCell();
}

std::string RangePointer::AddressText(CellRef cell) const {
  return CellAddressText(cell, (absolute_flags_ & 1) != 0, (absolute_flags_ & 2) != 0,
                         display_.settings().page_length);
}

// Without an anchor set, range_anchor_ follows the pointer, so the range is a single cell.
void RangePointer::UpdateText(bool anchored) {
  range_end_ = Pointer();
  if (!anchored) range_anchor_ = range_end_;
  range_text_ = anchored ? AddressText(range_anchor_) + ".." + AddressText(range_end_)
                         : AddressText(range_end_);
}

void RangePointer::DrawLine(const PointOptions& options) {
  const DisplaySettings& settings = display_.settings();
  if (!settings.screen_updating || !settings.panel_updating) return;
  const int width = std::max(settings.screen_cols - 1 - options.column, 1);
  std::string line = options.prompt + Pad(range_text_, kRangeTextWidth);
  // A long entry shows its end, where the reference goes.
  const size_t used = options.prompt.size() + range_text_.size();
  // The padding is not counted, so blanks alone never push the prompt out. With a width of 70, a
  // prompt of 60 and a text of 14, the first 4 characters go.
  if (used > static_cast<size_t>(width)) line.erase(0, used - static_cast<size_t>(width));
  screen_.WriteAttr(Pad(line, width), options.column, options.row,
                    screen_.colours().Attr(Colour::kValue));
}

// Reads back the characters already on the screen and writes them again in the cursor colour, so
// the row must have been drawn before.
void RangePointer::PaintRow(int row, int first_column, int last_column,
                            const ColumnLayout& layout) {
  const PaneState& pane = display_.pane();
  int screen_row = -1;
  if (row >= pane.top_row && row < pane.top_row + pane.visible_rows) {
    screen_row = pane.first_grid_row + (row - pane.top_row);
  } else if (pane.title_rows > 0 && row >= pane.first_title_row &&
             row < pane.first_title_row + pane.title_rows) {
    screen_row = pane.first_grid_row - pane.title_rows + (row - pane.first_title_row);
  }
  if (screen_row < 0) return;
  const Video& video = screen_.machine().video();
  const uint8_t attr = screen_.colours().Attr(Colour::kCursor);
  const int grid_x = pane.GridTextColumn();
  const int title_width = TitleColumnsWidth(pane, layout);
  std::string chars;
  auto paint = [&](int x, int width) {
    if (width <= 0) return;
    chars.clear();
    for (int i = 0; i < width; ++i)
      chars.push_back(static_cast<char>(video.At(x + i, screen_row).ch));
    screen_.WriteAttr(chars, x, screen_row, attr);
  };
  for (int c = std::max<int>(first_column, pane.first_title_column);
       pane.title_columns > 0 && c <= last_column &&
       c < pane.first_title_column + pane.title_columns;
       ++c) {
    const int span = layout.Span(pane.first_title_column, c);
    paint(grid_x + span, std::min(layout.Width(c), title_width - span));
  }
  const int last_visible =
      layout.FitFromLeft(pane.first_visible_column, ScrollingWidth(pane, layout));
  for (int c = std::max<int>(first_column, pane.first_visible_column);
       c <= std::min(last_column, last_visible); ++c) {
    const int x = grid_x + title_width + layout.Span(pane.first_visible_column, c);
    // The last column may be cut by the grid edge: with text from column 6 and a grid width of 72,
    // a column starting at 72 gets at most 6 characters.
    paint(x, std::min(layout.Width(c), grid_x + pane.grid_width - x));
  }
}

// The display knows nothing of a highlighted range, so the range is painted
// over what it drew: rows that lose highlighted cells are drawn afresh, then
// every row of the range is painted again (moving the pointer or scrolling
// may have drawn cells of it in their own colours).
void RangePointer::Highlight(std::optional<RangeRef> range) {
  // The comparisons below need the first corner above and left of the last, while the anchor may
  // lie below or right of the pointer.
  if (range) range = range->Normalized();
  const PaneState& pane = display_.pane();
  // Only rows on the screen matter: the title rows and the scrolling rows.
  auto for_shown_rows = [&pane](const RangeRef& r, auto&& f) {
    const int spans[2][2] = {{pane.first_title_row, pane.first_title_row + pane.title_rows - 1},
                             {pane.top_row, pane.top_row + pane.visible_rows - 1}};
    for (const auto& span : spans) {
      const int from = std::max<int>({r.first_row, span[0], 0});
      const int to = std::min<int>({r.last_row, span[1], kRowCount - 1});
      for (int row = from; row <= to; ++row) f(row);
    }
  };
  if (painted_) {
    const RangeRef old = *painted_;
    for_shown_rows(old, [&](int row) {
      // Going from A1..C3 to A1..D2 keeps rows 1 and 2 and redraws row 3; going to A1..B3 redraws
      // all three, since column C loses its highlight.
      const bool kept = range && row >= range->first_row && row <= range->last_row &&
                        range->first_column <= old.first_column &&
                        range->last_column >= old.last_column;
      if (!kept) display_.RedrawRow(row);
    });
  }
  painted_ = range;
  if (!range) return;
  ColumnLayout layout;
  layout.Refresh(store_.column_widths(), display_.pane().default_width);
  for_shown_rows(*range,
                 [&](int row) { PaintRow(row, range->first_column, range->last_column, layout); });
}

void RangePointer::RestorePane() {
  PaneState& now = display_.pane();
  // If nothing has scrolled, moving the pointer is enough; otherwise the whole saved pane is
  // copied back and the window redrawn.
  if (now.top_row == start_pane_.top_row &&
      now.first_visible_column == start_pane_.first_visible_column) {
    display_.SetPointer(start_pane_.pointer_column, start_pane_.pointer_row);
    return;
  }
  now = start_pane_;
  display_.RedrawWindow();
}

// The pointer exchanges columns and rows with the anchor in turn, so four calls go round the
// range: with anchor A1 and pointer C5, the pointer goes to A5, A1, C1 and back to C5.
void RangePointer::SwapCorner() {
  const CellRef p = Pointer();
  CellRef next = p;
  if (swap_rows_next_) {
    next.row = range_anchor_.row;
    range_anchor_.row = p.row;
  } else {
    next.column = range_anchor_.column;
    range_anchor_.column = p.column;
  }
  swap_rows_next_ = !swap_rows_next_;
  display_.SetPointer(next.column, next.row);
}

std::optional<CellRef> RangePointer::CellAtMouse() {
  const int col = keys_.MouseCol();
  const int row = keys_.MouseRow();
  const PaneState& pane = display_.pane();
  if (row < pane.first_grid_row || row >= pane.first_grid_row + pane.visible_rows)
    return std::nullopt;
  const int sheet_row = pane.top_row + (row - pane.first_grid_row);
  ColumnLayout layout;
  layout.Refresh(store_.column_widths(), pane.default_width);
  const int title_width = TitleColumnsWidth(pane, layout);
  int x = pane.GridTextColumn() + title_width;
  if (col < x || col >= pane.GridTextColumn() + pane.grid_width) return std::nullopt;
  // With text from column 6, no frozen titles, A shown first and widths of 9, screen column 20
  // passes A (6 to 14) and falls in B (15 to 23).
  for (int c = pane.first_visible_column; c < kColumnCount; ++c) {
    const int width = layout.Width(c);
    if (col < x + width) return Ref(c, sheet_row);
    x += width;
    if (x >= pane.GridTextColumn() + pane.grid_width) break;
  }
  return std::nullopt;
}

// Tracks a drag until the button is released; the anchor must be set before the call. Off the
// cells the pointer keeps its last place. The prompt line is not drawn here but by PointRange
// afterwards.
void RangePointer::FollowMouse() {
  Machine& machine = screen_.machine();
  while (keys_.LeftButton()) {
    if (std::optional<CellRef> cell = CellAtMouse(); cell && !(*cell == Pointer())) {
      display_.SetPointer(cell->column, cell->row);
      UpdateText(true);
      Highlight(range());
      display_.DrawCellPointer();
    }
    machine.IdleWait(20);
  }
}

// The first click on a cell sets the anchor, and dragging stretches the range. Once there is an
// anchor, a short click accepts wherever the mouse is, while a longer press on a cell starts the
// range afresh.
void RangePointer::Mouse(bool& anchored, bool& accepted) {
  const std::optional<CellRef> cell = CellAtMouse();
  if (!anchored) {
    if (!cell) return;
    display_.SetPointer(cell->column, cell->row);
    anchored = true;
    range_anchor_ = Pointer();
    FollowMouse();
    return;
  }
  keys_.WaitWhileLeftDown(kLongClickTicks);
  if (!keys_.LeftButton()) {
    accepted = true;
    return;
  }
  if (!cell) return;
  display_.SetPointer(cell->column, cell->row);
  range_anchor_ = Pointer();
  FollowMouse();
}

bool RangePointer::TypedAddress(KeyCode key, const PointOptions& options, bool& accepted) {
  std::string text;
  edit_line_.set_cursor(0);
  edit_line_.set_edit_mode(false);
  const int column = options.column + static_cast<int>(options.prompt.size());
  while (true) {
    const KeyCode end = edit_line_.Run(text, column, options.row, key);
    key = key::kNone;
    if (end == key::kEsc) break;
    if (end != key::kEnter) continue;
    std::string upper = text;
    for (char& c : upper) c = PointModeUpper(c);
    std::optional<RangeRef> found;
    // An address is tried first, then CURSOR, then the range names, so a name that also reads as a
    // valid address is never looked up.
    const ParsedRange parsed = ParseRangeAddress(upper, display_.settings().page_length);
    if (parsed.status == AddressStatus::kOk) {
      found = parsed.range();
    } else if (upper == "CURSOR") {
      found = RangeRef::Of(Pointer());
    } else if (hooks_.range_of_name) {
      found = hooks_.range_of_name(upper);
    }
    if (found && found->IsValid()) {
      range_anchor_ = found->First();
      range_end_ = found->Last();
      range_text_ = upper;
      accepted = true;
      // Tells PointRange to leave this range and text alone; it would otherwise replace them with
      // the pointer's.
      typed_ = true;
      break;
    }
    // Asked again with the rejected text offered: a typed key replaces it,
    // a movement key (in edit mode, within the text) or Enter keeps it.
    keys_.ErrorBeep();
    edit_line_.set_edit_mode(true);
    edit_line_.set_cursor(static_cast<int>(text.size()));
    key = keys_.ReadKeyCode();
    if (!KeepsOfferedAnswer(key, keys_.LeftButton())) text.clear();
  }
  edit_line_.set_edit_mode(false);
  return accepted;
}

// Returns true when pointing is over, with the key to report in ending; false sends PointRange on
// to redraw and read another key.
bool RangePointer::HandleKey(KeyCode key, const PointOptions& options, bool& anchored,
                             bool& accepted, KeyCode& ending) {
  switch (key) {
    case key::kNone:
      return false;
    case '.':
      if (!anchored) {
        anchored = true;
        range_anchor_ = Pointer();
        swap_rows_next_ = false;
      } else {
        SwapCorner();
      }
      return false;
    case key::kBackspace:
      Highlight(std::nullopt);
      anchored = false;
      RestorePane();
      range_anchor_ = Pointer();
      return false;
    case key::kAbs:
      // Adding 3 modulo 4 counts down: 0, 3, 2, 1, 0, that is both flags, the second alone, the
      // first alone, none.
      absolute_flags_ = (absolute_flags_ + 3) & 3;
      return false;
    case key::kWindow:
      // Taken off first, as Highlight redraws rows of the current pane. A second switch cancels
      // the first in pane_switched_.
      Highlight(std::nullopt);
      if (display_.SwitchPane()) pane_switched_ = !pane_switched_;
      return false;
    case key::kCalc:
    case key::kEnter:
      ending = key::kEnter;
      return true;
    case key::kEsc:
      // The first ESC only drops the anchor and leaves the pointer where it is; the next one
      // cancels.
      if (anchored) {
        Highlight(std::nullopt);
        anchored = false;
        return false;
      }
      ending = key::kEsc;
      return true;
    case key::kGoto:
      if (!keys_.LeftButton()) return false;  // F5 means nothing here
      Mouse(anchored, accepted);
      if (accepted) {
        ending = key::kEnter;
        return true;
      }
      return false;
    default:
      break;
  }
  if (display_.MoveCursor(key)) return false;
  if (key < 32) return false;
  // Here a character ends the pointing and goes back to the caller, for instance a '+' after a
  // reference.
  if (options.from_entry) {
    ending = key;
    return true;
  }
  Highlight(std::nullopt);
  if (TypedAddress(key, options, accepted)) {
    ending = key::kEnter;
    return true;
  }
  return false;
}

KeyCode RangePointer::PointRange(const PointOptions& options) {
  const std::string saved_indicator = display_.mode_indicator();
  display_.ShowModeIndicator(options.indicator);
  // Saved before the pointer moves to options.start, so that RestorePane returns to where the user
  // was.
  start_pane_ = display_.pane();
  pane_switched_ = false;
  swap_rows_next_ = false;
  absolute_flags_ = 0;
  painted_.reset();
  typed_ = false;
  bool anchored = false;
  if (options.anchored) {
    anchored = true;
    if (options.start && options.start->IsValid()) {
      range_anchor_ = options.start->First();
      display_.SetPointer(options.start->last_column, options.start->last_row);
    } else {
      range_anchor_ = Pointer();
    }
  }

  bool accepted = false;
  KeyCode ending = key::kEnter;
  KeyCode key = options.first_key;
  while (!HandleKey(key, options, anchored, accepted, ending)) {
    UpdateText(anchored);
    Highlight(anchored ? std::optional<RangeRef>(range()) : std::nullopt);
    display_.DrawCellPointer();
    // After the pointer: the display may have painted its column letters
    // over the prompt line, which shares a row with them.
    DrawLine(options);
    key = keys_.ReadKeyCode();
  }
  // A typed answer has set the range and its text already.
  if (!typed_) UpdateText(anchored);
  Highlight(std::nullopt);
  // start_pane_ belongs to the pane in which pointing began, so that pane must be current again
  // before RestorePane.
  if (pane_switched_) display_.SwitchPane();
  pane_switched_ = false;
  // range_text_ keeps the order in which the corners were pointed out; only the cells are put in
  // order.
  const RangeRef ordered = range().Normalized();
  range_anchor_ = ordered.First();
  range_end_ = ordered.Last();
  RestorePane();
  display_.ShowModeIndicator(saved_indicator);
  command_done_ = ending != key::kEsc;
  return ending;
}

}  // namespace planix
