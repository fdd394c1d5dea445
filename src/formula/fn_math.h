// Arithmetic and trigonometric @functions on plain numbers. A result that is
// NaN or infinite is an error: the caller tidies every result
// (real_number.h), which turns such values into ERR.
#pragma once

namespace planix {

// The sheet's own value of pi (12 significant digits).
inline constexpr double kSheetPi = 3.14159265359;

// Int(x): the whole part toward zero.
double IntPart(double x);

// x - y * Trunc(x / y): the result takes the sign of x (-7 mod 3 is -1).
// An error when y is 0.
double ModOf(double x, double y);

// @ROUND(x, n): p = Int(10^|n| + 0.5), h = 0.5; n >= 0: Int(x * p + h) / p,
// n < 0: Int(x / p + h) * p. Because Int truncates toward zero, a negative
// x is rounded toward zero from the half below (-2.6 gives -2, -2.4 gives
// -1); worksheets made with the program depend on it. The "/RA" start-up
// option (round_away) takes h = -0.5 for a negative x instead, which rounds
// halves away from zero (-2.6 gives -3). n need not be whole. An error when
// 10^|n| is beyond the sheet's largest number.
double RoundOf(double x, double n, bool round_away);

// Square root of x, an error for x < 0.
double SqrtOf(double x);
// Natural and decimal logarithm, errors for x <= 0.
double LnOf(double x);
double LogOf(double x);

// sin / cos, 1 / sin, 1 / cos, cos / sin: a zero divisor is an error.
double TanOf(double x);
double CscOf(double x);
double SecOf(double x);
double CtnOf(double x);

// With s the sign of x and a = |x|: pi/2 when a = 1, otherwise
// arctan(a / sqrt(1 - a^2)); then the sign s. An error when a > 1.
double AsinOf(double x);
// pi/2 - AsinOf(x).
double AcosOf(double x);

double SinhOf(double x);
double CoshOf(double x);
double TanhOf(double x);
// ln(x + sqrt(x^2 + 1)), computed without the cancellation that formula
// suffers for large negative x.
double AsinhOf(double x);
// ln(x + sqrt(x^2 - 1)); an error for x < 1.
double AcoshOf(double x);
// 0.5 * ln((1 + x) / (1 - x)); an error for |x| >= 1.
double AtanhOf(double x);

// @FACT of a number: n = the small integer of x, n! for 0 <= n <= 33. The
// small-integer rule every integer argument follows makes |x| >= 32767
// count as 1, so @FACT(40000) is 1 like any such argument elsewhere.
double FactOf(double x);
// @PERM(n, k) = @FACT(n) / @FACT(n - k); an error when n - k < 0 or either
// factorial is out of range.
double PermOf(double n, double k);
// @COMB(n, k) = @PERM(n, k) / @FACT(k); an error when k > n.
double CombOf(double n, double k);

// ln Gamma(x) by the six-term Lanczos series: y = x - 1, t = y + 5.5,
// t -= (y + 0.5) ln t, s = 1 + sum c_j / (y + j), result -t + ln(2.50662827465 s).
double GammaLnOf(double x);

}  // namespace planix
