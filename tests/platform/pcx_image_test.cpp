/*
 * Checks the PCX decoder against images made by the test encoder from one striped pattern, so the
 * wanted colour of a pixel can be computed from its position. Good files go through encode, decode
 * and a pixel by pixel comparison; bad ones are made by cutting or patching a good file and must
 * give a set reason and no pixels. Further tests draw a decoded image on a screen, read files
 * through the DOS file layer, and decode a file written by ImageMagick when it is installed.
 */
#include "platform/pcx_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "pcx_writer.h"
#include "platform/dos_files.h"
#include "platform/video.h"

namespace planix {
namespace {

using test::EncodePcx;
using test::PcxStripes;

// One plane keeps just set or clear, so a non-zero pattern colour must come back as 15 and zero as
// 0. A failed ASSERT leaves this helper at the first wrong pixel but does not stop the calling
// test.
void ExpectPattern(const PcxImage& image, int planes) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint8_t want = PcxStripes(x, y);
      if (planes == 1) want = want ? 15 : 0;
      ASSERT_EQ(image.At(x, y), want) << "pixel " << x << "," << y;
    }
  }
}

TEST(PcxDecode, OneAndFourPlanesGiveThePatternBack) {
  struct Case {
    int width, height, planes;
    bool cross_lines;
  };
  // 13 wide leaves padding bits in each line; 200 wide makes runs of more
  // than 63 bytes on blank rows.
  for (Case c : {Case{13, 5, 1, false}, Case{13, 5, 4, false}, Case{200, 9, 4, false},
                 Case{40, 7, 4, true}, Case{520, 3, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " planes " << c.planes);
    // The line length differs from the width in bytes: 520 pixels take 65 bytes, padded to an even
    // 66. The case with cross_lines set lets a run go on from one scan line into the next, so the
    // decoder must carry it over.
    PcxResult result = DecodePcx(EncodePcx(c.width, c.height, c.planes, PcxStripes, c.cross_lines));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.image.width, c.width);
    EXPECT_EQ(result.image.height, c.height);
    ExpectPattern(result.image, c.planes);
  }
}

// A count has six bits, so 63 is the longest run: 64 bytes become 0xFF 0x5A for the first 63, then
// a bare 0x5A. The bare byte is allowed because it is below 0xC0 and cannot be taken for a count.
TEST(PcxDecode, RunOfSixtyFourIsAFullRunAndALiteral) {
  std::vector<uint8_t> raw(64, 0x5A);
  std::vector<uint8_t> out;
  test::PcxEncodeBytes(out, raw);
  EXPECT_EQ(out, (std::vector<uint8_t>{0xFF, 0x5A, 0x5A}));
}

// Works on a copy, so the good file can be patched again for the next case. The patch overwrites
// and never grows the file: at plus the patch length must stay within it.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> with) {
  for (size_t i = 0; i < with.size(); ++i) bytes[at + i] = with[i];
  return bytes;
}

TEST(PcxDecode, MalformedFilesDecodeToNothingWithAReason) {
  const std::vector<uint8_t> good = EncodePcx(16, 4, 4, PcxStripes);
  std::vector<uint8_t> dangling_run = std::vector<uint8_t>(good.begin(), good.begin() + 128);
  // 0xC5 announces five copies, but the file ends before the byte to be copied.
  dangling_run.push_back(0xC5);
  std::vector<uint8_t> overlong_run = std::vector<uint8_t>(good.begin(), good.begin() + 128);
  overlong_run.push_back(0xFF);  // 63 bytes of an image of 4 rows x 4 planes x 2 bytes
  overlong_run.push_back(0x00);
  // One byte over the cap, with a valid header in front, so the size is what gets reported.
  std::vector<uint8_t> huge(kPcxMaxFileBytes + 1, 0);
  std::copy(good.begin(), good.begin() + 128, huge.begin());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // Offsets lead to little-endian header words: x min at 4, x max at 8, y max at 10, bytes per
  // line at 66. The good image is 16 wide with 2 bytes a line, so x max 16 means 17 pixels where
  // 16 fit. The first oversized case reads 0x9C3F and 0x270F, which is 40000 by 10000 pixels.
  const Case cases[] = {
      {"empty", {}, "PCX file too short"},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 100), "PCX file too short"},
      {"no data", std::vector<uint8_t>(good.begin(), good.begin() + 128), "PCX data truncated"},
      {"last line missing", std::vector<uint8_t>(good.begin(), good.begin() + 128 + 12), "PCX data truncated"},
      {"signature", Patched(good, 0, {0x0B}), "not a PCX file"},
      {"uncompressed", Patched(good, 2, {0}), "PCX encoding not supported"},
      {"8 bits per pixel", Patched(good, 3, {8}), "PCX image must have 1 bit per pixel"},
      {"three planes", Patched(good, 65, {3}), "PCX image must have 1 or 4 planes"},
      {"no planes", Patched(good, 65, {0}), "PCX image must have 1 or 4 planes"},
      {"bytes per line 0", Patched(good, 66, {0, 0}), "PCX image size out of range"},
      {"width beyond the lines", Patched(good, 8, {16, 0}), "PCX image size out of range"},
      {"x max below x min", Patched(good, 4, {20, 0}), "PCX image size out of range"},
      {"100 MB claimed", Patched(good, 8, {0x3F, 0x9C, 0x0F, 0x27, 0, 0}), "PCX image size out of range"},
      {"100 MB claimed by lines", Patched(good, 10, {0xFF, 0xFF}), "PCX image size out of range"},
      {"run past the file", dangling_run, "PCX run past the end of the file"},
      {"run past the image", overlong_run, "PCX run past the end of the image"},
      {"file too large", huge, "PCX file too large"},
  };
  for (const Case& c : cases) {
    PcxResult result = DecodePcx(c.bytes);
    EXPECT_EQ(result.error, c.reason) << c.what;
    EXPECT_TRUE(result.image.pixels.empty()) << c.what;
  }
}

TEST(PcxDecode, DrawIsClippedAtTheBottomAndTheScreenEdge) {
  Video video;
  video.ShowGraphics(640, 350);
  video.ClearPixels(9);
  PcxResult result = DecodePcx(EncodePcx(48, 30, 4, PcxStripes));
  ASSERT_TRUE(result.ok());
  // Drawn at x 616, the image has room for 24 of its 48 columns, and the limit at row 20 leaves
  // rows 10 to 19. Screen pixel 639,19 is therefore image pixel 23,9. Colour 9 was painted first
  // so that untouched pixels can be told apart.
  DrawPcx(video, result.image, 616, 10, 20, false);
  EXPECT_EQ(video.Pixel(616, 10), PcxStripes(0, 0));
  EXPECT_EQ(video.Pixel(639, 19), PcxStripes(23, 9));
  EXPECT_EQ(video.Pixel(616, 20), 9);  // the bottom limit
  EXPECT_EQ(video.Pixel(615, 10), 9);
  // Two-colour screens see plane 0 only.
  DrawPcx(video, result.image, 0, 0, 350, true);
  // Column 3 has colour 1, whose lowest bit is set, so it shows white. Column 6 has colour 2,
  // which is not zero but has that bit clear, so it must be black.
  EXPECT_EQ(video.Pixel(3, 0), (PcxStripes(3, 0) & 1) ? 15 : 0);
  EXPECT_EQ(video.Pixel(6, 0), (PcxStripes(6, 0) & 1) ? 15 : 0);
}

TEST(PcxDecode, ReadsThroughDosFilesWithinTheCap) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("pcx_read_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  DosFiles files(DosFiles::DriveMap{{'C', dir.string()}}, dir.string());
  test::WritePcxFile((dir / "LOGO.PCX").string(), EncodePcx(16, 4, 1, PcxStripes));
  // Starts as true so that the first read has to clear it.
  bool missing = true;
  EXPECT_TRUE(ReadPcxFile(files, "LOGO.PCX", &missing).ok());
  EXPECT_FALSE(missing);
  EXPECT_FALSE(ReadPcxFile(files, "NONE.PCX", &missing).ok());
  EXPECT_TRUE(missing);
  test::WritePcxFile((dir / "BIG.PCX").string(), std::vector<uint8_t>(kPcxMaxFileBytes + 10, 0x0A));
  PcxResult big = ReadPcxFile(files, "BIG.PCX", &missing);
  EXPECT_EQ(big.error, "PCX file too large");
  // The file exists, so a refusal for its size must not be reported as a missing file.
  EXPECT_FALSE(missing);
  fs::remove_all(dir);
}

// A file from another writer: ImageMagick, when installed, turning a
// two-colour PNG of the pattern into a one-plane PCX.
TEST(PcxDecode, ReadsAFileImageMagickWrote) {
  if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("pcx_magick_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const int w = 37, h = 11;
  {
    // The enclosing braces close the stream, which flushes the file before the command below reads
    // it.
    std::ofstream pbm(dir / "in.pbm");
    pbm << "P1\n" << w << " " << h << "\n";
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) pbm << ((PcxStripes(x, y) & 1) ? "1 " : "0 ");
      pbm << "\n";
    }
  }
  std::string cmd = "cd " + dir.string() + " && convert in.pbm PNG8:in.png && convert in.png out.pcx";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir / "out.pcx", std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. The bytes are in
  // memory before the directory is removed.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove_all(dir);
  PcxResult result = DecodePcx(bytes);
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.image.width, w);
  ASSERT_EQ(result.image.height, h);
  // Which palette entry is black is the writer's choice: the picture matches
  // the pattern or its negative, throughout.
  bool negative = (result.image.At(0, 0) != 0) != ((PcxStripes(0, 0) & 1) != 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool set = result.image.At(x, y) != 0;
      // Pattern pixel 0,0 is clear, so the picture counts as negative when its first decoded pixel
      // is set. That one choice then has to hold for the whole image.
      ASSERT_EQ(set != negative, (PcxStripes(x, y) & 1) != 0) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace planix
