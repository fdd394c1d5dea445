// String functions on CP437 bytes; expected texts written out by hand.
#include <gtest/gtest.h>

#include "functions_test_cases.h"

namespace planix {
namespace {

// A1 the label abc, A2 12.5.
void Texts(Sheet& s) {
  s.Enter("A1", "abc");
  s.Number("A2", 12.5);
}

TEST(StringFunctions, MeasuresAndConversions) {
  const FunctionCase cases[] = {
      {"@LENGTH(\"abc\")", "3"},
      {"@LENGTH(\"\")", "0"},
      {"@LENGTH(A1)", "3"},           // without the prefix
      {"@LENGTH(A2)", "4"},           // "12.5"
      {"@LENGTH(1/3)", "15"},         // "0.3333333333335": every digit of the stored number
      {"@VAL(\" 1 2.5 \")", "12.5"},  // blanks removed
      {"@VAL(\"1E3\")", "1000"},
      {"@VAL(\"-5\")", "-5"},
      // Text made of a number reads back as the same number.
      {"\"x\"&123456.789012", "\"x123456.789012\""},
      {"@VAL(\"\"&123456789.12)-123456789.12", "0"},
      {"@VAL(\"\"&(1/3))-1/3", "0"},
      {"@VAL(\"+.5\")", "0.5"},
      {"@VAL(\"abc\")", "0"},
      {"@VAL(\"12a\")", "0"},
      {"@VAL(\"\")", "0"},
      {"@VAL(7)", "7"},
      {"@VAL(\"1E99\")", "ERR"},  // beyond the sheet's numbers
      {"@STR(3.14159,2)", "\"3.14\""},
      {"@STR(2.675,2)", "\"2.68\""},  // halves away from zero, in decimal
      {"@STR(-2.5,0)", "\"-3\""},
      {"@STR(0.5,3)", "\"0.500\""},
      {"@STR(1234.5,-1)", "\"1235\""},  // no negative decimals
      {"@STR(\"x\",1)", "\"0.0\""},
      {"@CHR(65)", "\"A\""},
      {"@CHR(65.4)", "\"A\""},
      {"@ORD(@CHR(200))", "200"},
      {"@LENGTH(@CHR(0))", "1"},
      {"@CHR(256)", "ERR"},
      {"@CHR(-1)", "ERR"},
      {"@CHR(40000)", "ERR"},  // not the small integer 1
      {"@ORD(\"A\")", "65"},
      {"@ORD(\"abc\")", "97"},
      {"@ORD(\"\")", "0"},
      {"@ORD(\"\x82\")", "130"},  // bytes are unsigned
      {"@EXACT(\"a\",\"A\")", "0"},
      {"@EXACT(\"a\",\"a\")", "1"},
      {"@EXACT(1,\"1\")", "1"},  // a number compares as its General text
      {"@EXACT(A1,\"abc\")", "1"},
      {"@LENGTH(@ERR)", "ERR"},
  };
  CheckCases(cases, Texts);
}

TEST(StringFunctions, Pieces) {
  const FunctionCase cases[] = {
      {"@MID(\"abcdef\",2,3)", "\"bcd\""},
      {"@MID(\"abc\",2,10)", "\"bc\""},
      {"@MID(\"abc\",5,2)", "\"\""},
      {"@MID(\"abc\",0,2)", "\"ab\""},  // a start below 1 counts from the first
      {"@MID(\"abc\",-4,2)", "\"ab\""},
      {"@MID(\"abc\",1,0)", "\"\""},
      {"@MID(\"abc\",1,-1)", "\"\""},
      {"@LEFT(\"abcdef\",2)", "\"ab\""},
      {"@LEFT(\"ab\",5)", "\"ab\""},
      {"@LEFT(\"ab\",-1)", "\"\""},
      {"@RIGHT(\"abcdef\",2)", "\"ef\""},
      {"@RIGHT(\"ab\",5)", "\"ab\""},
      {"@RIGHT(\"ab\",0)", "\"\""},
      {"@LEFT(12345,2)", "\"12\""},
      {"@REPEAT(\"ab\",3)", "\"ababab\""},
      {"@REPEAT(\"ab\",0)", "\"\""},
      {"@REPEAT(\"\",5)", "\"\""},
      {"@LENGTH(@REPEAT(\"abc\",100))", "240"},
      {"@RIGHT(@REPEAT(\"abc\",100),2)", "\"bc\""},
      {"@LENGTH(@REPEAT(\"ab\",30000))", "240"},
      {"@LENGTH(@REPEAT(\"abcdefg\",35))", "240"},  // the last copy is cut
      {"@FIND(\"b\",\"abc\",1)", "2"},
      {"@FIND(\"z\",\"abc\",1)", "0"},
      {"@FIND(\"a\",\"abca\",2)", "4"},
      {"@FIND(\"a\",\"abca\",5)", "0"},
      {"@FIND(\"bc\",\"abc\",0)", "2"},
      {"@FIND(\"\",\"abc\",2)", "2"},
      {"@FIND(\"B\",\"abc\",1)", "0"},  // case matters
  };
  CheckCases(cases, Texts);
}

TEST(StringFunctions, Case) {
  const FunctionCase cases[] = {
      {"@UPPER(\"abc1z\")", "\"ABC1Z\""},
      {"@UPPER(\"\x82x\")", "\"\x82X\""},  // only a..z
      {"@LOWER(\"ABC\")", "\"abc\""},
      // Bit 5 is set in every character: "@" becomes "`", "[" becomes "{",
      // 0x80 becomes 0xA0.
      {"@LOWER(\"A1@\")", "\"a1`\""},
      {"@LOWER(\"[Z]\")", "\"{z}\""},
      {"@LOWER(\"\x80\")", "\"\xA0\""},
      {"@PROPER(\"hello WORLD\")", "\"Hello World\""},
      {"@PROPER(\"a1B  c\")", "\"A1b  C\""},
      {"@PROPER(\"x-ray\")", "\"X\x2Dray\""},
      {"@PROPER(\"\")", "\"\""},
      {"@TRIM(\"  a   b  \")", "\"a b\""},
      {"@TRIM(\"a\")", "\"a\""},
      {"@TRIM(\"   \")", "\"\""},
      {"@REPLACE(\" x \")", "\" x \""},
      {"@UPPER(A1)&@LOWER(\"X\")", "\"ABCx\""},
  };
  CheckCases(cases, Texts);
}

}  // namespace
}  // namespace planix
