// What a window shows of the machine's screen: the same indexed picture the
// PNG dump writes (RenderScreen), with the text cursor and the mouse pointer
// drawn over it, then enlarged by a whole number of pixels into 0xRRGGBB.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/png_writer.h"

namespace planix {

class Mouse;
class Video;

// RenderScreen plus, in text mode only, the visible cursor (the scan lines
// of its BIOS shape, scaled to the font height) and the visible mouse
// pointer (the cell's attribute XORed with the pointer mask).
ScreenImage RenderFrame(const Video& video, const Mouse& mouse);

// The glyph height RenderScreen uses for this text geometry.
int FrameCharHeight(const Video& video);

// The largest whole factor (at least 1) at which an image of image_w x
// image_h fits an area of area_w x area_h.
int WholePixelScale(int area_w, int area_h, int image_w, int image_h);

// Every pixel of `image` as a scale x scale block of its palette colour;
// `rgb` gets (width * scale) * (height * scale) entries, row-major.
void ScaleToRgb(const ScreenImage& image, int scale, std::vector<uint32_t>& rgb);

}  // namespace planix
