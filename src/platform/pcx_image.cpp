/*
 * Turns PCX bytes into one colour number per pixel and draws the result on the screen. ReadPcxFile
 * fetches the bytes and passes them to DecodePcx, which checks the header, unpacks the runs into a
 * buffer of whole scan lines, and then gathers the bits of each pixel from its planes. DrawPcx
 * works only from the decoded image. Failures come back as a reason with an image left at its
 * defaults.
 */
#include "platform/pcx_image.h"

#include <algorithm>

#include "platform/dos_files.h"
#include "platform/video.h"

namespace planix {

namespace {

// Low byte first: 7Fh 02h gives 639. The caller must know that at + 1 is inside the span;
// DecodePcx has checked the header size by then.
int PcxWord(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<int>(bytes[at]) | static_cast<int>(bytes[at + 1]) << 8;
}

PcxResult PcxFailure(std::string reason) {
  PcxResult result;
  result.error = std::move(reason);
  return result;
}

}  // namespace

PcxResult DecodePcx(std::span<const uint8_t> bytes) {
  if (bytes.size() > kPcxMaxFileBytes) return PcxFailure("PCX file too large");
  if (bytes.size() < kPcxHeaderBytes) return PcxFailure("PCX file too short");
  if (bytes[0] != 0x0A) return PcxFailure("not a PCX file");
  if (bytes[2] != 1) return PcxFailure("PCX encoding not supported");
  if (bytes[3] != 1) return PcxFailure("PCX image must have 1 bit per pixel");
  int planes = bytes[65];
  if (planes != 1 && planes != 4) return PcxFailure("PCX image must have 1 or 4 planes");
  int x_min = PcxWord(bytes, 4), y_min = PcxWord(bytes, 6);
  int x_max = PcxWord(bytes, 8), y_max = PcxWord(bytes, 10);
  int line_bytes = PcxWord(bytes, 66);
  int width = x_max - x_min + 1;
  int height = y_max - y_min + 1;
  // These limits also bound the buffer below: at most 514 bytes per line, 4 planes and 4096 rows,
  // about 8 MB. The test of width against line_bytes * 8 keeps the pixel loop inside its plane's
  // part of a row.
  if (line_bytes == 0 || width <= 0 || height <= 0 || width > kPcxMaxSide || height > kPcxMaxSide ||
      width > line_bytes * 8 || line_bytes > kPcxMaxSide / 8 + 2) {
    return PcxFailure("PCX image size out of range");
  }

  // The scan lines are decoded whole, then turned into colour numbers.
  size_t row_bytes = static_cast<size_t>(line_bytes) * static_cast<size_t>(planes);
  size_t total = row_bytes * static_cast<size_t>(height);
  std::vector<uint8_t> lines(total);
  size_t out = 0;
  size_t in = kPcxHeaderBytes;
  while (out < total) {
    if (in >= bytes.size()) return PcxFailure("PCX data truncated");
    uint8_t b = bytes[in++];
    size_t count = 1;
    // C5h 00h writes five zero bytes. A count of 0 uses up two input bytes and writes nothing, and
    // the loop still ends because the input position moves on.
    if (b >= 0xC0) {
      count = b & 0x3F;
      if (in >= bytes.size()) return PcxFailure("PCX run past the end of the file");
      b = bytes[in++];
    }
    if (count > total - out) return PcxFailure("PCX run past the end of the image");
    std::fill_n(lines.begin() + static_cast<std::ptrdiff_t>(out), count, b);
    out += count;
  }

  PcxResult result;
  PcxImage& image = result.image;
  image.width = width;
  image.height = height;
  image.planes = planes;
  size_t pixel_count = static_cast<size_t>(width) * static_cast<size_t>(height);
  image.pixels.resize(pixel_count);
  image.plane0.resize(pixel_count);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = lines.data() + static_cast<size_t>(y) * row_bytes;
    for (int x = 0; x < width; ++x) {
      size_t byte = static_cast<size_t>(x) / 8;
      // The leftmost pixel is the top bit: x = 10 is in byte 1 at shift 5.
      int shift = 7 - x % 8;
      uint8_t colour = 0;
      for (int p = 0; p < planes; ++p) {
        if ((row[static_cast<size_t>(p) * static_cast<size_t>(line_bytes) + byte] >> shift) & 1) {
          colour |= static_cast<uint8_t>(1 << p);
        }
      }
      size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      image.plane0[at] = colour & 1;
      image.pixels[at] = planes == 1 ? (colour ? 15 : 0) : colour;
    }
  }
  return result;
}

PcxResult ReadPcxFile(const DosFiles& files, std::string_view path, bool* missing) {
  if (missing != nullptr) *missing = false;
  std::vector<uint8_t> bytes;
  DosError error = files.ReadFile(path, bytes, kPcxMaxFileBytes);
  if (error == DosError::kNotEnoughMemory) return PcxFailure("PCX file too large");
  if (error != DosError::kNone) {
    // Errors other than the size limit count as missing too, not just an absent file.
    if (missing != nullptr) *missing = true;
    return PcxFailure("PCX file not found");
  }
  return DecodePcx(bytes);
}

void DrawPcx(Video& video, const PcxImage& image, int x, int y, int bottom, bool two_colour) {
  int last_row = std::min({y + image.height, bottom, video.PixelHeight()});
  int last_col = std::min(x + image.width, video.PixelWidth());
  // A negative y starts at screen row 0 and skips the image's first rows: with y = -3, row 0 shows
  // image row 3. Columns work the same way.
  for (int py = std::max(y, 0); py < last_row; ++py) {
    for (int px = std::max(x, 0); px < last_col; ++px) {
      size_t at = static_cast<size_t>(py - y) * static_cast<size_t>(image.width) + static_cast<size_t>(px - x);
      video.SetPixel(px, py, two_colour ? (image.plane0[at] ? 15 : 0) : image.pixels[at]);
    }
  }
}

}  // namespace planix
