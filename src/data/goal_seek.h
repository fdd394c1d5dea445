// Newton's method on one cell: the independent value is changed until the
// dependent value comes within a tolerance of the goal. The derivative is a
// difference quotient over a step of 1% of x (0.01 when x is 0).
//
// Success is decided by the tolerance alone: the search ends as soon as a
// value it evaluated lies within the tolerance, and that x is the answer.
// It fails when the steps run out, when the difference quotient is 0 (the
// dependent value does not change), when the dependent cell gives no number
// or the next x leaves the sheet's range, and when the user breaks.
#pragma once

#include <functional>
#include <optional>

namespace planix {

inline constexpr int kGoalSeekSteps = 25;

struct GoalSeekResult {
  bool converged = false;
  bool stopped = false;  // the user broke off
  // The answer; on failure the x whose value came nearest the goal.
  double x = 0;
  double y = 0;   // its dependent value (0 when none gave a number)
  int steps = 0;  // Newton steps taken
};

struct GoalSeekProblem {
  double start = 0;
  double goal = 0;
  double tolerance = 0.000001;
  int max_steps = kGoalSeekSteps;
  // Puts x into the independent cell and gives the dependent value, nullopt
  // when it is no number (ERR, a label, no cell). The last call is made with
  // the x that is returned when the search converges.
  std::function<std::optional<double>(double x)> evaluate;
  // Polled once a step; true ends the search. Unset: never.
  std::function<bool()> stop;
  // Told after each evaluation at a Newton point: the step and its value.
  std::function<void(int step, double y)> progress;
};

GoalSeekResult SeekGoal(const GoalSeekProblem& problem);

}  // namespace planix
