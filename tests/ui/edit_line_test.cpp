/*
 * Runs the edit line on scripted keys and checks the text, the key that ended it, the beeps and
 * what the screen shows. Most tests go through Edit, which sets mode and cursor before it hands
 * over the script and calls Run. A script without an ending key makes Run throw SessionEnd, and
 * several tests use that to look at the screen in the middle of an edit. The F4 stepping and the
 * function list are also tested directly, without a script.
 */
#include "ui/edit_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"
#include "formula/opcode_table.h"

namespace planix {
namespace {

struct LineResult {
  std::string text;
  KeyCode end = 0;
  int cursor = 0;
};

// Edits `text` on row 1 from column 1 with the keys of `script`, which must
// end the line.
LineResult Edit(EntryRig& rig, std::string text, const char* script, bool edit_mode = false,
                int cursor = -1) {
  EditLine& line = rig.entry.edit_line();
  line.set_edit_mode(edit_mode);
  // A negative cursor stands for the end of the text, so it has to be resolved here, before Run
  // changes the text.
  line.set_cursor(cursor < 0 ? static_cast<int>(text.size()) : cursor);
  rig.front->SetScript(script);
  LineResult result;
  // Run edits the text in place, which is why it is copied into the result only afterwards. If the
  // script runs out first, SessionEnd passes through and the caller gets no LineResult.
  result.end = line.Run(text, 1, 1, key::kNone);
  result.text = text;
  result.cursor = line.cursor();
  return result;
}

TEST(EditLine, KeysByMode) {
  struct Case {
    const char* start;
    int cursor;  // -1: at the end
    bool edit_mode;
    const char* keys;
    const char* text;
    KeyCode end;
  };
  const Case cases[] = {
      {"", -1, false, "abc{Enter}", "abc", key::kEnter},
      // Typing mode: the arrows and Home end the line.
      {"abc", -1, false, "{Left}", "abc", key::kLeft},
      {"abc", -1, false, "{Right}", "abc", key::kRight},
      {"abc", -1, false, "{Home}", "abc", key::kHome},
      {"abc", -1, false, "{Up}", "abc", key::kUp},
      {"abc", -1, false, "{PgDn}", "abc", key::kPgDn},
      // Edit mode: they act in the text.
      {"abc", -1, true, "{Left}{Left}X{Enter}", "aXbc", key::kEnter},
      {"abc", -1, true, "{Home}X{End}Y{Enter}", "XabcY", key::kEnter},
      {"abc", -1, true, "{Left}{Right}{Right}Z{Enter}", "abcZ", key::kEnter},
      {"abc", -1, true, "{Up}", "abc", key::kUp},
      // Backspace and Del.
      {"abcd", 2, true, "{BS}{Enter}", "acd", key::kEnter},
      {"abcd", 2, true, "{Del}{Enter}", "abd", key::kEnter},
      {"abcd", -1, true, "{Del}{Enter}", "abcd", key::kEnter},
      {"abc", 0, true, "{BS}{Enter}", "abc", key::kEnter},
      {"", -1, false, "{BS}", "", key::kEsc},
      {"ab", -1, false, "{BS}{BS}{BS}", "", key::kEsc},
      // Tab and BackTab step 8.
      {"0123456789abcdef", 0, true, "{Tab}X{Enter}", "01234567X89abcdef", key::kEnter},
      {"0123456789abcdef", -1, false, "{BackTab}X{Enter}", "01234567X89abcdef", key::kEnter},
      {"0123", -1, false, "{BackTab}X{Tab}Y{Enter}", "X0123Y", key::kEnter},
      // ESC clears a text, and ends an empty line.
      {"abc", -1, false, "{Esc}x{Enter}", "x", key::kEnter},
      {"abc", -1, false, "{Esc}{Esc}", "", key::kEsc},
      // F3 takes the next key as a character; other control keys do nothing.
      {"a", -1, false, "{F3}{Down}{Enter}", "a\x10", key::kEnter},
      {"a", -1, false, "{F10}{Ctrl+End}{F6}{F5}b{Enter}", "ab", key::kEnter},
      // A keyboard Ctrl+T (the macro command code) never reaches the line.
      {"a", -1, false, "{Ctrl+T}b{Enter}", "ab", key::kEnter},
      // F2 toggles edit mode.
      {"abc", -1, false, "{F2}{Left}X{F2}{Left}", "abXc", key::kLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " | " + c.keys);
    // A new rig for each case keeps insert mode, beeps and edit state from leaking into the next
    // one.
    EntryRig rig;
    const LineResult r = Edit(rig, c.start, c.keys, c.edit_mode, c.cursor);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.end, c.end);
  }
}

TEST(EditLine, OverwriteModeAndCursorShapes) {
  EntryRig rig;
  const uint16_t normal = rig.screen.cursor_shape();
  // No key ends the line after Ins, so the exception leaves Run while overwrite mode is still on,
  // and its cursor shape can be read from the video.
  EXPECT_THROW(Edit(rig, "abcd", "{Ins}", true, 1), SessionEnd);
  EXPECT_EQ(rig.machine.video().CursorShape(), kOverwriteCursorShape);
  EXPECT_FALSE(rig.entry.edit_line().InsertMode());
  EntryRig again;
  // From cursor 1, XY replaces "bc" to give "aXYd", End and Z append to "aXYdZ", and after the
  // second Ins the W at Home is inserted in front instead of replacing the "a".
  const LineResult r = Edit(again, "abcd", "{Ins}XY{End}Z{Ins}{Home}W{Enter}", true, 1);
  // Overwrite in the text, append at its end, insert again after Ins.
  EXPECT_EQ(r.text, "WaXYdZ");
  EXPECT_EQ(again.machine.video().CursorShape(), normal);
}

TEST(EditLine, MaxEntryLengthBeepsAndIsRestoredOnEveryWayOut) {
  EntryRig rig;
  EditLine& line = rig.entry.edit_line();
  {
    // Five characters fit; "f" and "g" are refused with one beep each, hence two.
    ScopedMaxEntryLength guard(line, 5);
    const LineResult r = Edit(rig, "", "abcdefg{Enter}");
    EXPECT_EQ(r.text, "abcde");
    EXPECT_EQ(rig.Beeps(), 2);
  }
  EXPECT_EQ(line.max_length(), kMaxEntryLength);
  // The session ends in the middle of a prompt.
  EXPECT_THROW(
      {
        ScopedMaxEntryLength guard(line, 11);
        Edit(rig, "", "abc");
      },
      SessionEnd);
  // Run never returned here, so only the guard's destructor, run while the exception unwinds, can
  // have put the length back.
  EXPECT_EQ(line.max_length(), kMaxEntryLength);
  // Overwriting a full text does not grow it, so it does not beep.
  {
    ScopedMaxEntryLength guard(line, 3);
    // The beep count runs on for the whole rig and already includes the two from above, so only
    // the difference tells.
    const int before = rig.Beeps();
    const LineResult r = Edit(rig, "abc", "{Ins}X{Ins}{Enter}", true, 0);
    EXPECT_EQ(r.text, "Xbc");
    EXPECT_EQ(rig.Beeps(), before);
  }
}

TEST(EditLine, FixedFieldEndsItself) {
  struct Case {
    const char* start;
    const char* keys;
    const char* text;
    KeyCode end;
  };
  const Case cases[] = {
      {"", "abcd", "abc", key::kDown},   // full: ends with Down
      {"ab", "{Esc}", "ab", key::kEsc},  // ESC ends at once, text kept
      {"ab", "{Home}{BS}", "ab", key::kBackspace},
      {"a", "{Enter}", "a", key::kEnter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EntryRig rig;
    EditLine& line = rig.entry.edit_line();
    {
      // The third character fills the field and ends it with Down, so the "d" in the script is
      // never read. Backspace at the start also ends a fixed field, whereas an ordinary line
      // ignores it there while it has text. Leaving this scope must restore both the flag and the
      // length.
      ScopedFixedField fixed(line, 3);
      const LineResult r = Edit(rig, c.start, c.keys, true);
      EXPECT_EQ(r.text, c.text);
      EXPECT_EQ(r.end, c.end);
    }
    EXPECT_FALSE(line.fixed_field());
    EXPECT_EQ(line.max_length(), kMaxEntryLength);
  }
}

TEST(EditLine, F9EvaluatesTheTextInPlace) {
  struct Case {
    const char* start;
    const char* text;
    int beeps;
  };
  // Enter follows F9 in each script and only ends the line: a text that F9 refused is returned
  // unchanged, with no second beep.
  const Case cases[] = {
      {"+2*3", "6", 0},
      {"1/3", "0.3333333333335", 0},  // the stored number's read-back text
      {"+\"ab\"&\"cd\"", "abcd", 0},
      {"1E6*10", "1E+07", 0},
      {"1+", "1+", 1},    // does not compile: kept, beep
      {"1/0", "1/0", 1},  // ERR: kept, beep
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    EntryRig rig;
    const LineResult r = Edit(rig, c.start, "{F9}{Enter}");
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(rig.Beeps(), c.beeps);
  }
}

TEST(EditLine, LongTextScrollsToKeepTheCursorInView) {
  EntryRig rig;
  std::string text;
  for (int i = 0; i < 100; ++i) text.push_back(static_cast<char>('A' + i % 26));
  rig.front->SetScript("");
  EditLine& line = rig.entry.edit_line();
  line.set_cursor(100);
  // The empty script throws once the line has been drawn. The cursor needs a cell of its own after
  // the text, so 77 characters, indexes 23 to 99, share the 78 columns with one blank, and the
  // cursor lands on column 1 + (100 - 23) = 78.
  EXPECT_THROW(line.Run(text, 1, 1, key::kNone), SessionEnd);
  // 78 characters from column 1; the cursor after the last one.
  EXPECT_EQ(rig.Chars(1, 1, 78), text.substr(23) + " ");
  EXPECT_EQ(rig.machine.video().CursorCol(), 78);
  line.set_cursor(10);
  rig.front->SetScript("");
  EXPECT_THROW(line.Run(text, 1, 1, key::kNone), SessionEnd);
  EXPECT_EQ(rig.Chars(1, 1, 78), text.substr(0, 78));
  EXPECT_EQ(rig.machine.video().CursorCol(), 11);
}

TEST(EditLine, ModeIndicatorShowsEditMode) {
  EntryRig rig;
  rig.display.ShowModeIndicator(" Refer");
  Edit(rig, "x", "{F2}{Enter}");
  EXPECT_EQ(rig.Indicator(), "EditMODE");
  // This run starts in edit mode, so F2 switches it off. The indicator that returns is the one
  // shown before the first run, so it has to survive from one run to the next.
  Edit(rig, "x", "{F2}{Enter}", true);
  EXPECT_EQ(rig.Indicator(), " Refer");
}

TEST(EditLine, F4StepsTheAddressAtTheCursor) {
  struct Case {
    const char* text;
    int cursor;
    const char* after;
    int cursor_after;
  };
  // The cycle is A1, $A$1, A$1, $A1 and back to A1. Only the address touching the cursor changes,
  // and the cursor moves to its end: in "+A1+B2" it goes from 2, inside A1, to 5, just after $A$1.
  // Text without a row number, or a cursor behind an operator, changes nothing.
  const Case cases[] = {
      {"+A1", 3, "+$A$1", 5},
      {"+$A$1", 5, "+A$1", 4},
      {"+A$1", 4, "+$A1", 4},
      {"+$A1", 4, "+A1", 3},
      {"+a1*2", 3, "+$A$1*2", 5},
      {"+A1+B2", 2, "+$A$1+B2", 5},
      {"@SUM(A1..IV8192", 15, "@SUM(A1..$IV$8192", 17},
      {"abc", 3, "abc", 3},
      {"+SUM", 4, "+SUM", 4},
      {"+A1+", 4, "+A1+", 4},
      {"", 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    int cursor = c.cursor;
    const bool changed = CycleReferenceAt(text, cursor, kDefaultPageLength);
    EXPECT_EQ(changed, std::string(c.text) != c.after);
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(cursor, c.cursor_after);
  }
  EntryRig rig;
  EXPECT_EQ(Edit(rig, "+B7", "{F4}{F4}{Enter}").text, "+B$7");
}

TEST(EditLine, FunctionPickItemsCarryArgumentTemplates) {
  const OpcodeTable table;
  const std::vector<PickItem> items = FunctionPickItems(table, ',');
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front().shown, "NA");
  auto find = [&](const std::string& inserted) -> std::string {
    for (const PickItem& item : items) {
      if (item.inserted == inserted) return item.shown;
    }
    // A visible marker makes a failed lookup readable in the test output.
    return "<missing>";
  };
  EXPECT_EQ(find("SUM("), "SUM(R..)");
  EXPECT_EQ(find("MOD("), "MOD(N,N)");
  EXPECT_EQ(find("IF("), "IF(N,N,N)");
  EXPECT_EQ(find("PI"), "PI");
  for (const PickItem& item : items) EXPECT_FALSE(item.shown.empty());
  bool semicolon = false;
  for (const PickItem& item : FunctionPickItems(table, ';')) semicolon |= item.shown == "MOD(N;N)";
  EXPECT_TRUE(semicolon);
}

TEST(EditLine, F1PicksByTheCharacterBeforeTheCursor) {
  EntryRig rig;
  std::string title;
  std::vector<std::string> offered;
  EditLineHooks& hooks = rig.entry.edit_line().hooks();
  // Stands in for the pick window: it records what was offered and returns the index of the chosen
  // entry, or -1 for none. The line then inserts the item's inserted text, "SUM(", and not the
  // template shown in the list.
  hooks.pick = [&](const std::vector<std::string>& entries, std::string_view t) {
    title = std::string(t);
    offered = entries;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i] == "SUM(R..)" || entries[i] == "TOTALS") return static_cast<int>(i);
    }
    return -1;
  };
  EXPECT_EQ(Edit(rig, "", "@{F1}A1{Enter}").text, "@SUM(A1");
  EXPECT_EQ(title, " SELECT Function");

  hooks.range_names = []() {
    return std::vector<PickItem>{{"COSTS", "COSTS"}, {"TOTALS", "TOTALS"}};
  };
  EXPECT_EQ(Edit(rig, "+", "{F1}{Enter}").text, "+TOTALS");
  EXPECT_EQ(title, " SELECT Range");
  EXPECT_EQ(offered, (std::vector<std::string>{"COSTS", "TOTALS"}));

  // No list to offer: a beep.
  const int before = rig.Beeps();
  EXPECT_EQ(Edit(rig, "{", "{F1}{Enter}").text, "{");
  // The title is still the one recorded by the previous pick, so no list with another title was
  // opened.
  EXPECT_EQ(title, " SELECT Range");
  EXPECT_EQ(rig.Beeps(), before + 1);
}

// Graphics choices have no hardware cursor: it blinks by the tick count,
// the character on ticks = 0 (mod 8), the cursor character on ticks = 5.
TEST(EditLine, CursorBlinksInGraphicsChoices) {
  for (bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite);
    EntryRig rig;
    rig.screen.SetScreen(6);
    const uint32_t ticks = rig.machine.clock().Ticks();
    // Waits at least one full blink cycle and stops on a tick that is 5 mod 8. Starting at 6 mod
    // 8, it gives (13 - 6) % 8 + 8 = 15, and 6 + 15 = 21 is 5 mod 8. Adding 8 before the
    // subtraction keeps the unsigned value from wrapping.
    const uint32_t to_cursor = (5 + 8 - ticks % 8) % 8 + 8;
    const std::string keys =
        std::string(overwrite ? "{Ins}" : "") + "ab{Home}{Wait " + std::to_string(to_cursor) + "}";
    EXPECT_THROW(Edit(rig, "", keys.c_str(), true), SessionEnd);
    EXPECT_EQ(rig.machine.video().At(1, 1).ch, overwrite ? 0xDB : 0x01);
    EntryRig later;
    later.screen.SetScreen(6);
    // Three more ticks reach 0 mod 8, where the character under the cursor shows again. The wait
    // was computed from the first rig's clock, so both rigs must start at the same point of the
    // cycle.
    const std::string more = keys + "{Wait 3}";
    EXPECT_THROW(Edit(later, "", more.c_str(), true), SessionEnd);
    EXPECT_EQ(later.machine.video().At(1, 1).ch, 'a');
  }
}

TEST(EditLine, LeftClickEndsLikeEnter) {
  EntryRig rig;
  // The script has no Enter, so the click must end the line; otherwise Edit would throw
  // SessionEnd.
  EXPECT_EQ(Edit(rig, "", "ab{Click 10,10}").end, key::kEnter);
}

}  // namespace
}  // namespace planix
