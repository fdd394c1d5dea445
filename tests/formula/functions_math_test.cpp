// Arithmetic, trigonometry, constants and tests. Expected values are worked
// out by hand or taken from the mathematical definitions (to 11 significant
// digits, written as the General form shows them).
#include <gtest/gtest.h>

#include "formula/fn_environment.h"
#include "formula_fixture.h"

namespace planix {
namespace {

std::string Shown(const EvalValue& v) {
  if (v.error) return "ERR";
  if (v.is_string()) return "\"" + v.text + "\"";
  return GeneralText(v.number);
}

struct Case {
  const char* text;
  const char* value;  // "ERR", the number in General form, or a string in quotes
};

// Each case both standalone and stored in a cell, on a sheet where A1..A3
// hold 1, 2, 3, B1..B3 hold 4, 5, 6, C1 the label x, C2 @ERR, C3 7.
void Check(const Case* begin, const Case* end, bool round_away = false) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    Sheet s;
    s.engine.evaluator().functions().round_away = round_away;
    s.Number("A1", 1);
    s.Number("A2", 2);
    s.Number("A3", 3);
    s.Number("B1", 4);
    s.Number("B2", 5);
    s.Number("B3", 6);
    s.Enter("C1", "x");
    s.Enter("C2", "@ERR");
    s.Number("C3", 7);
    EXPECT_EQ(Shown(s.engine.EvaluateText(c->text)), c->value);
    s.Formula("Z1", c->text);
    EXPECT_EQ(s.Value("Z1"), c->value);
  }
}

TEST(MathFunctions, Arithmetic) {
  const Case cases[] = {
      {"@ABS(-3.5)", "3.5"},
      {"@ABS(\"x\")", "0"},  // a string counts 0
      {"@INT(2.7)", "2"},
      {"@INT(-2.7)", "-2"},  // toward zero
      {"@SQRT(16)", "4"},
      {"@SQRT(2)", "1.4142135624"},
      {"@SQRT(-4)", "ERR"},
      {"@LN(2)", "0.69314718056"},
      {"@LN(0)", "ERR"},
      {"@LN(-1)", "ERR"},
      {"@LOG(2)", "0.30102999566"},
      {"@LOG(1000)", "3"},
      {"@INT(@LOG(1000))", "3"},  // not 2.99999999999 cut to 2
      {"@LOG(0)", "ERR"},
      {"@EXP(1)", "2.7182818285"},
      {"@EXP(1000)", "ERR"},  // beyond the sheet's largest number
      {"@MOD(-7,3)", "-1"},   // the sign of x
      {"@MOD(7,-3)", "1"},
      {"@MOD(7.5,2)", "1.5"},
      {"@MOD(7,0)", "ERR"},
      {"@FACT(0)", "1"},
      {"@FACT(5)", "120"},
      {"5!", "120"},
      {"@FACT(4.6)", "120"},  // int(4.6) is 5
      {"@FACT(33)", "8.683317619E+36"},
      {"@FACT(34)", "ERR"},
      {"@FACT(-1)", "ERR"},
      {"@FACT(40000)", "1"},  // beyond 32767 the small integer is 1
      {"@PERM(5,2)", "20"},
      {"@PERM(5,0)", "1"},
      {"@PERM(2,5)", "ERR"},
      {"@COMB(5,2)", "10"},
      {"@COMB(33,33)", "1"},
      {"@COMB(2,5)", "ERR"},
      {"@GAMMALN(10)", "12.80182748"},   // ln 9! = ln 362880
      {"@ABS(@GAMMALN(1))<1E-10", "1"},  // the series is good to about 1E-10
      {"@GAMMALN(-4.5+0.5)", "ERR"},
      {"@PSUM(A1..A3,B1..B3)", "32"},   // 1*4 + 2*5 + 3*6
      {"@PSUM(A1..B1,A3..B3)", "27"},   // 1*3 + 4*6
      {"@PSUM(A1..A3,B1..B2)", "ERR"},  // shapes differ
      {"@PSUM(A1..A3,C1..C3)", "ERR"},  // C2 is ERR
      {"@PSUM(C1..C1,A1..A1)", "0"},    // a label counts 0
      {"@ABS(@ERR)", "ERR"},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(MathFunctions, RoundTruncatesTowardZeroUnlessRoundingAway) {
  const Case plain[] = {
      {"@ROUND(2.5,0)", "3"},
      {"@ROUND(-2.6,0)", "-2"},  // Int(-2.6 + 0.5) = Int(-2.1)
      {"@ROUND(-2.5,0)", "-2"},
      {"@ROUND(-2.4,0)", "-1"},
      {"@ROUND(3.14159,2)", "3.14"},
      {"@ROUND(3.145,2)", "3.15"},
      {"@ROUND(1234,-2)", "1200"},
      {"@ROUND(1250,-2)", "1300"},
      {"@ROUND(-1250,-2)", "-1200"},
      {"@ROUND(1234.5678,1.6)", "1234.575"},  // p = Int(10^1.6 + 0.5) = 40
      {"@ROUND(5,-40)", "ERR"},               // 10^40 is beyond the sheet's numbers
  };
  Check(std::begin(plain), std::end(plain));
  const Case away[] = {
      {"@ROUND(2.5,0)", "3"},   {"@ROUND(-2.6,0)", "-3"},      {"@ROUND(-2.5,0)", "-3"},
      {"@ROUND(-2.4,0)", "-2"}, {"@ROUND(-1250,-2)", "-1300"}, {"@ROUND(1234,-2)", "1200"},
  };
  Check(std::begin(away), std::end(away), true);
}

TEST(MathFunctions, Trigonometry) {
  const Case cases[] = {
      {"@PI", "3.1415926536"},
      {"@SIN(@PI/2)", "1"},
      {"@SIN(1)", "0.84147098481"},
      {"@COS(0)", "1"},
      {"@COS(1)", "0.54030230587"},
      {"@TAN(1)", "1.5574077247"},
      {"@ATAN(1)", "0.7853981634"},
      {"@ASIN(1)", "1.5707963268"},
      {"@ASIN(-1)", "-1.5707963268"},
      {"@ASIN(-0.5)", "-0.5235987756"},
      {"@ASIN(1.5)", "ERR"},
      {"@ACOS(1)", "0"},
      {"@ACOS(0)", "1.5707963268"},
      {"@ACOS(-2)", "ERR"},
      {"@CSC(@PI/2)", "1"},
      {"@SEC(0)", "1"},
      {"@CTN(1)", "0.64209261593"},
      {"@CTN(0)", "ERR"},
      {"@CSC(0)", "ERR"},
      {"@SINH(1)", "1.1752011936"},
      {"@COSH(1)", "1.5430806348"},
      {"@TANH(0.5)", "0.46211715726"},
      {"@TANH(1000)", "1"},
      {"@ASINH(1)", "0.88137358702"},
      {"@ASINH(-1E10)", "-23.718998111"},  // no cancellation for large negative x
      {"@ACOSH(1)", "0"},
      {"@ACOSH(0.5)", "ERR"},
      {"@ATANH(0.5)", "0.54930614433"},
      {"@ATANH(1)", "ERR"},
      {"@ATANH(-1)", "ERR"},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(MathFunctions, ConstantsAndTests) {
  const Case cases[] = {
      {"@TRUE", "1"},
      {"@FALSE", "0"},
      {"@NA", "-1"},
      {"@ISNA(@NA)", "1"},
      {"@ISNA(-1)", "1"},
      {"@ISNA(-1.5)", "0"},
      {"@ISNA(@ERR)", "0"},  // never ERR
      {"@ISERR(1/0)", "1"},
      {"@ISERR(C2)", "1"},
      {"@ISERR(5)", "0"},
      {"@ISERR(\"x\")", "0"},
      {"@ISNUM(A1)", "1"},
      {"@ISNUM(C1)", "0"},
      {"@ISSTR(C1)", "1"},
      {"@ISSTR(A1)", "0"},
      {"@ISNUM(C2)", "1"},  // an ERR formula is a number formula
      // The last cell read answers, not the argument.
      {"+A1*0+@ISNUM(5)", "1"},
      {"+C1&@ISNUM(5)", "\"x0\""},
      {"@MEMAVAIL(7)", "7"},
      {"@MEMAVAIL(-3)", "-3"},
      {"@X", "0"},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(MathFunctions, MemAvailReadsTheBudgets) {
  Sheet s;
  const MemoryManager& m = s.memory;
  EXPECT_EQ(s.engine.EvaluateText("@MEMAVAIL(1)").number, m.HeapFree());
  EXPECT_EQ(s.engine.EvaluateText("@MEMAVAIL(2)").number, m.PoolFree());
  EXPECT_EQ(s.engine.EvaluateText("@MEMAVAIL(0)").number, m.HeapFree() + m.PoolFree());
  // Without a pool only the heap counts.
  PoolOptions no_pool;
  no_pool.ems_pages = 0;
  Sheet t(no_pool);
  EXPECT_EQ(t.engine.EvaluateText("@MEMAVAIL(2)").number, 0);
  EXPECT_EQ(t.engine.EvaluateText("@MEMAVAIL(0)").number, t.memory.HeapFree());
}

TEST(MathFunctions, RandIsSeededAndBelowOne) {
  Sheet a, b;
  a.engine.evaluator().functions().SeedRandom(7);
  b.engine.evaluator().functions().SeedRandom(7);
  for (int i = 0; i < 200; ++i) {
    EvalValue x = a.engine.EvaluateText("@RAND");
    EvalValue y = b.engine.EvaluateText("@RAND");
    ASSERT_FALSE(x.error);
    EXPECT_EQ(x.number, y.number);
    EXPECT_GE(x.number, 0);
    EXPECT_LT(x.number, 1);
  }
  // Successive numbers differ; another seed gives another sequence.
  b.engine.evaluator().functions().SeedRandom(8);
  EXPECT_NE(a.engine.EvaluateText("@RAND").number, b.engine.EvaluateText("@RAND").number);
  EXPECT_NE(a.engine.EvaluateText("@RAND").number, a.engine.EvaluateText("@RAND").number);
}

}  // namespace
}  // namespace planix
