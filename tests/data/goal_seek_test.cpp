#include "data/goal_seek.h"

#include <cmath>

#include "analysis_fixture.h"
#include "data/goal_seek_command.h"

namespace planix {
namespace {

struct GoalSeek : AnalysisFixture {
  // Input, Output, Desire with the goal; the tolerance question gets ESC
  // (the offered 0.000001 stays).
  void Run(std::string_view input, std::string_view output, int goal) {
    dialogue.choices = {1, 2, 3};
    dialogue.ranges = {RangeRef::Of(A(input)), RangeRef::Of(A(output))};
    dialogue.integers = {goal};
    EXPECT_EQ(GoalSeekCommand(context), MenuAfter::kClose);
  }
};

TEST_F(GoalSeek, TheSquareReachesFourFromOne) {
  for (bool manual : {false, true}) {
    SCOPED_TRACE(manual ? "manual" : "automatic");
    engine.ClearSheet();
    engine.set_manual(manual);
    jobs.beeps = 0;
    Number(A("A1"), 1);
    Enter("B1", "+A1*A1");
    Enter("C1", "+B1+1");  // a dependent of the dependent
    Run("A1", "B1", 4);
    EXPECT_NEAR(At1("A1"), 2, 1e-6);
    EXPECT_LT(std::fabs(At1("B1") - 4), 1e-6);
    EXPECT_NEAR(At1("C1"), 5, 1e-6);
    EXPECT_EQ(jobs.beeps, 1);
    EXPECT_EQ(jobs.busy_texts.back(), "# WAIT #");
    EXPECT_FALSE(jobs.busy);
    if (!manual) ExpectRecalculated();
  }
  EXPECT_EQ(dialogue.asked[1], "Independent Cell");
  EXPECT_EQ(dialogue.asked[3], "Dependent Cell");
  EXPECT_EQ(dialogue.asked[5], "Desired Goal: ");
  EXPECT_EQ(dialogue.asked[6], "      Tolerance: ");
  // The goal is kept and shown at Desire the next time.
  EXPECT_EQ(data.analysis.goal_seek.goal, 4);
  dialogue.asked.clear();
  dialogue.choices = {4};
  GoalSeekCommand(context);
  EXPECT_EQ(dialogue.asked[0], std::string("Input Output Desire\0:\0"
                                           "4 Quit ",
                                           29));
}

TEST_F(GoalSeek, AGoalOutOfReachLeavesTheNearestValueWithErr) {
  struct Case {
    const char* name;
    const char* formula;
    int goal;
  };
  for (const Case& c : {Case{"never negative", "+A1*A1", -1}, Case{"constant", "+A1*0+5", 4},
                        Case{"ERR on the way", "@SQRT(A1-0.5)", -3}}) {
    SCOPED_TRACE(c.name);
    engine.ClearSheet();
    Number(A("A1"), 1);
    Enter("B1", c.formula);
    Run("A1", "B1", c.goal);
    EXPECT_EQ(Value("A1"), "ERR");
    const std::string edit = Edit("A1");
    ASSERT_GE(edit.size(), 5u);
    EXPECT_EQ(edit.substr(edit.size() - 5), "+@ERR");
    EXPECT_EQ(Value("B1"), "ERR");
    ExpectHealthy();
  }
}

TEST_F(GoalSeek, WithoutBothCellsDesireOnlyBeeps) {
  dialogue.choices = {1, 3};
  dialogue.ranges = {RangeRef::Of(A("A1"))};
  GoalSeekCommand(context);
  EXPECT_EQ(jobs.beeps, 1);
  EXPECT_TRUE(dialogue.integers.empty());
  EXPECT_EQ(dialogue.asked.size(), 3u);  // two option lines and the cell question
}

TEST(SeekGoal, SuccessIsDecidedByTheToleranceAndStepsAreCounted) {
  // A linear dependent value is met exactly after one Newton step; the
  // search reports success on the evaluation that met it.
  std::vector<double> tried;
  GoalSeekProblem linear;
  linear.start = 0;
  linear.goal = 7;
  linear.evaluate = [&](double x) -> std::optional<double> {
    tried.push_back(x);
    return 2 * x + 1;
  };
  GoalSeekResult result = SeekGoal(linear);
  EXPECT_TRUE(result.converged);
  EXPECT_NEAR(result.x, 3, 1e-12);
  EXPECT_EQ(result.steps, 2);
  EXPECT_EQ(tried.back(), result.x);  // the cell is left on the answer

  // A root Newton only creeps towards (x^3 with goal 0, from 1) within a
  // tight tolerance: the steps run out, and the nearest value is reported.
  GoalSeekProblem slow;
  slow.start = 1;
  slow.goal = 0;
  slow.tolerance = 1e-30;
  slow.evaluate = [](double x) -> std::optional<double> { return x * x * x; };
  result = SeekGoal(slow);
  EXPECT_FALSE(result.converged);
  EXPECT_EQ(result.steps, kGoalSeekSteps);
  EXPECT_LT(std::fabs(result.x), 0.01);

  // A break ends the search at once.
  slow.stop = [] { return true; };
  result = SeekGoal(slow);
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(result.converged);
}

}  // namespace
}  // namespace planix
