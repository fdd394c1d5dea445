#include "screen_expect.h"
#include "screen_fixture.h"
#include "ui/colour_table.h"

namespace planix {
namespace {

struct PointRangeTest : PromptRig, ::testing::Test {
  explicit PointRangeTest(std::string_view script = {}) : PromptRig(script) {}

  // Runs until the queued keys are used up, with the question still open.
  template <class F>
  void RunOutOfKeys(F&& question) {
    EXPECT_THROW(question(), SessionEnd);
  }
  // Screen column and row of a cell in the first window (columns of 9).
  static int CellCol(int column) { return 6 + 9 * column; }
  static int CellRow(int row) { return 2 + row; }
};

TEST_F(PointRangeTest, AnchoredAtThePointerShowsAndGivesTheRange) {
  display.SetPointer(1, 1);  // B2
  Extended(scan::kRight, 2);
  Extended(scan::kDown);
  RangeRef range;
  RunOutOfKeys([&] { prompts.AskRange("FORMAT", range); });
  EXPECT_EQ(Row(1).substr(0, 24), "FORMAT range is : B2..D3");
  const uint8_t cursor = screen.colours().Attr(Colour::kCursor);
  EXPECT_EQ(AttrAt(CellCol(1), CellRow(1)), cursor);
  EXPECT_EQ(AttrAt(CellCol(3) + 8, CellRow(2)), cursor);
  EXPECT_NE(AttrAt(CellCol(4), CellRow(2)), cursor);
}

TEST_F(PointRangeTest, EnterGivesExactlyThePointedRange) {
  display.SetPointer(1, 1);
  Extended(scan::kRight, 2);
  Extended(scan::kDown);
  Enter();
  RangeRef range;
  bool done = false;
  Finish([&] { done = prompts.AskRange("FORMAT", range); });
  EXPECT_TRUE(done);
  EXPECT_EQ(range, Span(1, 1, 3, 2));
  EXPECT_EQ(prompts.range_text(), "B2..D3");
  // The pointer is back where pointing started, nothing is highlighted.
  EXPECT_EQ(display.CurrentCell(), At(1, 1));
  EXPECT_NE(AttrAt(CellCol(2), CellRow(2)), screen.colours().Attr(Colour::kCursor));
}

TEST_F(PointRangeTest, CornersComeBackOrdered) {
  display.SetPointer(3, 4);  // D5
  Extended(scan::kLeft, 2);
  Extended(scan::kUp, 3);
  Enter();
  RangeRef range;
  Finish([&] { prompts.AskRange("ERASE", range); });
  EXPECT_EQ(range, Span(1, 1, 3, 4));
}

TEST_F(PointRangeTest, TypedAddressIsUpperCasedAndOrdered) {
  Type("c3..a1");
  Enter();
  RangeRef range;
  bool done = false;
  Finish([&] { done = prompts.AskRange("FORMAT", range); });
  EXPECT_TRUE(done);
  EXPECT_EQ(range, Span(0, 0, 2, 2));
  EXPECT_EQ(display.CurrentCell(), At(0, 0));
}

TEST_F(PointRangeTest, BadTypedAddressBeepsAndAsksAgain) {
  Type("zz9999");
  Enter();
  Esc();  // clears the typed text
  Type("b4");
  Enter();
  RangeRef range;
  Finish([&] { prompts.AskRange("FORMAT", range); });
  EXPECT_EQ(range, Span(1, 3, 1, 3));
  EXPECT_GE(Beeps(), 1);
}

// After a rejected address the text is offered again: typing replaces it,
// a movement key keeps it to be corrected.
TEST_F(PointRangeTest, RetryAfterABadAddressReplacesOrCorrectsIt) {
  struct Case {
    const char* first;   // typed, then Enter: rejected
    const char* keys;    // the retry, in script notation, then Enter
    RangeRef wanted;
  };
  const Case cases[] = {
      {"q", "b2", Span(1, 1, 1, 1)},
      {"a1..zz", "d4..c3", Span(2, 2, 3, 3)},
      {"q", "{End}{BS}c3", Span(2, 2, 2, 2)},
      {"c9x", "{Left}{Del}", Span(2, 8, 2, 8)},
  };
  for (const Case& c : cases) {
    PromptRig f;
    f.Type(c.first);
    f.Enter();
    f.PushKeys(c.keys);
    f.Enter();
    RangeRef range;
    bool done = false;
    Finish([&] { done = f.prompts.AskRange("FORMAT", range); });
    EXPECT_TRUE(done) << c.first << " then " << c.keys;
    EXPECT_EQ(range, c.wanted) << c.first << " then " << c.keys;
    EXPECT_EQ(f.Beeps(), 1) << c.first << " then " << c.keys;
  }
  // What the user sees while retyping: only the new text.
  Type("q");
  Enter();
  Type("b");
  RangeRef range;
  RunOutOfKeys([&] { prompts.AskRange("FORMAT", range); });
  EXPECT_EQ(Row(1).substr(0, 22), "FORMAT range is : b   ");
}

TEST_F(PointRangeTest, TypedNameGoesThroughTheNameHook) {
  entry.pointer().hooks().range_of_name = [](std::string_view name) -> std::optional<RangeRef> {
    if (name == "TOTALS") return Span(4, 9, 2, 5);
    return std::nullopt;
  };
  Type("totals");
  Enter();
  RangeRef range;
  Finish([&] { prompts.AskRange("FORMAT", range); });
  EXPECT_EQ(range, Span(2, 5, 4, 9));
  EXPECT_EQ(prompts.range_text(), "TOTALS");
}

TEST_F(PointRangeTest, EscDropsTheAnchorThenCancels) {
  display.SetPointer(2, 2);
  RangeRef range = Span(7, 7, 7, 7);
  Extended(scan::kDown, 2);
  Esc();  // drops the anchor: the range is the pointer alone
  Extended(scan::kRight);
  Enter();
  Finish([&] { prompts.AskRange("FORMAT", range); });
  EXPECT_EQ(range, Span(3, 4, 3, 4));

  Esc();
  Esc();
  bool done = true;
  range = Span(7, 7, 7, 7);
  Finish([&] { done = prompts.AskRange("FORMAT", range); });
  EXPECT_FALSE(done);
  EXPECT_FALSE(prompts.command_done());
  EXPECT_EQ(range, Span(7, 7, 7, 7));
  EXPECT_EQ(display.CurrentCell(), At(2, 2));
}

TEST_F(PointRangeTest, DotMovesTheFreeCornerRoundTheRange) {
  display.SetPointer(1, 1);
  Extended(scan::kRight, 2);
  Extended(scan::kDown, 2);  // B2..D4, pointer on D4
  Type(".");                 // the pointer goes to the corner in the anchor's column: B4
  Extended(scan::kLeft);     // moves that corner: A4, the anchor D2
  Enter();
  RangeRef range;
  Finish([&] { prompts.AskRange("FORMAT", range); });
  EXPECT_EQ(range, Span(0, 1, 3, 3));
}

TEST_F(PointRangeTest, WithDefaultStartsOnTheGivenRange) {
  RangeRef range = Span(1, 1, 2, 3);
  Extended(scan::kDown);
  Enter();
  Finish([&] { prompts.AskRangeWithDefault("Define Analysis Range", range, 1); });
  EXPECT_EQ(range, Span(1, 1, 2, 4));

  // An unset range starts unanchored at the pointer.
  RangeRef unset = RangeRef::None();
  display.SetPointer(5, 5);
  Extended(scan::kDown);
  Enter();
  Finish([&] { prompts.AskRangeWithDefault("Define Analysis Range", unset, 1); });
  EXPECT_EQ(unset, Span(5, 6, 5, 6));
}

TEST_F(PointRangeTest, WithDefaultWritesItsPromptFromTheColumn) {
  RangeRef range = Span(0, 0, 0, 0);
  RunOutOfKeys([&] { prompts.AskRangeWithDefault("Sort", range, 3); });
  EXPECT_EQ(Chars(3, 1, 12), "Sort: A1..A1");
}

struct PointRangeMouse : PointRangeTest {
  // Press on B3, drag to D5, let go, Enter.
  PointRangeMouse() : PointRangeTest("{Press 16,4}{Move 35,6}{Release}{Enter}") {}
};

TEST_F(PointRangeMouse, DragPointsTheRange) {
  RangeRef range;
  bool done = false;
  Finish([&] { done = prompts.PointRange("Point: ", false, range); });
  EXPECT_TRUE(done);
  EXPECT_EQ(range, Span(1, 2, 3, 4));
  EXPECT_EQ(display.CurrentCell(), At(0, 0));
}

}  // namespace
}  // namespace planix
