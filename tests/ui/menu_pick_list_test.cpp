/*
 * Runs the scrolling pick list on queued keys or scripted mouse events and compares the returned
 * item number, the screen cells and the beep count. Input has to be queued before Pick is called.
 * A list still open when the keys end stays on the screen, so its rows and frame can be inspected.
 */
#include "ui/menu_pick_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screen_expect.h"
#include "screen_fixture.h"

namespace planix {
namespace {

std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) names.push_back((i < 10 ? "NAME0" : "NAME") + std::to_string(i));
  return names;
}

// Runs the pick list; nullopt when the keys ran out with the list still open.
std::optional<int> Pick(MenuRig& f, const std::vector<std::string>& items, int stride = 13) {
  int result = 0;
  // True means the input ended first; result is then still 0, which is no item number, so the
  // caller gets nullopt instead.
  if (f.UntilKeysRunOut([&] {
        result = f.menus.PickFromList(items, stride, static_cast<int>(items.size()), " Names ");
      })) {
    return std::nullopt;
  }
  return result;
}

TEST(MenuPickListTest, LongListShowsNineteenRowsAndScrolls) {
  MenuRig f;
  ASSERT_EQ(Pick(f, Names(25)), std::nullopt);
  ExpectGolden("menu_pick_list", f.Screen());

  MenuRig scrolled;
  // PgDn goes from item 1 to 20 and Down 2 on to 22; with 19 rows the top item is 22 - 19 + 1 = 4.
  scrolled.PushKeys("{PgDn}{Down 2}");
  ASSERT_EQ(Pick(scrolled, Names(25)), std::nullopt);
  // Item 22 is current on the last row; the list starts at item 4.
  EXPECT_EQ(scrolled.Chars(1, 2, 7), " NAME04");
  EXPECT_EQ(scrolled.Chars(1, 20, 7), " NAME22");
  EXPECT_EQ(scrolled.AttrAt(1, 20), 0x47);
  EXPECT_EQ(scrolled.Chars(1, 21, 12), PickListFooter(22, 25));
  EXPECT_EQ(PickListFooter(22, 25), " # 22 of 25 ");
}

TEST(MenuPickListTest, KeysMoveChooseAndCancel) {
  struct Case {
    const char* keys;
    int expected;
  };
  // The ends do not wrap: Up on item 1 and Down on item 25 stay put. Right and Left step by one,
  // so 1 + 3 - 1 = 3.
  const Case cases[] = {
      {"{Enter}", 1},          {"{Down}{Enter}", 2},    {"{Right 3}{Left}{Enter}", 3},
      {"{Up}{Enter}", 1},      {"{End}{Down}{F2}", 25}, {"{End}{Home}{F3}", 1},
      {"{PgDn}{PgUp}{F1}", 1}, {"{PgDn 3}{Enter}", 25}, {"{Esc}", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    MenuRig f;
    const std::string screen = f.Screen(), attrs = f.Attrs();
    f.PushKeys(c.keys);
    EXPECT_EQ(Pick(f, Names(25)), c.expected);
    EXPECT_EQ(f.Screen(), screen);
    EXPECT_EQ(f.Attrs(), attrs);
  }
}

TEST(MenuPickListTest, LetterSearchStartsAfterTheCurrentItemAndWraps) {
  const std::vector<std::string> fruit{"Apple", "banana", "Avocado", "Cherry", "apricot"};
  struct Case {
    const char* keys;
    int expected;
    int beeps;
  };
  // From Apple, A skips banana to Avocado (3), a second A reaches apricot (5) whatever its case,
  // and a third wraps to Apple (1). CC wraps back to Cherry without a beep.
  const Case cases[] = {
      {"A{Enter}", 3, 0},  {"AA{Enter}", 5, 0}, {"AAA{Enter}", 1, 0},     {"b{Enter}", 2, 0},
      {"CC{Enter}", 4, 0}, {"Z{Enter}", 1, 1},  {"{Down}Z{Enter}", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    MenuRig f;
    f.PushKeys(c.keys);
    EXPECT_EQ(Pick(f, fruit), c.expected);
    EXPECT_EQ(f.Beeps(), c.beeps);
  }
}

TEST(MenuPickListTest, EmptyListBeepsAndCancels) {
  MenuRig f;
  EXPECT_EQ(Pick(f, {}), -1);
  EXPECT_EQ(f.Beeps(), 1);
  // The count argument decides, not the vector's size: three names with count 0 make an empty
  // list.
  EXPECT_EQ(f.menus.PickFromList(Names(3), 13, 0, "x"), -1);
  EXPECT_EQ(f.Beeps(), 2);
}

TEST(MenuPickListTest, BoxIsAsWideAsTitleStrideItemsAndFooter) {
  // The widest of title + 3, the stride, an item + 2 and the footer + 2.
  const std::pair<int, int> stride_width[] = {{0, 14}, {20, 20}};
  for (const auto& [stride, width] : stride_width) {
    SCOPED_TRACE(stride);
    MenuRig f;
    ASSERT_EQ(Pick(f, Names(12), stride), std::nullopt);
    EXPECT_EQ(f.Chars(width + 1, 1, 1), "\xBF");
    EXPECT_EQ(f.Chars(0, 14, 13), "\xC0 #  1 of 12 ");
  }
}

TEST(MenuPickListTest, MouseHoverClickAndScrollBarDrag) {
  {
    MenuRig f("{Move 3,4}");
    ASSERT_EQ(Pick(f, Names(25)), std::nullopt);
    EXPECT_EQ(f.AttrAt(1, 4), 0x47);  // the third item
  }
  {
    // Items start at row 2, so row 5 holds item 4.
    MenuRig f("{Click 3,5}");
    EXPECT_EQ(Pick(f, Names(25)), 4);
  }
  {
    // Box width 14: the scroll bar is column 15, rows 2..20.
    MenuRig f("{Press 15,3}{Move 15,20}{Release}{Enter}");
    EXPECT_EQ(Pick(f, Names(25)), 25);
  }
  {
    MenuRig f("{RightClick 3,5}");
    EXPECT_EQ(Pick(f, Names(25)), -1);
  }
}

}  // namespace
}  // namespace planix
