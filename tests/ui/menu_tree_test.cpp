// The menu trees the program ships (build/PLANIX.mnu and PLANIX.mn2, coded
// from data/menu/ by the build), read back through the program's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "screen_expect.h"
#include "screen_fixture.h"

namespace planix {
namespace {

constexpr const char* kShipped[] = {"PLANIX.mnu", "PLANIX.mn2"};

// Separators are left out, so positions in the result count words only.
std::vector<std::string> Words(const MenuRunner& menus, int line) {
  std::vector<MenuEntry> entries;
  std::vector<int> word_entry;
  OptionBox box = menus.MenuBox(line, entries, word_entry);
  std::vector<std::string> words;
  for (const OptionWord& w : box.words) {
    if (!w.separator) words.push_back(w.text);
  }
  return words;
}

// The menu an item of `line` opens, found by its word.
int Submenu(const MenuRunner& menus, int line, std::string_view word) {
  std::vector<MenuEntry> entries;
  std::vector<int> word_entry;
  OptionBox box = menus.MenuBox(line, entries, word_entry);
  // word_entry translates a position in box.words to an index into entries; the two differ once a
  // separator takes up a position. A word that is not found gives 0, the same value as an item
  // that opens no menu.
  for (size_t i = 0; i < box.words.size(); ++i) {
    if (box.words[i].text == word) return entries[static_cast<size_t>(word_entry[i])].submenu;
  }
  return 0;
}

std::vector<std::string> Prefix(std::vector<std::string> words, size_t n) {
  // Without the minimum, resize would pad a short menu with empty strings and blur the failure
  // message. Words after the first n are free to change.
  words.resize(std::min(words.size(), n));
  return words;
}

TEST(MenuTreeTest, FixedWordsStandWhereHabitLooksForThem) {
  for (const char* name : kShipped) {
    SCOPED_TRACE(name);
    MenuRig f;
    f.LoadShipped(name);
    // The main menu is compared whole, the submenus below only by their leading words.
    EXPECT_EQ(Words(f.menus, 1),
              (std::vector<std::string>{"Worksheet", "Range", "Copy", "Move", "File", "Print",
                                        "Graph", "Data", "System", "Quit"}));
    EXPECT_EQ(Prefix(Words(f.menus, Submenu(f.menus, 1, "Worksheet")), 8),
              (std::vector<std::string>{"Global", "Insert", "Delete", "Column", "Erase", "Titles",
                                        "Window", "Status"}));
    EXPECT_EQ(Prefix(Words(f.menus, Submenu(f.menus, 1, "Range")), 5),
              (std::vector<std::string>{"Format", "Label", "Erase", "Name", "Protect"}));
    EXPECT_EQ(Prefix(Words(f.menus, Submenu(f.menus, 1, "File")), 8),
              (std::vector<std::string>{"Retrieve", "Save", "Combine", "Xtract", "Import", "Erase",
                                        "List", "Directory"}));
  }
}

TEST(MenuTreeTest, TypedPathsReachTheirCommands) {
  struct Case {
    const char* keys;
    int command;
  };
  const Case cases[] = {
      {"WEY", 14}, {"RE", 24}, {"FS", 40}, {"FR", 39}, {"QY", 11},
      {"FC", 41},  {"FX", 42}, {"C", 4},   {"M", 3},   {"WGF", 82},
  };
  for (const char* name : kShipped) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " /" + c.keys);
      MenuRig f;
      f.LoadShipped(name);
      f.RecordAll();
      // The last letter of /WEY and /QY answers the command's own question.
      f.menus.Bind(c.command, [&f, n = c.command] {
        // The command is recorded before its question is asked, so /WEY ends in 14, 2: the
        // command, then the number of the chosen answer.
        f.ran.push_back(n);
        if (n == 11 || n == 14) f.ran.push_back(f.menus.ChooseOption("No Yes ", {}, 1));
      });
      f.PushKeys(c.keys);
      // MainMenu returns false when the menus closed by themselves, so the typed letters were
      // enough to finish the path.
      ASSERT_FALSE(f.MainMenu());
      ASSERT_FALSE(f.ran.empty());
      if (c.command == 11 || c.command == 14) {
        // Guards the size() - 2 index below against wrapping round.
        ASSERT_GE(f.ran.size(), 2u);
        EXPECT_EQ(f.ran[f.ran.size() - 2], c.command);
        EXPECT_EQ(f.ran.back(), 2);  // Yes
      } else {
        // Only the last entry counts, because items passed on the way record themselves too: /FS
        // leaves 7, 40.
        EXPECT_EQ(f.ran.back(), c.command);
      }
    }
  }
}

// Walks the tree from the main menu through the program's own box builder.
struct Walk {
  std::set<int> items;
  std::set<int> lines;
  // Collected rather than asserted on the spot, so one run reports every bad word in the tree.
  std::vector<std::string> problems;
};

void WalkMenu(const MenuRunner& menus, int line, Walk& walk) {
  // A menu already visited is not walked again, which ends the recursion even if menus open each
  // other.
  if (!walk.lines.insert(line).second) return;
  std::vector<MenuEntry> entries;
  std::vector<int> word_entry;
  OptionBox box = menus.MenuBox(line, entries, word_entry);
  // Has to come before the loop, which reads a negative hotkey as a word that got no letter.
  AssignHotkeys(box);
  // Each entry needs one word pointing at it; separators carry a negative index and are not
  // counted.
  if (entries.size() != static_cast<size_t>(std::count_if(word_entry.begin(), word_entry.end(),
                                                          [](int e) { return e >= 0; }))) {
    walk.problems.push_back("menu " + std::to_string(line) + " lost entries");
  }
  for (size_t i = 0; i < box.words.size(); ++i) {
    const OptionWord& w = box.words[i];
    // A separator has no entry, so its index must not reach the lookup in entries below.
    if (w.separator) continue;
    if (w.hotkey < 0) walk.problems.push_back("no hotkey for " + w.text);
    // A description has to fit on one 80-column row: 79 characters pass, 80 are reported.
    if (w.description.empty() || w.description.size() > 79) {
      walk.problems.push_back("description of " + w.text);
    }
    const MenuEntry& e = entries[static_cast<size_t>(word_entry[i])];
    walk.items.insert(e.item);
    if (e.submenu != 0) WalkMenu(menus, e.submenu, walk);
  }
}

TEST(MenuTreeTest, EveryCommandIsReachedUnderAWordWithAHotkey) {
  for (const char* name : kShipped) {
    SCOPED_TRACE(name);
    MenuRig f;
    f.LoadShipped(name);
    // Pins the number that the loops up to 160 in this test and the next rely on.
    ASSERT_EQ(f.menus.menu_file().ItemCount(), 160);
    Walk walk;
    WalkMenu(f.menus, 1, walk);
    EXPECT_TRUE(walk.problems.empty()) << ::testing::PrintToString(walk.problems);
    EXPECT_EQ(walk.lines.size(), static_cast<size_t>(f.menus.menu_file().LineCount()));
    for (int n = 1; n <= 160; ++n) {
      // Items without a routine may be missing from the tree. The set holds a number once, so a
      // command offered under two words also passes.
      if (menu_format::HasRoutine(n)) {
        EXPECT_EQ(walk.items.count(n), 1u) << "command " << n;
      }
    }
  }
}

TEST(MenuTreeTest, AlternateFileIsTheSameTree) {
  MenuRig mnu, mn2;
  mnu.LoadShipped("PLANIX.mnu");
  mn2.LoadShipped("PLANIX.mn2");
  ASSERT_EQ(mnu.menus.menu_file().LineCount(), mn2.menus.menu_file().LineCount());
  int differing_words = 0;
  for (int line = 1; line <= mnu.menus.menu_file().LineCount(); ++line) {
    SCOPED_TRACE(line);
    std::vector<MenuEntry> a, b;
    std::vector<int> wa, wb;
    mnu.menus.MenuBox(line, a, wa);
    mn2.menus.MenuBox(line, b, wb);
    // Stops before the loop, which indexes b by the size of a.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].item, b[i].item);
      EXPECT_EQ(a[i].submenu, b[i].submenu);
    }
  }
  for (int n = 1; n <= 160; ++n) {
    const MenuItem& one = *mnu.menus.menu_file().Item(n);
    const MenuItem& two = *mn2.menus.menu_file().Item(n);
    // Names are counted instead of compared one by one, since the fixed words must be the same in
    // both files. More than half of the 160 have to differ.
    differing_words += one.name != two.name ? 1 : 0;
    // Placeholder descriptions may be the same in both files; real ones may not.
    if (one.description != "@" && one.description != "Not used") {
      EXPECT_NE(one.description, two.description) << "item " << n << " is worded alike";
    }
  }
  EXPECT_GT(differing_words, 80);
}

TEST(MenuTreeTest, MainMenuGolden) {
  MenuRig f;
  f.LoadShipped("PLANIX.mnu");
  // No keys are queued, so this returns true with the main menu still open for the two snapshots.
  ASSERT_TRUE(f.MainMenu());
  ExpectGolden("menu_main", f.Screen());
  // The current word and the hotkeys show only in the attributes, not in the text.
  ExpectGolden("menu_main_attrs", f.Attrs());
}

TEST(MenuTreeTest, SubmenuAndQuestionGoldens) {
  MenuRig sub;
  sub.LoadShipped("PLANIX.mnu");
  sub.PushKeys("W");
  ASSERT_TRUE(sub.MainMenu());
  ExpectGolden("menu_worksheet", sub.Screen());

  // A command's question at depth 3, under the path it was reached by.
  MenuRig question;
  question.LoadShipped("PLANIX.mnu");
  const std::vector<std::string_view> descriptions{
      "Keep the worksheet as it is",
      "Erase the whole worksheet and start a new one; unsaved work is lost"};
  // The routine runs inside MainMenu and captures by reference, so descriptions and question must
  // outlive that call.
  question.menus.Bind(14, [&] { question.menus.ChooseOption("No Yes ", descriptions, 1); });
  // Down moves to the other answer, and without Enter the question stays open for the snapshot.
  question.PushKeys("WE{Down}");
  ASSERT_TRUE(question.MainMenu());
  ExpectGolden("menu_erase_question", question.Screen());
}

}  // namespace
}  // namespace planix
