/*
 * Checks text padding and the layer that draws on the machine's text and graphics screens. The
 * fixture tests choose a screen with SetScreen, draw through TextScreen, then read characters,
 * attributes or pixels back from the machine's video.
 */
#include "ui/text_screen.h"

#include <gtest/gtest.h>

namespace planix {
namespace {

TEST(Pad, AlignsAndCuts) {
  EXPECT_EQ(Pad("ab", 4), "ab  ");
  EXPECT_EQ(Pad("abcdef", 3), "abc");
  EXPECT_EQ(Pad("ab", -4), "  ab");
  // 256 added to the width asks for centring; when the blanks are odd in number the extra one goes
  // right, as the next check shows.
  EXPECT_EQ(Pad("ab", 256 + 6), "  ab  ");
  EXPECT_EQ(Pad("abc", 256 + 6), " abc  ");
  EXPECT_EQ(Repeat('-', 300).size(), 240u);
}

class TextScreenTest : public ::testing::Test {
 protected:
  TextScreenTest() : screen_(machine_) {}
  std::string Row(int row, int from = 0, int n = 80) {
    std::string out;
    for (int c = from; c < from + n; ++c) out.push_back(static_cast<char>(machine_.video().At(c, row).ch));
    return out;
  }
  Machine machine_;
  TextScreen screen_;
};

TEST_F(TextScreenTest, WritesAreClippedNeverWrapped) {
  screen_.SetScreen(0);
  screen_.WriteAt("HELLO", 77, 3);
  EXPECT_EQ(Row(3, 77, 3), "HEL");
  EXPECT_EQ(Row(4, 0, 2), "  ");
  screen_.WriteAt("X", 0, 25);  // beyond MaxRow: nothing
  // A falls at column -1 and is dropped, while B still lands in column 0.
  screen_.WriteAt("AB", -1, 5);
  EXPECT_EQ(Row(5, 0, 1), "B");
}

TEST_F(TextScreenTest, ScreenChoicesSetGeometry) {
  struct Case {
    int choice, font, adapter, rows, cols;
    bool graphics;
  };
  const Case cases[] = {
      {0, 2, 6, 25, 80, false}, {0, 1, 6, 50, 80, false}, {0, 1, 5, 43, 80, false},
      {0, 1, 1, 25, 80, false}, {6, 1, 6, 60, 80, true},  {6, 2, 6, 25, 80, true},
      {5, 3, 5, 25, 80, true},  {2, 1, 2, 43, 90, true},  {255, 2, 6, 25, 80, false},
  };
  // Adapter and font are set before SetScreen, which settles the geometry from them. One machine
  // serves all the cases, so the last one must also leave the graphics of the one before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice * 100 + c.font * 10 + c.adapter);
    machine_.hardware().kind = c.adapter == 5 ? VideoKind::kEga : VideoKind::kVga;
    screen_.SetAdapter(c.adapter);
    screen_.SetFontCode(c.font);
    screen_.SetScreen(c.choice);
    EXPECT_EQ(machine_.video().Rows(), c.rows);
    EXPECT_EQ(machine_.video().Cols(), c.cols);
    EXPECT_EQ(machine_.video().GraphicsShown(), c.graphics);
  }
}

TEST_F(TextScreenTest, GraphicsChoicesDrawGlyphsAndKeepText) {
  screen_.SetAdapter(6);
  screen_.SetFontCode(2);
  screen_.SetScreen(6);
  screen_.SetTextAttr(0x0F);
  screen_.WriteAt("\xDB", 0, 0);  // full block: every pixel of the cell lit
  EXPECT_EQ(machine_.video().At(0, 0).ch, 0xDB);
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(machine_.video().Pixel(x, y), 15) << x << "," << y;
  }
}

TEST_F(TextScreenTest, SaveRestoreIsAStack) {
  screen_.SetScreen(0);
  screen_.WriteAt("abcdef", 0, 0);
  screen_.SaveRect(0, 0, 6, 1);
  screen_.WriteAt("XXXXXX", 0, 0);
  screen_.SaveRect(2, 0, 2, 1);
  screen_.WriteAt("YY", 2, 0);
  // The inner save comes back first; it holds the XX of columns 2 and 3, so the row is all X
  // again.
  screen_.RestoreRect();
  EXPECT_EQ(Row(0, 0, 6), "XXXXXX");
  screen_.RestoreRect();
  EXPECT_EQ(Row(0, 0, 6), "abcdef");
  EXPECT_EQ(screen_.saved_rects(), 0u);
}

TEST_F(TextScreenTest, DrawBoxUsesSingleLineFrame) {
  screen_.SetScreen(0);
  // The frame reaches column 3 and row 2 themselves, so the box is 4 wide and 3 high.
  screen_.DrawBox(0, 0, 3, 2);
  EXPECT_EQ(Row(0, 0, 4), "\xDA\xC4\xC4\xBF");
  EXPECT_EQ(Row(1, 0, 4), "\xB3  \xB3");
  EXPECT_EQ(Row(2, 0, 4), "\xC0\xC4\xC4\xD9");
}

TEST_F(TextScreenTest, BusyIndicatorBlinksFromPolledTicks) {
  Machine machine(MachineOptions{.time = DosDateTime{}});
  TextScreen screen(machine);
  screen.SetScreen(0);
  screen.StartBusyIndicator(" CALC ! ", 10, 24);
  EXPECT_EQ(machine.video().At(10, 24).attr, 0x4E);
  // This machine was given a fixed time, so its clock moves only by these calls and the tick
  // counts are exact. Attribute 0x44 has one colour for text and background, which hides the text.
  machine.clock().Advance(4);
  screen.PollBusyIndicator();
  EXPECT_EQ(machine.video().At(10, 24).attr, 0x44);
  machine.clock().Advance(4);
  screen.PollBusyIndicator();
  EXPECT_EQ(machine.video().At(10, 24).attr, 0x4E);
}

}  // namespace
}  // namespace planix
