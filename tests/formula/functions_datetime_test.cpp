// Date and time functions. Serials are counted by hand from day 0 =
// 30 December 1899 (1 January 2000 is 36526).
#include <gtest/gtest.h>

#include "formula/fn_environment.h"
#include "functions_test_cases.h"

namespace planix {
namespace {

TEST(DateTimeFunctions, Serials) {
  const FunctionCase cases[] = {
      {"@DATE(2000,1,1)", "36526"},
      {"@DATE(2001,1,1)", "36892"},
      {"@YEAR(@DATE(2001,1,1))", "101"},  // years count from 1900
      {"@YEAR(@DATE(1999,12,31))", "99"},
      {"@MONTH(@DATE(1999,12,31))", "12"},
      {"@DAY(@DATE(1999,12,31))", "31"},
      {"@DATE(1900,1,1)", "2"},
      {"@DATE(1900,3,1)", "61"},
      {"@DATE(50,1,1)", "54789"},     // two-digit years: 2050 in January ...
      {"@DATE(50,3,1)", "18323"},     // ... but 1950 from March on
      {"@DATE(2000,2,30)", "36586"},  // days run on into March
      {"@DAY(36586)", "1"},
      {"@MONTH(36586)", "3"},
      {"@YEAR(36586.9)", "100"},
      {"@DAY(-3E6)", "ERR"},  // before the calendar starts
      {"@DATE(2000,1,1.5)", "36526.5"},
      {"@TIME(12,0,0)", "0.5"},
      {"@TIME(6,30,0)", "0.27083333333"},
      {"@TIME(1,2,3)", "0.043090277778"},
      {"@HOUR(0.75)", "18"},
      {"@HOUR(36526.75)", "18"},
      {"@MINUTE(@TIME(6,30,0))", "30"},
      {"@SECOND(@TIME(1,2,3))", "3"},
      {"@HOUR(@TIME(23,59,59))", "23"},
      {"@MINUTE(@TIME(23,59,59))", "59"},
      {"@SECOND(@TIME(23,59,59))", "59"},
      {"@DATEVAL(\"12/31/99\")", "36525"},
      {"@DATEVAL(\"3/4\")", "36589"},  // no year: 2000
      {"@DATEVAL(\"2-30-2000\")", "36586"},
      {"@TIMEVAL(\"6:30 pm\")", "0.77083333333"},
      {"@TIMEVAL(\"6:30\")", "0.27083333333"},
      {"@TIMEVAL(\"18:30:00\")", "0.77083333333"},
      {"@YEAR(@ERR)", "ERR"},
  };
  CheckCases(cases, [](Sheet&) {});
}

TEST(DateTimeFunctions, TodayReadsTheClock) {
  Sheet s;
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@TODAY")), "36526.5");  // the default clock
  s.engine.evaluator().functions().clock = [] { return 36892.25; };
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@TODAY")), "36892.25");
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@YEAR(@TODAY)")), "101");
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@HOUR(@TODAY)")), "6");
}

}  // namespace
}  // namespace planix
