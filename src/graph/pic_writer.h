// The picture-file device: a chart as vector commands in the PIC format of
// PrintGraph, 3400 x 2300 units. All integers are two bytes, high byte
// first, except the header's own words.
//
//   header   01 00 00 00 01 00 08 00 44 00 00 00 00 0C 7F 09 06, A7 01, B0
//   colour   B0 + colour (low four bits)
//   move     A0 x y          draw    A2 x y      (y counted up from the bottom)
//   size     AC height width*3/2
//   text     A0 x y, A8, 07 (across) or 15 (rotated), the characters, 00
//   polygon  30, corners - 1 (one byte), the corners
//   end      60
//
// Device coordinates are clamped to the picture before they are written, so
// no coordinate outside it (or a negative one) ever reaches the file.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/graph_device.h"

namespace planix {

class PicWriter final : public GraphDevice {
 public:
  static constexpr int kWidth = 3400;
  static constexpr int kHeight = 2300;

  // `window_top` is the top of the drawing window in device rows; the file's
  // y is kHeight - y - window_top.
  explicit PicWriter(int window_top = 0);

  int Width() const override { return kWidth; }
  int Height() const override { return kHeight; }
  void SetColour(int c) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void FillPolygon(std::span<const DevicePoint> points) override;
  void SetCharSize(int height, int width) override;
  void Text(std::string_view text, int x, int y, bool rotated) override;

  // The end command, once; the bytes of the whole file, for the caller to
  // write through the machine's DOS files.
  const std::vector<uint8_t>& Finish();
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void Word(int value);
  void Point(int x, int y);

  int window_top_;
  bool finished_ = false;
  std::vector<uint8_t> bytes_;
};

}  // namespace planix
