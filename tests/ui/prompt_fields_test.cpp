#include <vector>

#include "screen_expect.h"
#include "screen_fixture.h"

namespace planix {
namespace {

struct FieldBox : PromptRig, ::testing::Test {
  std::vector<BoxField> fields{{"MAIN", true, "Sales"},
                               {"SECOND", true, ""},
                               {"X-AXIS", true, "Month"},
                               {"QUIT.", false, ""}};
};

TEST_F(FieldBox, EditsAFieldInPlace) {
  const std::string before = Screen();
  Extended(scan::kDown);
  Type("new");  // "n" is no hotkey: typing replaces the value
  Enter();      // ends the edit
  Enter();      // chooses the current field
  int choice = -1;
  Finish([&] { choice = prompts.EditFieldsBox(" Enter Graph Titles ", fields, 20, 1); });
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(fields[1].value, "new");
  EXPECT_EQ(fields[0].value, "Sales");
  EXPECT_EQ(Screen(), before);
}

TEST_F(FieldBox, HotkeysSelectAndChoiceFieldsEnd) {
  Type("x");  // X-AXIS: selected, not ended
  Extended(scan::kF2);
  Type("ly");  // F2 keeps the value and appends... until "l" is typed
  Enter();
  Type("q");  // QUIT. has no value slot: chosen at once
  int choice = -1;
  Finish([&] { choice = prompts.EditFieldsBox("Titles", fields, 20, 1); });
  EXPECT_EQ(choice, 4);
  EXPECT_EQ(fields[2].value, "Monthly");
}

TEST_F(FieldBox, EditedTextIsCutToTheWidth) {
  Type("s");
  Extended(scan::kF2);
  Type("abcdefghij");
  Enter();
  Esc();
  int choice = -1;
  Finish([&] { choice = prompts.EditFieldsBox("Titles", fields, 6, 1); });
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(fields[1].value, "abcdef");
  EXPECT_FALSE(prompts.command_done());
}

TEST_F(FieldBox, ShowsNamesAndValues) {
  SnapAtFirstKey();
  Esc();
  Finish([&] { prompts.EditFieldsBox("Titles", fields, 10, 1); });
  ASSERT_EQ(snap.size(), 25u);
  auto Chars = [&](int col, int row, int width) { return snap[row].substr(col, width); };
  // Longest name 6, width 10: the frame at column 40 - 18 / 2 - 2 = 29.
  EXPECT_EQ(Chars(29, 3, 1), "\xDA");
  EXPECT_EQ(Chars(29, 4, 20), "\xB3 MAIN  : Sales     ");
  EXPECT_EQ(Chars(29, 7, 9), "\xB3 QUIT.  ");
  EXPECT_EQ(Chars(29, 8, 9), "\xB3        ");  // its second row
  EXPECT_EQ(Chars(29, 9, 1), "\xC0");
}

}  // namespace
}  // namespace planix
