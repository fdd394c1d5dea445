// Selection and lookup: @CASE, @INDEX, @COLS, @ROWS, the table lookups and
// the interpolations. Expected values read off the table by hand.
#include <gtest/gtest.h>

#include "functions_test_cases.h"

namespace planix {
namespace {

// A1..A4 keys 1, 3, 5, 7; B1..B4 10, 30, 50, 70; C1..C4 the labels one,
// three, five, seven. E1..E3 the labels apple, pear, fig with F1..F3 1..3.
// G1..G3 keys 1, 2, 3 with H1 a blank and H2 empty. Row 10: A10..D10 keys
// 1, 3, 5, 7 over A11..D11 10, 30, 50, 70. J1..J4: keys 2, the label x, 4,
// 4 with K1..K4 20, 0, 40, 41.
void Tables(Sheet& s) {
  const char* names[] = {"one", "three", "five", "seven"};
  for (int i = 0; i < 4; ++i) {
    std::string row = std::to_string(i + 1);
    s.Number("A" + row, 2 * i + 1);
    s.Number("B" + row, 20 * i + 10);
    s.Enter("C" + row, names[i]);
    std::string col(1, static_cast<char>('A' + i));
    s.Number(col + "10", 2 * i + 1);
    s.Number(col + "11", 20 * i + 10);
  }
  s.Enter("E1", "apple");
  s.Enter("E2", "pear");
  s.Enter("E3", "fig");
  s.Number("F1", 1);
  s.Number("F2", 2);
  s.Number("F3", 3);
  s.Number("G1", 1);
  s.Number("G2", 2);
  s.Number("G3", 3);
  ASSERT_TRUE(s.store.StoreBlank(Sheet::At("H1")).ok());
  s.Number("J1", 2);
  s.Enter("J2", "x");
  s.Number("J3", 4);
  s.Number("J4", 4);
  s.Number("K1", 20);
  s.Number("K2", 0);
  s.Number("K3", 40);
  s.Number("K4", 41);
}

TEST(LookupFunctions, Tables) {
  const FunctionCase cases[] = {
      {"@VTABLE(5,A1..C4,1)", "50"},
      {"@VTABLE(6,A1..C4,1)", "50"},  // the largest key not above 6
      {"@VTABLE(1,A1..C4,1)", "10"},
      {"@VTABLE(100,A1..C4,1)", "70"},
      {"@VTABLE(0,A1..C4,1)", "ERR"},  // below every key
      {"@VTABLE(5,A1..C4,2)", "\"five\""},
      {"@VTABLE(5,A1..C4,0)", "5"},
      {"@VTABLE(5,A1..C4,3)", "ERR"},  // outside the range
      {"@VTABLE(5,A1..C4,-1)", "ERR"},
      {"@VTABLE(5,C4..A1,1)", "50"},  // corners in any order
      {"@VTABLE(\"pear\",E1..F3,1)", "2"},
      {"@VTABLE(\"Pear\",E1..F3,1)", "ERR"},  // exact text only
      {"@VTABLE(\"pea\",E1..F3,1)", "ERR"},
      {"@VTABLE(\"3\",A1..B4,1)", "ERR"},  // a text never matches a number
      {"@VTABLE(2.5,E1..F3,1)", "ERR"},    // no numeric keys
      {"@VTABLE(3,J1..K4,1)", "20"},       // the label key is skipped
      {"@VTABLE(4,J1..K4,1)", "40"},       // the first of equal keys
      {"@VTABLE(1,G1..H3,1)", "\"\""},     // a blank reads as the empty text
      {"@VTABLE(@ERR,A1..C4,1)", "ERR"},
      {"@HTABLE(6,A10..D11,1)", "50"},
      {"@HTABLE(7,A10..D11,0)", "7"},
      {"@HTABLE(6,A10..D11,2)", "ERR"},
      {"@HTABLE(0.5,A10..D11,1)", "ERR"},
  };
  CheckCases(cases, Tables);
}

TEST(LookupFunctions, Interpolation) {
  const FunctionCase cases[] = {
      {"@VTERP(4,A1..B4,1)", "40"},    {"@VTERP(5,A1..B4,1)", "50"},
      {"@VTERP(1,A1..B4,1)", "10"},    {"@VTERP(6.5,A1..B4,1)", "65"},
      {"@VTERP(8,A1..B4,1)", "80"},   // beyond the last pair: 70 + (8-7)(50-70)/(5-7)
      {"@VTERP(0,A1..B4,1)", "ERR"},  // below every key
      {"@VTERP(4,A1..B1,1)", "ERR"},  // one row: no second point
      {"@VTERP(4,A1..B4,2)", "ERR"},   {"@VTERP(\"x\",A1..B4,1)", "ERR"},  // numbers only
      {"@VTERP(4,A1..C4,2)", "0"},      // labels as values count 0
      {"@VTERP(3,J1..K4,1)", "ERR"},    // the next key is a label
      {"@VTERP(4.5,J3..K4,1)", "ERR"},  // equal keys: no line
      {"@HTERP(4,A10..D11,1)", "40"},  {"@HTERP(9,A10..D11,1)", "90"},
      {"@HTERP(4,A10..A11,1)", "ERR"},  // one column
  };
  CheckCases(cases, Tables);
}

TEST(LookupFunctions, SelectionAndShape) {
  const FunctionCase cases[] = {
      {"@CASE(0,10,20)", "ERR"},
      {"@CASE(1,10,20)", "10"},
      {"@CASE(2,10,20)", "20"},
      {"@CASE(3,10,20)", "ERR"},
      {"@CASE(1.6,10,20)", "20"},  // int(1.6) is 2
      {"@CASE(2,\"a\",\"b\")", "\"b\""},
      {"@CASE(2,@ERR,5)", "5"},  // only the chosen value's error counts
      {"@CASE(1,@ERR,5)", "ERR"},
      {"@CASE(@ERR,1,2)", "ERR"},
      {"@CASE(40000,10,20)", "10"},  // beyond 32767 the small integer is 1
      {"@IF(2,10,20)", "20"},
      {"@INDEX(A1..C4,1,1)", "1"},
      {"@INDEX(A1..C4,2,3)", "50"},
      {"@INDEX(A1..C4,3,2)", "\"three\""},
      {"@INDEX(A1..C4,5,1)", "\"apple\""},  // outside the range: E1
      {"@INDEX(A1..C4,1,20)", "0"},         // no cell
      {"@INDEX(G1..H3,2,1)", "0"},          // a blank
      {"@INDEX(A1..C4,0,1)", "ERR"},        // off the sheet
      {"@INDEX(A1,2,2)", "30"},
      {"@COLS(A1..C5)", "3"},
      {"@ROWS(A1..C5)", "5"},
      {"@COLS(C5..A1)", "3"},
      {"@ROWS(A1)", "1"},
      {"@COLS(5)", "ERR"},  // not a range
  };
  CheckCases(cases, Tables);
}

// A formula stored in a cell gives every cell of its ranges a placeholder
// (its dependents list needs one), so only standalone evaluation meets a
// table position without a cell.
TEST(LookupFunctions, NoCellAtTheTablePositionIsErr) {
  Sheet s;
  Tables(s);
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@VTABLE(2,G1..H3,1)")), "ERR");
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@VTERP(1.5,G1..H3,1)")), "ERR");
}

}  // namespace
}  // namespace planix
