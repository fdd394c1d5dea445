// Which character cells of a graphics screen show just their character: the
// sheet in a graphics screen choice draws every text cell as its glyph into
// the framebuffer and keeps the text buffer current, so a cell whose pixels
// are its glyph in its attribute's colours can be shown as text by a front
// end with no pixels (the terminal), and the rest (pictures, charts) as
// pixels.
#pragma once

#include <vector>

namespace planix {

class Video;

// One flag per text cell, row-major over Cols() x Rows(); empty when the text
// grid does not lie on the framebuffer in whole 8-pixel cells of 8 to 16
// rows. Only a cell's inner pixels are compared (two pixels in from each
// edge), so the pointer's frame and the cell mark do not count. Colours as
// the glyphs are drawn: foreground and background of the attribute, or in
// the two-colour choices white on black (black on white when the attribute
// has a background).
std::vector<bool> TextCellsOverPixels(const Video& video);

}  // namespace planix
