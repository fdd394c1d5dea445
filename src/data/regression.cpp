/*
 * Fits the line in three passes over the observations: means and raw sums, products about the
 * means, and residuals. The slopes come from the inverse of the matrix of centred x products times
 * the centred x-y products. Sums and variances are filled in before the fit can fail, so they hold
 * even when solved stays false.
 */
#include "data/regression.h"

#include <algorithm>
#include <cmath>

#include "data/matrix_ops.h"

namespace planix {

namespace {

// One rounding step of a 40-bit significand, relative.
constexpr double kRegressionUlp = 0x1p-40;

}  // namespace

RegressionFit FitRegression(int variables, std::span<const double> x, std::span<const double> y) {
  const int k = variables;
  const int n = static_cast<int>(y.size());
  const auto ku = static_cast<size_t>(k);
  RegressionFit fit;
  fit.count = n;
  fit.variables = k;
  // Sized before the first return, so a caller can index each vector by variable even without a
  // fit.
  fit.slopes.assign(ku, 0.0);
  fit.sum_xx.assign(ku, 0.0);
  fit.sum_xy.assign(ku, 0.0);
  fit.variance_x.assign(ku, 0.0);
  fit.slope_errors.assign(ku, 0.0);
  if (n < 1 || k < 1) return fit;
  // x must hold n * k values: with k = 3, row 2 and variable 1 read x[7].
  auto xv = [&](int row, int j) {
    return x[static_cast<size_t>(row) * ku + static_cast<size_t>(j)];
  };

  // First pass: the means, the raw sums and the magnitudes.
  std::vector<double> mean_x(ku, 0.0);
  std::vector<double> largest_x(ku, 0.0);
  double mean_y = 0;
  double largest_y = 0;
  for (int i = 0; i < n; ++i) {
    const double yi = y[static_cast<size_t>(i)];
    mean_y += yi;
    fit.sum_yy += yi * yi;
    largest_y = std::max(largest_y, std::fabs(yi));
    for (int j = 0; j < k; ++j) {
      const double xi = xv(i, j);
      mean_x[static_cast<size_t>(j)] += xi;
      fit.sum_xx[static_cast<size_t>(j)] += xi * xi;
      fit.sum_xy[static_cast<size_t>(j)] += xi * yi;
      largest_x[static_cast<size_t>(j)] =
          std::max(largest_x[static_cast<size_t>(j)], std::fabs(xi));
    }
  }
  mean_y /= n;
  for (double& m : mean_x) m /= n;

  // Second pass: products about the means.
  Matrix cxx(k, k);
  Matrix cxy(k, 1);
  double syy = 0;
  std::vector<double> d(ku);
  for (int i = 0; i < n; ++i) {
    const double dy = y[static_cast<size_t>(i)] - mean_y;
    syy += dy * dy;
    for (int j = 0; j < k; ++j)
      d[static_cast<size_t>(j)] = xv(i, j) - mean_x[static_cast<size_t>(j)];
    for (int j = 0; j < k; ++j) {
      cxy(j, 0) += d[static_cast<size_t>(j)] * dy;
      // Only the lower triangle is summed; the loop below mirrors it, as the inversion takes the
      // full matrix.
      for (int l = 0; l <= j; ++l)
        cxx(j, l) += d[static_cast<size_t>(j)] * d[static_cast<size_t>(l)];
    }
  }
  for (int j = 0; j < k; ++j) {
    for (int l = j + 1; l < k; ++l) cxx(j, l) = cxx(l, j);
    fit.variance_x[static_cast<size_t>(j)] = cxx(j, j) / n;
  }
  fit.variance_y = syy / n;

  // An x whose spread is within the rounding of its values does not vary.
  for (int j = 0; j < k; ++j) {
    // For a largest value of 2^20 the noise is 2^-18, and a column whose root mean square
    // deviation is no larger counts as constant. The comparison includes equality, so a column of
    // zeros is caught too.
    const double noise = 4 * kRegressionUlp * largest_x[static_cast<size_t>(j)];
    if (cxx(j, j) <= n * noise * noise) return fit;
  }
  const std::optional<Matrix> inverse = InvertMatrix(cxx);
  if (!inverse) return fit;
  const Matrix b = MultiplyMatrices(*inverse, cxy);
  fit.solved = true;
  // For x = 1, 2, 3 and y = 3, 5, 7 the centred products are 2 and 4, the slope is 2, and the
  // intercept is 5 - 2 * 2 = 1.
  fit.intercept = mean_y;
  for (int j = 0; j < k; ++j) {
    fit.slopes[static_cast<size_t>(j)] = b(j, 0);
    fit.intercept -= b(j, 0) * mean_x[static_cast<size_t>(j)];
  }

  // Third pass: the residuals.
  double sse = 0;
  for (int i = 0; i < n; ++i) {
    // Uses centred values instead of the intercept, which avoids cancelling large terms.
    double r = y[static_cast<size_t>(i)] - mean_y;
    for (int j = 0; j < k; ++j) r -= b(j, 0) * (xv(i, j) - mean_x[static_cast<size_t>(j)]);
    sse += r * r;
  }
  const double noise = 8 * kRegressionUlp * largest_y;
  // Has to precede both R^2 and the error terms, which use the same sse.
  if (sse <= n * noise * noise) sse = 0;
  fit.r_squared = syy > 0 ? std::clamp(1 - sse / syy, 0.0, 1.0) : 1.0;
  // With n = k + 1 the divisor would be 0, so the errors keep their initial 0.
  if (n > k + 1) {
    fit.regression_error = std::sqrt(sse / (n - k - 1));
    for (int j = 0; j < k; ++j) {
      fit.slope_errors[static_cast<size_t>(j)] =
          fit.regression_error * std::sqrt(std::max(0.0, (*inverse)(j, j)));
    }
  }
  return fit;
}

}  // namespace planix
