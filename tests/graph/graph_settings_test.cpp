/*
 * Checks the settings of one graph, which are held as a byte image and exchanged as a standard
 * record followed by an extension record. Values set by the program are cut or refused at the
 * setter, while bytes from a file pass through the two apply methods, which mend them. The tests
 * therefore write either through setters or straight into a record, then read back through getters
 * or at a fixed offset in image(). Reset and GiveConfigDefaults carry the default bytes from and
 * to a ConfigBlock.
 */
#include "graph/graph_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "commands/config_block.h"
#include "store/real_number.h"

namespace planix {
namespace {

namespace off = graph_offset;

TEST(GraphSettings, ResetGivesTheDocumentedRecord) {
  ConfigBlock config;
  auto defaults = config.GraphDefaults();
  // This is index 14 of the defaults. Reset must copy it from the block it is given, and
  // Foreground(0) reads the 9 back below.
  defaults[470 - 456] = 9;  // foreground of series A
  config.SetGraphDefaults(defaults);
  GraphSettings g;
  // A title and a range are set first, so that Reset has something to clear.
  g.SetTitle(0, "old");
  g.SetRange(3, RangeRef{1, 2, 3, 4});
  g.Reset(&config);
  for (int i = 0; i < kGraphRangeCount; ++i) EXPECT_FALSE(g.Range(i).IsSet()) << i;
  EXPECT_EQ(g.Type(), 0);
  EXPECT_EQ(g.DisplayFlags(), 0);
  EXPECT_EQ(g.LineFormat(5), 3);
  EXPECT_EQ(g.LabelPosition(0), 1);
  EXPECT_EQ(g.Title(0), "");
  EXPECT_EQ(g.Steps(Axis::kY), 4);
  EXPECT_EQ(g.AxisFormat(Axis::kX), 1);
  EXPECT_EQ(g.MinorDivisions(Axis::kX), 1);
  EXPECT_EQ(g.MinorDivisions(Axis::kY), 0);
  EXPECT_EQ(g.image()[off::kReserved453], 4);
  EXPECT_EQ(g.image()[off::kReserved454], 1);
  EXPECT_EQ(g.Foreground(0), 9);
  EXPECT_EQ(g.Mark(5), 8);
  EXPECT_DOUBLE_EQ(g.FontSize(0), 1.5);
  EXPECT_DOUBLE_EQ(g.FontSize(6), 0.75);
  // The bytes go back to the configuration unchanged.
  ConfigBlock back;
  g.GiveConfigDefaults(back);
  EXPECT_EQ(back.GraphDefaults(), config.GraphDefaults());
}

// What ChooseType must leave behind: whether the depth flag is set, and whether both axes lose
// their logarithmic setting.
struct TypeCase {
  int type;
  bool depth;
  bool logs_cleared;
};

TEST(GraphSettings, ChoosingATypeSetsDepthAndPieClearsLogarithms) {
  const std::vector<TypeCase> cases = {{0, false, false}, {1, true, false}, {2, true, true},
                                       {3, true, false},  {4, false, false}, {5, false, false},
                                       {6, false, false}, {7, true, false},  {8, false, false},
                                       {12, true, false}};
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.type);
    GraphSettings g;
    // The depth bit starts as the opposite of the expected result, so ChooseType has to change it
    // in every case. Type 1 goes from 0x03 to 0x83, type 0 from 0x83 to 0x03.
    g.SetDisplayFlags(c.depth ? 0x03 : 0x83);
    g.SetLogarithmic(Axis::kX, true);
    g.SetLogarithmic(Axis::kY, true);
    g.ChooseType(c.type);
    EXPECT_EQ(g.Type(), c.type);
    EXPECT_EQ((g.DisplayFlags() & graph_flag::kDepth) != 0, c.depth);
    // With the depth bit masked off, the two low bits must have survived the change of type.
    EXPECT_EQ(g.DisplayFlags() & 0x7F, 0x03);
    EXPECT_EQ(g.Logarithmic(Axis::kX), !c.logs_cleared);
    EXPECT_EQ(g.Logarithmic(Axis::kY), !c.logs_cleared);
  }
}

TEST(GraphSettings, TextsKeepTheirTerminator) {
  GraphSettings g;
  // A title field has 40 bytes and a legend field 20, each ending in a zero. Sixty letters are
  // therefore cut to 39 and thirty to 19.
  g.SetTitle(0, std::string(60, 'T'));
  g.SetLegend(5, std::string(30, 'L'));
  EXPECT_EQ(g.Title(0), std::string(39, 'T'));
  EXPECT_EQ(g.Legend(5), std::string(19, 'L'));
  EXPECT_EQ(g.image()[off::kTitles + 39], 0);
  EXPECT_EQ(g.image()[off::kLegends + 5 * 20 + 19], 0);
  EXPECT_EQ(g.Title(1), "");  // the next field is untouched
}

TEST(GraphSettings, FontSizesOutsideTheBoundsAreIgnored) {
  GraphSettings g;
  // The setter refuses a bad size and keeps the old one. The file reader differs: it moves a bad
  // size to the nearest bound.
  for (double bad : {0.2, 3.01, -1.0}) EXPECT_FALSE(g.SetFontSize(0, bad));
  EXPECT_DOUBLE_EQ(g.FontSize(0), 1.5);
  // Both bounds, 0.25 and 3.0, are themselves allowed.
  EXPECT_TRUE(g.SetFontSize(0, 0.25));
  EXPECT_TRUE(g.SetFontSize(1, 3.0));
  EXPECT_DOUBLE_EQ(g.FontSize(0), 0.25);
  EXPECT_DOUBLE_EQ(g.FontSize(1), 3.0);
}

TEST(GraphSettings, StandardRecordHoldsTheLimitsAsDoubles) {
  GraphSettings g;
  g.SetLower(Axis::kX, 2.5);
  g.SetUpper(Axis::kY, -1e6);
  g.SetRange(1, RangeRef{1, 0, 1, 9});
  const auto record = g.StandardRecord();
  double lower = 0, upper = 0;
  // Copied bytewise because a limit may start at an offset such as 145, which is not aligned for a
  // double.
  std::memcpy(&lower, &record[120], 8);
  std::memcpy(&upper, &record[145], 8);
  EXPECT_EQ(lower, 2.5);
  EXPECT_EQ(upper, -1e6);
  GraphSettings back;
  back.ApplyStandardRecord(record, true);
  // Whole objects can be compared because only fields of the standard record were changed; the
  // extension holds its defaults in both.
  EXPECT_EQ(back, g);
}

// One byte of a record as another program or a damaged file may hold it,
// and what the reader makes of it.
struct MutatedByte {
  const char* what;
  // Counted from the start of the whole image, also for bytes that lie in the extension record.
  size_t offset;
  uint8_t value;
  uint8_t expected;
};

TEST(GraphSettings, OutOfRangeBytesFromAFileAreMended) {
  // The mending rule depends on the field. Some bytes fall back to a default (type 14 becomes 0),
  // some move to the nearest limit (51 steps become 50), and colours keep their low four bits
  // (0x1C becomes 0x0C). The rows marked as kept pin the last valid values.
  const std::vector<MutatedByte> cases = {
      {"type", off::kType, 14, 0},
      {"contour type kept", off::kType, 13, 13},
      {"line format", off::kLineFormats + 2, 4, 3},
      {"label position 0", off::kLabelPositions, 0, 1},
      {"label position 6", off::kLabelPositions + 5, 6, 1},
      {"scale mode", off::kXScale, 7, 1},
      {"steps 0", off::kAxisSteps, 0, 5},
      {"steps 1", off::kAxisSteps + 1, 1, 5},
      {"steps 2 kept", off::kAxisSteps, 2, 2},
      {"steps 51", off::kAxisSteps, 51, 50},
      {"title terminator", off::kTitles + 39, 'x', 0},
      {"legend terminator", off::kLegends + 19, 'x', 0},
      {"colour", off::kForeground + 3, 0x1C, 0x0C},
      {"background", off::kBackground + 9, 0xF3, 0x03},
      {"mark 0", off::kMarks, 0, 1},
      {"mark 13", off::kMarks + 5, 13, 8},
      {"line style 4", off::kLineStyles + 1, 4, 2},
      {"pattern 13", off::kPatterns + 6, 13, 1},
      {"pattern 12 kept", off::kPatterns, 12, 12},
      {"minor divisions", off::kMinorDivisions, 101, 100},
      {"contour flag", off::kContourManual, 9, 1},
  };
  for (const MutatedByte& c : cases) {
    SCOPED_TRACE(c.what);
    GraphSettings g;
    // Both records start out valid, so the changed byte is the only thing to mend.
    auto standard = g.StandardRecord();
    auto extension = g.ExtensionRecord();
    if (c.offset < GraphSettings::kStandardSize) {
      standard[c.offset] = c.value;
      g.ApplyStandardRecord(standard, true);
    } else {
      // The extension array starts at kExtension of the image, hence the subtraction.
      extension[c.offset - off::kExtension] = c.value;
      g.ApplyExtensionRecord(extension);
    }
    EXPECT_EQ(g.image()[c.offset], c.expected);
  }
}

TEST(GraphSettings, RangesAndFontSizesFromAFileAreMended) {
  GraphSettings g;
  auto standard = g.StandardRecord();
  // Writes a 16-bit word with the low byte first: 9000, or 0x2328, is stored as 0x28, 0x23.
  const auto put = [&standard](size_t at, int16_t v) {
    standard[at] = static_cast<uint8_t>(v & 0xFF);
    standard[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  };
  // Range i starts at byte 8 * i, as four words: first column, first row, last column, last row.
  put(8, 0), put(10, 9000), put(12, 0), put(14, 9001);  // series A at row 9000
  put(16, 300), put(18, 0), put(20, 1), put(22, 1);     // series B at column 300
  put(24, 1), put(26, 1), put(28, 2), put(30, 5);       // series C sound
  put(56, -1), put(58, 77);                              // label A unset, junk words
  g.ApplyStandardRecord(standard, true);
  EXPECT_FALSE(g.Range(1).IsSet());
  EXPECT_FALSE(g.Range(2).IsSet());
  EXPECT_EQ(g.Range(3), (RangeRef{1, 1, 2, 5}));
  // Comparing with None() and not just IsSet() shows that the leftover 77 is wiped as well.
  EXPECT_EQ(g.Range(7), RangeRef::None());

  auto extension = g.ExtensionRecord();
  PackReal6(7.5, &extension[off::kFontSizes - off::kExtension]);
  // Packed sizes take six bytes each, so the second starts 6 bytes after the first.
  PackReal6(0.01, &extension[off::kFontSizes + 6 - off::kExtension]);
  g.ApplyExtensionRecord(extension);
  EXPECT_DOUBLE_EQ(g.FontSize(0), 3.0);
  EXPECT_DOUBLE_EQ(g.FontSize(1), 0.25);
}

TEST(GraphSettings, AnotherProgramsRecordKeepsOnlyTheGridBits) {
  GraphSettings g;
  auto standard = g.StandardRecord();
  standard[off::kDisplayFlags] = 0xFF;
  // The second argument tells whether the record is the program's own. With false, 0xFF is reduced
  // to 0x03; with true, all eight flags are taken.
  g.ApplyStandardRecord(standard, false);
  EXPECT_EQ(g.DisplayFlags(), 0x03);
  g.ApplyStandardRecord(standard, true);
  EXPECT_EQ(g.DisplayFlags(), 0xFF);
}

TEST(GraphSettings, RangeRefreshDropsRangesOutsideTheSheet) {
  GraphSettings g;
  g.SetRange(0, RangeRef{0, 0, 0, 9000});
  g.SetRange(2, RangeRef{256, 0, 256, 3});
  // Touches the last column, 255, and the last row, 8191, so it must stay.
  g.SetRange(3, RangeRef{0, 8191, 255, 8191});
  g.SetRange(8, RangeRef{0, 9000, 0, 9000});  // a label range: not one of the seven
  g.DropRangesOutsideSheet();
  EXPECT_FALSE(g.Range(0).IsSet());
  EXPECT_FALSE(g.Range(2).IsSet());
  EXPECT_TRUE(g.Range(3).IsSet());
  EXPECT_TRUE(g.Range(8).IsSet());
}

}  // namespace
}  // namespace planix
