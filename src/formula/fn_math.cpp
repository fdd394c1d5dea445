/*
 * Computes the numeric functions on plain doubles, with NaN as the error result. Arguments outside
 * a function's domain are mostly caught before the library call, and functions built on others,
 * such as AcosOf on AsinOf or CombOf on PermOf, pass the NaN on.
 */
#include "formula/fn_math.h"

#include <cmath>
#include <limits>

#include "formula/real_math.h"
#include "store/real_number.h"

namespace planix {
namespace {


}  // namespace

double IntPart(double x) {
  return std::trunc(x);
}

double ModOf(double x, double y) {
  if (y == 0) return kNaN;
  // The quotient is cut toward zero, so the result takes the sign of x: -7 and 3 give -7 + 6 = -1.
  return x - y * std::trunc(x / y);
}

double RoundOf(double x, double n, bool round_away) {
  double scale = Power(10, std::fabs(n));
  // Written as a negated comparison so that a NaN scale fails as well as one too large for a sheet
  // number.
  if (!(scale <= kMaxRealMagnitude)) return kNaN;
  double p = std::trunc(scale + 0.5);
  double h = (round_away && x < 0) ? -0.5 : 0.5;
  if (n >= 0) return std::trunc(x * p + h) / p;
  // A negative n rounds left of the decimal point: 1234 with n = -2 has p = 100, and 12.34 + 0.5
  // is cut to 12, giving 1200.
  return std::trunc(x / p + h) * p;
}

double SqrtOf(double x) {
  return x < 0 ? kNaN : std::sqrt(x);
}

double LnOf(double x) {
  return x > 0 ? std::log(x) : kNaN;
}

// An exact decimal logarithm rather than ln x over a ten-digit ln 10, so
// that @LOG(1000) is 3 and @INT(@LOG(1000)) is 3, not 2.
double LogOf(double x) {
  return x > 0 ? std::log10(x) : kNaN;
}

double TanOf(double x) {
  double c = std::cos(x);
  // Only an exact zero is an error; close to a pole the cosine is tiny but nonzero and the
  // quotient is just very large.
  return c == 0 ? kNaN : std::sin(x) / c;
}

double CscOf(double x) {
  double s = std::sin(x);
  return s == 0 ? kNaN : 1 / s;
}

double SecOf(double x) {
  double c = std::cos(x);
  return c == 0 ? kNaN : 1 / c;
}

double CtnOf(double x) {
  double s = std::sin(x);
  return s == 0 ? kNaN : std::cos(x) / s;
}

double AsinOf(double x) {
  double a = std::fabs(x);
  if (a > 1 || std::isnan(a)) return kNaN;
  // At 1 the square root is 0, so the end point is set directly. It uses the same constant as
  // AcosOf, which makes AcosOf(1) exactly 0.
  double r = a == 1 ? kSheetPi / 2 : std::atan(a / std::sqrt(1 - a * a));
  return x < 0 ? -r : r;
}

double AcosOf(double x) {
  double s = AsinOf(x);
  return std::isnan(s) ? kNaN : kSheetPi / 2 - s;
}

double SinhOf(double x) {
  return (std::exp(x) - std::exp(-x)) / 2;
}
double CoshOf(double x) {
  return (std::exp(x) + std::exp(-x)) / 2;
}

double TanhOf(double x) {
  // sinh / cosh overflows to inf / inf beyond |x| of about 710, where the
  // quotient is +-1 to every digit the sheet holds.
  if (std::fabs(x) > 50) return x < 0 ? -1 : 1;
  return SinhOf(x) / CoshOf(x);
}

double AsinhOf(double x) {
  return std::asinh(x);
}

double AcoshOf(double x) {
  return x < 1 ? kNaN : std::acosh(x);
}

double AtanhOf(double x) {
  if (!(std::fabs(x) < 1)) return kNaN;
  return 0.5 * std::log((1 + x) / (1 - x));
}

double FactOf(double x) {
  return Factorial(SmallInteger(x));
}

double PermOf(double n, double k) {
  double a = FactOf(n);
  double b = FactOf(n - k);
  if (std::isnan(a) || std::isnan(b)) return kNaN;
  // For 5 and 2 this is 120 / 6 = 20, which CombOf divides by 2! to get 10.
  return a / b;
}

double CombOf(double n, double k) {
  if (k > n) return kNaN;
  double p = PermOf(n, k);
  double f = FactOf(k);
  if (std::isnan(p) || std::isnan(f)) return kNaN;
  return p / f;
}

double GammaLnOf(double x) {
  static constexpr double kCoefficients[] = {76.18009173,  -86.50532033,  24.01409822,
                                             -1.231739516, 0.00120858003, -0.00000536382};
  double y = x - 1;
  double t = y + 5.5;
  // Must come before the logarithm of t below; it holds for x above -4.5.
  if (!(t > 0)) return kNaN;
  t -= (y + 0.5) * std::log(t);
  double s = 1;
  for (int j = 1; j <= 6; ++j) {
    double d = y + j;
    // x = 0, -1, -2, -3 and -4 each make one of the divisors zero.
    if (d == 0) return kNaN;
    s += kCoefficients[j - 1] / d;
  }
  if (!(s > 0)) return kNaN;
  return -t + std::log(2.50662827465 * s);
}

}  // namespace planix
