/*
 * Runs the matrix commands on blocks of sheet cells and compares what they write with results
 * worked out by hand or by multiplying back. A test puts its input grid into the sheet, queues the
 * range answers, calls the command and reads the block at the output corner. The dialogue and the
 * job counters live as long as the fixture, so tests that loop over cases reset what they check
 * per case. The last test calls the solver directly, without a sheet.
 */
#include <random>

#include "analysis_fixture.h"
#include "data/matrix_commands.h"
#include "data/matrix_ops.h"

namespace planix {
namespace {

struct MatrixCommands : AnalysisFixture {
  // The first range, the second (when the command asks for one) and the
  // output corner.
  void Answer(RangeRef first, std::optional<RangeRef> second, RangeRef output) {
    // The answers are appended to one queue and taken from its front, so they must stand in the
    // order in which the command asks. An answer too many or too few would shift those of the next
    // case.
    dialogue.ranges.push_back(first);
    if (second) dialogue.ranges.push_back(*second);
    dialogue.ranges.push_back(output);
  }
};

TEST_F(MatrixCommands, EachOperationWritesItsResultFromTheOutputCorner) {
  struct Case {
    const char* name;
    CommandRoutine routine;
    Grid first;
    Grid second;  // empty: no second range
    Grid want;
    // One for add, subtract, invert and equation, none for multiply and transpose.
    int beeps;
  };
  // In the equation cases the leading square block holds the coefficients and the columns after it
  // the right-hand sides. {1, 1, 3}, {1, -1, 1} means x + y = 3 and x - y = 1, so x = 2 and y = 1.
  // With two right-hand sides each gets its own result column. In the product, the first entry is
  // 1*7 + 2*9 + 3*11 = 58.
  const Case cases[] = {
      {"add", MatrixAddCommand, {{1, 2}, {3, 4}}, {{10, 20}, {30, 40}}, {{11, 22}, {33, 44}}, 1},
      {"subtract",
       MatrixSubtractCommand,
       {{1, 2}, {3, 4}},
       {{10, 20}, {30, 40}},
       {{-9, -18}, {-27, -36}},
       1},
      {"multiply 2x3 by 3x2",
       MatrixMultiplyCommand,
       {{1, 2, 3}, {4, 5, 6}},
       {{7, 8}, {9, 10}, {11, 12}},
       {{58, 64}, {139, 154}},
       0},
      {"transpose a row", MatrixTransposeCommand, {{1, 2, 3, 4}}, {}, {{1}, {2}, {3}, {4}}, 0},
      {"invert a diagonal", MatrixInvertCommand, {{2, 0}, {0, 4}}, {}, {{0.5, 0}, {0, 0.25}}, 1},
      {"invert through a row exchange",
       MatrixInvertCommand,
       {{0, 1}, {1, 0}},
       {},
       {{0, 1}, {1, 0}},
       1},
      {"equation", MatrixEquationCommand, {{1, 1, 3}, {1, -1, 1}}, {}, {{2}, {1}}, 1},
      {"equation with two right-hand sides",
       MatrixEquationCommand,
       {{2, 1, 1, 5, 3}, {1, 3, 2, 10, 5}, {1, 0, 0, 1, 4}},
       {},
       {{1, 4}, {3, 11}, {0, -16}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the numbers of the case before would still stand at H10 and could pass for a
    // result.
    engine.ClearSheet();
    jobs.beeps = 0;
    Put("A1", c.first);
    const int rows = static_cast<int>(c.first.size());
    const int columns = static_cast<int>(c.first[0].size());
    std::optional<RangeRef> second;
    if (!c.second.empty()) {
      Put("A20", c.second);
      // Span takes zero-based column, row, column, row, with both ends included. A second grid of
      // 3 rows by 2 columns at A20 becomes Span(0, 19, 1, 21), which is A20..B22.
      second = Span(0, 19, static_cast<int>(c.second[0].size()) - 1,
                    19 + static_cast<int>(c.second.size()) - 1);
    }
    Answer(Span(0, 0, columns - 1, rows - 1), second, RangeRef::Of(A("H10")));
    EXPECT_EQ(c.routine(context), MenuAfter::kClose);
    EXPECT_TRUE(dialogue.errors.empty());
    ExpectGridNear(Get("H10", static_cast<int>(c.want.size()), static_cast<int>(c.want[0].size())),
                   c.want, 1e-12);
    EXPECT_EQ(jobs.beeps, c.beeps);
    EXPECT_EQ(jobs.busy_texts.back(), "# WAIT #");
    EXPECT_FALSE(jobs.busy);
  }
  // The prompts pile up over the whole loop. Add and subtract ask three questions each, so
  // multiply starts at index 6 and its second range is index 7. Putting a case in front of these
  // moves the indexes.
  EXPECT_EQ(dialogue.asked[0], "ADD/ First Range: ");
  EXPECT_EQ(dialogue.asked[1], "ADD/ Second Range: ");
  EXPECT_EQ(dialogue.asked[2], "Indicate OUTPUT Range: ");
  EXPECT_EQ(dialogue.asked[7], "Second MULTIPLY Range: ");
}

TEST_F(MatrixCommands, AbsentAndTextCellsCountAsZero) {
  Number(A("A1"), 1);
  Label(A("B1"), "'x");  // a label, and A2 absent
  Number(A("B2"), 4);
  Put("D1", {{1, 1}, {1, 1}});
  Answer(R("A1", "B2"), R("D1", "E2"), RangeRef::Of(A("G1")));
  MatrixMultiplyCommand(context);
  // The first matrix counts as {1, 0}, {0, 4}, so times a matrix of ones each row repeats its
  // diagonal value.
  ExpectGridNear(Get("G1", 2, 2), {{1, 1}, {4, 4}}, 0);
}

TEST_F(MatrixCommands, SingularMatricesAreReportedAndNothingIsWritten) {
  // The second row is twice the first; the outer rows add up to twice the middle one; one row is
  // all zero. Elimination in doubles may leave a tiny remainder where the middle matrix should
  // give zero, so a pivot test against exactly zero could miss it.
  for (const Grid& singular : {Grid{{1, 2}, {2, 4}}, Grid{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
                               Grid{{1, 1, 1}, {0, 0, 0}, {1, 2, 3}}}) {
    SCOPED_TRACE(singular.size());
    engine.ClearSheet();
    dialogue.errors.clear();
    jobs.beeps = 0;
    Put("A1", singular);
    const int n = static_cast<int>(singular.size());
    Answer(Span(0, 0, n - 1, n - 1), std::nullopt, RangeRef::Of(A("F1")));
    MatrixInvertCommand(context);
    EXPECT_EQ(dialogue.errors, std::vector<std::string>{"Unable to Solve, Pivot Error?"});
    EXPECT_EQ(Value("F1"), "-");
    EXPECT_EQ(jobs.beeps, 1);
    EXPECT_FALSE(jobs.busy);
  }
  // A system with a singular coefficient matrix too.
  engine.ClearSheet();
  dialogue.errors.clear();
  // The coefficients are {1, 2}, {2, 4}; the last column is the right-hand side.
  Put("A1", {{1, 2, 5}, {2, 4, 6}});
  Answer(R("A1", "C2"), std::nullopt, RangeRef::Of(A("F1")));
  MatrixEquationCommand(context);
  EXPECT_EQ(dialogue.errors, std::vector<std::string>{"Unable to Solve, Pivot Error?"});
  EXPECT_EQ(Value("F1"), "-");
}

TEST_F(MatrixCommands, ABadlyScaledButRegularMatrixIsInverted) {
  // The threshold is relative to each row, so rows of very different sizes
  // are no pivot error.
  Put("A1", {{1e12, 0}, {0, 1e-9}});
  Answer(R("A1", "B2"), std::nullopt, RangeRef::Of(A("D1")));
  MatrixInvertCommand(context);
  EXPECT_TRUE(dialogue.errors.empty());
  // Both tolerances are a hundred-billionth (1e-11) of the expected value, which leaves room for
  // the sheet's 40-bit significands.
  EXPECT_NEAR(At1("D1"), 1e-12, 1e-23);
  EXPECT_NEAR(At1("E2"), 1e9, 1e-2);
}

TEST_F(MatrixCommands, ARandom30By30TimesItsInverseIsTheIdentity) {
  // A fixed seed repeats the same matrix on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937 random(28);
  std::uniform_real_distribution<double> entry(-10, 10);
  Grid a(30, std::vector<double>(30));
  for (auto& row : a) {
    for (double& v : row) v = entry(random);
  }
  Put("A1", a);
  // AD is the 30th column, so this square has the largest number of rows accepted. The output
  // starts at row 40, clear of the input, which is read again below.
  Answer(R("A1", "AD30"), std::nullopt, RangeRef::Of(A("A40")));
  MatrixInvertCommand(context);
  ASSERT_TRUE(dialogue.errors.empty());
  // The sheet's own numbers (40-bit significands), multiplied in doubles.
  const Grid stored = Get("A1", 30, 30);
  // The inverse belongs to the numbers as the sheet keeps them. Multiplying it by the unrounded
  // grid would add the storing error to the result.
  const Grid inverse = Get("A40", 30, 30);
  Grid product(30, std::vector<double>(30, 0.0));
  for (int r = 0; r < 30; ++r) {
    for (int c = 0; c < 30; ++c) {
      for (int k = 0; k < 30; ++k) product[r][c] += stored[r][k] * inverse[k][c];
    }
  }
  Grid identity(30, std::vector<double>(30, 0.0));
  for (int i = 0; i < 30; ++i) identity[i][i] = 1;
  ExpectGridNear(product, identity, 1e-9);
  ExpectHealthy();
}

TEST_F(MatrixCommands, ARangeOver30RowsOr60ColumnsIsRefused) {
  // Each range is one over a single limit: 31 rows in the first, and 61 columns in the second,
  // since BI is 2*26 + 9.
  for (RangeRef too_big : {R("A1", "B31"), R("A1", "BI2")}) {
    dialogue.errors.clear();
    dialogue.ranges = {too_big, RangeRef::Of(A("A40"))};
    MatrixEquationCommand(context);
    EXPECT_EQ(dialogue.errors, std::vector<std::string>{"Array size>30x30"});
    EXPECT_EQ(dialogue.ranges.size(), 1u);  // no output asked
  }
}

TEST_F(MatrixCommands, AnOutputOverItsInputIsComputedFromTheInput) {
  Put("A1", {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}});
  Answer(R("A1", "C3"), std::nullopt, RangeRef::Of(A("A1")));
  MatrixTransposeCommand(context);
  // If cells were read while results were being written, B1 would already hold 4 when its old 2
  // was needed for A2.
  ExpectGridNear(Get("A1", 3, 3), {{1, 4, 7}, {2, 5, 8}, {3, 6, 10}}, 0);

  // Shifted by one cell: every result still comes from the matrix as it was.
  engine.ClearSheet();
  Put("A1", {{1, 2}, {3, 4}});
  Answer(R("A1", "B2"), R("A1", "B2"), RangeRef::Of(A("B2")));
  MatrixAddCommand(context);
  // The output B2..C3 shares B2 with the input. B2 becomes 1 + 1 = 2, yet C3 must still be 4 + 4 =
  // 8 from the old B2.
  ExpectGridNear(Get("B2", 2, 2), {{2, 4}, {6, 8}}, 0);

  engine.ClearSheet();
  Put("A1", {{2, 1}, {1, 1}});
  Answer(R("A1", "B2"), std::nullopt, RangeRef::Of(A("A1")));
  MatrixInvertCommand(context);
  ExpectGridNear(Get("A1", 2, 2), {{1, -1}, {-1, 2}}, 1e-12);
}

TEST_F(MatrixCommands, ResultsAreStoredAsTypedAndRecalculateTheirDependents) {
  Put("A1", {{2, 0}, {0, 4}});
  Enter("J1", "+D1*10");
  Answer(R("A1", "B2"), std::nullopt, RangeRef::Of(A("D1")));
  MatrixInvertCommand(context);
  // J1 was entered before D1 had a value, so 5 appears only if storing the inverse's 1/2 in D1
  // recalculates J1.
  EXPECT_EQ(Value("J1"), "5");
  ExpectRecalculated();
  ExpectHealthy();
}

TEST_F(MatrixCommands, AProtectedOutputCellEndsTheCommandWithTheErrorBox) {
  Put("A1", {{1, 2}, {3, 4}});
  store.set_protection(true);
  // D1 is empty: the default format, protected.
  Answer(R("A1", "B2"), std::nullopt, RangeRef::Of(A("D1")));
  MatrixTransposeCommand(context);
  EXPECT_EQ(dialogue.errors, std::vector<std::string>{"Protected Cell"});
  // The transpose would have put 3 here.
  EXPECT_EQ(Value("E1"), "-");  // nothing after the refused cell
}

TEST_F(MatrixCommands, EscapeAtTheOutputAsksForTheFirstRangeAgain) {
  Put("A1", {{1, 2}});
  // The nullopt is ESC at the output question; the two answers after it serve the second round.
  dialogue.ranges = {R("A1", "B1"), std::nullopt, R("A1", "B1"), RangeRef::Of(A("D1"))};
  MatrixTransposeCommand(context);
  EXPECT_EQ(dialogue.asked,
            (std::vector<std::string>{"TRANSPOSE/ First Range: ", "Indicate OUTPUT Range: ",
                                      "TRANSPOSE/ First Range: ", "Indicate OUTPUT Range: "}));
  EXPECT_EQ(Value("D2"), "2");
  // ESC at the first range ends the command.
  dialogue.asked.clear();
  // The script has no range left, which the dialogue answers as ESC.
  MatrixInvertCommand(context);
  EXPECT_EQ(dialogue.asked.size(), 1u);
}

TEST(MatrixOps, SolveLinearAgreesWithTheProduct) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> entry(-1, 1);
  Matrix a(12, 12);
  Matrix x(12, 3);
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 12; ++c) a(r, c) = entry(random);
    for (int c = 0; c < 3; ++c) x(r, c) = entry(random);
  }
  // The right-hand sides are built from a known x, so the solver has to give that x back, here for
  // three columns at once.
  const std::optional<Matrix> solved = SolveLinear(a, MultiplyMatrices(a, x));
  ASSERT_TRUE(solved);
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR((*solved)(r, c), x(r, c), 1e-12);
  }
}

}  // namespace
}  // namespace planix
