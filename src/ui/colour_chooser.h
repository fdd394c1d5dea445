// The colour chooser: a 16 x 16 grid of swatches, one per attribute byte
// (row = background, column = foreground), over which the cursor keys or
// the mouse move the selection; the attribute being edited takes each
// selection at once, so the item shows its new colour while the user moves.
//
// Box from column 20, row 3 to column 53, row 20; swatch of attribute
// b * 16 + f at row 4 + b, columns 21 + 2f and 22 + 2f. Mode 2 (screen
// colours) draws each swatch as FEh and a blank, mode 1 (graph colours) as
// B1h B1h.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace planix {

class Dialogue;
class FormulaEngine;
class KeyInput;
class TextScreen;

// The swatch under screen position (col, row), as an attribute byte; -1
// outside the grid.
int ColourSwatchAt(int col, int row);

// Edits `colour`: Enter or a click accepts, ESC puts the starting value back
// and returns false. Any other key starts a typed answer (" Enter Color"),
// evaluated as a formula; a value outside 0..255 beeps and keeps the
// starting value. `show`, when given, is called with each selection.
bool RunColourChooser(TextScreen& screen, KeyInput& keys, Dialogue& dialogue,
                      FormulaEngine& engine, uint8_t& colour, int mode, std::string_view name,
                      const std::function<void(uint8_t)>& show = {});

}  // namespace planix
