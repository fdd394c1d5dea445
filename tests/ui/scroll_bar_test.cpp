/*
 * Checks the bar's text and the two mappings between a value from 0 to r and a cell offset on a
 * bar n cells long, where the arrows hold the end cells and the thumb moves between them.
 */
#include "ui/scroll_bar.h"

#include <gtest/gtest.h>

namespace planix {
namespace {

TEST(ScrollBar, BarHasArrowsAtItsEnds) {
  EXPECT_EQ(ScrollBarText(5, 0xB1, kArrowLeft, kArrowRight), "\x1B\xB1\xB1\xB1\x1A");
  EXPECT_EQ(ScrollBarText(1, 0xB1, kArrowUp, kArrowDown), "\x18");
  EXPECT_EQ(ScrollBarText(0, 0xB1, kArrowUp, kArrowDown), "");
}

TEST(ScrollBar, ThumbStaysBetweenTheArrows) {
  const int n = 55;
  for (int r : {0, 1, 7, 255, 8191}) {
    for (int v : {-5, 0, r / 2, r, r + 100}) {
      SCOPED_TRACE(std::to_string(r) + " " + std::to_string(v));
      const int offset = ThumbOffset(v, r, n);
      EXPECT_GE(offset, 1);
      EXPECT_LE(offset, n - 2);
    }
  }
  EXPECT_EQ(ThumbOffset(0, 100, n), 1);
  EXPECT_EQ(ThumbOffset(100, 100, n), n - 2);
  EXPECT_EQ(ThumbOffset(0, 10, 2), -1);  // no room
}

TEST(ScrollBar, OffsetsMapBackToValues) {
  const int n = 17;
  EXPECT_EQ(ValueAtBarOffset(0, 8191, n), 0);
  EXPECT_EQ(ValueAtBarOffset(n - 1, 8191, n), 8191);
  for (int v : {0, 100, 4000, 8191}) {
    // With n = 17, the 8192 values share 15 thumb cells, so v itself cannot always come back; only
    // its thumb cell must.
    const int back = ValueAtBarOffset(ThumbOffset(v, 8191, n), 8191, n);
    EXPECT_EQ(ThumbOffset(back, 8191, n), ThumbOffset(v, 8191, n)) << v;
  }
}

}  // namespace
}  // namespace planix
