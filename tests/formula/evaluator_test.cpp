#include <gtest/gtest.h>

#include "formula/compiler.h"
#include "formula/function_call.h"
#include "formula_fixture.h"
#include "store/real_number.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <optional>

namespace planix {
namespace {

std::string Shown(const EvalValue& v) {
  if (v.error) return "ERR";
  if (v.is_string()) return "\"" + v.text + "\"";
  return GeneralText(v.number);
}

struct ValueCase {
  const char* text;
  const char* value;  // "ERR", the number in General form, or a string in quotes
};

// Values by the type rules and the arithmetic of the evaluator, each worked
// out by hand. A1 holds the label abc, A2..A4 hold 1, the label x and 2, C1
// holds @ERR, B9 is empty.
TEST(Evaluator, Values) {
  const ValueCase cases[] = {
      {"2^3^2", "64"},   // equal operators group to the left
      {"-2^2", "4"},     // prefix minus binds more tightly than ^
      {"2*3&4", "0"},    // 3&4 is the string "34", which counts 0
      {"2#AND#1", "0"},  // bitwise
      {"3#AND#1", "1"},
      {"40000#AND#1", "1"},  // 40000 is beyond a small integer: it counts 1
      {"2#OR#1", "3"},
      {"-1#AND#5", "5"},
      {"0^0", "0"},  // base 0 gives 0 before exponent 0 gives 1
      {"0^-1", "0"},
      {"2^-2", "0.25"},
      {"(-2)^3", "-8"},
      {"(-8)^(1/3)", "ERR"},  // exp(ln of a negative number)
      {"2^0.5", "1.4142135624"},
      {"2^1000", "ERR"},  // beyond 1.7014118346E+38
      {"2^-1000", "0"},   // below 2^-128
      {"1E38*10", "ERR"},
      {"1/0", "ERR"},
      {"0/0", "ERR"},
      {"1/3", "0.33333333333"},
      {"+0.1+0.2=0.3", "1"},  // numbers are tidied to 40 bits at every step
      {"\"B\"<\"a\"", "1"},   // by character codes: upper case first
      {"\"b\"<=\"a\"", "0"},
      {"\"a\"<=\"b\"", "1"},
      {"\"A\"=\"a\"", "0"},
      {"\"ab\"<\"abc\"", "1"},
      {"1<\"a\"", "0"},  // not both strings: "a" counts 0
      {"+A1+1", "1"},    // a label counts 0
      {"+A1&\"x\"", "\"abcx\""},
      {"+A1=\"abc\"", "1"},
      {"+B9+1", "1"},          // an empty cell is a blank placeholder: 0
      {"+B9&\"x\"", "\"x\""},  // ... and the empty text
      {"+C1+1", "ERR"},
      {"+C1=1", "ERR"},
      {"+ERR", "ERR"},  // an invalid reference
      {"\"a\"&1.5", "\"a1.5\""},
      {"-\"a\"", "0"},
      {"+\"a\"", "\"a\""},  // prefix plus changes nothing
      {"@NOT(0)", "1"},
      {"@NOT(\"x\")", "1"},
      {"@NOT(2)", "0"},
      {"10%", "0.1"},
      {"5!", "120"},
      {"33!", "8.683317619E+36"},
      {"34!", "ERR"},
      {"(-1)!", "ERR"},
      {"@NA", "-1"},
      {"@ERR", "ERR"},
      {"@IF(2,10,20)", "20"},  // the condition must be exactly 1
      {"@IF(1,10,20)", "10"},
      {"@IF(A1>0,\"yes\",\"no\")", "\"no\""},
      {"@IF(1,@ERR,5)", "ERR"},
      {"@IF(0,@ERR,5)", "5"},  // only the chosen branch's error counts
      {"@IF(@ERR,1,2)", "ERR"},
      {"@SUM(1,2,3)", "6"},
      {"@SUM(A2..A4)", "3"},  // the label in the range is skipped
      {"@SUM(A1)", "0"},      // a single cell counts as its value
      {"@SUM(A2..A4,A1,10)", "13"},
      {"@SUM(C1..C2)", "ERR"},  // an ERR cell in a range
      {"@SUM(B5..B7)", "0"},    // no cells at all
      {"1 -2", "-2"},           // two values: the top one
      {"(1+2)*3", "9"},
      {"A2..A4", "2"},  // the value of the corner typed after the dots
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    Sheet s;
    s.Enter("A1", "abc");
    s.Number("A2", 1);
    s.Enter("A3", "x");
    s.Number("A4", 2);
    s.Enter("C1", "@ERR");
    EvalValue v = s.engine.EvaluateText(c.text);
    EXPECT_EQ(Shown(v), c.value);
    EXPECT_EQ(s.errors.error(), v.error);
    // The same formula in a cell stores the same value.
    s.Formula("Z1", c.text);
    std::string stored = s.Value("Z1");
    EXPECT_EQ(stored, c.value);
  }
}

TEST(Evaluator, ErrorIsStoredAsZeroWithTheErrorBit) {
  Sheet s;
  s.Enter("A1", "@ERR");
  BlockHandle rec = s.store.FindCell(Sheet::At("A1"));
  EXPECT_EQ(s.store.KindOfRecord(rec), CellKind::kNumberFormula);
  EXPECT_NE(s.store.KindByteOf(rec) & kKindErrorBit, 0);
  EXPECT_EQ(s.store.FormulaValue(rec), 0.0);  // never -1, the value of @NA
  // A string result with an error is a number formula with the bit.
  s.Formula("A2", "\"x\"&@ERR");
  rec = s.store.FindCell(Sheet::At("A2"));
  EXPECT_EQ(s.store.KindOfRecord(rec), CellKind::kNumberFormula);
  EXPECT_NE(s.store.KindByteOf(rec) & kKindErrorBit, 0);
  // Recomputed without error, the bit goes and the string stays.
  s.Formula("A2", "\"x\"&\"y\"");
  rec = s.store.FindCell(Sheet::At("A2"));
  EXPECT_EQ(s.store.KindOfRecord(rec), CellKind::kStringFormula);
  EXPECT_EQ(s.store.KindByteOf(rec) & kKindErrorBit, 0);
  EXPECT_EQ(s.store.FormulaString(rec), "xy");
}

// A result replaces the one before whatever the kinds: an unchanged number
// is not written again, yet the error bit, the string and the kind follow
// every change.
TEST(Evaluator, EachResultReplacesTheLastOne) {
  Sheet s;
  s.Number("A1", 3);
  s.Formula("B1", "@IF(A1=1,@ERR,@IF(A1=2,\"x\",(A1-3)*7.5))");
  const struct {
    double a1;
    const char* shown;
    CellKind kind;
  } steps[] = {
      {3, "0", CellKind::kNumberFormula},      {1, "ERR", CellKind::kNumberFormula},
      {3, "0", CellKind::kNumberFormula},      {2, "\"x\"", CellKind::kStringFormula},
      {3, "0", CellKind::kNumberFormula},      {5, "15", CellKind::kNumberFormula},
      {5, "15", CellKind::kNumberFormula},     {2, "\"x\"", CellKind::kStringFormula},
      {4, "7.5", CellKind::kNumberFormula},    {1, "ERR", CellKind::kNumberFormula},
      {4, "7.5", CellKind::kNumberFormula},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.a1);
    s.Number("A1", step.a1);
    EXPECT_EQ(s.Value("B1"), step.shown);
    const BlockHandle rec = s.store.FindCell(Sheet::At("B1"));
    EXPECT_EQ(s.store.KindOfRecord(rec), step.kind);
    if (step.kind == CellKind::kNumberFormula) {
      uint8_t packed[kReal6Bytes];
      PackReal6(s.store.FormulaValue(rec), packed);
      const uint8_t* held = s.store.RecordBytes(rec) + record::kContents;
      EXPECT_TRUE(std::equal(packed, packed + kReal6Bytes, held));
    }
  }
}

// Replaces the code of the cell being evaluated with that of +1000: the
// running code must not be read from the record it had.
void ReplaceRunningFormula(FunctionCall& call) {
  CellStore* store = call.sheet().store();
  const std::optional<CellRef> at = call.sheet().PositionOf(call.evaluator().current_cell());
  Compiler compiler(call.evaluator().table(), call.evaluator().settings(), call.sheet());
  if (store == nullptr || !at || !store->StoreFormula(*at, compiler.Compile("+1000").code.bytes()).ok())
    return call.SetError();
  call.SetNumber(1);
}

TEST(Evaluator, ABodyThatStoresCellsLeavesTheRunningCodeIntact) {
  Sheet s;
  ASSERT_GT(s.engine.opcodes().AddFunction("SWAPCODE", 0, 0, "", ReplaceRunningFormula), 140);
  s.Number("A1", 4);
  const CompileResult c = s.engine.Compile("@SWAPCODE+A1*2+A1*3+A1*4+A1*5");
  ASSERT_TRUE(s.store.StoreFormula(Sheet::At("B1"), c.code.bytes()).ok());
  EXPECT_TRUE(s.engine.evaluator().EvaluateCell(s.Node("B1")));
  EXPECT_EQ(s.Value("B1"), "57");  // the old code to its end, its result in the new record
  EXPECT_EQ(s.engine.Render(s.CodeAt("B1")), "1000");
}

TEST(Evaluator, StringsAreCutTo240Characters) {
  Sheet s;
  s.Enter("A1", std::string(240, 'a'));
  s.Enter("B1", "+A1&\"bc\"");
  // The label's prefix takes one of its 240 characters.
  EXPECT_EQ(s.Value("B1"), "\"" + std::string(239, 'a') + "b\"");
  s.Enter("C1", "+B1&B1&B1");
  EXPECT_EQ(s.store.FormulaString(s.store.FindCell(Sheet::At("C1"))).size(), 240u);
}

// A function body may evaluate other code; the caller's values stay put.
void Inner(FunctionCall& call) {
  Compiler compiler(call.evaluator().table(), call.evaluator().settings(), call.sheet());
  std::string text = call.arg(0).is_string() ? "\"c\"&\"d\"" : "1+2";
  EvalValue inner = call.evaluator().EvaluateCode(compiler.Compile(text).code);
  if (call.arg(0).is_string()) {
    call.SetText(std::string(call.text(0)) + inner.text);
  } else {
    call.SetNumber(call.number(0) + inner.number);
  }
}

int deepest = 0;
// Calls itself through standalone evaluation until the nesting cap stops it.
void Nest(FunctionCall& call) {
  deepest = std::max(deepest, call.evaluator().depth());
  Compiler compiler(call.evaluator().table(), call.evaluator().settings(), call.sheet());
  EvalValue v = call.evaluator().EvaluateCode(compiler.Compile("@NEST+1").code);
  if (v.error) return call.SetError();
  call.SetNumber(v.number);
}

TEST(Evaluator, NestedEvaluation) {
  Sheet s;
  ASSERT_GT(s.engine.opcodes().AddFunction("INNER", 1, 1, "v", Inner), 140);
  ASSERT_GT(s.engine.opcodes().AddFunction("NEST", 0, 0, "", Nest), 140);
  EXPECT_EQ(Shown(s.engine.EvaluateText("10+@INNER(5)")), "18");
  EXPECT_EQ(Shown(s.engine.EvaluateText("\"a\"&@INNER(\"b\")&\"e\"")), "\"abcde\"");
  s.Formula("A1", "\"x\"&@INNER(\"y\")");
  EXPECT_EQ(s.Value("A1"), "\"xycd\"");
  deepest = 0;
  EXPECT_EQ(Shown(s.engine.EvaluateText("@NEST")), "ERR");
  EXPECT_EQ(deepest, Evaluator::kMaxNesting);
  EXPECT_EQ(s.engine.evaluator().depth(), 0);
  EXPECT_EQ(Shown(s.engine.EvaluateText("2+2")), "4");
  s.errors.Clear();
  EXPECT_TRUE(s.engine.EvaluateText("2+").error);  // does not compile
  EXPECT_TRUE(s.errors.error());
}

TEST(Evaluator, CodeWithoutEndOpcodeKeepsTheOldValue) {
  Sheet s;
  s.Enter("A1", "1+2");
  BlockHandle rec = s.store.FindCell(Sheet::At("A1"));
  FormulaCode code = FormulaCode::FromBytes(s.store.FormulaCodeOf(rec));
  uint8_t* bytes = code.data();
  bytes[code.end_index()] = opcode::kAdd;  // no end opcode at byte n
  ASSERT_TRUE(s.store.WriteFormulaCode(rec, code.bytes()));
  s.store.SetFormulaNumber(rec, 42);
  EXPECT_FALSE(s.engine.evaluator().EvaluateCell(s.Node("A1")));
  EXPECT_EQ(s.Value("A1"), "42");
}

// The path for arithmetic on numbers gives what the general one gives: random
// expressions over number, error, label and empty cells, stored in a cell
// (and so computed by the number path where it applies) against the same
// code run as code of no cell.
TEST(Evaluator, NumberPathAgreesWithTheGeneralOne) {
  Sheet s;
  const char* column_a[] = {"3", "0.1", "1E38", "@ERR", "-7", "abc", "2^-120"};
  for (int row = 0; row < static_cast<int>(std::size(column_a)); ++row) {
    s.Enter("A" + std::to_string(row + 1), column_a[row]);
  }
  const char* terms[] = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "$A$1",
                         "0",  "1",  "2.5", "1E38", "1E-37", "32767", "3"};
  const char* infix[] = {"+", "-", "*", "/", "^", "=", "<>", "<=", ">=", "<", ">"};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  std::function<std::string(int)> expr = [&](int depth) -> std::string {
    const uint32_t pick = depth > 3 ? 0 : next(6);
    switch (pick) {
      case 0:
      case 1:
        return terms[next(std::size(terms))];
      case 2:
        return "(" + expr(depth + 1) + ")";
      case 3:
        return std::string(next(2) ? "-" : "+") + expr(depth + 1);
      case 4:
        return expr(depth + 1) + "%";
      default:
        return expr(depth + 1) + infix[next(std::size(infix))] + expr(depth + 1);
    }
  };
  for (int i = 0; i < 3000; ++i) {
    const std::string text = "+" + expr(0);
    CompileResult c = s.engine.Compile(text);
    if (!c.ok()) continue;
    s.Formula("B1", text);
    const EvalValue general = s.engine.EvaluateCode(s.CodeAt("B1"));
    const CellReading stored = s.engine.sheet().Read(s.Node("B1"));
    ASSERT_EQ(stored.error, general.error) << text;
    if (general.error) continue;
    if (general.is_string()) {  // a label or an empty cell alone
      ASSERT_EQ(stored.text, general.text) << text;
      continue;
    }
    ASSERT_EQ(std::bit_cast<uint64_t>(stored.number), std::bit_cast<uint64_t>(general.number))
        << text << " " << stored.number << " " << general.number;
  }
}

}  // namespace
}  // namespace planix
