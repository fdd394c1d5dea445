/*
 * Checks the verifier of formula byte code, which is laid out as a length byte n, a zero byte, the
 * opcodes with their operands, and an end opcode at byte n. Hand-made codes show which status a
 * fault gives, compiled formulas must pass, and refused code is replaced by code that evaluates to
 * an error. A random run then ties the verifier to the evaluator: what the first accepts, the
 * second must run without counting it as malformed.
 */
#include "formula/verifier.h"

#include <gtest/gtest.h>

#include <random>

#include "formula_fixture.h"

namespace planix {
namespace {

// The caller writes byte 0 as the index of the last byte, one less than the size: {3, 0, kAdd,
// kEnd} has four bytes and ends at 3. Some cases break this on purpose.
FormulaCode Bytes(std::initializer_list<uint8_t> bytes) {
  std::vector<uint8_t> v(bytes);
  return FormulaCode::FromBytes(v);
}

// The eight zeros at bytes 3 to 10 only hold the place for the double, which is written over them;
// the end opcode stays at byte 11.
FormulaCode WithNumber(double v) {
  FormulaCode c = Bytes({11, 0, opcode::kNumber, 0, 0, 0, 0, 0, 0, 0, 0, opcode::kEnd});
  WriteDouble(c.data() + 3, v);
  return c;
}

TEST(Verifier, AcceptsWhatTheCompilerWrites) {
  Sheet s;
  for (const char* text :
       {"+A1+B1", "@SUM(A1..A3,5)", "\"a\"&\"b\"", "1 -2", "@IF(1,2,3)%", "(1)"}) {
    CompileResult r = s.engine.Compile(text);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(VerifyCode(r.code, s.engine.opcodes()), VerifyStatus::kOk) << text;
  }
}

TEST(Verifier, RefusesBadCode) {
  using enum VerifyStatus;
  // In a user call the last operand byte counts the values it takes. With 1 and nothing pushed it
  // underflows, and with 0 the same code is accepted below. A sum with count 2 and one integer
  // pushed underflows too, while a count of 0 is refused as such.
  const struct {
    FormulaCode code;
    VerifyStatus status;
  } cases[] = {
      {Bytes({1, 0, opcode::kEnd}), kBadLength},
      {Bytes({250, 0, opcode::kEnd}), kBadLength},
      {Bytes({4, 1, opcode::kInteger, 1, 0, opcode::kEnd}), kBadLength},      // byte 1 not 0
      {Bytes({5, 0, opcode::kInteger, 1, 0, opcode::kAdd}), kBadLength},      // no end at n
      {Bytes({5, 0, opcode::kEnd, 1, 0, opcode::kEnd}), kBadOperand},         // an early end
      {Bytes({4, 0, opcode::kInteger, 1, opcode::kEnd}), kBadOperand},        // runs into byte n
      {Bytes({5, 0, opcode::kString, 'a', 'b', opcode::kEnd}), kBadOperand},  // no 0 before n
      {Bytes({6, 0, opcode::kCell, 1, 0, 0, opcode::kEnd}), kBadOperand},
      {Bytes({7, 0, opcode::kInteger, 1, 0, opcode::kSum, 0, opcode::kEnd}), kBadCount},
      {Bytes({3, 0, opcode::kAdd, opcode::kEnd}), kStackUnderflow},
      {Bytes({6, 0, opcode::kInteger, 1, 0, opcode::kAdd, opcode::kEnd}), kStackUnderflow},
      {Bytes({7, 0, opcode::kInteger, 1, 0, opcode::kSum, 2, opcode::kEnd}), kStackUnderflow},
      {Bytes({6, 0, opcode::kInteger, 1, 0, opcode::kIf, opcode::kEnd}), kStackUnderflow},
      {Bytes({3, 0, opcode::kParens, opcode::kEnd}), kStackUnderflow},
      {Bytes({3, 0, 200, opcode::kEnd}), kStackUnderflow},  // an unknown opcode still takes one
      {Bytes({4, 0, opcode::kUserCall, 3, 0}), kBadLength},
      {Bytes({9, 0, opcode::kUserCall, 3, 1, 0, 0, 0, 0, opcode::kEnd}), kBadOperand},
      {Bytes({9, 0, opcode::kUserCall, 1, 1, 0, 0, 0, 1, opcode::kEnd}), kStackUnderflow},
      {WithNumber(std::numeric_limits<double>::quiet_NaN()), kBadNumber},
      {WithNumber(1e300), kBadNumber},
      {Bytes({2, 0, opcode::kEnd}), kNoValue},
  };
  Sheet s;
  for (const auto& c : cases) {
    EXPECT_EQ(VerifyCode(c.code, s.engine.opcodes()), c.status) << s.Disasm(c.code);
  }
  EXPECT_EQ(VerifyCode(WithNumber(2.5), s.engine.opcodes()), kOk);
  EXPECT_EQ(VerifyCode(Bytes({9, 0, opcode::kUserCall, 1, 1, 0, 0, 0, 0, opcode::kEnd}),
                       s.engine.opcodes()),
            kOk);
}

TEST(Verifier, FailedCodeBecomesErrCode) {
  Sheet s;
  FormulaCode bad = Bytes({3, 0, opcode::kAdd, opcode::kEnd});
  FormulaCode code = VerifiedOrErr(bad, s.engine.opcodes());
  EXPECT_TRUE(code == FormulaCode::Err());
  EXPECT_EQ(s.engine.Render(code), "@ERR");
  EXPECT_TRUE(s.engine.EvaluateCode(code).error);
}

// Random bytes: whatever verifies runs without ever running short of values
// or past its end.
TEST(Verifier, VerifiedCodeNeverRunsMalformed) {
  Sheet s;
  s.Number("A1", 3);
  // The fixed seed gives the same codes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  const uint8_t interesting[] = {0,  1,  2,  3,  4,  5,  6,  8,  9,  13,  14,  20,  22,  24,
                                 25, 26, 31, 32, 33, 48, 59, 80, 98, 115, 140, 141, 200, 255};
  int verified = 0;
  for (int i = 0; i < 20000; ++i) {
    std::vector<uint8_t> bytes(2 + random() % 30);
    for (auto& b : bytes) {
      b = random() % 2 ? interesting[random() % sizeof interesting]
                       : static_cast<uint8_t>(random());
    }
    // The frame is put right after the random fill, since random lengths would nearly always be
    // refused before the opcodes mattered. In a code of two bytes the end opcode overwrites byte
    // 1, and that code is refused.
    bytes[0] = static_cast<uint8_t>(bytes.size() - 1);
    bytes[1] = 0;
    bytes.back() = opcode::kEnd;
    FormulaCode code = FormulaCode::FromBytes(bytes);
    if (VerifyCode(code, s.engine.opcodes()) != VerifyStatus::kOk) continue;
    ++verified;
    s.engine.EvaluateCode(code);
    s.engine.Render(code);
  }
  // If too few codes verified, a malformed count of 0 would prove little. That count covers the
  // whole loop because the same evaluator ran each accepted code.
  EXPECT_GT(verified, 100);
  EXPECT_EQ(s.engine.evaluator().malformed(), 0u);
}

}  // namespace
}  // namespace planix
