#include "graph/pic_writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace planix {
namespace {

const std::vector<uint8_t> kHeader = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x44, 0x00,
                                      0x00, 0x00, 0x00, 0x0C, 0x7F, 0x09, 0x06, 0xA7, 0x01, 0xB0};

std::vector<uint8_t> WithHeader(std::vector<uint8_t> body) {
  std::vector<uint8_t> all = kHeader;
  all.insert(all.end(), body.begin(), body.end());
  return all;
}

TEST(PicWriter, EmptyPictureIsTheHeaderAndTheEnd) {
  PicWriter pic;
  EXPECT_EQ(pic.Finish(), WithHeader({0x60}));
  EXPECT_EQ(pic.Finish(), WithHeader({0x60}));  // the end is written once
}

// A small chart: colour, an axis line, the character size, a title, a
// rotated Y title and a filled bar.
TEST(PicWriter, SmallChartByteForByte) {
  PicWriter pic;
  pic.SetColour(2);
  pic.Line(100, 2000, 3000, 2000);
  pic.SetCharSize(60, 40);
  pic.Text("Sales", 1500, 100, false);
  pic.Text("Y", 20, 1000, true);
  const DevicePoint bar[] = {{200, 2000}, {200, 1500}, {400, 1500}, {400, 2000}};
  pic.FillPolygon(bar);
  pic.SetColour(-12);
  EXPECT_EQ(pic.Finish(),
            WithHeader({
                0xB2,                                   // colour 2
                0xA0, 0x00, 0x64, 0x01, 0x2C,           // move 100, 2300-2000
                0xA2, 0x0B, 0xB8, 0x01, 0x2C,           // draw 3000, 300
                0xAC, 0x00, 0x3C, 0x00, 0x3C,           // size 60, 40*3/2
                0xA0, 0x05, 0xDC, 0x08, 0x98,           // move 1500, 2200
                0xA8, 0x07, 'S', 'a', 'l', 'e', 's', 0x00,
                0xA0, 0x00, 0x14, 0x05, 0x14,           // move 20, 1300
                0xA8, 0x15, 'Y', 0x00,
                0x30, 0x03,                             // four corners
                0x00, 0xC8, 0x01, 0x2C, 0x00, 0xC8, 0x03, 0x20,
                0x01, 0x90, 0x03, 0x20, 0x01, 0x90, 0x01, 0x2C,
                0xBC,                                   // colour 12 given directly
                0x60,
            }));
}

// Coordinates outside the picture are clamped; the window top lowers y.
TEST(PicWriter, CoordinatesStayInsideThePicture) {
  PicWriter pic(100);
  pic.Line(-50, -10, 5000, 9999);
  pic.Text(std::string_view("A\0B", 3), 0, 0, false);
  EXPECT_EQ(pic.Finish(), WithHeader({
                              0xA0, 0x00, 0x00, 0x08, 0x98,  // 0, 2300-0-100
                              0xA2, 0x0D, 0x47, 0x00, 0x00,  // 3399, 2300-2299-100 -> 0
                              0xA0, 0x00, 0x00, 0x08, 0x98,  // text at 0, 2200
                              0xA8, 0x07, 'A', 'B', 0x00,    // a zero byte would end it early
                              0x60,
                          }));
}

TEST(PicWriter, PolygonKeepsAtMostTwoHundredCorners) {
  PicWriter pic;
  std::vector<DevicePoint> many(250, DevicePoint{1, 2299});
  pic.FillPolygon(many);
  const std::vector<uint8_t>& bytes = pic.Finish();
  ASSERT_EQ(bytes.size(), kHeader.size() + 2 + 200 * 4 + 1);
  EXPECT_EQ(bytes[kHeader.size()], 0x30);
  EXPECT_EQ(bytes[kHeader.size() + 1], 199);
}

}  // namespace
}  // namespace planix
