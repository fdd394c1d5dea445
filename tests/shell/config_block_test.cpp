/*
 * Checks the configuration block as a byte image and as a file. The expected default image is
 * built by hand, independently of the block's own setters, and compared byte by byte; the
 * accessors are then checked against the same offsets. The file tests write images to a scratch
 * drive and read them back through ReadConfiguration, which accepts only the exact size, keeps
 * bytes it does not interpret and forces bad values into range. Each file test gets its own drive
 * and error state from the fixture.
 */
#include "commands/config_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/config_block_file.h"
#include "start_options_test_support.h"

namespace planix {
namespace {

using testing_support::ScratchDrive;

// The default image written out field by field from the layout table, with
// every byte not named there zero.
ConfigBlock::Image ExpectedDefaults() {
  // The braces zero the whole image, so a field left out below is expected to be zero, for example
  // the data directory from 992 to 1082.
  ConfigBlock::Image b{};
  // Words are stored low byte first: 8192 is 0x2000, so offset 85 gets 0x00 and offset 86 gets
  // 0x20. Fields are packed without alignment, and words may start at odd offsets.
  auto word = [&](size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto bytes = [&](size_t at, std::vector<uint8_t> v) {
    for (uint8_t x : v) b[at++] = x;
  };
  // Strings carry their length in the first byte and have no terminator. "$" at 42 stores 1 and
  // then the character; the rest of the field up to 46 stays zero.
  auto str = [&](size_t at, std::string_view s) {
    b[at] = static_cast<uint8_t>(s.size());
    for (size_t i = 0; i < s.size(); ++i) b[at + 1 + i] = static_cast<uint8_t>(s[i]);
  };
  word(0, 1);
  word(2, 0);
  word(4, 10);
  const uint16_t colours[17] = {0x07, 0x02, 0x17, 0x47, 0x47, 0x1F, 0x70, 0x70, 0x07,
                                0x0C, 0x1B, 0x07, 0x12, 0x47, 0x47, 0x02, 0x1F};
  // Seventeen words from offset 6 end at 39, just before the word at 40.
  for (size_t i = 0; i < 17; ++i) word(6 + 2 * i, colours[i]);
  word(40, 0x47);
  str(42, "$");
  bytes(47, {'.', ',', ',', '/', 0xB3, '.', 0xB0, 0xB1, 0xB1, 0x04});
  word(57, 3);
  word(59, 0);
  word(61, 25);
  word(63, 23);
  word(65, 2);
  word(67, 35);
  word(69, 24);
  word(71, 80);
  word(73, 15);
  b[75] = 0;
  word(76, 6);
  word(78, 6);
  word(80, 9);
  word(82, 3);
  b[84] = 0;
  word(85, 8192);
  // One length byte and up to 40 characters take 87 to 127, so the next word starts at 128.
  str(87, "C:\\COMMAND.COM");
  word(128, 0);
  // Graph printer strings: Epson, 24-pin, Okidata, HP; nine of 13 bytes each.
  const std::vector<std::vector<uint8_t>> printer = {{27, 'K'},
                                                     {27, 'L'},
                                                     {27, '3', 22},
                                                     {27, '3', 1},
                                                     {27, '3'},
                                                     {27, 'P'},
                                                     {27, 'M'},
                                                     {15},
                                                     {},
                                                     {27, '*', 33},
                                                     {27, '*', 39},
                                                     {27, '3', 24},
                                                     {27, '3', 1},
                                                     {27, '3'},
                                                     {27, 'P'},
                                                     {27, 'M'},
                                                     {15},
                                                     {},
                                                     {27, 'P', 28, 3},
                                                     {27, 'R', 28, 3},
                                                     {3, 2, 27, '%', '9', 13, 13, 10},
                                                     {3, 2, 27, '%', '9', 1, 13, 10},
                                                     {27, '%', '9'},
                                                     {30},
                                                     {28},
                                                     {29},
                                                     {24, 13},
                                                     {},
                                                     {},
                                                     {},
                                                     {},
                                                     {},
                                                     {27, '&', 'k', '1', '2', 'H'},
                                                     {27, '&', 'k', '1', '0', 'H'},
                                                     {27, '&', 'k', '7', '.', '2', 'H'},
                                                     {27, '*', 'r', 'B'}};
  // Four families of nine strings. A wrong count here would shift the later families or leave a
  // gap, since the offsets follow from the index alone.
  EXPECT_EQ(printer.size(), 36u);
  for (size_t i = 0; i < printer.size(); ++i) {
    // Each string has a 13-byte slot: the length, then up to 12 bytes. HP string 7 is entry 3 * 9
    // + 7 = 34, so its slot starts at 182 + 13 * 34 = 624. The 36 slots end at 649, right before
    // the page defaults.
    b[182 + 13 * i] = static_cast<uint8_t>(printer[i].size());
    bytes(182 + 13 * i + 1, printer[i]);
  }
  for (size_t i = 0; i < 5; ++i) word(650 + 2 * i, std::vector<uint16_t>{0, 80, 66, 2, 2}[i]);
  // Masks stand 17 bytes apart and their names, from 798, 11 bytes apart. Three of each are
  // filled, matching the count at 796; the remaining space up to 795 and 885 stays zero.
  str(660, "000-00-0000");
  str(677, "(___)-___-____");
  str(694, "000000.0000");
  word(796, 3);
  str(798, "SSN");
  str(809, "PHONE");
  str(820, "ZIPCODE");
  // Graph defaults: sizes, colours, marks, styles, patterns, font-size reals.
  word(886, 400);
  word(888, 600);
  word(890, 50);
  word(892, 75);
  word(894, 100);
  word(896, 1100);
  word(898, 750);
  bytes(900, {10, 7, 3, 13, 4, 5, 1, 8, 14, 7});
  bytes(910, {4, 4, 0, 4, 8, 7, 1, 8, 14, 7});
  bytes(920, {1, 2, 3, 4, 5, 8});
  bytes(926, {1, 2, 3, 1, 2, 3});
  bytes(932, {6, 9, 4, 5, 12, 7, 1, 1});
  // Each real takes six bytes with the exponent first and the top of the fraction last. That is
  // why 1.5 and 0.75 differ only in the first byte, 0x81 against 0x80: one power of two. Seven of
  // them fill 940 to 981.
  const std::vector<uint8_t> r1_5 = {0x81, 0, 0, 0, 0, 0x40};
  const std::vector<uint8_t> r1_2 = {0x81, 0x9A, 0x99, 0x99, 0x99, 0x19};
  const std::vector<uint8_t> r0_75 = {0x80, 0, 0, 0, 0, 0x40};
  bytes(940, r1_5);
  bytes(946, r1_2);
  bytes(952, r1_2);
  bytes(958, r1_2);
  bytes(964, r0_75);
  bytes(970, r0_75);
  bytes(976, r0_75);
  word(982, 1);
  word(984, 1);
  word(986, 1);
  word(988, 0);
  word(990, 2);
  word(1083, 2);
  word(1085, 0x0053);
  word(1087, 25);
  word(1089, 132);
  return b;
}

TEST(ConfigBlockTest, DefaultsAreTheLayoutTableByteForByte) {
  ConfigBlock::Image expected = ExpectedDefaults();
  const ConfigBlock block;
  const ConfigBlock::Image& actual = block.image();
  // Comparing byte by byte makes a failure name the offset, which leads straight to the field in
  // the table above.
  for (size_t i = 0; i < ConfigBlock::kSize; ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "offset " << i;
  }
}

TEST(ConfigBlockTest, AccessorsReadTheirOffsets) {
  ConfigBlock block;
  EXPECT_EQ(block.ScreenRows(), 25);
  EXPECT_EQ(block.ScreenCols(), 80);
  EXPECT_EQ(block.CurrencySymbol(), "$");
  EXPECT_EQ(block.ShellCommand(), "C:\\COMMAND.COM");
  EXPECT_EQ(block.InputMaskName(2), "ZIPCODE");
  // The index counts from 0, so 16 is the last of the seventeen colours, at offset 6 + 2 * 16 =
  // 38.
  EXPECT_EQ(block.ColourWord(16), 0x1F);
  EXPECT_EQ(block.GraphPrinterString(GraphPrinterFamily::kHp, 7), "\x1b&k7.2H");
  EXPECT_EQ(block.UserVideoMode(), 0x0053);
  block.SetStoredOptions("/NR /CT");
  block.SetDataDir("C:\\DATA\\");
  // Offsets 1091 and 992 hold the length bytes: 7 for "/NR /CT" and 8 for the directory.
  EXPECT_EQ(block.image()[1091], 7);
  EXPECT_EQ(block.image()[992], 8);
  EXPECT_EQ(block.image()[993], 'C');
}

// A text that is too long is not cut to fit: the setter returns false and the value stored before
// is lost as well. The limit is inclusive, so 90 characters are kept and 91 are refused.
TEST(ConfigBlockTest, TextThatDoesNotFitIsStoredEmpty) {
  ConfigBlock block;
  block.SetDataDir("C:\\DATA\\");
  EXPECT_FALSE(block.SetDataDir(std::string(91, 'X')));
  EXPECT_EQ(block.DataDir(), "");
  EXPECT_TRUE(block.SetDataDir(std::string(90, 'X')));
  EXPECT_EQ(block.DataDir().size(), 90u);
  EXPECT_FALSE(block.SetAddInName(0, "TOOLONGNAME.EXE"));
  EXPECT_EQ(block.AddInName(0), "");
}

class ConfigFileTest : public ::testing::Test {
 protected:
  ScratchDrive drive_;
  ErrorState errors_;
};

TEST_F(ConfigFileTest, OnlyAFileOfExactlyTheBlockSizeIsRead) {
  struct Case {
    size_t size;
    bool loaded;
  };
  for (Case c : {Case{0, false}, Case{1171, false}, Case{1172, true}, Case{1173, false}}) {
    SCOPED_TRACE(c.size);
    // A file image whose every word differs from the defaults.
    ConfigBlock other;
    other.SetScreenRows(50);
    other.SetMenuKey('\\');
    std::string bytes(other.image().begin(), other.image().end());
    // Cuts the image or pads it with zeros to the size under test. At 1171 bytes both changed
    // fields are still present, yet nothing of the file may reach the block.
    bytes.resize(c.size, '\0');
    drive_.Write("PLANIX.CFG", bytes);
    ConfigBlock block;
    EXPECT_EQ(ReadConfiguration(drive_.files(), "D:\\PLANIX.CFG", block), c.loaded);
    EXPECT_EQ(block.ScreenRows(), c.loaded ? 50 : 25);
    EXPECT_EQ(block.MenuKey(), c.loaded ? '\\' : '/');
  }
}

TEST_F(ConfigFileTest, MissingFileLeavesTheDefaults) {
  ConfigBlock block;
  EXPECT_FALSE(ReadConfiguration(drive_.files(), "D:\\NONE.CFG", block));
  EXPECT_EQ(block.image(), ConfigBlock().image());
}

// The values set here lie within the limits applied on reading; otherwise the image read back
// would be clamped and differ from the one written.
TEST_F(ConfigFileTest, WriteThenReadGivesTheSameBlockAndFile) {
  ConfigBlock block;
  block.SetScreenRows(43);
  block.SetIndicatorRow(42);
  block.SetFnLineRow(41);
  block.SetColourWord(4, 0x1E);
  block.SetCurrencySymbol("EUR");
  block.SetDataDir("D:\\WORK\\");
  block.SetStoredOptions("/NR");
  block.SetAddInCount(1);
  block.SetAddInName(0, "TOOLS.EXE");
  block.SetUserVideo(0x0108, 60, 132);
  block.SetPrintPageDefaults({4, 76, 72, 3, 3});
  ASSERT_TRUE(WriteConfiguration(drive_.files(), "D:\\PLANIX.CFG", block, errors_));
  EXPECT_FALSE(errors_.error());
  const std::string first = drive_.Read("PLANIX.CFG");
  ASSERT_EQ(first.size(), ConfigBlock::kSize);

  ConfigBlock read_back;
  // A different directory beforehand shows that a directory in the file replaces the current one,
  // unlike an empty one.
  read_back.SetDataDir("D:\\ELSE\\");
  ASSERT_TRUE(ReadConfiguration(drive_.files(), "D:\\PLANIX.CFG", read_back));
  EXPECT_EQ(read_back.image(), block.image());
  ASSERT_TRUE(WriteConfiguration(drive_.files(), "D:\\PLANIX.CFG", read_back, errors_));
  EXPECT_EQ(drive_.Read("PLANIX.CFG"), first);
}

TEST_F(ConfigFileTest, BytesNoFieldReadsAreCarried) {
  ConfigBlock block;
  std::string bytes(block.image().begin(), block.image().end());
  bytes[57] = 0x34;     // carried word
  bytes[73] = 0x12;     // carried word
  bytes[38] = 0x55;     // colour word 17's high byte
  // The currency string has length 1, so this byte lies past its end: the symbol still reads "$",
  // but the byte must survive the copy.
  bytes[43 + 2] = 'Q';  // beyond the currency string's length
  drive_.Write("PLANIX.CFG", bytes);
  ASSERT_TRUE(ReadConfiguration(drive_.files(), "D:\\PLANIX.CFG", block));
  ASSERT_TRUE(WriteConfiguration(drive_.files(), "D:\\COPY.CFG", block, errors_));
  EXPECT_EQ(drive_.Read("COPY.CFG"), bytes);
}

// The data directory is the exception to the file replacing the whole block: an empty one in the
// file leaves the value set before the read.
TEST_F(ConfigFileTest, EmptyDataDirInTheFileKeepsTheOneBefore) {
  ConfigBlock file_block;
  file_block.SetDataDir("");
  ASSERT_TRUE(WriteConfiguration(drive_.files(), "D:\\PLANIX.CFG", file_block, errors_));
  ConfigBlock block;
  block.SetDataDir("D:\\START\\");
  ASSERT_TRUE(ReadConfiguration(drive_.files(), "D:\\PLANIX.CFG", block));
  EXPECT_EQ(block.DataDir(), "D:\\START\\");
}

TEST_F(ConfigFileTest, LengthsCountsAndGeometryAreClampedOnRead) {
  ConfigBlock::Image raw = ConfigBlock().image();
  // Negative values are stored in two's complement, so -3 becomes 0xFD 0xFF. The reader must take
  // the word as signed, or it would be held at the upper limit instead of 0.
  auto word = [&](size_t at, int v) {
    raw[at] = static_cast<uint8_t>(v & 0xFF);
    raw[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  };
  // An oversized length is reduced to the field's maximum, so the currency string reads as 4
  // characters, the "$" and three zero bytes. This differs from the setters, which store an empty
  // text.
  raw[42] = 200;    // currency length, max 4
  raw[87] = 255;    // shell command length, max 40
  raw[992] = 255;   // DataDir length, max 90
  raw[1091] = 255;  // StoredOptions length, max 80
  raw[182] = 99;    // a printer string, max 12
  word(128, 9);     // AddInCount, max 4
  word(796, -3);    // input mask count, min 0
  word(61, 500);    // ScreenRows
  word(71, 7);      // ScreenCols
  word(69, 90);     // IndicatorRow
  word(67, -1);     // IndicatorCol
  word(85, 0);      // PageLength
  word(1087, 999);  // UserVideoRows
  // A mode that does not exist falls back to 0 and not to the nearest valid value, whereas the
  // print port below is held at its highest, 3.
  word(988, 3);     // TextVideoMode: no such choice
  word(984, 7);     // print port
  drive_.Write("PLANIX.CFG", std::string(raw.begin(), raw.end()));
  ConfigBlock block;
  ASSERT_TRUE(ReadConfiguration(drive_.files(), "D:\\PLANIX.CFG", block));
  EXPECT_EQ(block.CurrencySymbol().size(), 4u);
  EXPECT_EQ(block.ShellCommand().size(), 40u);
  EXPECT_EQ(block.DataDir().size(), 90u);
  EXPECT_EQ(block.StoredOptions().size(), 80u);
  EXPECT_EQ(block.GraphPrinterString(GraphPrinterFamily::kEpson, 0).size(), 12u);
  EXPECT_EQ(block.AddInCount(), 4);
  EXPECT_EQ(block.InputMaskCount(), 0);
  EXPECT_EQ(block.ScreenRows(), ConfigBlock::kMaxScreenRows);
  EXPECT_EQ(block.ScreenCols(), ConfigBlock::kMinScreenCols);
  // Rows count from 0, so the last one allowed is one less than the number of rows, which was
  // itself clamped from 500.
  EXPECT_EQ(block.IndicatorRow(), ConfigBlock::kMaxScreenRows - 1);
  EXPECT_EQ(block.IndicatorCol(), 0);
  EXPECT_EQ(block.PageLength(), 20);
  EXPECT_EQ(block.UserVideoRows(), 60);
  EXPECT_EQ(block.TextVideoMode(), 0);
  EXPECT_EQ(block.PrintPort(), 3);
}

// A write into a directory that does not exist fails both ways, by the return value and by the
// error flag, and must not create the directory.
TEST_F(ConfigFileTest, FailedWriteSetsTheErrorFlag) {
  EXPECT_FALSE(
      WriteConfiguration(drive_.files(), "D:\\NO\\SUCH\\PLANIX.CFG", ConfigBlock(), errors_));
  EXPECT_TRUE(errors_.error());
  EXPECT_FALSE(drive_.Exists("NO"));
}

}  // namespace
}  // namespace planix
