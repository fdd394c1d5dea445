#include "ui/menu_choose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"

namespace planix {
namespace {

// The hotkeys of an option text, one character per word ('-' for none,
// '|' for a separator).
std::string Hotkeys(std::string_view option_text) {
  OptionBox box = ParseOptionText(option_text, {});
  AssignHotkeys(box);
  std::string out;
  for (const OptionWord& w : box.words) {
    if (w.separator) {
      out += '|';
    } else {
      out += w.hotkey < 0 ? '-' : w.text[static_cast<size_t>(w.hotkey)];
    }
  }
  return out;
}

TEST(MenuChooseTest, HotkeyIsTheFirstCharacterNotTakenBefore) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Save Sort ", "So"},
      {"No Yes ", "NY"},
      {"Sort Save Sum ", "Sau"},
      {"Aa Ab ab ", "Ab-"},  // upper and lower case are one hotkey
      {"1)Lpt1 2)Lpt2 3)File ", "123"},
      {"Aaa Aaa ", "A-"},
      {std::string_view("Dot:\0L Dot:\0R Do ", 17), "Do-"},  // a NUL (a blank) ends the search
      {"Left \xC4 Right ", "L|R"},
      {"Fixed Science , Currency General ", "FS,CG"},
  };
  for (const auto& [text, keys] : cases) {
    SCOPED_TRACE(std::string(text));
    EXPECT_EQ(Hotkeys(text), keys);
  }
}

TEST(MenuChooseTest, ParsesWordsColumnsSeparatorsAndDescriptions) {
  const std::vector<std::string_view> descriptions{"one", "two", "three"};
  OptionBox box = ParseOptionText("  Up \xC4rule Down /Left   Right Extra", descriptions);
  ASSERT_EQ(box.Count(), 6);
  EXPECT_EQ(box.column_height, 3);  // Up, the rule and Down
  EXPECT_EQ(box.Columns(), 2);
  EXPECT_EQ(box.Rows(), 3);
  EXPECT_TRUE(box.words[1].separator);
  EXPECT_EQ(box.words[2].description, "two");  // the rule takes no description
  EXPECT_EQ(box.words[3].text, "Left");
  EXPECT_EQ(box.words[3].description, "three");
  EXPECT_EQ(box.words[4].description, "");  // more words than descriptions

  // At most 24 words of at most 30 characters.
  std::string many;
  for (int i = 0; i < 30; ++i) many += std::string(40, static_cast<char>('A' + i % 26)) + " ";
  OptionBox capped = ParseOptionText(many, {});
  EXPECT_EQ(capped.Count(), 24);
  EXPECT_EQ(capped.words[0].text.size(), 30u);
  EXPECT_EQ(capped.Columns(), 1);

  // A second column taller than the first sets the box height.
  OptionBox tall = ParseOptionText("A /B C D ", {});
  EXPECT_EQ(tall.column_height, 1);
  EXPECT_EQ(tall.Rows(), 3);
}

TEST(MenuChooseTest, QuestionReturnsTheWordOrCountPlusOneForEscape) {
  const std::vector<std::string_view> descriptions{"Stay", "Leave"};
  struct Case {
    const char* keys;
    int preselect;
    int expected;
  };
  const Case cases[] = {
      {"Y", 1, 2},        {"n", 2, 1},     {"{Enter}", 2, 2},
      {"{Enter}", 9, 2},  {"{Esc}", 1, 3}, {"{Down}{Enter}", 1, 2},
      {"x{Enter}", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    MenuRig f;
    const std::string screen = f.Screen();
    f.PushKeys(c.keys);
    int result = 0;
    ASSERT_FALSE(f.UntilKeysRunOut(
        [&] { result = f.menus.ChooseOption("No Yes ", descriptions, c.preselect); }));
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(f.Screen(), screen);
  }
  MenuRig empty;
  EXPECT_EQ(empty.menus.ChooseOption("   ", descriptions, 1), 1);
  EXPECT_EQ(empty.Beeps(), 1);
}

TEST(MenuChooseTest, ChosenWordBecomesThePathAtItsDepth) {
  MenuRig f;
  f.menus.SetMenuDepth(3);
  f.PushKeys("y");
  EXPECT_EQ(f.menus.ChooseOption("No Yes ", {}, 1), 2);
  EXPECT_EQ(f.menus.MenuPath(3), "YES");
  EXPECT_EQ(f.menus.MenuPath(2), "");
  EXPECT_EQ(f.menus.MenuPath(99), "");
}

TEST(MenuChooseTest, TallBoxesFoldIntoTwoColumnsAndOldPathRowsGiveWay) {
  MenuRig f;
  f.menus.SetMenuDepth(8);
  MenuState& state = const_cast<MenuState&>(f.menus.state());
  OptionChooser chooser(f.screen, f.keys, f.settings, state, f.menus.hooks());
  auto words = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += std::string(1, static_cast<char>('A' + i)) + "word ";
    return text;
  };
  // 16 words and 7 path rows: 26 rows. The box moves up and drops the
  // oldest path row.
  OptionBox sixteen = ParseOptionText(words(16), {});
  OptionBoxLayout layout = chooser.PlaceBox(sixteen);
  EXPECT_EQ(sixteen.Columns(), 1);
  EXPECT_EQ(layout.top, 0);
  EXPECT_EQ(layout.path_rows, 6);
  EXPECT_EQ(layout.first_path_depth, 2);
  EXPECT_EQ(layout.bottom, 24);
  // 24 words cannot stand in one column of a 25-row screen.
  OptionBox all = ParseOptionText(words(24), {});
  layout = chooser.PlaceBox(all);
  EXPECT_EQ(all.column_height, 12);
  EXPECT_EQ(layout.path_rows, 7);
  EXPECT_LE(layout.bottom, 24);
}

}  // namespace
}  // namespace planix
