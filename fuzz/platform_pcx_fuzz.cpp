// The PCX decoder on any bytes: it either refuses them with a reason or gives
// an image whose sizes respect the caps and whose pixels are all there; then
// the image is drawn at an edge of the screen, which must stay in bounds.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/pcx_image.h"
#include "platform/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  planix::PcxResult result = planix::DecodePcx(std::span<const uint8_t>(data, size));
  if (!result.ok()) {
    if (!result.image.pixels.empty()) std::abort();
    return 0;
  }
  const planix::PcxImage& image = result.image;
  if (image.width <= 0 || image.height <= 0 || image.width > planix::kPcxMaxSide ||
      image.height > planix::kPcxMaxSide) {
    std::abort();
  }
  size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  if (image.pixels.size() != count || image.plane0.size() != count) std::abort();
  for (uint8_t p : image.pixels) {
    if (p > 15) std::abort();
  }
  static planix::Video video;
  video.ShowGraphics(640, 350);
  planix::DrawPcx(video, image, 600, 330, 350, (size & 1) != 0);
  planix::DrawPcx(video, image, -8, -4, 20, false);
  return 0;
}
