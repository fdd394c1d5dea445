#include "formula/real_math.h"

#include <limits>

namespace planix {

double Power(double base, double exponent) {
  // Callers form exponents such as 1 / n, which is infinite for n = 0; an
  // infinite exponent would never halve to an end below.
  if (!std::isfinite(base) || !std::isfinite(exponent)) return kNaN;
  if (base == 0) return 0;
  if (exponent == 0) return 1;
  if (exponent != std::trunc(exponent)) {
    if (base < 0) return kNaN;
    return std::exp(exponent * std::log(base));
  }
  // Whole exponents: squaring keeps (-2)^3 = -8 exact. A finite exponent is
  // below 2^1024, so the loop halves it to nothing in at most 1024 steps; it
  // ends sooner once the result can no longer change.
  double e = std::fabs(exponent);
  double result = 1;
  double square = base;
  for (int step = 0; e >= 1 && step <= 1024; ++step) {
    double half = std::floor(e / 2);
    if (e - 2 * half != 0) result *= square;
    e = half;
    if (e >= 1) square *= square;
    if (std::isinf(result) || std::isnan(result) || result == 0) break;
  }
  return exponent < 0 ? 1 / result : result;
}

double Factorial(int n) {
  if (n < 0 || n > 33) return std::numeric_limits<double>::quiet_NaN();
  double f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

}  // namespace planix
