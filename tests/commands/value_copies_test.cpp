/*
 * Checks the range copies that write plain values, transposed, scaled or inverted results, or
 * re-entered formulas. The first tests call CopyValues directly, and the last one drives the
 * interactive commands through scripted dialogue answers. Results are read two ways: Value gives
 * what a cell evaluates to, Edit gives what is stored in it, so a constant and a formula with
 * equal results can be told apart. Refused copies are checked by comparing whole-sheet snapshots
 * taken before and after.
 */
#include "commands/value_copies.h"

#include "structure_fixture.h"

namespace planix {
namespace {

using ValueCopies = StructureFixture;

TEST_F(ValueCopies, EachKindWritesWhatItShould) {
  struct Case {
    ValueCopyKind kind;
    double factor;
    const char* output;
    // The outputs of A1 (12), A2 (+A1/4), A3 (label), A4 (string formula),
    // A5 (ERR formula), A6 (0), at the output's offsets.
    std::vector<std::pair<const char*, const char*>> expected;
  };
  // Value returns a bare ERR for an error cell and quotes only for text, so "\"@ERR\"" here means
  // a label reading @ERR. Scaling gives 12 * 2.5 = 30 and 3 * 2.5 = 7.5; inverting gives 1/12 and
  // 1/3, and the zero in A6 has no inverse, so it too becomes that label.
  const Case cases[] = {
      {ValueCopyKind::kValue,
       1,
       "C1",
       {{"C1", "12"},
        {"C2", "3"},
        {"C3", "\"mid\""},
        {"C4", "\"ab\""},
        {"C5", "\"@ERR\""},
        {"C6", "0"}}},
      {ValueCopyKind::kTranspose,
       1,
       "C1",
       {{"C1", "12"}, {"D1", "3"}, {"E1", "\"mid\""}, {"H1", "0"}}},
      {ValueCopyKind::kScale,
       2.5,
       "C1",
       {{"C1", "30"}, {"C2", "7.5"}, {"C3", "\"mid\""}, {"C6", "0"}}},
      {ValueCopyKind::kInvert,
       1,
       "C1",
       {{"C1", "0.083333333333"}, {"C2", "0.33333333333"}, {"C5", "\"@ERR\""}, {"C6", "\"@ERR\""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ValueCopyTitle(c.kind)));
    // The cases share one fixture, so without this an earlier case's output in column C would
    // satisfy or spoil the next.
    engine.ClearSheet();
    Enter("A1", "12");
    Enter("A2", "+A1/4");
    Enter("A3", "^mid");
    Enter("A4", "+\"ab\"");
    Enter("A5", "@ERR");
    Enter("A6", "0");
    ASSERT_TRUE(CopyValues(context, c.kind, R("A1", "A7"), A(c.output), c.factor).ok());
    for (const auto& [at, value] : c.expected) EXPECT_EQ(Value(at), value) << at;
    // A7 is the seventh source cell, six steps from C1: down to C7, or across to I1 when
    // transposed.
    EXPECT_EQ(Value(c.kind == ValueCopyKind::kTranspose ? "I1" : "C7"), "-") << "the blank A7";
    if (c.kind == ValueCopyKind::kValue) {
      EXPECT_EQ(Edit("C3"), "^mid") << "the label keeps its prefix";
      EXPECT_EQ(Edit("C4"), "'ab") << "a string takes the default prefix";
      EXPECT_EQ(Edit("C5"), "'@ERR");
    }
    if (c.kind != ValueCopyKind::kInvert) {
      // A2 holds +A1/4, so its copy shows whether the formula was replaced by its result.
      const BlockHandle rec = store.FindCell(A(c.kind == ValueCopyKind::kTranspose ? "D1" : "C2"));
      ASSERT_NE(rec, 0u);
      EXPECT_FALSE(IsFormulaKind(store.KindOfRecord(rec))) << "a number constant";
    }
    ExpectHealthy();
  }
}

TEST_F(ValueCopies, FormulaEntersTheEditTextsAsTyped) {
  Enter("A1", "3");
  Enter("A2", "+A1*2");
  Enter("A3", "@SUM($A$1..A2)");
  Enter("A4", "\"right");
  ASSERT_TRUE(CopyValues(context, ValueCopyKind::kFormula, R("A1", "A4"), A("D5")).ok());
  EXPECT_EQ(Edit("D5"), "3");
  EXPECT_EQ(Edit("D6"), "+A1*2") << "references unchanged";
  EXPECT_EQ(Edit("D7"), "@SUM($A$1..A2)");
  EXPECT_EQ(Edit("D8"), "\"right");
  EXPECT_EQ(Value("D7"), "9");
  // D6 reaching 20 proves the copied formula still depends on A1.
  ASSERT_TRUE(engine.StoreNumber(A("A1"), 10).ok());
  EXPECT_EQ(Value("D6"), "20");

  ExpectHealthy();
}

TEST_F(ValueCopies, AnOverlappingOutputGetsTheOldSource) {
  Enter("A1", "1");
  Enter("A2", "2");
  Enter("A3", "3");
  Enter("B1", "4");
  // Source and output share A2 and A3; copying downwards without first holding the source would
  // spread the 1 into every output cell.
  ASSERT_TRUE(CopyValues(context, ValueCopyKind::kValue, R("A1", "A3"), A("A2")).ok());
  EXPECT_EQ(Value("A2"), "1");
  EXPECT_EQ(Value("A3"), "2");
  EXPECT_EQ(Value("A4"), "3");
  // A square transposed onto itself.
  ASSERT_TRUE(CopyValues(context, ValueCopyKind::kTranspose, R("A1", "B2"), A("A1")).ok());
  // Before this copy A2 is 1 and B1 is 4, so the two swap across the diagonal while A1 stays.
  EXPECT_EQ(Value("A1"), "1");
  EXPECT_EQ(Value("A2"), "4");
  EXPECT_EQ(Value("B1"), "1");
  ExpectHealthy();
}

TEST_F(ValueCopies, OutputsThatDoNotFitOrHitProtectionChangeNothing) {
  Enter("A1", "1");
  Enter("A3", "3");
  const auto before = Snapshot();
  // The source's full extent counts, empty rows included.
  const StructureOutcome off =
      CopyValues(context, ValueCopyKind::kValue, R("A1", "A3"), A("B8191"));
  // Three rows from 8191 would end at row 8193, past the last row, 8192; likewise three columns
  // from IU would need one beyond IV.
  ASSERT_EQ(off.error, StructureError::kCopy);
  EXPECT_EQ(CopyValues(context, ValueCopyKind::kTranspose, R("A1", "A3"), A("IU1")).error,
            StructureError::kCopy);
  EXPECT_EQ(Diff(Snapshot(), before), "");

  // C1 is writable and C3 is not, so a copy that checked protection cell by cell while writing
  // would already have changed C1.
  ASSERT_TRUE(store.StoreNumber(A("C1"), 0, 0x7F).ok());
  ASSERT_TRUE(store.StoreNumber(A("C3"), 0).ok());  // protected
  store.set_protection(true);
  const auto guarded = Snapshot();
  EXPECT_EQ(CopyValues(context, ValueCopyKind::kValue, R("A1", "A3"), A("C1")).error,
            StructureError::kProtected);
  EXPECT_EQ(Diff(Snapshot(), guarded), "");
}

TEST_F(ValueCopies, CommandsAskTheirQuestions) {
  Enter("A1", "2");
  Enter("B1", "+A1");
  dialogue.integers = {3};  // the factor (the scripted AskNumber)
  dialogue.ranges = {R("A1", "A1"), R("C5", "C5")};
  ScaleCopyCommand(context);
  ASSERT_EQ(dialogue.asked.size(), 3u);
  EXPECT_EQ(dialogue.asked[0], "SCALE factor is: ");
  EXPECT_EQ(dialogue.offered_integers[0], 1);
  EXPECT_EQ(dialogue.asked[1], "SCALE");
  EXPECT_EQ(dialogue.asked[2], kOutputRangePrompt);
  EXPECT_EQ(Value("C5"), "6");

  // Cleared so that asked[0] below is the transpose's own first question.
  dialogue.asked.clear();
  dialogue.ranges = {R("A1", "B1"), std::nullopt};
  TransposeCopyCommand(context);
  EXPECT_EQ(dialogue.asked[0], "TRANSPOSE");
  EXPECT_EQ(Value("A2"), "-") << "ESC at the output";

  dialogue.ranges = {R("B1", "B1"), R("E1", "E1")};
  ValueCopyCommand(context);
  EXPECT_EQ(Value("E1"), "2");
  dialogue.ranges = {R("B1", "B1"), R("E2", "E2")};
  InvertCopyCommand(context);
  EXPECT_EQ(Value("E2"), "0.5");
  dialogue.ranges = {R("B1", "B1"), R("E3", "E3")};
  FormulaCopyCommand(context);
  EXPECT_EQ(Edit("E3"), "+A1");
  EXPECT_TRUE(dialogue.errors.empty());

  // Five rows from 8190 run past row 8192, and the refusal reaches the user as an error message.
  dialogue.ranges = {R("A1", "A5"), R("A8190", "A8190")};
  ValueCopyCommand(context);
  ASSERT_EQ(dialogue.errors.size(), 1u);
  EXPECT_EQ(dialogue.errors[0], "Copy Error:0");
}

}  // namespace
}  // namespace planix
