/*
 * Builds a chart picture in memory as a byte stream: the constructor puts the header down, the
 * drawing calls append their commands, and Finish closes the stream. Point and Word encode the
 * coordinates, so range limits and the y flip are applied there and not in the drawing calls.
 * Drawing has to be over before Finish, since later commands would land behind the end byte.
 */
#include "graph/pic_writer.h"

#include <algorithm>
#include <iterator>

namespace planix {
namespace {

constexpr uint8_t kPicHeader[] = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x44, 0x00,
                                  0x00, 0x00, 0x00, 0x0C, 0x7F, 0x09, 0x06, 167,  1,    176};
constexpr uint8_t kPicMove = 160, kPicDraw = 162, kPicText = 168, kPicSize = 172;
constexpr uint8_t kPicColour = 176, kPicPolygon = 48, kPicEnd = 96;
constexpr uint8_t kPicAcross = 7, kPicRotated = 21;

}  // namespace

PicWriter::PicWriter(int window_top) : window_top_(window_top) {
  bytes_.assign(std::begin(kPicHeader), std::end(kPicHeader));
}

void PicWriter::Word(int value) {
  // The top bit of the high byte stays clear; 3399 is written as 0D 47.
  const auto v = static_cast<uint16_t>(std::clamp(value, 0, 0x7FFF));
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
  bytes_.push_back(static_cast<uint8_t>(v));
}

void PicWriter::Point(int x, int y) {
  Word(std::clamp(x, 0, kWidth - 1));
  // With window_top_ 0, row 0 becomes 2300 and row 2299 becomes 1; the outer clamp catches a
  // window top that would push the result below 0.
  Word(std::clamp(kHeight - std::clamp(y, 0, kHeight - 1) - window_top_, 0, kHeight));
}

void PicWriter::SetColour(int c) {
  // A negative c names the colour itself; its byte must still be a colour
  // command, never another opcode.
  const int colour = c < 0 ? -c : c;
  bytes_.push_back(static_cast<uint8_t>(kPicColour + (colour & 0x0F)));
}

void PicWriter::Line(int x1, int y1, int x2, int y2) {
  bytes_.push_back(kPicMove);
  Point(x1, y1);
  bytes_.push_back(kPicDraw);
  Point(x2, y2);
}

void PicWriter::FillPolygon(std::span<const DevicePoint> points) {
  // An empty polygon has to stop here: its count less one would wrap to 255 in the count byte.
  if (points.empty()) return;
  const size_t count = std::min<size_t>(points.size(), kMaxPolygonPoints);
  bytes_.push_back(kPicPolygon);
  bytes_.push_back(static_cast<uint8_t>(count - 1));
  for (size_t i = 0; i < count; ++i) Point(points[i].x, points[i].y);
}

void PicWriter::SetCharSize(int height, int width) {
  bytes_.push_back(kPicSize);
  Word(height);
  // Integer division drops the fraction: width 25 is written as 37.
  Word(width * 3 / 2);
}

void PicWriter::Text(std::string_view text, int x, int y, bool rotated) {
  bytes_.push_back(kPicMove);
  Point(x, y);
  bytes_.push_back(kPicText);
  bytes_.push_back(rotated ? kPicRotated : kPicAcross);
  // The text ends at its first zero byte in the file: none may come before.
  for (char ch : text) {
    if (ch != '\0') bytes_.push_back(static_cast<uint8_t>(ch));
  }
  bytes_.push_back(0);
}

const std::vector<uint8_t>& PicWriter::Finish() {
  if (!finished_) bytes_.push_back(kPicEnd);
  finished_ = true;
  return bytes_;
}

}  // namespace planix
