// List aggregates and the database (Q) functions; expected values counted by
// hand.
#include <gtest/gtest.h>

#include "formula/fn_environment.h"
#include "functions_test_cases.h"

namespace planix {
namespace {

// A1..A3: 1, 2, 3; A4 the label x; A5 a blank; C1..C3 labels; D1 @ERR;
// E1 a string formula. Z9 stays empty.
void Lists(Sheet& s) {
  s.Number("A1", 1);
  s.Number("A2", 2);
  s.Number("A3", 3);
  s.Enter("A4", "x");
  ASSERT_TRUE(s.store.StoreBlank(Sheet::At("A5")).ok());
  s.Enter("C1", "a");
  s.Enter("C2", "b");
  s.Enter("C3", "c");
  s.Enter("D1", "@ERR");
  s.Enter("E1", "+\"s\"&\"t\"");
}

TEST(AggregateFunctions, RangesAndSingleReferences) {
  const FunctionCase cases[] = {
      // A single reference is one value even when blank; a range skips blanks.
      {"@COUNT(Z9)", "1"},
      {"@COUNT(Z9..Z9)", "0"},
      {"@COUNT(A5)", "1"},
      {"@COUNT(A5..A5)", "0"},
      {"@COUNT(A1..A5)", "3"},
      {"@COUNT(A1..A5,A4)", "4"},             // the label as a single reference counts 0
      {"@COUNT(A1..A4,C1..C3,E1..E1)", "3"},  // labels, the string formula: skipped
      {"@COUNT(A1..A3,A1..A3,7)", "7"},
      {"@AVG(A1..A3)", "2"},
      {"@AVG(A1..A4,A4)", "1.5"},
      {"@AVG(1,2)", "1.5"},
      {"@AVG(C1..C3)", "ERR"},  // no values
      {"@MIN(C1..C3)", "0"},
      {"@MAX(C1..C3)", "0"},
      {"@COUNT(C1..C3)", "0"},
      {"@MIN(A1..A3,-5)", "-5"},
      {"@MAX(A1..A3,-5)", "3"},
      {"@MAX(-7,-5)", "-5"},
      {"@MIN(A3..A1)", "1"},
      {"@VAR(2,4,4,4,5,5,7,9)", "4"},  // population variance
      {"@STD(2,4,4,4,5,5,7,9)", "2"},
      {"@VAR(A1..A3)", "0.66666666667"},
      {"@VAR(5)", "0"},
      {"@VAR(C1..C3)", "ERR"},
      {"@STD(C1..C3)", "ERR"},
      {"@AVG(A1..A3,D1..D1)", "ERR"},  // an ERR cell in a range
      {"@MAX(A1..D1)", "ERR"},
      {"@MIN(A1..A3,D1)", "ERR"},       // an ERR argument
      {"@COUNT(A1..A3,\"abc\")", "4"},  // a string argument counts 0
      {"@SUM(A1..A3)/@COUNT(A1..A3)=@AVG(A1..A3)", "1"},
  };
  CheckCases(cases, Lists);
}

// Keys F1..F5: 1..5 with G1..G5: 10..50; F6 the label x with G6 60; H1 3;
// G7 @ERR beside the key F7 = 7.
void Database(Sheet& s) {
  for (int i = 1; i <= 5; ++i) {
    s.Number("F" + std::to_string(i), i);
    s.Number("G" + std::to_string(i), 10 * i);
  }
  s.Enter("F6", "x");
  s.Number("G6", 60);
  s.Number("H1", 3);
  s.Number("F7", 7);
  s.Enter("G7", "@ERR");
}

TEST(DatabaseFunctions, CriteriaSelectRows) {
  const FunctionCase cases[] = {
      {"@QSUM(\"@X>2\",F1..F6,1)", "120"},
      {"@QCOUNT(\"@X>2\",F1..F6,1)", "3"},
      {"@QAVG(\"@X>2\",F1..F6,1)", "40"},
      {"@QMIN(\"@X>2\",F1..F6,1)", "30"},
      {"@QMAX(\"@X>2\",F1..F6,1)", "50"},
      {"@QVAR(\"@X>2\",F1..F6,1)", "66.666666667"},
      {"@QSTD(\"@X>2\",F1..F6,1)", "8.1649658093"},
      {"@QSUM(\"@X>2\",F1..F6,0)", "12"},  // the keys themselves
      {"@QSUM(\"@X=2#OR#@X=4\",F1..F5,1)", "60"},
      {"@QSUM(\"@X>=H1\",F1..F5,1)", "120"},  // criteria may refer to cells
      {"@QSUM(\"@X>9\",F1..F6,1)", "0"},
      {"@QCOUNT(\"@X>9\",F1..F6,1)", "0"},
      {"@QAVG(\"@X>9\",F1..F6,1)", "ERR"},
      {"@QMIN(\"@X>9\",F1..F6,1)", "0"},
      // Every numeric cell of the range is a key: G1..G5 too, whose
      // neighbours in H are empty (0) except H1 (3).
      {"@QCOUNT(\"1\",F1..G5,1)", "10"},
      {"@QSUM(\"1\",F1..G5,1)", "153"},
      {"@QSUM(\"@X>2\",F1..F7,1)", "ERR"},      // G7 is ERR
      {"@QSUM(\"@X>2\",F1..F5,300)", "ERR"},    // off the sheet
      {"@QSUM(\"@X>\",F1..F5,1)", "ERR"},       // the criterion does not compile
      {"@QSUM(\"1/(@X-3)\",F1..F5,1)", "120"},  // an ERR criterion selects nothing
      {"@QSUM(\"\",F1..F5,1)", "ERR"},          // an empty criterion does not compile
      {"@QSUM(\"\"&\"1\",F1..F5,1)", "150"},
      // @X keeps the last key tested.
      {"+@QCOUNT(\"1\",F1..F5,1)*0+@X", "5"},
  };
  CheckCases(cases, Database);
}

TEST(DatabaseFunctions, NestedCriteriaKeepTheirOwnKey) {
  Sheet s;
  Database(s);
  // The criterion comes from a label. Its inner query sets @X to its own
  // keys, but the outer @X was read before the inner query ran, and the next
  // outer key sets it again.
  s.Enter("K1", "'@X>@QCOUNT(\"1\",F1..F2,0)");
  s.Formula("K2", "@QSUM(K1,F1..F5,1)");
  EXPECT_EQ(s.Value("K2"), "120");  // keys 3, 4, 5 are above the count 2
}

}  // namespace
}  // namespace planix
