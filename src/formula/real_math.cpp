#include "formula/real_math.h"

#include <limits>

namespace planix {

double Power(double base, double exponent) {
  if (base == 0) return 0;
  if (exponent == 0) return 1;
  if (exponent != std::trunc(exponent)) {
    if (base < 0) return std::numeric_limits<double>::quiet_NaN();
    return std::exp(exponent * std::log(base));
  }
  // Whole exponents: squaring keeps (-2)^3 = -8 exact. Sheet numbers stay
  // below 2^128, so the loop runs at most 128 times.
  double e = std::fabs(exponent);
  double result = 1;
  double square = base;
  while (e >= 1) {
    double half = std::floor(e / 2);
    if (e - 2 * half != 0) result *= square;
    e = half;
    if (e >= 1) square *= square;
    if (std::isinf(result) || std::isnan(result)) break;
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
