// Arithmetic rules shared by the operators and the @functions. Results are
// raw doubles; callers tidy them (real_number.h), which turns faults
// (infinities, NaNs, magnitudes above the sheet's range) into ERR.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace planix {

// The NaN a computation answers with when its result is ERR.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The small-integer value of a number: rounded to the nearest integer
// (halves away from zero) when its magnitude is below 32767, otherwise 1.
inline int SmallInteger(double x) {
  if (!(std::fabs(x) < 32767.0)) return 1;
  return static_cast<int>(std::round(x));
}

// "^": a base or exponent that is not finite gives NaN (an error); base 0
// gives 0 (also for exponent 0); exponent 0 gives 1; a whole
// exponent is done by repeated squaring (a negative one through the
// reciprocal of the positive power); any other exponent is
// exp(exponent * ln(base)), NaN (an error) for a negative base.
double Power(double base, double exponent);

// n! by multiplication; NaN (an error) for n < 0 or n > 33, since 34! is
// beyond the sheet's largest number.
double Factorial(int n);

}  // namespace planix
