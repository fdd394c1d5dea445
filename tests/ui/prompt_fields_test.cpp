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

// The record form's use of the box: three fields, spacing 2, from row 6.
struct FormBox : PromptRig, ::testing::Test {
  std::vector<BoxField> fields{{"NAME", true, "Ann"}, {"ZIP", true, "12"}, {"QTY", true, "5"}};
  FieldBoxForm form;
  FormBox() {
    form.top_row = 6;
    form.row_step = 2;
    form.box_width = 14;  // " NAME: " + 5 + " ", 2 to spare
    form.widths = {5, 3, 4};
    form.top_line = "  PGUP:Last";
    form.indicator = "dB-FORM";
  }
  int Run(int choice = 1) {
    int chosen = -1;
    Finish([&] { chosen = prompts.EditFieldsBox(" RECORD #1 of 4", fields, 9, choice, &form); });
    return chosen;
  }
};

TEST_F(FormBox, MovementKeysAndTheKeysThatEndIt) {
  struct Case {
    const char* what;
    std::vector<uint8_t> scans;  // extended keys; 0 is Enter
    int start;
    int field;
    uint8_t end;
  };
  const Case cases[] = {
      {"Down past the last field", {scan::kDown, scan::kDown, scan::kDown}, 1, 3, key::kDown},
      {"Enter moves like Down", {0, 0, 0}, 1, 3, key::kDown},
      {"Up before the first field", {scan::kUp}, 1, 1, key::kUp},
      {"End then PgUp", {scan::kEnd, scan::kPgUp}, 1, 3, key::kPgUp},
      {"Home then PgDn", {scan::kHome, scan::kPgDn}, 3, 1, key::kPgDn},
      {"Down then Ctrl-PgDn", {scan::kDown, scan::kCtrlPgDn}, 1, 2, key::kCtrlPgDn},
      {"Up from the last then Ctrl-PgUp", {scan::kUp, scan::kCtrlPgUp}, 3, 2, key::kCtrlPgUp},
      {"Left and Right do nothing", {scan::kLeft, scan::kRight, scan::kPgDn}, 2, 2, key::kPgDn},
  };
  for (const Case& c : cases) {
    for (uint8_t scan_code : c.scans) scan_code == 0 ? Enter() : Extended(scan_code);
    EXPECT_EQ(Run(c.start), c.field) << c.what;
    EXPECT_EQ(form.end_key, c.end) << c.what;
    EXPECT_TRUE(prompts.command_done()) << c.what;
  }
  Esc();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(form.end_key, key::kEsc);
  EXPECT_FALSE(prompts.command_done());
}

TEST_F(FormBox, LettersEditTheCurrentFieldAndTheEditEndsLikeAMove) {
  Type("z");  // ZIP's hotkey in a plain box; here it edits NAME
  Type("ed");
  Enter();    // stores "zed" and goes to ZIP
  Extended(scan::kF2);
  Type("3456");  // cut to ZIP's width of 3
  Extended(scan::kPgDn);  // ends the edit and the box
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(form.end_key, key::kPgDn);
  EXPECT_EQ(fields[0].value, "zed");
  EXPECT_EQ(fields[1].value, "123");
  EXPECT_EQ(fields[2].value, "5");
  // ESC in an edit puts the field's text back and keeps the box open.
  Type("x");
  Esc();
  Esc();
  Extended(scan::kUp);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(form.end_key, key::kUp);
  EXPECT_EQ(fields[0].value, "zed");
}

// A stored value wider than its field (a label longer than its column) is
// edited whole: F2 and Backspace take one character off, nothing more.
TEST_F(FormBox, AValueWiderThanItsFieldIsNeverCut) {
  fields[0].value = "Annabel Lee";  // NAME's width is 5
  Extended(scan::kF2);
  machine.keyboard().Push(0x0E08);  // Backspace
  Extended(scan::kPgDn);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(fields[0].value, "Annabel Le");
}

TEST_F(FormBox, ShowsItsLayoutTopLineAndIndicatorAndPutsThemBack) {
  display.ShowModeIndicator(" READY!");
  const std::string before = Screen();
  SnapAtFirstKey();
  Esc();
  Run();
  ASSERT_EQ(snap.size(), 25u);
  EXPECT_EQ(snap[0].substr(0, 12), "  PGUP:Last ");
  // Width 14 between the sides: the frame from column 40 - 16 / 2 = 32.
  EXPECT_EQ(snap[6].substr(32, 16), "\xDA RECORD #1 of \xBF");
  EXPECT_EQ(snap[8].substr(32, 16), "\xB3 NAME: Ann    \xB3");
  EXPECT_EQ(snap[9].substr(32, 16), "\xB3              \xB3");
  EXPECT_EQ(snap[10].substr(32, 13), "\xB3 ZIP : 12   ");
  EXPECT_EQ(snap[14].substr(32, 1), "\xC0");
  EXPECT_NE(snap[24].find("dB-FORM"), std::string::npos);
  EXPECT_EQ(Screen(), before);
}

}  // namespace
}  // namespace planix
