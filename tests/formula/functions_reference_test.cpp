// Reference and cell functions (@S @N @@ @CELL @CELLPT @LINK) and user
// functions (a range name called with arguments).
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formula/fn_environment.h"
#include "functions_test_cases.h"

namespace planix {
namespace {

// A1 12; A2 12.5; A3 the label abc; A4 ^mid; A5 @ERR; A6 +A1*2; A7 a string
// formula; B1 a number in Fixed 2, unprotected; column C 12 wide.
void Cells(Sheet& s) {
  s.Number("A1", 12);
  s.Number("A2", 12.5);
  s.Enter("A3", "abc");
  s.Enter("A4", "^mid");
  s.Enter("A5", "@ERR");
  s.Enter("A6", "+A1*2");
  s.Enter("A7", "+A3&\"!\"");
  ASSERT_TRUE(s.store.StoreNumber(Sheet::At("B1"), 3, 0x02).ok());
  s.store.column_widths().SetWidth(2, 12);
}

TEST(ReferenceFunctions, FirstCellOfARange) {
  const FunctionCase cases[] = {
      {"@S(A3..A7)", "\"abc\""}, {"@S(A1)", "\"\""},        {"@S(A7)", "\"abc!\""},
      {"@S(Z50)", "\"\""},  // a placeholder blank
      {"@S(A5)", "ERR"},         {"@N(A1..A3)", "12"},      {"@N(A3)", "0"},
      {"@N(A6)", "24"},          {"@N(A5)", "ERR"},         {"@N(Z50..Z51)", "0"},
      {"@N(7)", "ERR"},  // not a range
      {"@@(\"a1\")", "12"},      {"@@(\"A3\")", "\"abc\""}, {"@@(\"a\"&\"6\")", "24"},
      {"@@(\"A5\")", "ERR"},     {"@@(\"Q77\")", "ERR"},  // no cell there
      {"@@(\"A1..A2\")", "ERR"}, {"@@(\"hello\")", "ERR"},
  };
  CheckCases(cases, Cells);
}

TEST(ReferenceFunctions, CellAttributes) {
  const FunctionCase cases[] = {
      {"@CELL(\"address\",C3..D4)", "\"C3\""},
      {"@CELL(\"ADDRESS\",$D$4..C3)", "\"C3\""},  // the top-left corner
      {"@CELL(\"row\",C3)", "3"},
      {"@CELL(\"col\",C3)", "3"},
      {"@CELL(\"column\",IV8192)", "256"},
      {"@CELL(\"contents\",A1)", "\"12\""},
      {"@CELL(\"contents\",A2)", "\"12.5\""},
      {"@CELL(\"contents\",A3)", "\"'abc\""},  // with the prefix
      {"@CELL(\"contents\",A6)", "\"+A1*2\""},
      {"@CELL(\"contents\",Q77)", "\"\""},
      {"@CELL(\"type\",A1)", "3"},   // IntegerNumber
      {"@CELL(\"type\",A2)", "2"},   // RealNumber
      {"@CELL(\"type\",A3)", "4"},   // Label
      {"@CELL(\"type\",A5)", "9"},   // NumberFormula with the error bit
      {"@CELL(\"type\",A7)", "0"},   // StringFormula
      {"@CELL(\"type\",Z50)", "5"},  // the placeholder blank this formula makes
      {"@CELL(\"prefix\",A4)", "\"^\""},
      {"@CELL(\"prefix\",A1)", "\"1\""},  // the first character of the edit text
      {"@CELL(\"width\",C1)", "12"},
      {"@CELL(\"width\",D1)", "9"},
      {"@CELL(\"format\",B1)", "\"F2\""},
      {"@CELL(\"format\",A1)", "\"\""},  // the default format has no code
      {"@CELL(\"xyz\",A1)", "0"},
      {"@CELL(\"ad\",A1)", "0"},
      {"@CELL(\"dro\",A1)", "0"},  // only whole three-letter groups count
      {"@CELL(5,A1)", "0"},
  };
  CheckCases(cases, Cells);
}

TEST(ReferenceFunctions, CellPointerReadsTheCursor) {
  Sheet s;
  Cells(s);
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@CELLPT(\"address\")")), "ERR");  // no cursor
  s.engine.settings().cursor = [] { return CellRef{0, 2}; };
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@CELLPT(\"address\")")), "\"A3\"");
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@CELLPT(\"contents\")")), "\"'abc\"");
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@CELLPT(\"type\")")), "4");
  // A position without a cell.
  s.engine.settings().cursor = [] { return CellRef{20, 300}; };
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@CELLPT(\"type\")")), "6");
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@CELLPT(\"contents\")")), "\"\"");
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@CELLPT(\"addr\")")), "\"U301\"");
}

TEST(ReferenceFunctions, LinksReadTheLinkStore) {
  const std::pair<std::string, std::string> unfetched[] = {
      {"@LINK(\"budget>A1\")", "\"N/A\""},
      {"@LINK(\"C:\\DATA\\BUDGET.WKS>c7\")", "\"N/A\""},
      {"@LINK(\"budget A1\")", "ERR"},   // no ">"
      {"@LINK(\">A1\")", "ERR"},         // no file
      {"@LINK(\"budget>A1B\")", "ERR"},  // no address
      {"@LINK(\"budget>A1..B2\")", "ERR"},
      {"@LINK(\"" + std::string(77, 'F') + ">A1\")", "\"N/A\""},  // 80 characters
      {"@LINK(\"" + std::string(78, 'F') + ">A1\")", "ERR"},
      {"@LINK(@ERR)", "ERR"},
  };
  for (const auto& [text, value] : unfetched) {
    SCOPED_TRACE(text);
    Sheet s;
    EXPECT_EQ(ShownValue(s.engine.EvaluateText(text)), value);
  }

  // With a link store: the file name upper-cased as written, the cell parsed.
  Sheet s;
  std::vector<std::pair<std::string, CellRef>> asked;
  s.engine.evaluator().functions().link = [&](std::string_view file,
                                              CellRef cell) -> std::optional<EvalValue> {
    asked.emplace_back(std::string(file), cell);
    if (cell == CellRef{0, 0}) return EvalValue::Number(42);
    if (cell == CellRef{1, 0}) return EvalValue::Text("north");
    return std::nullopt;
  };
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@LINK(\"budget.wks>a1\")")), "42");
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@LINK(\"budget.wks>B1\")")), "\"north\"");
  EXPECT_EQ(ShownValue(s.engine.EvaluateText("@LINK(\"budget.wks>$C$9\")")), "\"N/A\"");
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].first, "BUDGET.WKS");
  EXPECT_EQ(asked[2].second, (CellRef{2, 8}));
}

// FN is K1..M2: arguments go into K1..M1 from the right, and the result is
// the formula in K2.
struct UserSheet : Sheet {
  UserSheet() {
    engine.settings().names.range_of_name = [this](std::string_view name) {
      auto it = names.find(std::string(name));
      return it == names.end() ? std::nullopt : std::optional<RangeRef>(it->second);
    };
    names["FN"] = RangeRef::Of(At("K1"), At("M2"));
  }
  std::map<std::string, RangeRef> names;
};

TEST(UserFunctions, ArgumentsFillTheFirstRowFromTheRight) {
  UserSheet s;
  s.Enter("K2", "+K1*100+L1*10+M1");
  s.Formula("A1", "@FN(2,3)");
  EXPECT_EQ(s.Value("A1"), "23");
  EXPECT_EQ(s.Value("L1"), "2");
  EXPECT_EQ(s.Value("M1"), "3");
  s.Formula("A2", "@FN(1,2,3)");
  EXPECT_EQ(s.Value("A2"), "123");
  s.Formula("A3", "@FN(4)+@FN(5)");  // each call sees its own arguments
  EXPECT_EQ(s.Value("A3"), "249");   // K1 = 1 and L1 = 2 are left: 124 + 125
  // A string result, and the arguments taken as numbers.
  s.Enter("K2", "+\"n=\"&M1");
  s.Formula("A4", "@FN(\"x\")");
  EXPECT_EQ(s.Value("A4"), "\"n=0\"");
  // No formula in the bottom-left cell: 0.
  s.Number("K2", 99);
  s.Formula("A5", "@FN(7)");
  EXPECT_EQ(s.Value("A5"), "0");
  EXPECT_EQ(s.Value("M1"), "7");
}

TEST(UserFunctions, HazardsAreErr) {
  UserSheet s;
  s.Enter("K2", "+L1+M1");
  s.Number("L1", 1);
  s.Number("M1", 1);
  // More arguments than the row has cells: nothing is stored.
  s.Formula("A1", "@FN(1,2,3,4)");
  EXPECT_EQ(s.Value("A1"), "ERR");
  EXPECT_EQ(s.Value("M1"), "1");
  // The calling cell among the argument cells keeps its formula.
  s.Formula("M1", "@FN(5)");
  EXPECT_EQ(s.Value("M1"), "ERR");
  EXPECT_EQ(s.CodeAt("M1"), s.engine.Compile("@FN(5)").code);
  // The function's own formula as an argument cell: a one-row range.
  s.names["ROW"] = RangeRef::Of(Sheet::At("P1"), Sheet::At("Q1"));
  s.Enter("P1", "+Q1*2");
  s.Formula("A2", "@ROW(1,2)");
  EXPECT_EQ(s.Value("A2"), "ERR");
  EXPECT_EQ(s.CodeAt("P1"), s.engine.Compile("+Q1*2").code);
  s.Formula("A3", "@ROW(4)");
  EXPECT_EQ(s.Value("A3"), "8");
  // A protected argument cell under global protection: refused before any
  // argument is stored.
  s.Number("L1", 1);
  s.Number("M1", 1);
  ASSERT_TRUE(s.store.StoreNumber(Sheet::At("L1"), 1, 0x7F).ok());  // unprotected
  s.store.set_protection(true);
  s.Formula("A4", "@FN(8,9)");
  EXPECT_EQ(s.Value("A4"), "ERR");
  EXPECT_EQ(s.Value("L1"), "1");
  EXPECT_EQ(s.Value("M1"), "1");
  s.Formula("A5", "@FN(8)");  // M1 is protected
  EXPECT_EQ(s.Value("A5"), "ERR");
  s.store.set_protection(false);
  // A function that calls itself without end stops at the nesting cap.
  s.names["REC"] = RangeRef::Of(Sheet::At("S1"), Sheet::At("S2"));
  s.Enter("S2", "@REC(S1+1)");
  s.Formula("A6", "@REC(0)");
  EXPECT_EQ(s.Value("A6"), "ERR");
  EXPECT_EQ(s.engine.evaluator().functions().user_call_depth(), 0);
  EXPECT_EQ(s.engine.evaluator().depth(), 0);
}

}  // namespace
}  // namespace planix
