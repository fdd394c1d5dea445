/*
 * Translates formula code between its memory and file forms by walking it and overwriting operands
 * where they stand, so the code's length and offsets stay the same. On the way out, the store
 * turns each node handle into a position, which becomes two words relative to the formula's cell.
 * On the way in, the words are decoded to a cell and its node is found or made. Number constants
 * go through SheetNumberFromFile() in both directions.
 */
#include "files/formula_file_form.h"

#include <algorithm>
#include <array>

#include "files/file_numbers.h"
#include "files/wks_records.h"
#include "formula/verifier.h"
#include "store/cell_store.h"

namespace planix {

namespace {

void WriteWords(uint8_t* p, uint16_t column_word, uint16_t row_word) {
  WriteU16(p, column_word);
  WriteU16(p + 2, row_word);
}

}  // namespace

// Flattened: the save runs it on every formula, and the node lookups of its
// references inlined take a tenth off a save's work.
[[gnu::flatten]] bool CodeToFileForm(std::span<const uint8_t> code, CellRef base,
                                     CellStore& store, const OpcodeTable& table, uint8_t* out) {
  if (code.empty()) return false;
  const size_t n = code[0];
  // The copy takes the count byte as well, so the span must hold n + 1 bytes; a span of exactly n
  // is one short.
  if (n < 2 || n > static_cast<size_t>(kMaxEndIndex) || code.size() <= n) return false;
  // With everything copied first, the walk has only operands to replace; opcodes and other bytes
  // carry over as they are.
  std::copy_n(code.begin(), n + 1, out);
  MemoryManager& memory = store.memory();
  auto reference = [&](int at) {
    CodeReference ref = ReadReference(code.data() + at);
    uint8_t* p = out + at;
    CellRef cell{-1, -1};
    // The position is asked for only once the node is known to be allocated. Otherwise the cell
    // stays at -1, -1 and the reference is written as invalid.
    if (ref.node != 0 && memory.IsNodeAllocated(ref.node)) cell = store.NodePosition(ref.node);
    if (!cell.IsValid()) {
      WriteWords(p, kFileInvalidWord, kFileInvalidWord);
      return;
    }
    // Column 0 seen from a formula in column 2 is BFFE when relative (-2 in 14 bits, plus bit 15)
    // and 0000 when absolute.
    WriteWords(p, FileReferenceWord(cell.column, base.column, !ref.column_absolute),
               FileReferenceWord(cell.row, base.row, !ref.row_absolute));
  };
  // One walk: references into file form, and constants made sheet numbers
  // (they are tidied already; this guards against code stored without
  // passing the compiler or the reader).
  const WalkStatus status = WalkCode(code.data(), table, [&](const CodeStep& s) {
    switch (s.op_class) {
      case OpClass::kCell:
        reference(s.operand);
        break;
      case OpClass::kRange:
        reference(s.operand), reference(s.operand + kReferenceBytes);
        break;
      case OpClass::kUserCall:
        // The operand byte is the number of references, which follow it directly: with the operand
        // at 10 and a count of 2 they start at 11 and 15.
        for (int i = 0; i < code[static_cast<size_t>(s.operand)]; ++i) {
          reference(s.operand + 1 + i * kReferenceBytes);
        }
        break;
      case OpClass::kNumber: {
        uint8_t* p = out + s.operand;
        WriteDouble(p, SheetNumberFromFile(ReadDouble(p)));
        break;
      }
      default:
        break;
    }
    return true;
  });
  return status == WalkStatus::kComplete;
}

FormulaCode CodeToFileForm(const FormulaCode& code, CellRef base, CellStore& store,
                           const OpcodeTable& table) {
  FormulaCode out;
  if (!CodeToFileForm(code.bytes(), base, store, table, out.data())) return FormulaCode::Err();
  return out;
}

bool NumbersToMemoryForm(FormulaCode& code, const OpcodeTable& table) {
  uint8_t* bytes = code.data();
  WalkStatus status = WalkCode(code, table, [&](const CodeStep& s) {
    if (s.op_class == OpClass::kNumber) {
      uint8_t* p = bytes + s.operand;
      WriteDouble(p, SheetNumberFromFile(ReadDouble(p)));
    }
    return true;
  });
  return status == WalkStatus::kComplete;
}

bool ReferencesToMemoryForm(FormulaCode& code, CellRef base, CellStore& store,
                            const OpcodeTable& table) {
  bool all = true;
  // The walk reads this untouched copy while handles are written over the same offsets in `code`.
  const FormulaCode file = code;
  WalkStatus status = ForEachReference(file, table, [&](int at) {
    const uint8_t* p = file.data() + at;
    FileReference r = DecodeFileReference(ReadU16(p), ReadU16(p + 2), base);
    CodeReference ref;
    if (r.valid) {
      NodeHandle node = store.FindNode(r.cell);
      // A node without a record counts as empty too. After a cell is made the node is looked up
      // again, because there may have been none before.
      if (node == 0 || store.NodeRecord(node) == 0) {
        if (store.GetOrCreateCell(r.cell, kUnprotectedDefaultFormat) != 0) {
          node = store.FindNode(r.cell);
        } else {
          node = 0;
          // The walk goes on after a failure, so the remaining references are still resolved.
          all = false;
        }
      }
      ref.node = node;
      // The flags are set only together with a node, so a failed reference is encoded as handle 0
      // with no flags.
      ref.column_absolute = node != 0 && r.column_absolute;
      ref.row_absolute = node != 0 && r.row_absolute;
    }
    WriteU32(code.data() + at, ref.Encode());
  });
  return status == WalkStatus::kComplete && all;
}

}  // namespace planix
