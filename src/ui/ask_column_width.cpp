// The interactive column width of Prompts: Right and Left change the width
// one character at a time, the column's edge can be dragged on its heading
// line, a typed number is evaluated; the width shows as a bar over the
// column's heading.
#include <algorithm>
#include <cmath>
#include <string>

#include "formula/formula_engine.h"
#include "store/cell_store.h"
#include "ui/colour_table.h"
#include "ui/key_input.h"
#include "ui/prompt.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"
#include "ui/worksheet_display_layout.h"

namespace planix {

namespace {

constexpr uint8_t kBarChar = 177;     // ▒
constexpr uint8_t kLeftMark = 0x11;   // ◄
constexpr uint8_t kRightMark = 0x10;  // ►
constexpr int kDragReach = 4;         // a press further from the column ends the command
constexpr int kDragPollMs = 20;

}  // namespace

// The screen column where `column` starts on its pane's heading line, and
// the characters of it shown there; -1 when the column is not in view.
int Prompts::HeadingColumn(int column, int& width) const {
  const PaneState& pane = display_.pane();
  ColumnLayout layout;
  layout.Refresh(engine_.store().column_widths(), pane.default_width);
  const int grid_x = pane.GridTextColumn();
  const int grid_end = grid_x + pane.grid_width;
  const int title_width = TitleColumnsWidth(pane, layout);
  int x = -1;
  if (pane.title_columns > 0 && column >= pane.first_title_column &&
      column < pane.first_title_column + pane.title_columns) {
    x = grid_x + layout.Span(pane.first_title_column, column);
  } else if (column >= pane.first_visible_column) {
    const int last = layout.FitFromLeft(pane.first_visible_column, ScrollingWidth(pane, layout));
    if (column <= last) x = grid_x + title_width + layout.Span(pane.first_visible_column, column);
  }
  if (x < 0 || x >= grid_end) return -1;
  width = std::min(layout.Width(column), grid_end - x);
  return x;
}

void Prompts::DrawWidthBar(int column, int width, int /*max_width*/) {
  const DisplaySettings& settings = display_.settings();
  if (!settings.screen_updating) return;
  const int panel_row = settings.panel_row;
  std::string prompt(kColumnWidthPrompt);
  if (settings_.show_width_number) prompt += Pad(std::to_string(width), -3);
  if (settings.panel_updating) {
    screen_.WriteAttr(Pad(prompt, settings.screen_cols), 0, panel_row,
                      screen_.colours().Attr(Colour::kValue));
  }
  int shown = 0;
  const int x = HeadingColumn(column, shown);
  const int row = display_.pane().ColumnLetterRow();
  if (x < 0 || row < 0) return;
  std::string bar;
  if (shown >= 2) {
    bar.push_back(static_cast<char>(kLeftMark));
    bar.append(static_cast<size_t>(shown - 2), static_cast<char>(kBarChar));
    bar.push_back(static_cast<char>(kRightMark));
  } else if (shown == 1) {
    bar.push_back(static_cast<char>(kBarChar));
  } else {
    // A hidden column: its place between its neighbours.
    bar.push_back(static_cast<char>(kRightMark));
  }
  screen_.WriteAttr(bar, x, row, screen_.colours().Attr(Colour::kCursor));
}

bool Prompts::AdjustColumnWidth(int column, int start_width, int max_width,
                                const std::function<void(int width)>& apply) {
  max_width = std::max(max_width, 0);
  int width = std::clamp(start_width, 0, max_width);
  auto change = [&](int wanted) {
    wanted = std::clamp(wanted, 0, max_width);
    if (wanted == width) return;
    width = wanted;
    if (apply) apply(width);
  };
  auto finish = [&](bool done) {
    command_done_ = done;
    display_.ClearPanelLine(display_.settings().panel_row);
    display_.RedrawWindow();
    return done;
  };
  Machine& machine = screen_.machine();
  while (true) {
    DrawWidthBar(column, width, max_width);
    const KeyCode key = keys_.ReadKeyCode();
    switch (key) {
      case key::kRight:
        change(width + 1);
        continue;
      case key::kLeft:
        change(width - 1);
        continue;
      case key::kEnter:
        return finish(true);
      case key::kEsc:
        return finish(false);
      case key::kGoto: {
        if (!keys_.LeftButton()) continue;
        int shown = 0;
        const int x = HeadingColumn(column, shown);
        const int col = keys_.MouseCol();
        if (x < 0 || col < x - kDragReach || col > x + std::max(width, 1) - 1 + kDragReach) {
          keys_.WaitButtonsReleased();
          return finish(true);
        }
        if (keys_.MouseRow() != display_.pane().ColumnLetterRow()) {
          keys_.WaitButtonsReleased();
          continue;
        }
        // The column's last character follows the pointer.
        while (keys_.LeftButton()) {
          int ignored = 0;
          const int start = HeadingColumn(column, ignored);
          if (start >= 0) {
            change(keys_.MouseCol() - start + 1);
            DrawWidthBar(column, width, max_width);
          }
          machine.IdleWait(kDragPollMs);
        }
        continue;
      }
      default:
        break;
    }
    if (key < 32) continue;
    double typed = width;
    if (!AskNumber(kColumnWidthPrompt, typed, key)) continue;
    change(static_cast<int>(std::round(std::clamp(typed, 0.0, static_cast<double>(max_width)))));
    return finish(true);
  }
}

}  // namespace planix
