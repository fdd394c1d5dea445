/*
 * Checks the text builders behind the status line, the memory gauge, the lock key and mode
 * indicators and the function key line. They work only from the values passed in and return
 * strings or label positions, so the tests need no machine or screen.
 */
#include "ui/status_line.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace planix {
namespace {

TEST(StatusLine, RecalculationModeText) {
  struct Case {
    bool manual, fixed, unlocked;
    const char* text;
  };
  const Case cases[] = {
      {false, false, false, "Auto "},
      {true, false, false, "Man  "},
      {true, true, false, "ManR "},  // "/NR"
      {false, false, true, "UNLK "},
  };
  for (const Case& c : cases) {
    const std::string line = StatusLineText(c.manual, c.fixed, c.unlocked, 80);
    ASSERT_EQ(line.size(), 80u);
    EXPECT_EQ(line.substr(0, 23), "     Free:     (    )  ");
    EXPECT_EQ(line.substr(23, 5), c.text);
  }
}

TEST(StatusLine, MemoryGauge) {
  // Percentage and kilobytes are rounded to the nearest whole number: 400000 / 1024 is 390.6 and
  // shows as 391k, and 2000 of 3000 shows as 67%.
  EXPECT_EQ(MemoryGaugeText(400000, 400000, false), "100% [391k] ");
  EXPECT_EQ(MemoryGaugeText(8575117, 8575117, false), "100% [8374k] ");
  EXPECT_EQ(MemoryGaugeText(1000, 3000, false), " 33% [  1k] ");
  EXPECT_EQ(MemoryGaugeText(2000, 3000, false), " 67% [  2k] ");
  EXPECT_EQ(MemoryGaugeText(400000, 400000, true), "  0% [  0k] ");  // memory short
  // 10 of 1 would be 1000%, so the figure is held at 999.
  EXPECT_EQ(MemoryGaugeText(10, 0, false), "999% [  0k] ");          // a total of 0 counts as 1
}

TEST(StatusLine, LockKeysAndIndicators) {
  EXPECT_EQ(LockKeysText(0, true), " .   .   .   .  ");
  EXPECT_EQ(LockKeysText(shift::kCapsLock, false), "Ovr  .  Cap  .  ");
  EXPECT_EQ(LockKeysText(shift::kNumLock | shift::kScrollLock | shift::kCapsLock, true),
            " .  Num Cap Scr ");
  EXPECT_EQ(EndIndicatorText(true), "End");
  EXPECT_EQ(EndIndicatorText(false), " . ");
  EXPECT_EQ(ModeIndicatorBox(" READY!"), "\xB3 READY! \xB3");
  // The text is cut to 8 characters. The expected literal is split because \xB3 followed directly
  // by A would be read as one longer hex escape.
  EXPECT_EQ(ModeIndicatorBox("A much longer text"),
            "\xB3"
            "A much l"
            "\xB3");
}

TEST(FunctionKeyLine, LabelsShareTheFreeSpace) {
  const auto labels = LayoutFunctionKeys(
      " F1:? F2:Edit F3:Macro F4:Abs F5:Goto F6:Wind F7:View F9:Calc F10:Graph ", 80);
  ASSERT_EQ(labels.size(), 9u);
  EXPECT_EQ(labels[0].text, "F1:?");
  EXPECT_EQ(labels[0].start, 1);  // half a share of 18 / 9
  // The nine labels take 62 of the 80 columns, which leaves 18, or 2 for each: 1 + 4 + 2 = 7.
  EXPECT_EQ(labels[1].start, 7);
  EXPECT_EQ(labels[8].text, "F10:Graph");
  EXPECT_EQ(labels[8].start + 9, 79);
  const std::string line = FunctionKeyLineText(labels, 80);
  EXPECT_EQ(line.size(), 80u);
  EXPECT_EQ(line.substr(0, 15), " F1:?  F2:Edit ");

  // Labels are cut to 14 characters; one label keeps its place.
  const auto long_labels = LayoutFunctionKeys("ABCDEFGHIJKLMNOPQ R", 40);
  EXPECT_EQ(long_labels[0].text, "ABCDEFGHIJKLMN");
  const auto one = LayoutFunctionKeys("   only", 40);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].start, 3);
  EXPECT_TRUE(LayoutFunctionKeys("    ", 40).empty());
}

}  // namespace
}  // namespace planix
