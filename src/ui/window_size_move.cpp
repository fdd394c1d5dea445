// Sizing and moving a window with an outline on the screen.
#include <algorithm>
#include <string>

#include "commands/config_block.h"
#include "platform/machine.h"
#include "store/cell_store.h"
#include "ui/colour_table.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/text_screen.h"
#include "ui/window_commands.h"
#include "ui/window_services.h"
#include "ui/worksheet_display.h"

namespace planix {

namespace {

constexpr char kSizeMoveCorner = static_cast<char>(0xFE);  // ■ at the moving corner
constexpr std::string_view kSizeMoveHelp = "                 : Keys = UP. DN. LT. RT. HOME. END";

// The outline's rectangle (0-based, inclusive).
struct SizeMoveRect {
  int left, top, right, bottom;
};

// In size mode the top left corner stays put and x, y is the bottom right one; window.left less 7
// takes in the row numbers, window.top less 1 the column letters. In move mode x, y is the top
// right corner: x 60, y 3, width 40 and height 10 give left 20, top 3, right 60, bottom 13.
SizeMoveRect SizeMoveRectOf(const WindowOutline& o, const WindowRecord& w) {
  if (o.size_mode) return {w.left - 7, w.top - 1, o.x, o.y};
  return {o.x - o.width, o.y, o.x, o.y + o.height};
}

// A single-line outline (no fill); the cells beneath are kept by the
// screen's save stack for the whole dialogue.
void SizeMoveDrawOutline(TextScreen& screen, const SizeMoveRect& r, const WindowOutline& o,
                         uint8_t attr) {
  // Clamped at zero because a rectangle one column wide gives -1, which the cast to size_t would
  // turn into a huge length.
  const int width = std::max(r.right - r.left - 1, 0);
  const std::string horizontal(static_cast<size_t>(width), static_cast<char>(0xC4));
  screen.WriteAttr(std::string(1, static_cast<char>(0xDA)) + horizontal +
                       std::string(1, static_cast<char>(0xBF)),
                   r.left, r.top, attr);
  screen.WriteAttr(std::string(1, static_cast<char>(0xC0)) + horizontal +
                       std::string(1, static_cast<char>(0xD9)),
                   r.left, r.bottom, attr);
  for (int row = r.top + 1; row < r.bottom; ++row) {
    screen.WriteAttr(std::string(1, static_cast<char>(0xB3)), r.left, row, attr);
    screen.WriteAttr(std::string(1, static_cast<char>(0xB3)), r.right, row, attr);
  }
  // Written last, so the mark replaces the line corner already drawn at x, y.
  screen.WriteAttr(std::string(1, kSizeMoveCorner), o.x, o.y, attr);
}

}  // namespace

// Tracks the outline until Enter, ESC or the release of the button, and changes the window record
// only afterwards. Every new position is clamped before it is shown, so the last one shown is also
// the one applied.
void SizeOrMoveWindow(WindowServices& services, const ColumnWidths& widths, bool size_mode,
                      bool by_keyboard) {
  TextScreen& screen = services.screen;
  WorksheetDisplay& display = services.display;
  KeyInput& keys = services.keys;
  const WindowScreen geometry = services.Geometry();
  WindowRecord& window = display.windows().current();
  ColumnLayout layout;
  layout.Refresh(widths, window.active().default_width);
  WindowOutline outline = WinLayoutStartOutline(window, size_mode, geometry);
  WinLayoutClampOutline(outline, window, layout, geometry);

  Mouse& mouse = screen.machine().mouse();
  mouse.Hide();
  const uint8_t menu_attr = screen.colours().Attr(Colour::kMenuBk);
  const uint8_t outline_attr = screen.colours().Attr(Colour::kBorder);
  const int panel_row = display.settings().panel_row;
  screen.WriteAttr(Pad(kSizeMoveHelp, geometry.cols), 0, panel_row + 1, menu_attr);
  // Saved after the help line is written, so each restore during the dialogue brings that line
  // back together with the sheet and removes only the old outline and label.
  screen.SaveRect(0, 0, geometry.cols, geometry.rows);
  int shown_x = -1, shown_y = -1;
  auto show = [&] {
    // A key that the clamp cancels leaves the position unchanged, and the screen is not repainted
    // for it.
    if (outline.x == shown_x && outline.y == shown_y) return;
    screen.RestoreRect(false);
    const std::string label = std::string(size_mode ? " SIZE" : " MOVE") + ":( " +
                              std::to_string(outline.x + 1) + ":" +
                              std::to_string(outline.y + 1) + ")  ";
    screen.WriteAttr(label, 0, 0, menu_attr);
    SizeMoveDrawOutline(screen, SizeMoveRectOf(outline, window), outline, outline_attr);
    shown_x = outline.x;
    shown_y = outline.y;
  };
  show();
  if (by_keyboard) {
    while (true) {
      const KeyCode key = keys.ReadKeyCode();
      if (key == key::kEnter || key == key::kEsc) break;
      switch (key) {
        case key::kRight: ++outline.x; break;
        case key::kLeft: --outline.x; break;
        case key::kDown: ++outline.y; break;
        case key::kUp: --outline.y; break;
        case key::kHome: outline.x = 0; outline.y = 1; break;
        case key::kEnd:
          outline.x = geometry.cols - 1;
          outline.y = geometry.MaxRow() - 2;
          break;
        default: break;
      }
      WinLayoutClampOutline(outline, window, layout, geometry);
      show();
    }
  } else {
    // If the button is already up on entry, the loop does not run and the clamped starting outline
    // is applied.
    while (keys.LeftButton()) {
      outline.x = keys.MouseCol();
      outline.y = keys.MouseRow();
      WinLayoutClampOutline(outline, window, layout, geometry);
      show();
      screen.machine().IdleWait(20);
    }
  }
  screen.RestoreRect(true);
  // The saved screen is taken off first. window refers to the working copy, so the result is also
  // stored in the array before WindowsChanged redraws from the window set.
  WinLayoutApplyOutline(window, outline, geometry);
  display.windows().StoreWindow(display.windows().current_number());
  mouse.Show();
  display.ClearControlPanel();
  services.WindowsChanged();
}

MenuAfter SizeWindowCommand(CommandContext& context) {
  if (context.window_services) {
    SizeOrMoveWindow(*context.window_services, context.store.column_widths(), true, true);
  }
  return MenuAfter::kStay;
}

MenuAfter MoveWindowCommand(CommandContext& context) {
  if (context.window_services) {
    SizeOrMoveWindow(*context.window_services, context.store.column_widths(), false, true);
  }
  return MenuAfter::kStay;
}

}  // namespace planix
