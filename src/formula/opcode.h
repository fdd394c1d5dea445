// FormulaCode opcodes, their operand classes and the byte layout of the code.
//
// FormulaCode (in memory), a counted byte string of at most 240 bytes:
//   byte 0       n, the index of the end opcode (the counted string's length)
//   byte 1       0 (in a worksheet file the size n - 1 is written as a word
//                whose high byte this is)
//   2 .. n-1     opcodes with their operands, in postfix order
//   byte n       kEnd
// so n <= 239. Code whose byte n is not kEnd is never run.
//
// Operands, all little-endian:
//   number constant   8 bytes: an IEEE double, already tidied to what the
//                     6-byte real holds (real_number.h), so the in-memory
//                     and the file form of a constant are the same bytes
//   cell reference    4 bytes: the NodeHandle of the referenced cell's node
//                     with bit 11 set for an absolute row and bit 10 for an
//                     absolute column (slots are 1..64, so those bits are
//                     free); handle 0 is an invalid reference (ERR)
//   range             two references: the corner written after the dots,
//                     then the corner written before them
//   integer constant  2 bytes, signed
//   string constant   its bytes (never 0), then a 0 byte
//   count byte        variable-count functions: the argument count, 1..255
//   user call         count of references k (1 or 2), k references (range
//                     order above), then the argument count 0..255
//
// ORDER OP: the opcode numbers are those of the worksheet file format and
// must not change; opcode_table.cpp (classes, names) and the evaluator's
// switch follow them.
#pragma once

#include <cstdint>

namespace planix {

namespace opcode {
inline constexpr uint8_t kNumber = 0;         // +8   push the number constant
inline constexpr uint8_t kCell = 1;           // +4   push the referenced cell's value
inline constexpr uint8_t kRange = 2;          // +8   push the value of the corner written after
                                              //      the dots; functions read the range back
inline constexpr uint8_t kEnd = 3;            //      end of the formula
inline constexpr uint8_t kParens = 4;         //      the value below was written in ( )
inline constexpr uint8_t kInteger = 5;        // +2   push the integer constant
inline constexpr uint8_t kString = 6;         // +k   push the string constant
inline constexpr uint8_t kNop7 = 7;           //      (one argument, no text) nothing
inline constexpr uint8_t kNegate = 8;         //      x := -x                  prefix "-"
inline constexpr uint8_t kAdd = 9;            //      a + b
inline constexpr uint8_t kSubtract = 10;      //      a - b
inline constexpr uint8_t kMultiply = 11;      //      a * b
inline constexpr uint8_t kDivide = 12;        //      a / b
inline constexpr uint8_t kPower = 13;         //      a ^ b
inline constexpr uint8_t kEqual = 14;         //      a = b                    1 or 0
inline constexpr uint8_t kNotEqual = 15;      //      a <> b
inline constexpr uint8_t kLessEqual = 16;     //      a <= b
inline constexpr uint8_t kGreaterEqual = 17;  //      a >= b
inline constexpr uint8_t kLess = 18;          //      a < b
inline constexpr uint8_t kGreater = 19;       //      a > b
inline constexpr uint8_t kAnd = 20;      //      a #AND# b                bitwise on int(a), int(b)
inline constexpr uint8_t kOr = 21;       //      a #OR# b
inline constexpr uint8_t kNot = 22;      //      @NOT(x)                  1 when x = 0, else 0
inline constexpr uint8_t kPlus = 23;     //      x                        prefix "+", no effect
inline constexpr uint8_t kConcat = 24;   //      a & b                    text joined, cut to 240
inline constexpr uint8_t kPercent = 25;  //      x / 100                  postfix "%"
inline constexpr uint8_t kFactorial = 26;  //      int(x)!                  postfix "!"
// 27..30: one argument, no text, nothing.
inline constexpr uint8_t kFirstFunction = 31;  // 31..140: the built-in @functions
inline constexpr uint8_t kNa = 31;
inline constexpr uint8_t kErr = 32;
inline constexpr uint8_t kIf = 59;
inline constexpr uint8_t kSum = 80;
inline constexpr uint8_t kLink = 123;
inline constexpr uint8_t kLastBuiltin = 140;  // 141..254: add-in functions in load order
inline constexpr uint8_t kUserCall = 255;     // "@" range name (args): a user function
}  // namespace opcode

// What follows an opcode and how it is evaluated and rendered. The numbers
// are the file format's class numbers; kUserCall is this program's own.
enum class OpClass : uint8_t {
  kNumber = 0,      // 8-byte number constant
  kCell = 1,        // cell reference
  kRange = 2,       // range reference
  kEnd = 3,         // end of formula
  kParens = 4,      // parentheses marker
  kInteger = 5,     // 16-bit integer constant
  kString = 6,      // zero-terminated string
  kPrefix = 8,      // prefix operator
  kInfix = 9,       // infix operator
  kFunction0 = 10,  // functions of 0..4 arguments: 10 + count
  kFunction1 = 11,
  kFunction2 = 12,
  kFunction3 = 13,
  kFunction4 = 14,
  kFunctionVar = 15,  // variable argument count: a count byte follows
  kPostfix = 16,      // postfix operator
  kUserCall = 17,     // opcode 255
};

inline constexpr bool IsFixedFunctionClass(OpClass c) {
  return c >= OpClass::kFunction0 && c <= OpClass::kFunction4;
}
inline constexpr int FixedArgumentCount(OpClass c) {
  return static_cast<int>(c) - static_cast<int>(OpClass::kFunction0);
}
inline constexpr OpClass FunctionClassFor(int fixed_count) {
  return static_cast<OpClass>(static_cast<int>(OpClass::kFunction0) + fixed_count);
}

// Bytes of a reference operand, and the flag bits in its low word.
inline constexpr int kReferenceBytes = 4;
inline constexpr uint32_t kRowAbsoluteFlag = 1u << 11;
inline constexpr uint32_t kColumnAbsoluteFlag = 1u << 10;
inline constexpr uint32_t kReferenceFlags = kRowAbsoluteFlag | kColumnAbsoluteFlag;

// The largest code: bytes 0..239, so the end opcode sits at index 239 or lower.
inline constexpr int kMaxCodeBytes = 240;
inline constexpr int kMaxEndIndex = kMaxCodeBytes - 1;

// Longest text a string value, concatenation or rendering may have.
inline constexpr int kMaxStringLength = 240;

}  // namespace planix
