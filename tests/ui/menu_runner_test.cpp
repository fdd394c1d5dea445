#include "ui/menu_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "screen_expect.h"
#include "screen_fixture.h"

namespace planix {
namespace {

constexpr uint8_t kMenuBk = 0x17, kMenuFr = 0x47;

TEST(MenuRunnerTest, EntrySyntaxLeavesOutNegativeItemsAndOpensSubmenus) {
  // Menu 1 is "3/2,-4,5": items 3 and 5 are shown; 3 opens menu 2.
  MenuRig shown;
  shown.LoadFixture("menu_line_syntax.txt");
  ASSERT_TRUE(shown.MainMenu());
  EXPECT_EQ(shown.Chars(0, 1, 12), "\xDA" + std::string(10, '\xC4') + "\xBF");
  EXPECT_EQ(shown.Chars(1, 2, 10), " Three    ");
  EXPECT_EQ(shown.Chars(1, 3, 10), " Five     ");
  EXPECT_EQ(shown.Chars(0, 4, 12), "\xC0" + std::string(10, '\xC4') + "\xD9");

  MenuRig chosen;
  chosen.LoadFixture("menu_line_syntax.txt");
  chosen.RecordAll();
  chosen.PushKeys("{Enter}");
  ASSERT_TRUE(chosen.MainMenu());
  EXPECT_EQ(chosen.ran, std::vector<int>{3});
  // Menu 2 at depth 2: the path, the depth rule, then its words.
  EXPECT_EQ(chosen.Chars(1, 2, 10), " THREE    ");
  EXPECT_EQ(chosen.Chars(0, 3, 12), "\xC6" + std::string(10, '\xCD') + "\xB5");
  EXPECT_EQ(chosen.Chars(1, 4, 10), " One      ");
  EXPECT_EQ(chosen.Chars(1, 5, 10), " Two      ");
  EXPECT_EQ(chosen.menus.MenuDepth(), 2);

  MenuRig leaf;
  leaf.LoadFixture("menu_line_syntax.txt");
  leaf.RecordAll();
  leaf.PushKeys("{Enter}T");
  EXPECT_FALSE(leaf.MainMenu());
  EXPECT_EQ(leaf.ran, (std::vector<int>{3, 2}));
  EXPECT_EQ(leaf.menus.MenuDepth(), 1);
}

TEST(MenuRunnerTest, MenuResultDecidesWhatFollows) {
  // Item 2 keeps its menu open (MenuResult 0), item 3 returns to the parent
  // (negative), items 4 and 5 close the menus (positive).
  struct Case {
    const char* keys;
    std::vector<int> ran;
    bool closed;         // RunMainMenu returned before the keys ran out
    int open_depth = 0;  // otherwise: the depth of the box left open
  };
  const Case cases[] = {
      {"OL", {1, 4}, true},
      {"L", {4}, true},
      {"OK", {1, 2}, false, 2},  // the submenu is shown again
      {"OK{Esc}{Esc}", {1, 2}, true},
      {"OB", {1, 3}, false, 1},  // back in the main menu
      {"OB{Esc}", {1, 3}, true},
      {"O{Esc}", {1}, false, 1},  // ESC in a submenu shows the parent
      {"O{Esc}L", {1, 4}, true},
      {"{Esc}", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    MenuRig f;
    f.LoadFixture("menu_tree.txt");
    f.RecordAll({2}, {3});
    f.PushKeys(c.keys);
    const bool ran_out = f.MainMenu();
    EXPECT_EQ(f.ran, c.ran);
    EXPECT_EQ(!ran_out, c.closed);
    if (ran_out) {
      EXPECT_EQ(f.menus.MenuDepth(), c.open_depth);
    } else {
      EXPECT_EQ(f.menus.MenuDepth(), 1);
    }
  }
}

TEST(MenuRunnerTest, EachMenuRemembersItsLastEntry) {
  MenuRig f;
  f.LoadFixture("menu_tree.txt");
  f.RecordAll();
  f.PushKeys("OW");
  ASSERT_FALSE(f.MainMenu());
  f.PushKeys("{Enter}{Enter}");
  ASSERT_FALSE(f.MainMenu());
  EXPECT_EQ(f.ran, (std::vector<int>{1, 5, 1, 5}));
}

TEST(MenuRunnerTest, MenusOpeningEachOtherStopAtTheDepthCap) {
  MenuRig f;
  f.LoadFixture("menu_loop.txt");
  int deepest = 0;
  f.menus.Bind(1, [&] { deepest = std::max(deepest, f.menus.MenuDepth()); });
  f.PushKeys(std::string(40, 'A'));
  ASSERT_TRUE(f.MainMenu());
  EXPECT_EQ(deepest, MenuState::kMaxDepth + 1);
  EXPECT_GE(f.Beeps(), 1);
  EXPECT_LE(f.menus.MenuDepth(), MenuState::kMaxDepth);
}

TEST(MenuRunnerTest, EscapeRestoresTheScreenExactly) {
  struct Case {
    const char* script;  // mouse, through the headless front end
    const char* keys;
  };
  const Case cases[] = {
      {"", "{Esc}"},
      {"", "W{Esc}{Esc}"},
      {"", "WG{Esc}{Esc}{Esc}"},
      {"", "WGP{Esc}{Esc}{Esc}{Esc}"},
      {"", "..{Esc}"},
      {"{RightClick 5,5}", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + c.keys);
    MenuRig f(c.script);
    f.LoadShipped("PLANIX.mnu");
    const std::string screen = f.Screen(), attrs = f.Attrs();
    f.PushKeys(c.keys);
    ASSERT_FALSE(f.MainMenu());
    EXPECT_EQ(f.Screen(), screen);
    EXPECT_EQ(f.Attrs(), attrs);
    EXPECT_EQ(f.screen.saved_rects(), 0u);
  }
}

TEST(MenuRunnerTest, ShowsEachMenusTitleAgainWhenItReappears) {
  MenuRig f;
  f.LoadShipped("PLANIX.mnu");
  std::vector<std::string> titles;
  f.menus.hooks().show_title = [&](std::string_view t) { titles.emplace_back(t); };
  f.PushKeys("W{Esc}R{Esc}{Esc}");
  ASSERT_FALSE(f.MainMenu());
  EXPECT_EQ(titles,
            (std::vector<std::string>{" -Main-", "-Sheet-", " -Main-", "-Range-", " -Main-"}));
}

TEST(MenuRunnerTest, MenuWidthGrowsOnlyInAWorkingCopy) {
  MenuRig f;
  f.LoadFixture("menu_tree.txt");
  f.settings.menu_width = 10;
  // Open's submenu holds "Widest Item Name": 16 + 2 columns.
  f.PushKeys("O{Esc}");
  ASSERT_TRUE(f.MainMenu());
  EXPECT_EQ(f.Chars(19, 1, 1), "\xBF");  // the main menu again, as wide as the widest box
  EXPECT_EQ(f.menus.state().working_width, 18);
  EXPECT_EQ(f.settings.menu_width, 10);

  MenuRig again;
  again.LoadFixture("menu_tree.txt");
  again.PushKeys("O{Esc}{Esc}");
  ASSERT_FALSE(again.MainMenu());
  ASSERT_TRUE(again.MainMenu());  // opened afresh: back to MenuWidth
  EXPECT_EQ(again.Chars(11, 1, 1), "\xBF");
  EXPECT_EQ(again.menus.state().working_width, 10);
}

TEST(MenuRunnerTest, DotMovesTheBoxToTheOtherSideAndBack) {
  MenuRig f;
  f.LoadFixture("menu_save_sort.txt");
  f.PushKeys(".");
  ASSERT_TRUE(f.MainMenu());
  EXPECT_EQ(f.settings.menu_col, 68);  // 80 - width 10 - 2
  EXPECT_EQ(f.Chars(68, 1, 12), "\xDA" + std::string(10, '\xC4') + "\xBF");
  EXPECT_EQ(f.Chars(0, 1, 1), "b");  // the old place is restored
  f.PushKeys(".");
  ASSERT_TRUE(f.MainMenu());
  EXPECT_EQ(f.settings.menu_col, 0);

  // A box that would pass the right edge is pulled in, and stays there.
  MenuRig edge;
  edge.LoadFixture("menu_save_sort.txt");
  edge.settings.menu_col = 75;
  ASSERT_TRUE(edge.MainMenu());
  EXPECT_EQ(edge.settings.menu_col, 68);
}

TEST(MenuRunnerTest, CommandWithoutRoutineIsNotAvailableAndKeepsTheMenu) {
  MenuRig f;
  f.LoadFixture("menu_save_sort.txt");
  f.menus.commands().Unbind(1);
  f.PushKeys("S");
  ASSERT_TRUE(f.MainMenu());
  EXPECT_EQ(f.errors, std::vector<std::string>{"Not available yet"});
  EXPECT_EQ(f.Chars(1, 2, 5), " Save");  // the menu is still open
}

// Worksheet Global Protect (routine 86, not bound here) opens Enable and
// Disable; typed through, Enable runs as if Protect had no routine at all.
TEST(MenuRunnerTest, ItemWithoutRoutineThatOpensASubmenuGoesStraightThrough) {
  MenuRig f;
  f.LoadShipped("PLANIX.mnu");
  f.RecordAll();
  f.menus.commands().Unbind(86);
  f.PushKeys("WGPE");
  EXPECT_FALSE(f.MainMenu());  // the menus closed after Enable
  EXPECT_TRUE(f.errors.empty());
  EXPECT_EQ(f.ran, (std::vector<int>{1, 12, 141}));
  // A bound routine of such an item still runs before its submenu.
  MenuRig bound;
  bound.LoadShipped("PLANIX.mnu");
  bound.RecordAll();
  bound.PushKeys("WGPD");
  EXPECT_FALSE(bound.MainMenu());
  EXPECT_EQ(bound.ran, (std::vector<int>{1, 12, 86, 142}));
}

TEST(MenuRunnerTest, SaveAndSortGetHotkeysSAndO) {
  MenuRig f;
  f.LoadFixture("menu_save_sort.txt");
  ASSERT_TRUE(f.MainMenu());
  // Save is current (MenuFr), its S in the hotkey colour on that background.
  EXPECT_EQ(f.AttrAt(1, 2), kMenuFr);
  EXPECT_EQ(f.AttrAt(2, 2), 0x4F);
  EXPECT_EQ(f.AttrAt(3, 2), kMenuFr);
  // Sort's hotkey is its o.
  EXPECT_EQ(f.AttrAt(2, 3), kMenuBk);
  EXPECT_EQ(f.AttrAt(3, 3), 0x1F);
  EXPECT_EQ(f.Chars(0, 0, 18), "Save the worksheet");

  MenuRig pressed;
  pressed.LoadFixture("menu_save_sort.txt");
  pressed.RecordAll();
  pressed.PushKeys("o");
  ASSERT_FALSE(pressed.MainMenu());
  EXPECT_EQ(pressed.ran, std::vector<int>{2});
  EXPECT_EQ(pressed.menus.MenuPath(1), "SORT");
}

TEST(MenuRunnerTest, ItemSuffixIsShownAndCountedButNeverAHotkey) {
  MenuRig f;
  f.LoadFixture("menu_save_sort.txt");
  f.RecordAll();
  f.menus.hooks().item_suffix = [](int item) {
    return item == 1 ? std::string(" [WIDE STATUS]") : std::string();
  };
  f.PushKeys("W");  // only in the suffix: not a hotkey
  ASSERT_TRUE(f.MainMenu());
  EXPECT_TRUE(f.ran.empty());
  EXPECT_EQ(f.Beeps(), 1);
  EXPECT_EQ(f.Chars(1, 2, 20), " Save [WIDE STATUS] ");
  EXPECT_EQ(f.Chars(21, 2, 1), "\xB3");  // 4 + 14 + 2 columns inside the frame
  EXPECT_EQ(f.AttrAt(3, 3), 0x1F);       // Sort keeps its o
  f.PushKeys("o");
  ASSERT_FALSE(f.MainMenu());
  EXPECT_EQ(f.ran, std::vector<int>{2});
  EXPECT_EQ(f.menus.MenuPath(1), "SORT");
}

TEST(MenuRunnerTest, TwoColumnsSeparatorsAndMovement) {
  struct Case {
    const char* keys;
    int item;
  };
  // Words: Alpha Beta ├─┤ Gamma | Delta Epsilon Zeta (column height 4).
  const Case cases[] = {
      {"{Enter}", 1},         {"{Right}", 4},         {"{Right 2}", 1}, {"{Left}", 4},
      {"{Down 2}", 3},        {"{Down 2}{Up}", 2},    {"{Up}", 6},      {"{End}", 6},
      {"{End}{Home}", 1},     {"{Down 2}{Right}", 6}, {" ", 2},         {"{BS}", 6},
      {"{Right}{Down 3}", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    MenuRig f;
    f.LoadFixture("menu_columns.txt");
    f.RecordAll();
    f.PushKeys(std::string(c.keys) + "{Enter}");
    ASSERT_FALSE(f.MainMenu());
    EXPECT_EQ(f.ran, std::vector<int>{c.item});
  }
}

TEST(MenuRunnerTest, TwoColumnBoxGolden) {
  MenuRig f;
  f.LoadFixture("menu_columns.txt");
  f.PushKeys("{End}");
  ASSERT_TRUE(f.MainMenu());
  ExpectGolden("menu_columns", f.Screen());
}

TEST(MenuRunnerTest, MouseHoverMakesAWordCurrentAndClicksChoose) {
  {
    MenuRig f("{Move 3,3}");
    f.LoadFixture("menu_save_sort.txt");
    ASSERT_TRUE(f.MainMenu());
    EXPECT_EQ(f.AttrAt(1, 3), kMenuFr);
    EXPECT_EQ(f.AttrAt(1, 2), kMenuBk);
    EXPECT_EQ(f.Chars(0, 0, 16), "Sort the records");
  }
  {
    MenuRig f("{Click 3,3}");
    f.LoadFixture("menu_save_sort.txt");
    f.RecordAll();
    ASSERT_FALSE(f.MainMenu());
    EXPECT_EQ(f.ran, std::vector<int>{2});
  }
  {
    // A click outside the words chooses nothing; a right click is ESC.
    MenuRig f("{Click 40,12}{RightClick 40,12}");
    f.LoadFixture("menu_save_sort.txt");
    f.RecordAll();
    ASSERT_FALSE(f.MainMenu());
    EXPECT_TRUE(f.ran.empty());
  }
}

TEST(MenuRunnerTest, RunningMacroIsNotDrawnAtTheTopAndBadKeysAreSyntaxErrors) {
  MenuRig f;
  f.LoadShipped("PLANIX.mnu");
  const std::string before = f.Screen();
  std::string macro = "WZ";
  size_t next = 0;
  f.keys.hooks().macro_running = [&] { return next < macro.size(); };
  f.keys.hooks().macro_next_key = [&]() -> std::optional<KeyCode> {
    return static_cast<KeyCode>(macro[next++]);
  };
  int syntax_errors = 0;
  f.menus.hooks().macro_syntax_error = [&] { ++syntax_errors; };
  ASSERT_TRUE(f.MainMenu());  // the macro ends inside the Worksheet menu
  EXPECT_EQ(syntax_errors, 1);
  EXPECT_EQ(f.Beeps(), 0);
  EXPECT_EQ(f.Chars(1, 2, 10), " WORKSHEET");  // depth 2 is drawn
  EXPECT_NE(f.Screen(), before);
}

TEST(MenuRunnerTest, BoxOpenedByAMacroCommandWhileABoxWaitsRestoresBoth) {
  MenuRig f;
  const std::string screen = f.Screen(), attrs = f.Attrs();
  // The macro's keys: a command prefix (whose command asks a question of its
  // own), the answer, then ESC for the box that was waiting.
  const std::vector<KeyCode> macro{key::kMacroCommand, 'Y', key::kEsc};
  size_t next = 0;
  f.keys.hooks().macro_running = [&] { return next < macro.size(); };
  f.keys.hooks().macro_next_key = [&]() -> std::optional<KeyCode> { return macro[next++]; };
  int inner = 0;
  f.keys.hooks().run_macro_command = [&] { inner = f.menus.ChooseOption("No Yes ", {}, 1); };
  const int outer = f.menus.ChooseOption("Alpha Beta Gamma ", {}, 2);
  EXPECT_EQ(inner, 2);
  EXPECT_EQ(outer, 4);
  EXPECT_EQ(f.Screen(), screen);
  EXPECT_EQ(f.Attrs(), attrs);
}

TEST(MenuRunnerTest, NothingIsDrawnWhileThePanelIsNotUpdating) {
  MenuRig f;
  f.LoadShipped("PLANIX.mnu");
  f.RecordAll();
  f.menus.hooks().panel_updating = [] { return false; };
  const std::string screen = f.Screen();
  f.PushKeys("FS");
  ASSERT_FALSE(f.MainMenu());
  EXPECT_EQ(f.ran, (std::vector<int>{7, 40}));
  EXPECT_EQ(f.Screen(), screen);
}

}  // namespace
}  // namespace planix
