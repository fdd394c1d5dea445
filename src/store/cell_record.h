// The stored form of one cell: a CellRecord, one block of the pool.
//
//   offset 0  32 bits  dependents word: 0 = no dependents; with KindByte bit 7
//                      set, the NodeHandle of the single dependent formula;
//                      otherwise the id of the first DependentLink
//   offset 4   8 bits  FormatByte
//   offset 5  16 bits  the cell's row, signed
//   offset 7   8 bits  KindByte
//   offset 8  contents by kind:
//     RealNumber     6-byte real                              size 14
//     IntegerNumber  16-bit signed integer                    size 10
//     Label          length byte, prefix character, text      size 9 + length
//     Blank          none                                     size 8
//     NumberFormula  6-byte real value, then FormulaCode      size 15 + n
//     StringFormula  32-bit handle of the string value (a heap block holding
//                    a counted string; 0 = none), 2 bytes 0, then FormulaCode
//                                                             size 15 + n
//   where FormulaCode is a counted byte string whose byte 0 is n, so it takes
//   n + 1 bytes (n <= 239). The cell's column is in its CellNode, not here.
//   All multi-byte fields are little-endian.
//
// FormatByte: bit 7 protection (1 = protected); bits 6..4 the format type
//   (0 fixed, 1 scientific, 2 currency, 3 percent, 4 comma, 5 fraction,
//   6 general, 7 special); bits 3..0 for type 7 the special format number,
//   otherwise bit 3 the alternate-form flag and bits 2..0 the decimals.
//   0xFF: protected, global default format (a new cell); 0x7F: unprotected.
//
// KindByte: bits 2..0 the kind (CellKind); bit 3 the formula's value is ERR;
//   bit 4 the code is still in file form; bit 5 recalculation visited; bit 6
//   recalculation queued; bit 7 the dependents word holds one NodeHandle.
//   Kind tests use the low three bits; tests on the low four bits (kind plus
//   error) do not count an error-valued formula among the plain values.
//
// CellNode (9 bytes in a node page): column byte, NodeHandle of the next node
//   in the row (0 = end), BlockHandle of the record (0 = none).
#pragma once

#include <cstdint>
#include <cstring>

namespace planix {

using FormatByte = uint8_t;
using KindByte = uint8_t;

enum class CellKind : uint8_t {
  kStringFormula = 0,
  kNumberFormula = 1,
  kRealNumber = 2,
  kIntegerNumber = 3,
  kLabel = 4,
  kBlank = 5,
};

inline constexpr KindByte kKindMask = 0x07;
inline constexpr KindByte kKindErrorBit = 0x08;
inline constexpr KindByte kKindFileFormBit = 0x10;
inline constexpr KindByte kKindVisitedBit = 0x20;
inline constexpr KindByte kKindQueuedBit = 0x40;
inline constexpr KindByte kKindSingleDependentBit = 0x80;

inline constexpr FormatByte kProtectedBit = 0x80;
inline constexpr FormatByte kDefaultFormat = 0xFF;
inline constexpr FormatByte kUnprotectedDefaultFormat = 0x7F;

inline constexpr uint32_t kRecordHeaderSize = 8;
inline constexpr uint32_t kRealRecordSize = 14;
inline constexpr uint32_t kIntegerRecordSize = 10;
inline constexpr uint32_t kBlankRecordSize = 8;
inline constexpr uint32_t kFormulaCodeOffset = 14;
// Formula record size is kFormulaRecordBase + n (n = code byte 0).
inline constexpr uint32_t kFormulaRecordBase = 15;
inline constexpr uint32_t kMaxFormulaCodeBytes = 240;  // whole counted string
inline constexpr uint32_t kMaxLabelLength = 240;       // prefix + text

// Label prefix characters: apostrophe (left), double quote (right), caret
// (centre), backslash (repeat), vertical bar (non-printing), 0xAE and 0xAF.
inline constexpr bool IsLabelPrefix(uint8_t c) {
  return c == '\'' || c == '"' || c == '^' || c == '\\' || c == '|' || c == 0xAE || c == 0xAF;
}

inline constexpr bool IsNumericKind(CellKind kind) {
  return kind == CellKind::kNumberFormula || kind == CellKind::kRealNumber ||
         kind == CellKind::kIntegerNumber;
}
inline constexpr bool IsTextKind(CellKind kind) {
  return kind == CellKind::kStringFormula || kind == CellKind::kLabel;
}
inline constexpr bool IsFormulaKind(CellKind kind) {
  return kind == CellKind::kNumberFormula || kind == CellKind::kStringFormula;
}
inline constexpr CellKind KindOf(KindByte kind_byte) {
  return static_cast<CellKind>(kind_byte & kKindMask);
}

// Little-endian field access on record and node bytes.
inline uint16_t LoadU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void StoreU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Record header fields, on the record's bytes.
namespace record {
inline constexpr uint32_t kDependents = 0;
inline constexpr uint32_t kFormat = 4;
inline constexpr uint32_t kRow = 5;
inline constexpr uint32_t kKind = 7;
inline constexpr uint32_t kContents = 8;

inline uint32_t Dependents(const uint8_t* r) {
  return LoadU32(r + kDependents);
}
inline FormatByte Format(const uint8_t* r) {
  return r[kFormat];
}
inline int16_t Row(const uint8_t* r) {
  return static_cast<int16_t>(LoadU16(r + kRow));
}
inline KindByte Kind(const uint8_t* r) {
  return r[kKind];
}
}  // namespace record

// CellNode fields, on the node's bytes.
namespace node {
inline constexpr uint32_t kColumn = 0;
inline constexpr uint32_t kNext = 1;
inline constexpr uint32_t kRecord = 5;

inline uint8_t Column(const uint8_t* n) {
  return n[kColumn];
}
inline uint32_t Next(const uint8_t* n) {
  return LoadU32(n + kNext);
}
inline uint32_t Record(const uint8_t* n) {
  return LoadU32(n + kRecord);
}
}  // namespace node

// The size of a record from its bytes (kind and contents), as allocated.
uint32_t RecordSize(const uint8_t* record_bytes);

}  // namespace planix
