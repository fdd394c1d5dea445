#include "ui/cell_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "screen_expect.h"
#include "screen_fixture.h"
#include "store/display_format.h"

namespace planix {
namespace {

const CellRef kA1 = At(0, 0);
const CellRef kA2 = At(0, 1);
const CellRef kA3 = At(0, 2);
const CellRef kA4 = At(0, 3);
const CellRef kB1 = At(1, 0);

// --- POINT mode -------------------------------------------------------------------

TEST(CellEntryPoint, OperatorThenArrowPointsAndEnterStoresWithThePointerBack) {
  EntryRig rig;
  rig.GoTo(kA3);
  rig.Type("+A1+{Down}");
  EXPECT_EQ(rig.Indicator(), " POINT");
  EXPECT_EQ(rig.TrimmedRow(1), " +A1+A4");
  EXPECT_EQ(rig.Pointer(), kA4);
  // The pointer's column letters share the edit line's row; their highlight
  // must not stay painted over the text.
  const uint8_t value = rig.screen.colours().Attr(Colour::kValue);
  for (int col = 1; col < 79; ++col) EXPECT_EQ(rig.machine.video().At(col, 1).attr, value) << col;
  ExpectGolden("entry_point_down", rig.Screen());

  EntryRig again;
  again.GoTo(kA3);
  again.Type("+A1+{Down}{Enter}");
  EXPECT_EQ(again.Formula(kA3), "+A1+A4");
  EXPECT_EQ(again.Pointer(), kA3);
  EXPECT_EQ(again.Indicator(), " READY!");
  ExpectGolden("entry_point_stored", again.Screen());
}

TEST(CellEntryPoint, ArrowAfterAnOperandEndsTheEntryAndMoves) {
  EntryRig rig;
  rig.GoTo(kA3);
  rig.Type("+A1{Down}");
  EXPECT_EQ(rig.Formula(kA3), "+A1");
  EXPECT_EQ(rig.Pointer(), kA4);
}

TEST(CellEntryPoint, TheKeyThatEndsPointingGoesOnTheLine) {
  struct Case {
    const char* keys;
    const char* formula;  // stored in A1
  };
  const Case cases[] = {
      // An operator hands pointing back to the edit line, which goes on.
      {"+{Down}*2{Enter}", "+A2*2"},
      {"+{Down}{Right}+{Down}{Enter}", "+B2+A2"},
      // "." anchors, the range follows the pointer, ")" returns.
      {"@SUM({Down}.{Down}{Down}){Enter}", "@SUM(A2..A4)"},
      // F4 steps the "$" signs of the pointed reference.
      {"+{Down}{F4}{Enter}", "+$A$2"},
      {"+{Down}{F4}{F4}{Enter}", "+A$2"},
      {"+{Down}{F4}{F4}{F4}{Enter}", "+$A2"},
      {"+{Down}{F4}{F4}{F4}{F4}{Enter}", "+A2"},
      // ESC unanchored cancels the pointing only; editing goes on.
      {"+5+{Down}{Esc}1{Enter}", "5+1"},
      // ESC anchored drops the anchor only.
      {"+{Down}.{Down}{Esc}{Enter}", "+A3"},
      // "." twice walks the free corner round the range.
      {"@SUM({Down}.{Down}{Right}..){Enter}", "@SUM(B3..A2)"},
      // Backspace takes the pointer back to where pointing started.
      {"+{Right}{Right}{BS}{Down}{Enter}", "+A2"},
      // F9 accepts like Enter.
      {"+{Down}{Down}{F9}", "+A3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EntryRig rig;
    rig.Type(c.keys);
    EXPECT_EQ(rig.Formula(kA1), c.formula);
    EXPECT_EQ(rig.Pointer(), kA1);
  }
}

TEST(CellEntryPoint, AnchoredRangeIsHighlightedAndClearedAfterwards) {
  EntryRig rig;
  const uint8_t cursor = rig.screen.colours().Attr(Colour::kCursor);
  const uint8_t value = rig.screen.colours().Attr(Colour::kValue);
  rig.Type("@SUM({Down}.{Down}{Right}");
  // Rows 2 and 3 (screen rows 3 and 4), columns A and B (screen 6..23).
  for (int row : {3, 4}) {
    for (int col : {6, 14, 15, 23}) {
      EXPECT_EQ(rig.machine.video().At(col, row).attr, cursor) << col << "," << row;
    }
  }
  EXPECT_EQ(rig.machine.video().At(24, 3).attr, value);
  EXPECT_EQ(rig.machine.video().At(6, 5).attr, value);

  EntryRig done;
  done.Type("@SUM({Down}.{Down}{Right}){Enter}");
  for (int col : {14, 15, 23}) EXPECT_EQ(done.machine.video().At(col, 3).attr, value);
  EXPECT_EQ(done.Formula(kA1), "@SUM(A2..B3)");
}

TEST(CellEntryPoint, PointerAndScrollComeBackAfterPointingFarAway) {
  EntryRig rig;
  rig.Type("+{PgDn}{PgDn}{Right}{Enter}");
  EXPECT_EQ(rig.Formula(kA1), "+B41");
  EXPECT_EQ(rig.Pointer(), kA1);
  EXPECT_EQ(rig.display.pane().top_row, 0);
  EXPECT_EQ(rig.TrimmedRow(2).substr(0, 6), "\xDE   1\xB3");

  // A range down to the last row: highlighted while shown, gone afterwards.
  EntryRig far;
  const uint8_t cursor = far.screen.colours().Attr(Colour::kCursor);
  const uint8_t value = far.screen.colours().Attr(Colour::kValue);
  far.Type("@SUM({Down}.{End}{Down}");
  EXPECT_EQ(far.Pointer(), At(0, 8191));
  EXPECT_EQ(far.machine.video().At(6, 2).attr, cursor);  // row 8173, top of the pane
  EntryRig back;
  back.Type("@SUM({Down}.{End}{Down}){Enter}");
  EXPECT_EQ(back.Formula(kA1), "@SUM(A2..A8192)");
  EXPECT_EQ(back.display.pane().top_row, 0);
  EXPECT_EQ(back.machine.video().At(6, 3).attr, value);
}

TEST(CellEntryPoint, MouseDragPointsARange) {
  EntryRig rig;
  // Column B starts at screen column 15, C at 24; sheet row 4 is screen row 5.
  rig.Type("@SUM({Down}{Press 16,5}{Move 24,6}{Release}){Enter}");
  EXPECT_EQ(rig.Formula(kA1), "@SUM(B4..C5)");
  EXPECT_EQ(rig.Pointer(), kA1);
}

// The prompts' pointing: typed addresses, anchoring from the start, ESC.
struct PromptPoint {
  EntryRig rig;
  KeyCode end = 0;
  KeyCode Point(const char* keys, bool anchored = false) {
    PointOptions options;
    options.prompt = "Range: ";
    options.row = 0;
    options.anchored = anchored;
    rig.front->SetScript(keys);
    try {
      end = rig.entry.pointer().PointRange(options);
    } catch (const SessionEnd&) {
      end = 0;
    }
    return end;
  }
  RangePointer& pointer() { return rig.entry.pointer(); }
};

TEST(PointRange, PromptsTakePointedAndTypedRanges) {
  struct Case {
    const char* keys;
    bool anchored;
    KeyCode end;
    const char* text;
    RangeRef range;  // ordered
    int beeps;
  };
  const Case cases[] = {
      {"{Down}{Down}.{Right}{Enter}", false, key::kEnter, "A3..B3", {0, 2, 1, 2}, 0},
      {"{Down}{Enter}", true, key::kEnter, "A1..A2", {0, 0, 0, 1}, 0},
      {"{Right}.{Left}{Up}{Enter}", false, key::kEnter, "B1..A1", {0, 0, 1, 0}, 0},
      {"b2..a1{Enter}", false, key::kEnter, "B2..A1", {0, 0, 1, 1}, 0},
      {"cursor{Enter}", false, key::kEnter, "CURSOR", {0, 0, 0, 0}, 0},
      {"zz9{Enter}{Esc}c3{Enter}", false, key::kEnter, "C3", {2, 2, 2, 2}, 1},
      {"zz9{Enter}{Esc}{Esc}{Esc}", false, key::kEsc, "A1", {0, 0, 0, 0}, 1},
      {"{Down}.{Down}{Esc}{Esc}", false, key::kEsc, "A3", {0, 2, 0, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    PromptPoint p;
    EXPECT_EQ(p.Point(c.keys, c.anchored), c.end);
    EXPECT_EQ(p.pointer().range_text(), c.text);
    EXPECT_EQ(p.pointer().range(), c.range);
    EXPECT_EQ(p.pointer().command_done(), c.end != key::kEsc);
    EXPECT_EQ(p.rig.Beeps(), c.beeps);
    EXPECT_EQ(p.rig.Pointer(), kA1);
  }
}

TEST(PointRange, ShowsPromptAndReferenceWhilePointing) {
  PromptPoint p;
  p.Point("{Down}.{Down}{F4}");
  EXPECT_EQ(p.rig.TrimmedRow(0), "Range: $A$2..$A$3");
  EXPECT_EQ(p.rig.Indicator(), " Refer");
}

// --- Typing, editing and committing -------------------------------------------------

TEST(CellEntry, ModeIndicatorFollowsTheFirstKey) {
  struct Case {
    const char* keys;
    const char* indicator;
  };
  const Case cases[] = {
      {"1", " +VALUE"}, {"+", " +VALUE"}, {"@", " +VALUE"}, {".", " +VALUE"},
      {"(", " +VALUE"}, {"a", " 'LABEL"}, {"'", " 'LABEL"}, {"{F2}", "EditMODE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EntryRig rig;
    rig.Type(c.keys);
    EXPECT_EQ(rig.Indicator(), c.indicator);
  }
}

TEST(CellEntry, EscapeTwiceLeavesTheCellAsItWas) {
  EntryRig once;
  once.Type("old{Enter}abc{Esc}");
  EXPECT_EQ(once.Indicator(), " 'LABEL");  // the first ESC only clears the line
  EXPECT_EQ(once.TrimmedRow(1), "");

  EntryRig twice;
  twice.Type("old{Enter}abc{Esc}{Esc}");
  EXPECT_EQ(twice.Indicator(), " READY!");
  EXPECT_EQ(twice.Label(kA1), "'old");
  EXPECT_EQ(twice.Beeps(), 0);

  // Backspace on an empty line abandons the entry as well.
  EntryRig backspace;
  backspace.Type("old{Enter}x{BS}{BS}");
  EXPECT_EQ(backspace.Indicator(), " READY!");
  EXPECT_EQ(backspace.Label(kA1), "'old");
}

TEST(CellEntry, FormulaThatDoesNotCompileBeepsAndStaysForCorrection) {
  EntryRig rig;
  rig.Type("+(1{Enter}");
  EXPECT_EQ(rig.Beeps(), 1);
  EXPECT_FALSE(rig.Exists(kA1));
  EXPECT_EQ(rig.Indicator(), " +VALUE");
  EXPECT_EQ(rig.TrimmedRow(1), " +(1");
  EXPECT_EQ(rig.machine.video().CursorCol(), 4);  // at the end of the text

  EntryRig fixed;
  fixed.Type("+(1{Enter}){Enter}");
  EXPECT_EQ(fixed.Formula(kA1), "(1)");
  EXPECT_EQ(fixed.Value(kA1), 1.0);
}

TEST(CellEntry, F9ShowsTheValueAndEnterStoresTheNumber) {
  EntryRig rig;
  rig.Type("+2*3{F9}");
  EXPECT_EQ(rig.TrimmedRow(1), " 6");
  EntryRig stored;
  stored.Type("+2*3{F9}{Enter}");
  EXPECT_EQ(stored.Kind(kA1), CellKind::kIntegerNumber);
  EXPECT_EQ(stored.Value(kA1), 6.0);
}

// A label holds 240 characters with its prefix: one the store prefixes
// takes 239 typed ones, and the key that would not fit beeps, so that what
// is on the edit line is what is stored.
TEST(CellEntry, TwoHundredFortyCharactersAtMostPrefixIncluded) {
  struct Case {
    std::string typed;
    bool label_format;  // A1 has the Label format (digits are text)
    int beeps;
    std::string label;
  };
  const std::string x239(239, 'x'), digits239(239, '7');
  const Case cases[] = {
      {x239 + "x", false, 1, "'" + x239},
      {x239 + "xx", false, 2, "'" + x239},
      {"'" + x239 + "x", false, 1, "'" + x239},
      {"^" + x239, false, 0, "^" + x239},
      {digits239 + "7", true, 1, "'" + digits239},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.substr(0, 2) + " x " + std::to_string(c.typed.size()));
    EntryRig rig;
    if (c.label_format) ASSERT_TRUE(rig.store.StoreBlank(kA1, 0x7E).ok());
    rig.Type(c.typed + "{Enter}");
    EXPECT_EQ(rig.Beeps(), c.beeps);
    EXPECT_EQ(rig.Label(kA1), c.label);
    EXPECT_EQ(rig.Formula(kA1), c.label);  // F2 shows all of it again
  }
  // A number is no label: all 240 characters are typed.
  EntryRig number;
  number.Type("1." + std::string(238, '0') + "{Enter}");
  EXPECT_EQ(number.Beeps(), 0);
  EXPECT_EQ(number.Value(kA1), 1);
}

TEST(CellEntry, EndingKeysMoveThePointer) {
  struct Case {
    const char* keys;
    CellRef pointer;
  };
  const Case cases[] = {
      {"7{Enter}", At(1, 1)}, {"7{Down}", At(1, 2)}, {"7{Up}", At(1, 0)},
      {"7{Right}", At(2, 1)}, {"7{Left}", At(0, 1)}, {"abc{Home}", At(0, 0)},
      {"7{PgDn}", At(1, 21)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EntryRig rig;
    rig.GoTo(At(1, 1));
    rig.Type(c.keys);
    EXPECT_TRUE(rig.Exists(At(1, 1)));
    EXPECT_EQ(rig.Pointer(), c.pointer);
  }
}

TEST(CellEntry, ScrollLockAdvancesAlongTheLineOfEntries) {
  EntryRig rig;
  rig.Type("{ScrollLock}1{Enter}");
  EXPECT_EQ(rig.Pointer(), kA1);  // no earlier entry to take a direction from
  rig.Type("{Down}2{Enter}");
  EXPECT_EQ(rig.Pointer(), kA3);  // A1 then A2: on down
  rig.Type("3{Enter}");
  EXPECT_EQ(rig.Pointer(), kA4);
  EXPECT_EQ(rig.Value(kA3), 3.0);
  // An entry ended by another key forgets the line.
  rig.Type("4{Right}{Left}5{Enter}");
  EXPECT_EQ(rig.Pointer(), kA4);
  // Without Scroll Lock the pointer stays.
  rig.Type("{ScrollLock}{Down}6{Enter}{Down}7{Enter}");
  EXPECT_EQ(rig.Pointer(), At(0, 5));
}

TEST(CellEntry, F2EditsTheCellText) {
  EntryRig rig;
  rig.Type("hello{Enter}{F2}");
  EXPECT_EQ(rig.Indicator(), "EditMODE");
  EXPECT_EQ(rig.TrimmedRow(1), " 'hello");

  // Home, Right past the prefix, insert; Del; overwrite after Ins, then
  // insert again.
  EntryRig edited;
  edited.Type("hello{Enter}{F2}{Home}{Right}X{Del}{Ins}YZ{Ins}{End}!{Enter}");
  EXPECT_EQ(edited.Label(kA1), "'XYZlo!");
  EXPECT_EQ(edited.Pointer(), kA1);

  EntryRig formula;
  formula.Type("+A2*3{Enter}{F2}{BS}4{Enter}");
  EXPECT_EQ(formula.Formula(kA1), "+A2*4");
  EntryRig number;
  number.Type("12.5{Enter}{F2}{Home}-{Enter}");
  EXPECT_EQ(number.Value(kA1), -12.5);
}

TEST(CellEntry, F2TogglesEditModeAndArrowsActInTheText) {
  EntryRig rig;
  rig.Type("abc{F2}{Left}{Left}X{F2}");
  EXPECT_EQ(rig.Indicator(), " 'LABEL");
  EntryRig ended;
  ended.Type("abc{F2}{Left}{Left}X{F2}{Right}");
  EXPECT_EQ(ended.Label(kA1), "'aXbc");
  EXPECT_EQ(ended.Pointer(), kB1);
}

TEST(CellEntry, LabelFormatKeepsDigitsAsText) {
  EntryRig rig;
  ASSERT_TRUE(rig.store.StoreBlank(kA1, 0x7E).ok());
  rig.Type("123{Enter}");
  EXPECT_EQ(rig.Kind(kA1), CellKind::kLabel);
  EXPECT_EQ(rig.Label(kA1), "'123");
}

TEST(CellEntry, ProtectedCellShowsTheErrorAndKeepsTheCell) {
  EntryRig rig;
  rig.Type("keep{Enter}");
  rig.store.set_protection(true);
  rig.Type("new{Enter}");
  ASSERT_EQ(rig.errors_shown.size(), 1u);
  EXPECT_EQ(rig.errors_shown[0], "Protected Cell");
  EXPECT_EQ(rig.Label(kA1), "'keep");
}

// A formula that names cells the heap has no room for (no pool, the heap
// just above its reserve, too little for the row group of E4000): the entry
// is given up with all it took, and with its memory back the gauge reads as
// before, never 0%, and the next entry works.
TEST(CellEntry, EntryThatRunsOutOfMemoryIsGivenUpAndTheGaugeRecovers) {
  PoolOptions no_pool;
  no_pool.refuse_ems = true;
  no_pool.ems_pages = 0;
  no_pool.heap_budget = 65536;
  EntryRig rig(no_pool);
  rig.GoTo(At(3, 0));
  rig.Type("1{Enter}");  // room for row 1's cells
  rig.GoTo(kA1);
  ASSERT_TRUE(rig.memory.ChargeHeap(rig.memory.HeapFree() - MemoryManager::kHeapReserve - 300));
  rig.display.ShowMemoryGauge();
  const std::string gauge = rig.Chars(kMemoryGaugeColumn, 24, 4);
  EXPECT_EQ(gauge, " 16%");
  rig.Type("+A1*2/@SUM(C1..E4000)+Z9{Enter}");
  EXPECT_EQ(rig.errors_shown, std::vector<std::string>{"Unable to Allocate Cell"});
  EXPECT_FALSE(rig.Exists(kA1));
  EXPECT_FALSE(rig.Exists(At(25, 8)));  // Z9
  EXPECT_EQ(rig.Chars(kMemoryGaugeColumn, 24, 4), gauge);
  rig.Type("{Right}5{Enter}");
  EXPECT_EQ(rig.Value(At(1, 0)), 5);
  EXPECT_EQ(rig.errors_shown.size(), 1u);
  EXPECT_EQ(rig.store.CheckStore(), "");
}

// The whole path: an entry, a formula on it, and a change that the formula
// follows on the screen.
TEST(CellEntry, TypedFormulaFollowsItsCell) {
  EntryRig rig;
  rig.Type("21{Enter}{Right}+A1*2{Enter}");
  EXPECT_EQ(rig.TrimmedRow(2).substr(6, 18), "      21       42 ");
  rig.Type("{Left}5{Enter}");
  EXPECT_EQ(rig.TrimmedRow(2).substr(6, 18), "       5       10 ");
  // A dependent on another row is redrawn too.
  rig.Type("{Down}+A1+1{Enter}{Up}7{Enter}");
  EXPECT_EQ(rig.TrimmedRow(3).substr(6, 9), "       8 ");
  ExpectGolden("entry_whole_path", rig.Screen());
}

TEST(CellEntry, ManyEntriesKeepTheStoreSound) {
  EntryRig rig;
  std::string keys;
  for (int i = 0; i < 60; ++i) {
    keys += (i % 3 == 0) ? "+A1+{Up}{Enter}" : (i % 3 == 1) ? "label{Enter}" : "3/4{Enter}";
    keys += "{Down}";
  }
  rig.GoTo(kA2);
  rig.Type(keys);
  EXPECT_EQ(rig.store.CheckStore(), "");
  EXPECT_EQ(rig.Pointer(), At(0, 61));
  EXPECT_EQ(rig.Formula(kA2), "+A1+A1");
}

}  // namespace
}  // namespace planix
