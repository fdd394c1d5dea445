// Arguments that drive the iterating and power-based functions to their
// limits: zero, the largest and smallest sheet numbers, rates of -1, and
// exponents that become infinite inside a function (1/n for n = 0). Each
// case must end, and quickly; a case that runs past its time stops the whole
// test program with its text, since a hung evaluation cannot be cancelled.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "functions_test_cases.h"

namespace planix {
namespace {

constexpr auto kTimeLimit = std::chrono::seconds(5);

// The value of `text` on a fresh sheet prepared by `setup`, evaluated on a
// second thread under a time limit.
std::string ValueWithin(const char* text, void (*setup)(Sheet&)) {
  std::promise<std::string> result;
  std::future<std::string> done = result.get_future();
  std::thread worker([&result, text, setup] {
    Sheet s;
    if (setup != nullptr) setup(s);
    s.Formula("Z100", text);
    result.set_value(s.Value("Z100"));
  });
  if (done.wait_for(kTimeLimit) != std::future_status::ready) {
    std::fprintf(stderr, "%s did not end within %lld seconds\n", text,
                 static_cast<long long>(kTimeLimit.count()));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
  worker.join();
  return done.get();
}

// A1..A3: 100, 200, 300 (no sign change: no rate of return); C1..C4: -1000,
// 500, 500, 500.
void Flows(Sheet& s) {
  s.Number("A1", 100);
  s.Number("A2", 200);
  s.Number("A3", 300);
  s.Number("C1", -1000);
  s.Number("C2", 500);
  s.Number("C3", 500);
  s.Number("C4", 500);
}

TEST(HostileArguments, EveryFunctionEnds) {
  const FunctionCase cases[] = {
      // (fv/pv)^(1/n): n = 0 makes the exponent infinite.
      {"@RATE(1,1,0)", "ERR"},
      {"@RATE(0.5,1,0)", "ERR"},
      {"@RATE(-1,1,0)", "ERR"},
      {"@RATE(2,1,0)", "ERR"},
      {"@RATE(1,0,1)", "ERR"},
      {"@RATE(0,1,1)", "-1"},
      {"@RATE(1,1,1E-38)", "0"},    // 1^1E38
      {"@RATE(0.5,1,1E-38)", "-1"},  // 0.5^1E38 is 0
      {"@RATE(2,1,1E-38)", "ERR"},   // overflows
      {"@RATE(-1,1,0.5)", "0"},      // (-1)^2
      {"@RATE(-1,1,3)", "ERR"},      // a root of a negative number
      // Whole exponents as large as the sheet holds.
      {"1^1E38", "1"},
      {"(-1)^1E38", "1"},
      {"(-1)^(1E38+1)", "1"},  // 1E38 + 1 is 1E38 in 40 bits
      {"0.5^1E38", "0"},
      {"0.5^-1E38", "ERR"},
      {"2^1E38", "ERR"},
      {"0^-1", "0"},
      {"1.7014118346E38^0.5", "1.304381783E+19"},
      {"@PMT(1,1,1E38)", "ERR"},
      {"@PMT(1000,0,12)", "ERR"},
      {"@PMT(1000,-1,12)", "0"},
      {"@PV(1,-2,1E38)", "0"},     // (-1)^1E38 is 1,
      {"@FV(1,1E-12,1E38)", "ERR"},
      {"@FV(1,-1,0)", "1"},        // 0^0 is 0,
      {"@TERM(0,0.1,100)", "ERR"},
      {"@TERM(1,0,1)", "ERR"},
      {"@TERM(1,-1,1)", "ERR"},
      {"@TERM(1,1E38,1E38)", "2"},
      {"@CTERM(0,2,1)", "ERR"},
      {"@CTERM(0.1,1,0)", "ERR"},
      {"@CTERM(0.1,0,0)", "ERR"},
      {"@CTERM(-1,2,1)", "ERR"},
      // The iterations: no root, a zero step, a discount factor of 1/0.
      {"@IRR(0.1,A1..A3)", "ERR"},
      {"@IRR(0,C1..C4)", "ERR"},
      {"@IRR(-1,C1..C4)", "ERR"},
      {"@IRR(1E38,C1..C4)", "ERR"},
      {"@IRR(1E-38,C1..C4)", "ERR"},
      {"@NPV(-1,A1..A3)", "ERR"},
      {"@DDB(1000,0,1E-38,1)", "ERR"},
      {"@DDB(1E38,0,32766,32766)", "8.260714347E+32"},  // 32766 periods,
      {"@DDB(1000,100,5,1E38)", "ERR"},
      // Other functions that loop or scale by powers.
      {"@ROUND(1,1E38)", "ERR"},
      {"@ROUND(1,-1E38)", "ERR"},
      {"@FACT(1E38)", "1"},  // a number beyond the small integers counts as 1
      {"@COMB(1E38,1E38)", "1"},
      {"@REPEAT(\"ab\",1E38)", "\"ab\""},
      {"@LENGTH(@REPEAT(\"ab\",32766))", "240"},
      {"@LENGTH(@STR(1E38,1E38))", "41"},
      {"@MOD(1E38,1E-38)", "0"},
      {"@EXP(1E38)", "ERR"},
      {"@SINH(-1E38)", "ERR"},
      {"@TANH(-1E38)", "-1"},
      {"@GAMMALN(1E-38)", "ERR"},  // y + 1 is 0 in the series,
      {"@GAMMALN(-4)", "ERR"},
      {"@SQRT(1E-38)", "1E-19"},
      // Dates and times at the ends of their ranges.
      {"@HOUR(1E38)", "0"},
      {"@DAY(1E38)", "ERR"},
      {"@DAY(-1E38)", "ERR"},
      {"@DATE(1E38,1E38,1E38)", "ERR"},
      {"@DATE(0,0,0)", "36494"},
      {"@TIME(1E38,1E38,1E38)", "4.237268519E+36"},
      {"@DATEVAL(\"99999999999/99999999999/99999999999\")", "3.96841906E+11"},
  };
  for (const FunctionCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ValueWithin(c.text, Flows), c.value);
  }
}

}  // namespace
}  // namespace planix
