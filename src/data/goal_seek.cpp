#include "data/goal_seek.h"

#include <cmath>

#include "store/real_number.h"

namespace planix {

GoalSeekResult SeekGoal(const GoalSeekProblem& problem) {
  GoalSeekResult result;
  result.x = problem.start;
  bool have_best = false;
  double best_miss = 0;
  double x = problem.start;
  for (int step = 0; step < problem.max_steps; ++step) {
    if (problem.stop && problem.stop()) {
      result.stopped = true;
      return result;
    }
    const std::optional<double> y0 = problem.evaluate(x);
    if (!y0) return result;
    result.steps = step + 1;
    if (problem.progress) problem.progress(step, *y0);
    const double miss = std::fabs(problem.goal - *y0);
    if (!have_best || miss < best_miss) {
      have_best = true;
      best_miss = miss;
      result.x = x;
      result.y = *y0;
    }
    if (miss < problem.tolerance || miss == 0) {
      result.converged = true;
      return result;
    }
    const double x1 = x != 0 ? 0.99 * x : -0.01;
    const std::optional<double> y1 = problem.evaluate(x1);
    if (!y1) return result;
    const double slope = (*y1 - *y0) / (x1 - x);
    if (slope == 0 || !std::isfinite(slope)) return result;
    const double next = x - (*y0 - problem.goal) / slope;
    if (!std::isfinite(next) || std::fabs(next) > kMaxRealMagnitude) return result;
    x = next;
  }
  return result;
}

}  // namespace planix
