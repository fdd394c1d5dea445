// The message box of Prompts: a frame in the "Bottom" colour centred on the
// screen from row 5, its first line in "MenuFr".
#include <algorithm>

#include "ui/colour_table.h"
#include "ui/prompt.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

namespace {

constexpr int kBoxMinWidth = 40;
constexpr int kMessageBoxTop = 5;
constexpr int kMaxBoxLines = 15;
constexpr int kMessageCentreFlag = 256;  // Pad(): a width of 256 + n centres in n

}  // namespace

MessageBoxGeometry MessageBoxPlace(int text_length, int lines, int screen_cols) {
  MessageBoxGeometry g;
  // The frame takes a column on each side.
  const int widest = std::max(screen_cols - 2, 1);
  g.width = std::clamp(std::max(text_length + 4, kBoxMinWidth), 1, widest);
  g.left = std::max((screen_cols - g.width) / 2, 1);
  if (g.left + g.width > screen_cols - 1) g.left = std::max(screen_cols - 1 - g.width, 1);
  g.top = kMessageBoxTop;
  g.bottom = kMessageBoxTop + std::clamp(lines, 0, kMaxBoxLines) + 1;
  return g;
}

void Prompts::ShowMessageBox(int line, std::string_view text) {
  const DisplaySettings& settings = display_.settings();
  const ColourTable& colours = screen_.colours();
  if ((line & 0x10) != 0) {
    box_ = MessageBoxPlace(static_cast<int>(text.size()), line & 15, settings.screen_cols);
    box_open_ = true;
    if (!settings.screen_updating) return;
    const uint8_t saved = screen_.text_attr();
    screen_.SetColour(Colour::kBottom);
    screen_.DrawBox(box_.left - 1, box_.top, box_.left + box_.width, box_.bottom);
    screen_.SetTextAttr(saved);
    screen_.WriteAttr(Pad(text, kMessageCentreFlag + box_.width), box_.left, box_.top + 1,
                      colours.Attr(Colour::kMenuFr));
    return;
  }
  const int row = line + kMessageBoxTop + 1;
  if (!box_open_ || !settings.screen_updating || row <= box_.top || row >= box_.bottom) return;
  const bool centred = !text.empty() && text.front() == '^';
  const std::string shown =
      centred ? Pad(text.substr(1), kMessageCentreFlag + box_.width) : Pad(text, box_.width);
  screen_.WriteAttr(shown, box_.left, row, colours.Attr(Colour::kBottom));
}

}  // namespace planix
