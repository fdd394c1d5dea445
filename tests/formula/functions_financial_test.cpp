// Financial functions. Expected values are the closed formulas worked out by
// hand (to 11 significant digits) and, for @IRR, the root of the cash flows'
// polynomial found independently.
#include <gtest/gtest.h>

#include <cmath>

#include "functions_test_cases.h"

namespace planix {
namespace {

// A1..A3: 100, 200, 300; B1..B3: 100, the label x, 300; C1..C4: -1000, 500,
// 500, 500; D1..D2: -100, 110; E1..E2: 100, @ERR.
void CashFlows(Sheet& s) {
  s.Number("A1", 100);
  s.Number("A2", 200);
  s.Number("A3", 300);
  s.Number("B1", 100);
  s.Enter("B2", "x");
  s.Number("B3", 300);
  s.Number("C1", -1000);
  s.Number("C2", 500);
  s.Number("C3", 500);
  s.Number("C4", 500);
  s.Number("D1", -100);
  s.Number("D2", 110);
  s.Number("E1", 100);
  s.Enter("E2", "@ERR");
}

TEST(FinancialFunctions, ClosedFormulas) {
  const FunctionCase cases[] = {
      {"@PMT(1000,0.01,12)", "88.848788678"},
      {"@PMT(5000,0.005,60)", "96.664007647"},
      {"@PMT(1000,0,12)", "ERR"},  // 0/0
      {"@PV(100,0.1,3)", "248.6851991"},
      {"@PV(100,0,3)", "ERR"},
      {"@FV(100,0.1,3)", "331"},
      {"@FV(50,0.02,24)", "1521.0931237"},
      {"@FV(100,0,10)", "ERR"},  // division by zero
      {"@RATE(200,100,10)", "0.071773462536"},
      {"@RATE(100,-100,2)", "ERR"},  // a negative base to the power 1/2
      {"@TERM(100,0.05,1000)", "8.3103862225"},
      {"@TERM(100,0,1000)", "ERR"},  // ln 1 = 0 below the line
      {"@CTERM(0.07,2,1)", "10.244768351"},
      {"@CTERM(0.1,1331,1000)", "3"},
      {"@CTERM(0.1,-5,1000)", "ERR"},
      {"@SLN(1000,100,5)", "180"},
      {"@SLN(1000,100,0)", "ERR"},
      {"@SYD(1000,100,5,1)", "300"},
      {"@SYD(1000,100,5,3)", "180"},
      {"@SYD(1000,100,5,5)", "60"},
      {"@DDB(1000,100,5,1)", "400"},
      {"@DDB(1000,100,5,2)", "240"},
      {"@DDB(1000,100,5,3)", "144"},
      {"@DDB(1000,100,5,4)", "86.4"},
      {"@DDB(1000,100,5,5)", "29.6"},   // 51.84 would take the book below 100
      {"@DDB(1000,100,5,2.4)", "240"},  // int(2.4) periods
      {"@DDB(1000,100,5,6)", "ERR"},    // period beyond life
      {"@DDB(1000,100,5,0)", "ERR"},    // no such period
      {"@DDB(1000,100,5,-3)", "ERR"},
      {"@PMT(@ERR,0.1,3)", "ERR"},
      {"@PMT(\"x\",0.1,3)", "0"},
  };
  CheckCases(cases, [](Sheet&) {});
}

TEST(FinancialFunctions, NetPresentValueOverCells) {
  const FunctionCase cases[] = {
      // 100/1.1 + 200/1.1^2 + 300/1.1^3: the first cell is discounted once.
      {"@NPV(0.1,A1..A3)", "481.59278738"},
      {"@NPV(0.1,A3..A1)", "481.59278738"},  // corners in any order
      // The label is a period of its own: 100/1.1 + 300/1.1^3.
      {"@NPV(0.1,B1..B3)", "316.30353118"},
      // Positions never used are not periods.
      {"@NPV(0.1,A1..A9)", "481.59278738"},
      {"@NPV(0.1,A1)", "90.909090909"},  // a single reference is a one-cell range
      {"@NPV(0.1,E1..E2)", "ERR"},
      {"@NPV(0.1,5)", "ERR"},  // no range
      {"@NPV(0,A1..A3)", "600"},
      {"@NPV(-1,A1..A3)", "ERR"},
  };
  CheckCases(cases, CashFlows);
}

TEST(FinancialFunctions, InternalRateFindsTheRoot) {
  struct RootCase {
    const char* text;
    double root;  // of the cash flows, by an independent root finder
  };
  const RootCase cases[] = {
      {"@IRR(0.1,C1..C4)", 0.23375192852825878},
      {"@IRR(0.5,C1..C4)", 0.23375192852825878},
      {"@IRR(0.2,D1..D2)", 0.1},
  };
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.text);
    Sheet s;
    CashFlows(s);
    EvalValue v = s.engine.EvaluateText(c.text);
    ASSERT_FALSE(v.error);
    EXPECT_NEAR(v.number, c.root, 1e-6);  // the steps stop below 0.00001
  }
  const FunctionCase errors[] = {
      {"@IRR(0,C1..C4)", "ERR"},    // h = 0: the first step divides by zero
      {"@IRR(0.1,A1..A3)", "ERR"},  // no sign change: no convergence in 25 steps
      {"@IRR(0.1,E1..E2)", "ERR"},
  };
  CheckCases(errors, CashFlows);
}

}  // namespace
}  // namespace planix
