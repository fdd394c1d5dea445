// PCX images of the 16-colour kind: version 5 layout, run-length encoding,
// one bit per pixel in one plane (black and white) or four planes (colour
// number bit k from plane k). The decoder trusts nothing in the file: the
// header is checked, every read and write is bounded and the file size is
// capped, and a file that fails any check yields no image and the reason.
//
// Header fields used (little-endian): 0 signature 0Ah, 2 encoding 1,
// 3 bits per pixel 1, 4/6/8/10 x min, y min, x max, y max (inclusive),
// 65 planes, 66 bytes per line (per plane). Data starts at byte 128: for
// each pixel row, for each plane, one scan line of bytes-per-line bytes.
// A byte C0h|n (n = 0..63) repeats the next byte n times; a byte below C0h
// stands for itself. Runs may cross scan lines (some writers do that) but
// never the end of the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace planix {

class DosFiles;
class Video;

inline constexpr size_t kPcxHeaderBytes = 128;
// Larger files are refused before they are read.
inline constexpr size_t kPcxMaxFileBytes = 1u << 20;
// Pictures are shown on screens at most 720 pixels wide; a side beyond this
// is a damaged or hostile header, not a picture.
inline constexpr int kPcxMaxSide = 4096;

struct PcxImage {
  int width = 0;
  int height = 0;
  int planes = 0;
  // Row-major colour numbers 0..15; one plane decodes to 0 and 15.
  std::vector<uint8_t> pixels;
  // Plane 0's bit of each pixel, for two-colour screens.
  std::vector<uint8_t> plane0;

  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

struct PcxResult {
  PcxImage image;
  std::string error;  // empty when the image decoded
  bool ok() const { return error.empty(); }
};

PcxResult DecodePcx(std::span<const uint8_t> bytes);

// Reads `path` (a DOS-form path, used as written) whole, at most
// kPcxMaxFileBytes, and decodes it. `missing` is set when the file could not
// be opened at all (not an error worth telling the user about).
PcxResult ReadPcxFile(const DosFiles& files, std::string_view path, bool* missing = nullptr);

// Draws `image` with its top-left corner at pixel (x, y). Pixel rows at or
// beyond `bottom` and columns beyond the screen are not drawn. On two-colour
// screens only plane 0 counts (set bits draw colour 15).
void DrawPcx(Video& video, const PcxImage& image, int x, int y, int bottom, bool two_colour);

}  // namespace planix
