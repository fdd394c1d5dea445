/*
 * Checks formula code read from a file before it is used, and collects the cell references in it.
 * ScanFileFormulaRecord takes the code out of a record, copies it into a counted buffer and passes
 * that to ScanFileCode, which walks it opcode by opcode while tracking how many values would be on
 * the stack. The walk also converts number constants in the buffer, so the buffer is output as
 * well as input. The record itself is not changed.
 */
#include "files/file_code_scan.h"

#include <algorithm>

#include "files/file_numbers.h"
#include "files/wks_records.h"
#include "store/real_number.h"

namespace planix {

// Byte 0 holds n, the index of the end opcode; byte 1 must be 0 and the code starts at byte 2. An
// early return leaves scan.ok unset, though references found so far stay in the result.
FileCodeScan ScanFileCode(uint8_t* bytes, CellRef base, const OpcodeTable& table) {
  FileCodeScan scan;
  const int n = bytes[0];
  if (n < 2 || n > kMaxEndIndex || bytes[1] != 0 || bytes[n] != opcode::kEnd) return scan;
  int depth = 0;
  // Models one operation: it needs `popped` values and leaves one result. An infix operator at
  // depth 2 leaves 1; at depth 1 it fails.
  auto take = [&](int popped) {
    if (depth < popped) return false;
    depth += 1 - popped;
    return true;
  };
  auto reference = [&](int at, FileCodeReference::Role role) __attribute__((always_inline)) {
    FileCodeReference& r = scan.references[scan.reference_count++];
    r.operand = static_cast<uint8_t>(at);
    r.role = role;
    const FileReference t = DecodeFileReference(ReadU16(bytes + at), ReadU16(bytes + at + 2), base);
    r.valid = t.valid;
    r.column_absolute = t.column_absolute;
    r.row_absolute = t.row_absolute;
    r.column = t.cell.column;
    r.row = t.cell.row;
  };
  bool ended = false;
  for (int pos = 2; pos <= n && !ended;) {
    const uint8_t op = bytes[pos];
    const OpClass op_class = table.ClassOf(op);
    if (op_class == OpClass::kEnd) {
      if (pos != n) return scan;  // an end before byte n
      ended = true;
      continue;
    }
    const int first = pos + 1;
    const int size = OperandSize(bytes, n, pos, op_class);
    if (size < 0) return scan;  // the operand runs into byte n
    bool ok = true;
    if (scan.reference_count + 2 > FileCodeScan::kMaxReferences) return scan;
    switch (op_class) {
      case OpClass::kEnd:
        break;
      case OpClass::kNumber: {
        uint8_t* p = bytes + first;
        // Rewritten in place, so a scan that fails later leaves earlier constants converted, and a
        // second scan of the same buffer would convert them again.
        WriteDouble(p, SheetNumberFromFile(ReadDouble(p)));
        if (TidyNumber(ReadDouble(p)).error) return scan;
        ok = take(0);
        break;
      }
      case OpClass::kCell:
        reference(first, FileCodeReference::Role::kCell);
        ok = take(0);
        break;
      case OpClass::kRange:
        reference(first, FileCodeReference::Role::kRangeFirst);
        reference(first + kReferenceBytes, FileCodeReference::Role::kRangeSecond);
        ok = take(0);
        break;
      case OpClass::kInteger:
      case OpClass::kString:
        ok = take(0);
        break;
      case OpClass::kParens:
      case OpClass::kPrefix:
      case OpClass::kPostfix:
        ok = take(1);
        break;
      case OpClass::kInfix:
        ok = take(2);
        break;
      case OpClass::kFunctionVar:
        // The operand byte is the argument count, and a call with none is refused.
        ok = bytes[first] != 0 && take(bytes[first]);
        break;
      case OpClass::kFunction0:
      case OpClass::kFunction1:
      case OpClass::kFunction2:
      case OpClass::kFunction3:
      case OpClass::kFunction4:
        // Opcodes without text or above the highest in use do nothing but
        // still stand for their arguments.
        ok = take(FixedArgumentCount(op_class));
        break;
      case OpClass::kUserCall: {
        const int refs = bytes[first];
        for (int i = 0; i < refs; ++i) {
          reference(first + 1 + i * kReferenceBytes, FileCodeReference::Role::kCell);
        }
        // The argument count follows the references: with two of them it is at first + 1 + 2 *
        // kReferenceBytes.
        ok = take(bytes[first + 1 + refs * kReferenceBytes]);
        break;
      }
    }
    if (!ok) return scan;
    if (op == opcode::kLink) scan.has_link = true;
    // Stepping over whole operands keeps an operand byte that equals the end opcode from being
    // taken for the end.
    pos = first + size;
  }
  scan.ok = ended && depth >= 1;
  return scan;
}

FileCodeStatus ScanFileFormulaRecord(std::span<const uint8_t> record, size_t size_at,
                                     CellRef base, const OpcodeTable& table,
                                     std::array<uint8_t, kMaxCodeBytes>& counted,
                                     FileCodeScan& scan) {
  const size_t fixed = size_at + 2;
  const size_t declared = FieldWord(record, size_at);
  const size_t available = record.size() - fixed;
  const size_t size = std::min(declared, available);
  const std::span<const uint8_t> file_code = record.subspan(fixed, size);
  // Code that scans has its end; only failed code is searched for one.
  auto failed = [&file_code] {
    return std::find(file_code.begin(), file_code.end(), opcode::kEnd) == file_code.end()
               ? FileCodeStatus::kNoEnd
               : FileCodeStatus::kDamaged;
  };
  // Tested before anything is copied, so on this path counted and scan keep what the caller had in
  // them.
  if (declared > available || size + 1 > static_cast<size_t>(kMaxEndIndex)) return failed();
  // The code moves up by two bytes: 5 bytes fill indexes 2 to 6, so the end index is 6, the size
  // plus one.
  counted[0] = static_cast<uint8_t>(size + 1);
  counted[1] = 0;
  std::copy(file_code.begin(), file_code.end(), counted.begin() + 2);
  scan = ScanFileCode(counted.data(), base, table);
  return scan.ok ? FileCodeStatus::kOk : failed();
}

}  // namespace planix
