/*
 * Builds an indexed picture of the screen and stores it through libpng's simplified API.
 * RenderScreen copies the graphics pixels or paints each text cell from its font glyph, giving one
 * byte per pixel in both cases. WritePng passes those bytes on with PcPalette as the colour map,
 * so the pixel values must stay within 0 to 15.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstring>

#include "platform/bitmap_font.h"
#include "platform/video.h"

namespace planix {

// The table is static, so the returned reference stays valid after the call.
const std::array<uint32_t, 16>& PcPalette() {
  static constexpr std::array<uint32_t, 16> kPalette = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
  };
  return kPalette;
}

ScreenImage RenderScreen(const Video& video) {
  ScreenImage image;
  if (video.GraphicsShown()) {
    image.width = video.PixelWidth();
    image.height = video.PixelHeight();
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        image.pixels[static_cast<size_t>(y) * image.width + x] = video.Pixel(x, y) & 0x0F;
      }
    }
    return image;
  }
  const int height = video.Rows() > 25 ? kFont8Height : kFont14Height;
  image.width = video.Cols() * 8;
  image.height = video.Rows() * height;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int row = 0; row < video.Rows(); ++row) {
    for (int col = 0; col < video.Cols(); ++col) {
      const TextCell cell = video.At(col, row);
      const uint8_t fg = cell.attr & 0x0F;
      // Attribute 1Fh gives foreground 15 on background 1.
      const uint8_t bg = cell.attr >> 4;
      std::span<const uint8_t> glyph = Glyph(height, cell.ch);
      for (int line = 0; line < height; ++line) {
        uint8_t* dst =
            &image.pixels[static_cast<size_t>(row * height + line) * image.width + col * 8];
        for (int bit = 0; bit < 8; ++bit) dst[bit] = (glyph[line] & (0x80 >> bit)) ? fg : bg;
      }
    }
  }
  return image;
}

bool WritePng(const std::string& path, const Video& video, std::string* error) {
  ScreenImage image = RenderScreen(video);
  png_byte colormap[16 * 3];
  for (int i = 0; i < 16; ++i) {
    uint32_t rgb = PcPalette()[i];
    // AA5500h is stored as the bytes AAh, 55h, 00h, the red, green, blue order of the format
    // chosen below.
    colormap[i * 3] = static_cast<png_byte>(rgb >> 16);
    colormap[i * 3 + 1] = static_cast<png_byte>(rgb >> 8);
    colormap[i * 3 + 2] = static_cast<png_byte>(rgb);
  }
  png_image png;
  // libpng expects the structure cleared, apart from the fields set here, before the write call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = 16;
  // libpng's simplified writer removes the file again when it fails.
  int ok = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, colormap);
  if (ok == 0 && error != nullptr) *error = png.message;
  png_image_free(&png);
  return ok != 0;
}

}  // namespace planix
