// A picture of the screen as a PNG file with the 16-colour PC palette: the
// graphics framebuffer while it is shown, otherwise the text cells drawn in
// the bitmap font (8x14, or 8x8 when the text has more than 25 rows, as the
// EGA and VGA show 43 and 50 rows). Attribute bit 7 is a bright background.
// Neither the cursor nor the mouse pointer is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace planix {

class Video;

// The PC's 16 colours as 0xRRGGBB.
const std::array<uint32_t, 16>& PcPalette();

struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // colour numbers 0..15, row-major
};

ScreenImage RenderScreen(const Video& video);

// False, with the reason in `error` when given, if the file could not be
// written; no partial file is left behind.
bool WritePng(const std::string& path, const Video& video, std::string* error = nullptr);

}  // namespace planix
