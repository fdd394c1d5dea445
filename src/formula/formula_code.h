// FormulaCode values (layout in opcode.h), operand access and the code walker.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "formula/opcode.h"
#include "formula/opcode_table.h"
#include "store/memory_manager.h"

namespace planix {

class FormulaCode {
 public:
  // The empty code: n = 2 and the end opcode at index 2 (it has no value).
  FormulaCode() { bytes_[0] = 2, bytes_[2] = opcode::kEnd; }
  // A copy of stored or loaded bytes, at most 240 of them. Nothing is
  // checked: run untrusted code through VerifyCode() first.
  static FormulaCode FromBytes(std::span<const uint8_t> bytes) {
    FormulaCode c;
    c.Assign(bytes);
    return c;
  }
  // Replaces the code by a copy of the bytes (at most 240); the bytes after
  // them are zeroed only where the old code had some.
  void Assign(std::span<const uint8_t> bytes) {
    size_t n = std::min<size_t>(bytes.size(), kMaxCodeBytes);
    size_t old = std::min<size_t>(static_cast<size_t>(bytes_[0]) + 1, kMaxCodeBytes);
    std::copy_n(bytes.begin(), n, bytes_.begin());
    if (old > n)
      std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(n),
                bytes_.begin() + static_cast<std::ptrdiff_t>(old), 0);
    if (n == 0) bytes_[0] = 0;
  }
  // The code of @ERR: what code that fails verification becomes.
  static FormulaCode Err() {
    FormulaCode c;
    c.bytes_[0] = 3, c.bytes_[2] = opcode::kErr, c.bytes_[3] = opcode::kEnd;
    return c;
  }

  int end_index() const { return bytes_[0]; }
  // Byte n holds the end opcode (and n lies inside the 240 bytes).
  bool HasEnd() const {
    return bytes_[0] >= 2 && bytes_[0] <= kMaxEndIndex && bytes_[bytes_[0]] == opcode::kEnd;
  }
  // The counted string: bytes 0..n (cut at 240 bytes for a bad n).
  std::span<const uint8_t> bytes() const {
    return {bytes_.data(), static_cast<size_t>(std::min<int>(bytes_[0], kMaxEndIndex)) + 1};
  }
  uint8_t operator[](int i) const { return bytes_[static_cast<size_t>(i)]; }
  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }

  friend bool operator==(const FormulaCode& a, const FormulaCode& b) {
    auto x = a.bytes(), y = b.bytes();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
  }

 private:
  std::array<uint8_t, kMaxCodeBytes> bytes_{};
};

// --- Operand bytes ------------------------------------------------------------

inline uint16_t ReadU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void WriteU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline double ReadDouble(const uint8_t* p) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  return std::bit_cast<double>(bits);
}
inline void WriteDouble(uint8_t* p, double v) {
  uint64_t bits = std::bit_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// A reference operand: the node handle and its two absolute flags.
struct CodeReference {
  NodeHandle node = 0;  // 0: invalid reference
  bool column_absolute = false;
  bool row_absolute = false;

  static CodeReference Decode(uint32_t word) {
    return {word & ~kReferenceFlags, (word & kColumnAbsoluteFlag) != 0,
            (word & kRowAbsoluteFlag) != 0};
  }
  uint32_t Encode() const {
    return node | (column_absolute ? kColumnAbsoluteFlag : 0) |
           (row_absolute ? kRowAbsoluteFlag : 0);
  }
  bool any_absolute() const { return column_absolute || row_absolute; }
};

inline CodeReference ReadReference(const uint8_t* p) {
  return CodeReference::Decode(ReadU32(p));
}

// --- Walking ------------------------------------------------------------------

struct CodeStep {
  int position = 0;  // index of the opcode
  uint8_t op = 0;
  OpClass op_class = OpClass::kEnd;
  int operand = 0;       // index of the first operand byte
  int operand_size = 0;  // bytes of operand after the opcode
};

enum class WalkStatus {
  kComplete,  // the end opcode was met at index n
  kStopped,   // the visitor stopped the walk
  kEarlyEnd,  // an end opcode before index n
  kNoEnd,     // byte n is not the end opcode, or n lies outside the code
  kOverrun,   // an operand runs into or past index n
};

// The operand bytes after the opcode at `position` of counted code whose end
// index is `n`, or -1 when they do not end before index n (a string without
// its 0, a truncated reference). Inline: every walk of code (evaluation,
// loading, saving) asks it at each opcode.
inline int OperandSize(const uint8_t* code, int n, int position, OpClass op_class) {
  const int first = position + 1;
  int size = 0;
  switch (op_class) {
    case OpClass::kNumber:
      size = 8;
      break;
    case OpClass::kCell:
      size = kReferenceBytes;
      break;
    case OpClass::kRange:
      size = 2 * kReferenceBytes;
      break;
    case OpClass::kInteger:
      size = 2;
      break;
    case OpClass::kFunctionVar:
      size = 1;
      break;
    case OpClass::kString: {
      int i = first;
      while (i < n && code[i] != 0) ++i;
      if (i >= n) return -1;
      size = i - first + 1;
      break;
    }
    case OpClass::kUserCall: {
      if (first >= n) return -1;
      int refs = code[first];
      if (refs != 1 && refs != 2) return -1;
      size = 1 + refs * kReferenceBytes + 1;
      break;
    }
    default:
      size = 0;
      break;
  }
  return first + size <= n ? size : -1;
}

// The same for a FormulaCode.
inline int OperandSize(const FormulaCode& code, int position, OpClass op_class) {
  return OperandSize(code.data(), code.end_index(), position, op_class);
}

// Visits each opcode with its operand position from index 2, skipping
// operands by class, and stops at the end opcode. The visitor returns false
// to stop. Code without its end opcode at byte n is not walked at all.
// Flattened: the load, the order and the save walk every formula, and a
// call into the visitor per opcode would cost more than the walk.
template <class Visitor>
[[gnu::flatten]] WalkStatus WalkCode(const uint8_t* code, const OpcodeTable& table,
                                     Visitor&& visit) {
  const int n = code[0];
  if (n < 2 || n > kMaxEndIndex || code[n] != opcode::kEnd) return WalkStatus::kNoEnd;
  for (int pos = 2; pos <= n;) {
    CodeStep step;
    step.position = pos;
    step.op = code[pos];
    step.op_class = table.ClassOf(step.op);
    if (step.op_class == OpClass::kEnd) {
      if (pos != n) return WalkStatus::kEarlyEnd;
      if (!visit(step)) return WalkStatus::kStopped;
      return WalkStatus::kComplete;
    }
    step.operand = pos + 1;
    step.operand_size = OperandSize(code, n, pos, step.op_class);
    if (step.operand_size < 0) return WalkStatus::kOverrun;
    if (!visit(step)) return WalkStatus::kStopped;
    pos = step.operand + step.operand_size;
  }
  return WalkStatus::kOverrun;
}

// The same over a FormulaCode.
template <class Visitor>
WalkStatus WalkCode(const FormulaCode& code, const OpcodeTable& table, Visitor&& visit) {
  return WalkCode(code.data(), table, std::forward<Visitor>(visit));
}

// Calls f(int operand_index) for each reference operand of the code (two
// for a range, in stored order; those of a user call too).
template <class F>
WalkStatus ForEachReference(const FormulaCode& code, const OpcodeTable& table, F&& f) {
  return WalkCode(code, table, [&](const CodeStep& s) {
    switch (s.op_class) {
      case OpClass::kCell:
        f(s.operand);
        break;
      case OpClass::kRange:
        f(s.operand), f(s.operand + kReferenceBytes);
        break;
      case OpClass::kUserCall:
        for (int i = 0; i < code[s.operand]; ++i) f(s.operand + 1 + i * kReferenceBytes);
        break;
      default:
        break;
    }
    return true;
  });
}

}  // namespace planix
