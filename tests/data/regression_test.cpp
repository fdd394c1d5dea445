/*
 * Checks a least-squares fit at two levels: the numeric routine called directly on vectors, and
 * the menu command run over ranges of a sheet. The command tests fill cells, queue the answers the
 * dialogue will give, run the command and read back a block of eleven rows, with labels in one
 * column and results to the right. Those reads rely on a fixed row order: intercept, slopes, R^2,
 * three sums, count, two variances, two error terms. The last test compares the coefficients on
 * the sheet with an outside solver.
 */
#include "data/regression.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "analysis_fixture.h"
#include "data/regression_command.h"

namespace planix {
namespace {

struct Regression : AnalysisFixture {
  // XData, Ydata, Output with the ranges and the output corner.
  void Run(RangeRef x, RangeRef y, std::string_view output) {
    // Menu picks and ranges are two separate queues: pick 1 takes x, pick 2 takes y and pick 3
    // takes the output corner. Both are replaced on every call, so a test may call Run repeatedly.
    dialogue.choices = {1, 2, 3};
    dialogue.ranges = {x, y, RangeRef::Of(A(output))};
    EXPECT_EQ(RegressionCommand(context), MenuAfter::kClose);
  }
  void PutColumn(std::string_view top, const std::vector<double>& values) {
    Grid grid;
    for (double v : values) grid.push_back({v});
    Put(top, grid);
  }
};

// Tests fill this by position, so the order of the fields must match their initializer lists.
struct ExpectedFit {
  double intercept, slope, r2, sxx, syy, sxy, n, vx, vy, reg_err, slope_err;
};

// The sums are compared relative to their size, and the intercept's tolerance grows with it: about
// 0.6 when the intercept is near -6e8. The slope, R^2 and error terms do not depend on where x
// lies, so their limits stay fixed.
void ExpectFit(const RegressionFit& fit, const ExpectedFit& want) {
  // A failed ASSERT leaves only this helper; the caller's loop still goes on to its next shift.
  ASSERT_TRUE(fit.solved);
  EXPECT_NEAR(fit.intercept, want.intercept, 1e-9 * (1 + std::fabs(want.intercept)));
  EXPECT_NEAR(fit.slopes[0], want.slope, 1e-12);
  EXPECT_NEAR(fit.r_squared, want.r2, 1e-12);
  EXPECT_NEAR(fit.sum_xx[0], want.sxx, 1e-12 * want.sxx);
  EXPECT_NEAR(fit.sum_yy, want.syy, 1e-12 * want.syy);
  EXPECT_NEAR(fit.sum_xy[0], want.sxy, 1e-12 * want.sxy);
  EXPECT_EQ(fit.count, want.n);
  EXPECT_NEAR(fit.variance_x[0], want.vx, 1e-12);
  EXPECT_NEAR(fit.variance_y, want.vy, 1e-12);
  EXPECT_NEAR(fit.regression_error, want.reg_err, 1e-12);
  EXPECT_NEAR(fit.slope_errors[0], want.slope_err, 1e-12);
}

TEST(RegressionFit, CentredSumsGiveTheSameFitFarFromZero) {
  const std::vector<double> y = {2, 4, 5, 4, 5};
  // At 1e9 the squares are near 1e18, where neighbouring doubles lie 128 apart. The centred sum of
  // squares is just 10 and would be lost in a difference of raw sums.
  for (double shift : {0.0, 2e7, 1e9}) {
    SCOPED_TRACE(shift);
    std::vector<double> x;
    double sxx = 0, sxy = 0;
    for (int i = 1; i <= 5; ++i) {
      x.push_back(shift + i);
      sxx += (shift + i) * (shift + i);
      sxy += (shift + i) * y[static_cast<size_t>(i - 1)];
    }
    // Around the means the sums are xx 10, xy 6 and yy 6, so the slope is 0.6 and R^2 is 36/60.
    // The residual 6 - 3.6 = 2.4 over 5 - 2 gives 0.8, and 0.8/10 gives the slope error squared.
    // The variances divide by 5, not 4. A shift of x moves the intercept by -0.6 times the shift.
    ExpectFit(FitRegression(1, x, y), {2.2 - 0.6 * shift, 0.6, 0.6, sxx, 86, sxy, 5, 2, 1.2,
                                       std::sqrt(0.8), std::sqrt(0.08)});
  }
}

TEST(RegressionFit, DegenerateDataEndsWithoutDividingByZero) {
  // All x equal: no slope.
  const std::vector<double> same_x = {3, 3, 3};
  const std::vector<double> y = {1, 2, 3};
  EXPECT_FALSE(FitRegression(1, same_x, y).solved);
  // All y equal: a flat exact line, R^2 1 and no error.
  const std::vector<double> x = {1, 2, 3};
  // With no variation in y, R^2 would be 0/0, so this case needs an answer of its own.
  const RegressionFit flat = FitRegression(1, x, same_x);
  ASSERT_TRUE(flat.solved);
  EXPECT_EQ(flat.slopes[0], 0);
  EXPECT_EQ(flat.intercept, 3);
  EXPECT_EQ(flat.r_squared, 1);
  EXPECT_EQ(flat.regression_error, 0);
  // Two x columns that are one another's double.
  const std::vector<double> collinear = {1, 2, 2, 4, 3, 6, 4, 8};
  const std::vector<double> y4 = {1, 3, 2, 5};
  // The x values lie row by row, (1,2), (2,4), (3,6), (4,8), and the first argument is the number
  // of x columns.
  EXPECT_FALSE(FitRegression(2, collinear, y4).solved);
}

TEST_F(Regression, TheElevenRowsAreWrittenBesideTheirLabels) {
  PutColumn("A1", {1, 2, 3, 4, 5});
  PutColumn("B1", {2, 4, 5, 4, 5});
  Run(R("A1", "A5"), R("B1", "B5"), "D1");
  EXPECT_EQ(Column("D", 1, 11),
            "\"Intercept\" \"Slope\" \"R^2\" \"Sum X^2\" \"Sum Y^2\" \"Sum X*Y\" \"Count\" "
            "\"\xE5x\xFD\" \"\xE5y\xFD\" \"RegErr\" \"SlopeErr\"");
  EXPECT_EQ(Column("E", 1, 11), "2.2 0.6 0.6 55 86 66 5 2 1.2 0.894427191 0.28284271247");
  EXPECT_TRUE(dialogue.errors.empty());
  // The odd entries are the range prompts; the menu itself is asked before each of them.
  EXPECT_EQ(dialogue.asked[1], "INDEPENDENT or X Data Range");
  EXPECT_EQ(dialogue.asked[3], "DEPENDENT or Y Data Range");
  EXPECT_EQ(dialogue.asked[5], "SLOPE|INTERCEPT output range:");
  // The menu came back after each range, starting on the word last chosen.
  EXPECT_EQ(dialogue.preselected, (std::vector<int>{1, 1, 2}));
  ExpectHealthy();
}

TEST_F(Regression, AnExactLineHasErrorsOfZeroEvenFarFromZero) {
  for (double shift : {0.0, 2e7}) {
    SCOPED_TRACE(shift);
    engine.ClearSheet();
    for (int i = 1; i <= 6; ++i) {
      Number(At(0, i - 1), shift + i);
      Enter("B" + std::to_string(i), "+3*A" + std::to_string(i) + "+0.7");
    }
    Run(R("A1", "A6"), R("B1", "B6"), "D1");
    // These compare the displayed text, so even a tiny rounding residue in the errors would fail
    // against "0".
    EXPECT_EQ(Value("E2"), "3");
    EXPECT_EQ(Value("E3"), "1");
    EXPECT_EQ(Value("E10"), "0");
    EXPECT_EQ(Value("E11"), "0");
    // At a shift of 2e7 the intercept is what remains between values near 6e7, so about 0.06 is
    // allowed.
    EXPECT_NEAR(At1("E1"), 0.7, 1e-9 * (1 + 3 * shift));
  }
}

TEST_F(Regression, OnlyPairsOfNumbersCountAndFewerThanTwoAreRefused) {
  // Row 2's x is a label, row 3's y is ERR, row 4's y is blank: two pairs
  // are left, (1,1) and (5,9), exactly on y = 2x - 1.
  Put("A1", {{1, 1}});
  Label(A("A2"), "'n/a");
  Number(A("B2"), 100);
  Number(A("A3"), 3);
  Enter("B3", "@ERR");
  Number(A("A4"), 4);
  ASSERT_TRUE(store.StoreBlank(A("B4")).ok());
  Put("A5", {{5, 9}});
  Run(R("A1", "A5"), R("B1", "B5"), "D1");
  EXPECT_EQ(Column("E", 1, 3), "-1 2 1");
  EXPECT_EQ(Value("E7"), "2");
  EXPECT_EQ(Value("E10"), "0");  // two points: no error terms

  // The first x range has one row against three of y; the second matches in length, but B2 and B3
  // are empty. Either way only (1,1) is left.
  for (RangeRef x : {R("A1", "A1"), R("A1", "A3")}) {
    engine.ClearSheet();
    dialogue.errors.clear();
    Put("A1", {{1, 1}, {2}});  // one pair only
    Run(x, R("B1", "B3"), "D1");
    EXPECT_EQ(dialogue.errors, std::vector<std::string>{"Insufficient Data < 2 pts"});
    EXPECT_EQ(Value("D1"), "-");
  }
}

TEST_F(Regression, XThatDoesNotVaryGivesErrWhereTheFitWouldBe) {
  PutColumn("A1", {4, 4, 4});
  PutColumn("B1", {1, 2, 3});
  Run(R("A1", "A3"), R("B1", "B3"), "D1");
  EXPECT_TRUE(dialogue.errors.empty());
  // The sums, count and variances need no slope and are still written: 3*16 = 48, 1+4+9 = 14,
  // 4*(1+2+3) = 24.
  EXPECT_EQ(Column("E", 1, 11), "ERR ERR ERR 48 14 24 3 0 " + GeneralText(2.0 / 3) + " ERR ERR");
}

TEST_F(Regression, UndefinedRangesDoNothing) {
  dialogue.choices = {3};
  dialogue.ranges = {RangeRef::Of(A("D1"))};
  RegressionCommand(context);
  EXPECT_EQ(dialogue.ranges.size(), 1u);  // no output asked
  EXPECT_EQ(Value("D1"), "-");
}

// numpy's least squares over the same numbers, when python3-numpy is there.
std::optional<std::vector<double>> NumpyFit(const Grid& x, const std::vector<double>& y) {
  const std::string data = ::testing::TempDir() + "regression_numpy.txt";
  {
    // The inner block closes the file, so all rows are on disk before Python opens it.
    std::ofstream out(data);
    // Seventeen digits bring a double back unchanged, so both solvers see the same numbers.
    out.precision(17);
    for (size_t i = 0; i < y.size(); ++i) {
      for (double v : x[i]) out << v << ' ';
      out << y[i] << '\n';
    }
  }
  // The last column is y. The column of ones goes first, which makes the intercept the first
  // coefficient printed.
  const std::string command = "/usr/bin/python3 -c \"import numpy as np; d = np.loadtxt('" + data +
                              "'); a = np.column_stack([np.ones(len(d)), d[:, :-1]]); "
                              "c, res, rank, sv = np.linalg.lstsq(a, d[:, -1], rcond=None); "
                              "print(' '.join(repr(float(v)) for v in c))\" 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string text;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  // A missing interpreter or module ends with a nonzero status, which becomes nullopt and later a
  // skip.
  if (pclose(pipe) != 0 || text.empty()) return std::nullopt;
  std::istringstream in(text);
  std::vector<double> coefficients;
  for (double v; in >> v;) coefficients.push_back(v);
  return coefficients;
}

TEST_F(Regression, TwoVariablesAgreeWithNumpysLeastSquares) {
  // The seed fixes the generator, but the distributions may differ between standard libraries. The
  // slopes' standard error is about 0.011, so the limits of 0.05 below leave room for that.
  std::mt19937 random(36);
  std::uniform_real_distribution<double> u(-50, 50);
  std::normal_distribution<double> noise(0, 2);
  for (int r = 0; r < 40; ++r) {
    const double x1 = u(random);
    const double x2 = 1000 + u(random);
    Number(At(0, r), x1);
    Number(At(1, r), x2);
    Number(At(2, r), 4.5 + 1.25 * x1 - 0.75 * x2 + noise(random));
  }
  // One row with a label drops out as a whole.
  Label(A("B41"), "'missing");
  Number(A("A41"), 1);
  // A y this large would pull the fit far off if the row were counted with its label taken as 0.
  Number(A("C41"), 1e6);
  Run(R("A1", "B41"), R("C1", "C41"), "E1");
  ASSERT_TRUE(dialogue.errors.empty());
  EXPECT_EQ(Value("F7"), "40");
  const double intercept = At1("F1");
  const double b1 = At1("F2");
  const double b2 = At1("G2");
  EXPECT_NEAR(b1, 1.25, 0.05);
  EXPECT_NEAR(b2, -0.75, 0.05);
  EXPECT_GT(At1("G11"), 0);  // one slope error per variable
  EXPECT_GT(At1("F3"), 0.9);

  // Forty rows leave out row 41, which the fit dropped too.
  const Grid sheet_x = Get("A1", 40, 2);
  std::vector<double> sheet_y;
  for (int r = 0; r < 40; ++r) sheet_y.push_back(store.ValueAt(At(2, r)));
  const std::optional<std::vector<double>> numpy = NumpyFit(sheet_x, sheet_y);
  // The skip comes after the checks above, so those still run without numpy.
  if (!numpy) GTEST_SKIP() << "python3-numpy is not installed";
  ASSERT_EQ(numpy->size(), 3u);
  EXPECT_NEAR(intercept, (*numpy)[0], 1e-9 * std::fabs((*numpy)[0]));
  EXPECT_NEAR(b1, (*numpy)[1], 1e-10);
  EXPECT_NEAR(b2, (*numpy)[2], 1e-10);
}

}  // namespace
}  // namespace planix
