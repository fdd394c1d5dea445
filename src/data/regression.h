// Least-squares fit y = a + b1 x1 + ... + bk xk over n observations, and the
// statistics the regression command writes.
//
// The sums are centred (a first pass for the means, a second for the
// products about them), so data far from zero (x = 2E7+1 .. 2E7+5) gives
// the same slope as the same data near zero. The error terms come from the
// residuals themselves, and residuals within the rounding of 40-bit sheet
// numbers count as none, so an exact fit has errors of 0 and R^2 of 1.
// R^2 is 1 - SSE/SST clamped to 0..1 (1 when y does not vary: the fit is
// exact).
#pragma once

#include <span>
#include <vector>

namespace planix {

struct RegressionFit {
  int count = 0;      // n, the observations
  int variables = 0;  // k
  // False: some x does not vary or the x columns depend on each other;
  // intercept, slopes, R^2 and the errors are then meaningless (left 0).
  bool solved = false;
  double intercept = 0;
  std::vector<double> slopes;  // k
  double r_squared = 0;
  // Raw sums: sum of x_j^2, of y^2, of x_j*y.
  std::vector<double> sum_xx;
  double sum_yy = 0;
  std::vector<double> sum_xy;
  // Population variances of each x_j and of y.
  std::vector<double> variance_x;
  double variance_y = 0;
  // sqrt(SSE / (n - k - 1)), 0 when n = k + 1.
  double regression_error = 0;
  // The standard errors of the slopes.
  std::vector<double> slope_errors;
};

// `x` holds the observations row by row, `variables` values each; `y` one
// value per observation. n must be at least 1.
RegressionFit FitRegression(int variables, std::span<const double> x, std::span<const double> y);

}  // namespace planix
