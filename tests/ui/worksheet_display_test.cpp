/*
 * Drives the worksheet display on a text screen and checks the characters and attributes it leaves
 * there. A test changes the cell store, the settings or the window records, lets the display
 * redraw or move the pointer, and reads the screen back, either whole against a golden file or in
 * short spans. The incremental tests hold partial updates to the result of a full redraw. Screen
 * positions count from 0: in a full-size window the grid starts at column 6, row 2, with column
 * letters on row 1, row numbers in columns 0 to 5 and the status line on row 24.
 */
#include "ui/worksheet_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "store/display_format.h"
#include "ui/key_input.h"
#include "screen_expect.h"
#include "screen_fixture.h"

namespace planix {
namespace {

// Just under two default columns of nine characters, so an unhindered spill leaves one blank at
// the end of column B.
constexpr const char* kSeventeen = "'Seventeen chars!!";  // prefix + 17 characters

// --- Golden screens -------------------------------------------------------------

TEST(WorksheetDisplayGolden, FreshStart) {
  SheetRig f;
  ExpectGolden("fresh_start", f.Screen());
}

TEST(WorksheetDisplayGolden, LabelSpillsIntoEmptyNeighbourAndIsCutByANumber) {
  SheetRig f;
  f.store.StoreLabel(At(0, 0), kSeventeen);
  f.store.StoreLabel(At(0, 1), kSeventeen);
  f.store.StoreNumber(At(1, 1), 42);
  f.display.RedrawWindow();
  ExpectGolden("label_spill", f.Screen());
  EXPECT_EQ(f.Chars(6, 2, 18), "Seventeen chars!! ");
  // The number in B2 cuts the label after the nine characters of its own column.
  EXPECT_EQ(f.Chars(6, 3, 18), "Seventeen      42 ");
  // The spilled part takes the label's colour; the number keeps "Value".
  EXPECT_EQ(f.AttrAt(6 + 12, 2), f.screen.colours().Attr(Colour::kLabel));
  EXPECT_EQ(f.AttrAt(6 + 12, 3), f.screen.colours().Attr(Colour::kValue));
}

TEST(WorksheetDisplayGolden, NumberTooWideForItsColumnShowsStars) {
  SheetRig f;
  // Column C becomes three characters wide. 12345 cannot fit and fills the width with stars, while
  // 123 sits in column D at the usual width.
  f.store.column_widths().SetWidth(2, 3);
  f.store.StoreNumber(At(2, 0), 12345);
  f.store.StoreNumber(At(3, 0), 123);
  f.display.RedrawWindow();
  ExpectGolden("narrow_column", f.Screen());
  EXPECT_EQ(f.Chars(6 + 18, 2, 3), "***");
}

TEST(WorksheetDisplayGolden, EndRightThenEndDownReachesTheLastCell) {
  SheetRig f;
  f.Move({key::kEnd, key::kRight, key::kEnd, key::kDown});
  ExpectGolden("end_corner", f.Screen());
}

TEST(WorksheetDisplayGolden, BorderOff) {
  SheetRig f;
  f.store.StoreLabel(At(0, 0), "'Plain");
  f.settings.border_on = false;
  f.display.RedrawScreen();
  ExpectGolden("border_off", f.Screen());
}

// Part of a horizontal split as the window commands make it: the upper pane
// shows rows 1-8, the lower one starts at row 9 with its own letter row.
void SplitHorizontally(SheetRig& f, bool synchronised) {
  // Divides the 20 grid rows into 8 above, one line for the lower pane's letters and 11 below. The
  // lower grid therefore starts at 2 + 8 + 1 = 11 and ends at 11 + 11 = 22, the frame's bottom.
  // Both panes are copied from the unsplit one before either slot is written, and the upper goes
  // into slot 0, the active one. Nothing is drawn here; the caller redraws.
  WindowRecord& w = f.display.windows().current();
  PaneState lower = w.active();
  lower.visible_rows = 11;
  lower.top_row = 8;
  lower.pointer_row = 8;
  lower.first_grid_row = 11;
  PaneState upper = w.active();
  upper.visible_rows = 8;
  upper.pointer_row = 7;
  w.panes[0] = upper;
  w.panes[1] = lower;
  w.split = 1;
  w.split_vertical = 0;
  w.synchronised = synchronised ? 1 : 0;
}

// Gives the left pane three columns of nine characters and starts the right one at column D. The
// gap of 7 holds one spare character and the right pane's six-character row numbers, so its grid
// begins at 41 and ends at 41 + 38 = 79, the frame's right edge. The right pane is the active one.
void SplitVertically(SheetRig& f, bool synchronised) {
  WindowRecord& w = f.display.windows().current();
  PaneState left = w.active();
  left.grid_width = 27;
  left.pointer_column = 2;
  PaneState right = w.active();
  right.first_visible_column = 3;
  right.pointer_column = 3;
  right.grid_origin_column = 7 + 27 + 7;
  right.grid_width = 72 - 27 - 7;
  w.panes[0] = right;
  w.panes[1] = left;
  w.split = 1;
  w.split_vertical = 1;
  w.synchronised = synchronised ? 1 : 0;
}

TEST(WorksheetDisplayGolden, TwoPanesOneAboveTheOther) {
  SheetRig f;
  f.store.StoreLabel(At(0, 0), "'top");
  f.store.StoreLabel(At(0, 8), "'row nine");
  SplitHorizontally(f, false);
  f.display.RedrawWindow();
  ExpectGolden("split_horizontal", f.Screen());
  // The panel follows the active pane: the upper pointer is on row index 7, shown as 8, and the
  // lower one on index 8.
  EXPECT_EQ(f.PanelAddress(), " A8");
  ASSERT_TRUE(f.display.SwitchPane());
  EXPECT_EQ(f.PanelAddress(), " A9");
}

TEST(WorksheetDisplayGolden, TwoPanesSideBySide) {
  SheetRig f;
  f.store.StoreLabel(At(0, 0), "'left");
  f.store.StoreLabel(At(3, 0), "'right");
  SplitVertically(f, true);
  f.display.RedrawWindow();
  ExpectGolden("split_vertical", f.Screen());
}

TEST(WorksheetDisplayGolden, TwoCascadedWindows) {
  SheetRig f;
  f.store.StoreLabel(At(0, 0), "'in both");
  f.settings.worksheet_name = "BUDGET.WKS";
  // Two windows as cascading makes them: the current one drawn last, on top.
  WindowSet& set = f.display.windows();
  WindowRecord first = set.current();
  // The frame and the pane have to shrink together: 7 + 71 = 78 and 2 + 19 = 21.
  first.right = 78;
  first.bottom = 21;
  first.active().grid_width = 71;
  first.active().visible_rows = 19;
  first.other() = first.active();
  WindowRecord second = first;
  second.left = 13;
  second.top = 3;
  second.right = 79;
  second.bottom = 22;
  second.active().grid_origin_column = 13;
  second.active().first_grid_row = 3;
  second.other() = second.active();
  // StoreWindow(n) saves the working record under number n, so each record is put into current()
  // first. Window 1 goes last, which leaves the working record in step with the number that is
  // still current. The count must be 2 before window 2 can be made current.
  set.current() = second;
  set.StoreWindow(2);
  set.current() = first;
  set.StoreWindow(1);
  set.SetCount(2);
  set.MakeCurrent(2);
  f.display.RedrawScreen();
  ExpectGolden("two_windows", f.Screen());
  EXPECT_EQ(f.AttrAt(6, 2), f.screen.colours().Attr(Colour::kInActive));  // window 1's pointer
  EXPECT_EQ(f.AttrAt(12, 3), f.screen.colours().Attr(Colour::kCursor));
}

TEST(WorksheetDisplayGolden, CentredColumnLetters) {
  SheetRig f;
  f.settings.centre_letters = true;
  f.display.RedrawScreen();
  // Each heading takes nine characters, the last being the divider; without this setting the
  // letter stands directly before it.
  EXPECT_EQ(f.Chars(6, 1, 18), "...A....\xB3...B....\xB3");
}

// --- Movement ---------------------------------------------------------------------

TEST(WorksheetDisplayMovement, KeysFromAFreshSheetReachTheirCells) {
  // A page is 20 rows, so PgDn leads from row 1 to row 21. Tab moves by the eight columns of nine
  // characters that fill 72, from A to I. The walks with End cross an empty sheet and so run to
  // its last column or row.
  struct Case {
    std::vector<KeyCode> keys;
    const char* address;
  };
  const Case cases[] = {
      {{key::kEnd, key::kRight}, " IV1"},
      {{key::kEnd, key::kRight, key::kEnd, key::kDown}, " IV8192"},
      {{key::kEnd, key::kRight, key::kEnd, key::kDown, key::kHome}, " A1"},
      {{key::kPgDn}, " A21"},
      {{key::kTab}, " I1"},
      {{key::kTab, key::kBackTab}, " A1"},
      {{key::kRight, key::kRight, key::kDown}, " C2"},
      {{key::kLeft, key::kUp}, " A1"},
      {{key::kCtrlPgDn}, " A8192"},
      {{key::kPgDn, key::kPgDn, key::kPgUp}, " A21"},
  };
  for (const Case& c : cases) {
    SheetRig f;
    std::string trace;
    for (KeyCode k : c.keys) trace += std::to_string(k) + " ";
    SCOPED_TRACE(trace);
    // A movement key counts as handled even when the pointer is already at the edge and stays put,
    // as with Left and Up on A1.
    for (KeyCode k : c.keys) EXPECT_TRUE(f.display.MoveCursor(k));
    EXPECT_EQ(f.PanelAddress(), c.address);
    EXPECT_EQ(f.Chars(0, 0, 3), std::string(c.address).substr(0, 3));
  }
}

TEST(WorksheetDisplayMovement, OtherKeysAreNotMovementKeys) {
  SheetRig f;
  // False tells the caller that the key was not used, and the pointer must not have moved.
  for (KeyCode k : {key::kAbs, key::kEdit, key::kEnter, key::kEsc, KeyCode{'a'}}) {
    EXPECT_FALSE(f.display.MoveCursor(k)) << int(k);
  }
  EXPECT_EQ(f.PanelAddress(), " A1");
}

TEST(WorksheetDisplayMovement, EndShowsOnTheStatusRowUntilTheWalk) {
  SheetRig f;
  // End alone only arms the mode; the next arrow key makes the long move and clears it.
  f.display.MoveCursor(key::kEnd);
  EXPECT_TRUE(f.settings.end_mode);
  EXPECT_EQ(f.Chars(46, 24, 3), "End");
  f.display.MoveCursor(key::kDown);
  EXPECT_FALSE(f.settings.end_mode);
  EXPECT_EQ(f.Chars(46, 24, 3), " . ");
  EXPECT_EQ(f.PanelAddress(), " A8192");
}

TEST(WorksheetDisplayMovement, PageLengthNumbersRowsWithinTheirPanel) {
  SheetRig f;
  f.settings.page_length = 2048;
  // Row index 2048 is the first row of the second panel: 2048 / 2048 = 1 gives B and the remainder
  // 0 gives row 1. With 20 rows in view the top index is 2048 - 19 = 2029, still in panel A.
  f.display.SetPointer(0, 2048);
  f.display.RedrawScreen();
  // The pointer's row is the pane's last row; the panel letter follows the top row.
  EXPECT_EQ(f.PanelAddress(), " B:A1");
  EXPECT_EQ(f.Chars(0, 21, 6), "\xDE   1\xB3");
  EXPECT_EQ(f.Chars(0, 20, 6),
            "\xDE"
            "2048\xB3");
  EXPECT_EQ(f.Chars(0, 1, 6), "[  A ]");
  f.display.MoveCursor(key::kPgDn);
  EXPECT_EQ(f.Chars(0, 1, 6), "[  B ]");
}

TEST(WorksheetDisplayMovement, ZeroWidthColumnsDoNotStallTheFitting) {
  SheetRig f;
  // With zero widths no number of columns fills the pane, so fitting has to end at the edge of the
  // sheet instead.
  for (int c = 0; c < 256; ++c) f.store.column_widths().SetWidth(c, 0);
  f.display.RedrawWindow();
  f.Move({key::kRight, key::kTab, key::kBackTab, key::kEnd, key::kRight, key::kHome});
  EXPECT_EQ(f.PanelAddress(), " A1");
  f.store.column_widths().SetWidth(200, 20);
  f.display.SetPointer(200, 0);
  // Index 200 is 7 * 26 + 18, which gives the letters G and S.
  EXPECT_EQ(f.PanelAddress(), " GS1");
}

TEST(WorksheetDisplayMovement, SynchronisedSideBySidePanesScrollRowsTogether) {
  SheetRig f;
  SplitVertically(f, true);
  f.display.RedrawWindow();
  // Moving the right pane's pointer to index 40 puts that row last in view, so the top index is 40
  // - 19 = 21, numbered 22. The left pane has to follow.
  f.display.SetPointer(3, 40);
  const WindowRecord& w = f.display.windows().current();
  EXPECT_EQ(w.active().top_row, w.other().top_row);
  EXPECT_EQ(f.Chars(0, 2, 6), f.Chars(34, 2, 6));  // both panes number the same rows
  EXPECT_EQ(f.Chars(0, 2, 6), "\xDE  22\xB3");
}

// --- Incremental redraw -------------------------------------------------------------

// A sheet with something in most places the pointer passes.
void FillSheet(SheetRig& f) {
  // Colouring negatives makes attributes depend on cell contents, so comparing attributes tests
  // more than the borders. The labels in A spill over B and are cut by the numbers in C, and
  // column J and row 71 start outside the first view.
  f.settings.highlight_negative = true;
  for (int r = 0; r < 60; r += 3) {
    f.store.StoreLabel(At(0, r), "'A long label that spills over");
    f.store.StoreNumber(At(2, r), -r * 1.5);
    f.store.StoreNumber(At(9, r + 1), r * 1000.25);
  }
  f.store.StoreLabel(At(12, 70), "'far away");
  f.display.RedrawScreen();
}

// Oracle: after every key of a long walk, the incrementally updated screen
// equals what a second display draws from scratch for the same window state.
TEST(WorksheetDisplayIncremental, EveryMoveLeavesTheScreenAFullRedrawWouldDraw) {
  struct Setup {
    const char* name;
    void (*apply)(SheetRig&);
  };
  const Setup setups[] = {
      {"one pane", [](SheetRig&) {}},
      {"titles",
       [](SheetRig& f) {
         // The pointer has to move first, because titles take the rows above and the columns left
         // of it: here two rows and one column. On the first row or column the freeze would be
         // refused.
         f.display.SetPointer(1, 2);
         f.display.FreezeTitles(true, true);
       }},
      {"side by side, synchronised", [](SheetRig& f) { SplitVertically(f, true); }},
      {"one above the other", [](SheetRig& f) { SplitHorizontally(f, false); }},
  };
  std::vector<KeyCode> keys;
  // Ten steps right pass the eight columns of a full-width pane and 25 steps down pass its 20
  // rows, so single steps cause scrolling in both directions.
  for (int i = 0; i < 10; ++i) keys.push_back(key::kRight);
  for (int i = 0; i < 25; ++i) keys.push_back(key::kDown);
  keys.insert(keys.end(), {key::kUp, key::kLeft, key::kPgDn, key::kTab, key::kBackTab, key::kPgUp,
                           key::kEnd, key::kRight, key::kEnd, key::kDown, key::kHome, key::kDown,
                           key::kEnd, key::kHome, key::kCtrlPgUp, key::kLeft});
  for (int i = 0; i < 22; ++i) keys.push_back(key::kUp);
  for (const Setup& setup : setups) {
    SCOPED_TRACE(setup.name);
    SheetRig walked;
    SheetRig fresh;
    // Both displays get the same cells and setup, so a later difference can only come from the way
    // they were updated.
    for (SheetRig* f : {&walked, &fresh}) {
      FillSheet(*f);
      setup.apply(*f);
      f->display.RedrawScreen();
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      SCOPED_TRACE("key " + std::to_string(i) + " = " + std::to_string(keys[i]));
      walked.display.MoveCursor(keys[i]);
      // The second display is never sent a key; it takes over the window record and then draws
      // everything. End mode is copied as well because it appears on the status line.
      fresh.display.windows().current() = walked.display.windows().current();
      fresh.settings.end_mode = walked.settings.end_mode;
      fresh.display.RedrawScreen();
      ASSERT_EQ(walked.Screen(), fresh.Screen());
      ASSERT_EQ(walked.Attrs(), fresh.Attrs());
    }
  }
}

TEST(WorksheetDisplayIncremental, APointerMoveRedrawsOnlyWhatChanged) {
  SheetRig f;
  FillSheet(f);
  // A mark the display did not draw survives moves that need no scroll.
  f.screen.WriteAttr("#", 40, 15, 0x07);
  f.Move({key::kRight, key::kDown, key::kDown, key::kLeft, key::kUp});
  EXPECT_EQ(f.Chars(40, 15, 1), "#");
  // One row past the bottom scrolls the pane: the mark moves up with it.
  f.display.SetPointer(0, 19);
  f.display.MoveCursor(key::kDown);
  EXPECT_EQ(f.PanelAddress(), " A21");
  EXPECT_EQ(f.Chars(40, 14, 1), "#");
  EXPECT_EQ(f.Chars(0, 21, 6), "\xDE  21\xB3");
  // A column scroll redraws the window.
  f.display.MoveCursor(key::kTab);
  // The redraw paints over the mark, which is not part of the sheet.
  EXPECT_NE(f.Chars(40, 14, 1), "#");
}

TEST(WorksheetDisplayIncremental, RedrawCellShowsNewContentsAndPanel) {
  SheetRig f;
  f.display.MoveCursor(key::kRight);
  f.store.StoreNumber(At(1, 0), 3.5);
  f.display.RedrawCell(At(1, 0));
  // Column B starts at 6 + 9 = 15. Under the pointer the cell takes the cursor colour; once the
  // pointer leaves, the value colour returns.
  EXPECT_EQ(f.Chars(15, 2, 9), "     3.5 ");
  EXPECT_EQ(f.AttrAt(15, 2), f.screen.colours().Attr(Colour::kCursor));
  EXPECT_EQ(f.Chars(0, 0, 9), " B1: 3.5 ");
  f.display.MoveCursor(key::kLeft);
  EXPECT_EQ(f.AttrAt(15, 2), f.screen.colours().Attr(Colour::kValue));
}

TEST(WorksheetDisplayIncremental, PointerHighlightsItsRowNumberAndColumnLetters) {
  SheetRig f;
  const uint8_t pointer = f.screen.colours().Attr(Colour::kPointer);
  const uint8_t border = f.screen.colours().Attr(Colour::kBorder);
  f.Move({key::kRight, key::kDown});
  EXPECT_EQ(f.AttrAt(2, 3), pointer);
  EXPECT_EQ(f.AttrAt(2, 2), border);
  EXPECT_EQ(f.AttrAt(20, 1), pointer);
  EXPECT_EQ(f.AttrAt(10, 1), border);
}

TEST(WorksheetDisplayIncremental, NothingIsWrittenWhileScreenUpdatingIsOff) {
  SheetRig f;
  const std::string before = f.Screen();
  // Only drawing stops. The three keys still take the pointer to B22 and the pane's top to index
  // 20, which the later DrawPointer call then shows.
  f.settings.screen_updating = false;
  f.store.StoreNumber(At(0, 30), 5);
  f.Move({key::kPgDn, key::kDown, key::kRight});
  f.display.RedrawCell(At(0, 30));
  EXPECT_EQ(f.Screen(), before);
  f.settings.screen_updating = true;
  f.display.DrawPointer();  // the skipped scroll is caught up
  EXPECT_EQ(f.PanelAddress(), " B22");
  EXPECT_EQ(f.Chars(0, 2, 6), "\xDE  21\xB3");
  EXPECT_EQ(f.Chars(6, 2 + 30 - 20, 9), "       5 ");
}

// Window records come from worksheet files: whatever their bytes, drawing and
// moving stay on the screen and on the sheet.
TEST(WorksheetDisplayIncremental, WindowsReadFromAFileCannotBreakTheDisplay) {
  SheetRig f;
  FillSheet(f);
  // A fixed seed repeats the same records on every run, so a failing round can be reproduced. The
  // result is taken from bit 16 upwards because the low bits of such a generator repeat quickly.
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  std::vector<uint8_t> bytes(WindowSet::kPackedSize);
  for (int round = 0; round < 200; ++round) {
    for (uint8_t& b : bytes) b = next();
    // The two numbers range from 0 to 7, so count and current number also take values outside the
    // valid 1 to 6.
    f.display.windows().Unpack(bytes.data(), next() % 8, next() % 8);
    f.display.RedrawScreen();
    for (KeyCode k : {key::kDown, key::kTab, key::kEnd, key::kRight, key::kPgUp}) {
      f.display.MoveCursor(k);
    }
    f.display.SwitchPane();
    f.display.ClearControlPanel();
    const CellRef cell = f.display.CurrentCell();
    ASSERT_TRUE(cell.IsValid()) << round;
  }
}

// --- Titles, panel, status ------------------------------------------------------------

TEST(WorksheetDisplayTitles, FrozenRowsStayAboveTheScrollingPart) {
  SheetRig f;
  f.store.StoreLabel(At(0, 0), "'Heading");
  f.store.StoreLabel(At(0, 1), "'Units");
  // Pointing at the third row freezes the two above it. That leaves 18 scrolling rows, so PgDn
  // moves their top from index 2 to index 20, shown as row 21.
  f.display.SetPointer(0, 2);
  ASSERT_TRUE(f.display.FreezeTitles(true, false));
  f.display.MoveCursor(key::kPgDn);
  EXPECT_EQ(f.Chars(6, 2, 7), "Heading");
  EXPECT_EQ(f.Chars(0, 3, 6), "\xDE   2\xB3");
  EXPECT_EQ(f.Chars(0, 4, 6), "\xDE  21\xB3");
  f.display.MoveCursor(key::kHome);
  EXPECT_EQ(f.PanelAddress(), " A3");
  f.display.MoveCursor(key::kUp);  // the pointer cannot enter the titles
  EXPECT_EQ(f.PanelAddress(), " A3");
  f.display.ClearTitles();
  f.display.MoveCursor(key::kUp);
  EXPECT_EQ(f.PanelAddress(), " A2");
  EXPECT_EQ(f.Chars(0, 2, 6), "\xDE   1\xB3");
}

TEST(WorksheetDisplayTitles, RefusedOnTheFirstVisibleRowOrColumn) {
  SheetRig f;
  // With the pointer on A1 there is nothing above or to the left to freeze.
  EXPECT_FALSE(f.display.FreezeTitles(true, false));
  EXPECT_FALSE(f.display.FreezeTitles(false, true));
  f.display.SetPointer(2, 0);
  ASSERT_TRUE(f.display.FreezeTitles(false, true));
  EXPECT_FALSE(f.display.FreezeTitles(false, true));  // title columns exist
  f.display.MoveCursor(key::kTab);
  // Tab scrolls the rest of the sheet, but the first two headings still belong to the frozen
  // columns A and B.
  EXPECT_EQ(f.Chars(6, 1, 18), ".......A\xB3.......B\xB3");  // frozen letters stay
}

TEST(WorksheetDisplayPanel, ClearControlPanelRestoresTheColumnLetters) {
  SheetRig f;
  const std::string letters = f.Row(1);
  // The panel's second line shares row 1 with the column letters, so panel text covers them until
  // the panel is cleared.
  f.display.ShowPanelText(" Worksheet Range Copy");
  EXPECT_NE(f.Row(1), letters);
  f.display.ClearControlPanel();
  f.display.DrawCellPointer();
  EXPECT_EQ(f.Row(1), letters);
  EXPECT_EQ(f.PanelAddress(), " A1");
}

TEST(WorksheetDisplayStatus, IndicatorWaitAndLockKeys) {
  SheetRig f;
  EXPECT_EQ(f.Chars(34, 24, 10), "\xB3 READY! \xB3");
  f.display.ShowWait();
  // The wait text is temporary: it does not replace the indicator that a full redraw brings back.
  EXPECT_EQ(f.Chars(34, 24, 10), "\xB3# WAIT #\xB3");
  EXPECT_EQ(f.AttrAt(35, 24), f.settings.error_attr);
  f.display.RedrawScreen();  // the indicator shown before comes back
  EXPECT_EQ(f.Chars(34, 24, 10), "\xB3 READY! \xB3");
  f.display.ShowLockKeys(shift::kNumLock | shift::kScrollLock, false);
  // Four fields of four characters: insert, Num, Cap and Scr. Ovr appears because the insert bit
  // is not set; a key that is off shows a dot.
  EXPECT_EQ(f.Chars(50, 24, 16), "Ovr Num  .  Scr ");
  f.settings.manual_recalc = true;
  f.settings.recalc_fixed = true;
  f.display.DrawStatusLine();
  EXPECT_EQ(f.Chars(23, 24, 5), "ManR ");
  // The status line is redrawn without being told the key states again, so the display has to
  // remember them.
  EXPECT_EQ(f.Chars(50, 24, 16), "Ovr Num  .  Scr ");
}

TEST(WorksheetDisplayStatus, KeyReaderIdleServicesReachTheStatusLine) {
  SheetRig f;
  KeyInput keys(f.machine, f.screen);
  // Connecting fills in the reader's hooks. The test calls them directly instead of waiting for
  // the reader to become idle.
  f.display.ConnectKeyInput(keys);
  keys.hooks().lock_keys_changed(shift::kCapsLock | shift::kInsert);
  EXPECT_EQ(f.Chars(50, 24, 16), " .   .  Cap  .  ");
  keys.hooks().show_clock("12:00 pm");
  EXPECT_EQ(f.Chars(69, 24, 8), "12:00 pm");
  f.display.ShowModeIndicator(" MENU");
  // A full redraw through the hook replaces the menu text with the ready indicator but keeps the
  // last clock text.
  keys.hooks().redraw_all();
  EXPECT_EQ(f.Chars(34, 24, 10), "\xB3 READY! \xB3");
  EXPECT_EQ(f.Chars(69, 24, 8), "12:00 pm");
}

TEST(WorksheetDisplayStatus, MemoryGaugeFollowsTheStore) {
  SheetRig f;
  EXPECT_EQ(f.Chars(10, 24, 6), "100% [");
  // With 0 allocations left to succeed, the next store fails, and the gauge must show that failure
  // as no memory left.
  f.memory.FailAllocationsAfter(0);
  f.store.StoreNumber(At(0, 0), 1);  // fails: the out-of-memory flag is set
  f.display.ShowMemoryGauge();
  EXPECT_EQ(f.Chars(10, 24, 12), "  0% [  0k] ");
}

}  // namespace
}  // namespace planix
