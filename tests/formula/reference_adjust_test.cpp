/*
 * Checks how cell references follow a formula that is copied, and how stored ranges follow a
 * shift. The copy tests build a Sheet, copy one cell with CopyCell and read back rendered code,
 * records and recalculated values. The range tests need no sheet: they pass corners and a window
 * to the adjusters, first for single ranges and then through a RangeRegistry. References in copied
 * formulas wrap round the sheet edge, while stored corners stop at it.
 */
#include "formula/reference_adjust.h"

#include <string>

#include "formula_fixture.h"

namespace planix {
namespace {

std::string Text(Sheet& s, std::string_view address) {
  return s.engine.Render(s.CodeAt(address), false);
}

TEST(ReferenceAdjust, RelativePartsShiftAndWrapAbsolutePartsStay) {
  struct Case {
    const char* formula;
    const char* from;
    const char* to;
    const char* expected;
  };
  // Each relative part moves by the distance from source to target, modulo 256 columns and 8192
  // rows. From B2 to A1 the distance is -1 and -1, so A1 wraps to IV8192; from B2 to D5 it is +2
  // and +3, so $A1 becomes $A4 and A$1 becomes C$1.
  const Case cases[] = {
      {"+A1", "B2", "C3", "+B2"},
      {"+A1", "B2", "A1", "+IV8192"},
      {"+A1", "B1", "A1", "+IV1"},
      {"+$A$1", "B2", "IV8192", "+$A$1"},
      {"+$A1+A$1", "B2", "D5", "+$A4+C$1"},
      {"@SUM(A1..B3)", "C1", "C2", "@SUM(A2..B4)"},
      {"@SUM($A$1..B3)", "C1", "D1", "@SUM($A$1..C3)"},
      {"+IV8192", "A1", "B2", "+A1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.formula) + " " + c.from + " -> " + c.to);
    Sheet s;
    s.Formula(c.from, c.formula);
    EXPECT_EQ(CopyCell(s.engine, Sheet::At(c.from), Sheet::At(c.to)), CopyCellStatus::kCopied);
    EXPECT_EQ(Text(s, c.to), c.expected);
    EXPECT_EQ(Text(s, c.from), std::string(c.formula)) << "the source keeps its code";
    EXPECT_EQ(s.store.CheckStore(), "");
    EXPECT_EQ(s.engine.dependencies().Check(), "");
  }
}

TEST(ReferenceAdjust, ACopiedReferenceToAnEmptyCellMakesAnUnprotectedPlaceholder) {
  Sheet s;
  s.Formula("A1", "+Z9");
  // Handle 0 means that the cell has no record. Z10 must start without one, or the test could not
  // show that the copy made it.
  ASSERT_EQ(s.store.FindCell(Sheet::At("Z10")), 0u);
  ASSERT_EQ(CopyCell(s.engine, Sheet::At("A1"), Sheet::At("A2")), CopyCellStatus::kCopied);
  const BlockHandle placeholder = s.store.FindCell(Sheet::At("Z10"));
  ASSERT_NE(placeholder, 0u);
  EXPECT_EQ(s.store.KindOfRecord(placeholder), CellKind::kBlank);
  EXPECT_EQ(s.store.FormatOf(placeholder), kUnprotectedDefaultFormat);
  // The copy depends on its new cell: filling Z10 recalculates it.
  s.Number("Z10", 7);
  EXPECT_EQ(s.Value("A2"), "7");
}

TEST(ReferenceAdjust, CopyCellCarriesFormatsKindsAndClearsForAnEmptySource) {
  Sheet s;
  ASSERT_TRUE(s.store.StoreNumber(Sheet::At("A1"), 2.5, 0x02).ok());
  ASSERT_TRUE(s.store.StoreLabel(Sheet::At("A2"), "^mid", 0x7F).ok());
  s.Number("C1", 9);
  ASSERT_EQ(CopyCell(s.engine, Sheet::At("A1"), Sheet::At("B1")), CopyCellStatus::kCopied);
  ASSERT_EQ(CopyCell(s.engine, Sheet::At("A2"), Sheet::At("B2")), CopyCellStatus::kCopied);
  EXPECT_EQ(s.store.FormatAt(Sheet::At("B1")), 0x02);
  EXPECT_EQ(s.Value("B1"), "2.5");
  EXPECT_EQ(s.store.LabelText(s.store.FindCell(Sheet::At("B2"))), "^mid");
  // A1 copied onto itself is skipped; an empty source clears C1.
  EXPECT_EQ(CopyCell(s.engine, Sheet::At("A1"), Sheet::At("A1")), CopyCellStatus::kSkipped);
  ASSERT_EQ(CopyCell(s.engine, Sheet::At("D1"), Sheet::At("C1")), CopyCellStatus::kCopied);
  EXPECT_EQ(s.Value("C1"), "-");

  // Under global protection a protected source copies nothing, and a
  // protected destination refuses.
  s.store.set_protection(true);
  s.Number("E1", 1);  // stored with the default format FFh: protected
  EXPECT_EQ(CopyCell(s.engine, Sheet::At("E1"), Sheet::At("F1")), CopyCellStatus::kSkipped);
  EXPECT_EQ(CopyCell(s.engine, Sheet::At("A2"), Sheet::At("E1")), CopyCellStatus::kProtected);
  EXPECT_EQ(s.Value("E1"), "1");
}

TEST(ReferenceAdjust, CodeThatCannotBeWalkedBecomesEmpty) {
  Sheet s;
  // The length 6 puts the end of the code at byte 6, but that byte is 0 and no end opcode.
  // RepairForWalk then returns false and leaves empty code behind.
  FormulaCode broken =
      FormulaCode::FromBytes(std::vector<uint8_t>{6, 0, opcode::kCell, 1, 0, 0, 0});
  EXPECT_FALSE(RepairForWalk(broken, s.engine.opcodes()));
  EXPECT_EQ(broken, FormulaCode());
  FormulaCode whole = s.engine.Compile("1+2").code;
  const FormulaCode before = whole;
  EXPECT_TRUE(RepairForWalk(whole, s.engine.opcodes()));
  EXPECT_EQ(whole, before);
}

TEST(ReferenceAdjust, StoredRangeCornersMoveOnlyInsideTheWindow) {
  struct Case {
    RangeRef range;
    AdjustmentWindow window;
    RangeRef expected;
  };
  const RangeRef sheet{0, 0, 255, 8191};
  // A window holds the area whose corners move, the column and row shift, and the limits. In the
  // third case corner (6, 6) is inside and goes to (4, 9), while (0, 0) is outside and stays. With
  // limits ending at row 99, row 95 plus 8 is 103 and is held at 99.
  const Case cases[] = {
      // A column inserted inside the range: only its end corner moves.
      {{0, 0, 4, 9}, {{2, 0, 255, 8191}, 1, 0, sheet}, {0, 0, 5, 9}},
      // Wholly left of the window: unchanged.
      {{0, 0, 1, 9}, {{2, 0, 255, 8191}, 3, 0, sheet}, {0, 0, 1, 9}},
      // Corners taken separately, stored order kept.
      {{6, 6, 0, 0}, {{5, 5, 9, 9}, -2, 3, sheet}, {4, 9, 0, 0}},
      // Pushed past the limit: kept at its edge.
      {{0, 8190, 0, 8191}, {{0, 0, 255, 8191}, 0, 5, sheet}, {0, 8191, 0, 8191}},
      {{0, 90, 0, 95}, {{0, 90, 255, 99}, 0, 8, {0, 0, 255, 99}}, {0, 98, 0, 99}},
      // Unset ranges stay unset.
      {RangeRef::None(), {{0, 0, 255, 8191}, 1, 1, sheet}, RangeRef::None()},
  };
  for (const Case& c : cases) {
    RangeRef r = c.range;
    AdjustStoredRange(r, c.window);
    EXPECT_EQ(r, c.expected) << RangeAddressText(c.range);
  }
}

TEST(ReferenceAdjust, TheRegistryWalkReachesEveryOwnerAndUnsetsByCorner) {
  RangeRegistry registry;
  RangeRef a{0, 0, 3, 3};
  RangeRef b{2, 2, 9, 9};
  RangeRef unset = RangeRef::None();
  // The owner passes its own variables to the visitor, so a walk changes them in place. They are
  // captured by reference and must outlive the walks that follow.
  const int id = registry.Register([&](const RangeRegistry::Visitor& visit) {
    visit(a);
    visit(unset);
  });
  registry.Register([&](const RangeRegistry::Visitor& visit) { visit(b); });
  AdjustStoredRanges(registry, {{0, 0, 255, 8191}, 1, 0});
  EXPECT_EQ(a, (RangeRef{1, 0, 4, 3}));
  EXPECT_EQ(b, (RangeRef{3, 2, 10, 9}));
  EXPECT_FALSE(unset.IsSet());
  // A corner inside the area unsets a range; a range round the area stays.
  UnsetRangesWithCornerIn(registry, RangeRef{3, 3, 5, 4});
  EXPECT_FALSE(a.IsSet());
  EXPECT_TRUE(b.IsSet());
  registry.Unregister(id);
}

}  // namespace
}  // namespace planix
