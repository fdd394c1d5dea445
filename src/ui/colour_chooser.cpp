/*
 * Draws the grid of swatches over the sheet and loops, turning keys, mouse movement or a typed
 * formula into a selection. Each selection goes through one lambda, which stores it in the
 * caller's variable, reports it to the callback and repaints just the old and the new swatch. The
 * screen is saved before the first drawing and restored at the end, and an ending without
 * acceptance puts the starting value back.
 */
#include "ui/colour_chooser.h"

#include <cmath>
#include <string>

#include "commands/dialogue.h"
#include "formula/formula_engine.h"
#include "platform/machine.h"
#include "ui/colour_table.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/text_screen.h"

namespace planix {

namespace {

// Inside the border, columns 21 to 52 make 32 characters, sixteen swatches of two, and rows 4 to
// 19 hold the sixteen backgrounds.
constexpr int kChooserLeft = 20;
constexpr int kChooserTop = 3;
constexpr int kChooserRight = 53;
constexpr int kChooserBottom = 20;
constexpr int kChooserGridCol = 21;
constexpr int kChooserGridRow = 4;

// Attribute 5Ah has b = 5 and f = 10, so it is drawn at column 21 + 20 = 41, row 4 + 5 = 9. Each
// form of the text is two characters long, so unmarking a swatch wipes its "AB" completely.
void ChooserDrawSwatch(TextScreen& screen, int attr, int mode, bool selected) {
  const int b = attr >> 4, f = attr & 15;
  std::string text;
  if (selected) {
    text = "AB";
  } else if (mode == 1) {
    text = std::string(2, static_cast<char>(0xB1));
  } else {
    text = std::string(1, static_cast<char>(0xFE)) + " ";
  }
  screen.WriteAttr(text, kChooserGridCol + 2 * f, kChooserGridRow + b,
                   static_cast<uint8_t>(attr));
}

// Both sample lines are 32 characters, the width of the grid, so the one written over the bottom
// border leaves the box's corners standing.
std::string ChooserSampleLine(int mode) {
  if (mode == 1) return "   Select color for patterns    ";
  std::string line = " ";
  line += static_cast<char>(0xB2);
  line += static_cast<char>(0xB1);
  line += static_cast<char>(0xB0);
  line += "..ABCDEF-abcdef-123456..";
  line += static_cast<char>(0xB0);
  line += static_cast<char>(0xB1);
  line += static_cast<char>(0xB2);
  line += " ";
  return line;
}

}  // namespace

// Halving the column offset joins the two columns of a swatch: columns 41 and 42 on row 9 both
// give 5 * 16 + 10 = 90.
int ColourSwatchAt(int col, int row) {
  if (row < kChooserGridRow || row >= kChooserGridRow + 16) return -1;
  if (col < kChooserGridCol || col >= kChooserGridCol + 32) return -1;
  return (row - kChooserGridRow) * 16 + (col - kChooserGridCol) / 2;
}

bool RunColourChooser(TextScreen& screen, KeyInput& keys, Dialogue& dialogue,
                      FormulaEngine& engine, uint8_t& colour, int mode, std::string_view name,
                      const std::function<void(uint8_t)>& show) {
  const uint8_t start = colour;
  const uint8_t border = screen.colours().Attr(Colour::kBorder);
  const uint8_t value_attr = screen.colours().Attr(Colour::kValue);
  const int cols = screen.columns();
  // Saved from row 0 down because the answer line on that row is overwritten as well as the box.
  screen.SaveRect(0, 0, cols, kChooserBottom + 1);
  screen.SetTextAttr(border);
  screen.DrawBox(kChooserLeft, kChooserTop, kChooserRight, kChooserBottom);
  screen.WriteAttr(" Select " + std::string(name) + " Color ", 26, kChooserTop, border);
  for (int attr = 0; attr < 256; ++attr) ChooserDrawSwatch(screen, attr, mode, false);

  Mouse& mouse = screen.machine().mouse();
  int selected = colour;
  // No swatch is marked yet; -1 matches no attribute, so the first select call paints even though
  // the colour is unchanged.
  int shown = -1;
  auto select = [&](int attr) {
    selected = attr & 0xFF;
    colour = static_cast<uint8_t>(selected);
    if (show) show(colour);
    // The callback has already run at this point; only the repainting is skipped when the same
    // swatch is chosen again.
    if (selected == shown) return;
    screen.WriteAttr(Pad(" Enter Color? " + std::to_string(selected) + " ", 25), 1, 0, value_attr);
    if (shown >= 0) ChooserDrawSwatch(screen, shown, mode, false);
    ChooserDrawSwatch(screen, selected, mode, true);
    screen.WriteAttr(ChooserSampleLine(mode), kChooserGridCol, kChooserBottom,
                     static_cast<uint8_t>(selected));
    shown = selected;
  };
  select(selected);
  bool accepted = false;
  int last_mouse_col = keys.MouseCol(), last_mouse_row = keys.MouseRow();
  while (true) {
    if (!keys.InputWaiting()) {
      // Hovering selects the swatch under the pointer once it has moved.
      const int mc = keys.MouseCol(), mr = keys.MouseRow();
      if (mc != last_mouse_col || mr != last_mouse_row) {
        last_mouse_col = mc;
        last_mouse_row = mr;
        const int swatch = ColourSwatchAt(mc, mr);
        if (swatch >= 0) select(swatch);
      }
      screen.machine().IdleWait(20);
      continue;
    }
    const KeyCode key = keys.ReadKeyCode();
    // For kGoto the mouse position is still needed below to find the swatch, so the pointer stays
    // where it is.
    if (key != key::kGoto) {
      // The pointer is parked so that it does not select again.
      mouse.MoveTo(1, 1);
      last_mouse_col = keys.MouseCol();
      last_mouse_row = keys.MouseRow();
    }
    int f = selected & 15, b = selected >> 4;
    if (key == key::kRight || key == ' ') {
      select(b * 16 + (f + 1) % 16);
    } else if (key == key::kLeft) {
      // Adding 15 steps back by one without a negative remainder. Both directions wrap within the
      // row: right from 95 gives 80, left from 80 gives 95.
      select(b * 16 + (f + 15) % 16);
    } else if (key == key::kDown) {
      select(((b + 1) % 16) * 16 + f);
    } else if (key == key::kUp) {
      select(((b + 15) % 16) * 16 + f);
    } else if (key == key::kEnter || key == key::kGoto) {
      if (key == key::kGoto) {
        const int swatch = ColourSwatchAt(keys.MouseCol(), keys.MouseRow());
        // A click outside the grid leaves the selection alone but still accepts it.
        if (swatch >= 0) select(swatch);
      }
      accepted = true;
      break;
    } else if (key == key::kEsc) {
      break;
    } else if (key >= 32) {
      // The typed key is the answer's first character; editing goes on
      // after it.
      std::string answer(1, static_cast<char>(key));
      TextPromptOptions options;
      options.max_length = 40;
      options.first_key = dialogue_key::kEnd;
      if (dialogue.AskTextInBox(" Enter Color", answer, options) == dialogue_key::kEsc) break;
      const EvalValue value = engine.EvaluateText(answer);
      const double rounded = std::round(value.number);
      // The range test is negated so that a NaN, which fails both comparisons, is refused too.
      // Rounding comes first: 254.6 is taken as 255, while 255.5 becomes 256 and is refused.
      if (value.error || value.is_string() || !(rounded >= 0 && rounded <= 255)) {
        keys.ErrorBeep();
        break;
      }
      select(static_cast<int>(rounded));
      accepted = true;
      break;
    }
  }
  if (!accepted) {
    // The selections changed the caller's colour as they were made, so both it and whatever the
    // callback shows have to be set back.
    colour = start;
    if (show) show(colour);
  }
  keys.WaitButtonsReleased();
  screen.RestoreRect(true);
  return accepted;
}

}  // namespace planix
