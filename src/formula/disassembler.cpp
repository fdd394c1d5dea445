/*
 * Writes a formula as one line of text by walking its bytes: every step adds its mnemonic, then
 * its operand, read in the way its opcode class lays it out. References go through AppendRef,
 * which asks the sheet for the node's position at that moment. A walk that does not complete keeps
 * the steps written so far and ends in a marker.
 */
#include "formula/disassembler.h"

#include "store/number_text.h"

namespace planix {
namespace {

void AppendRef(std::string& out, const CodeReference& ref, SheetView* sheet) {
  out += ' ';
  if (ref.node == 0) {
    out += "ERR";
    return;
  }
  // Without a position the handle itself is shown, with c and r for the absolute flags: node 12
  // with both gives "#12cr".
  std::optional<CellRef> cell = sheet ? sheet->PositionOf(ref.node) : std::nullopt;
  if (!cell) {
    out += '#';
    AppendGeneral(out, static_cast<double>(ref.node), '.');
    if (ref.column_absolute) out += 'c';
    if (ref.row_absolute) out += 'r';
    return;
  }
  out += CellAddressText(*cell, ref.column_absolute, ref.row_absolute);
}

}  // namespace

std::string Disassemble(const FormulaCode& code, const OpcodeTable& table, SheetView* sheet) {
  std::string out;
  WalkStatus status = WalkCode(code, table, [&](const CodeStep& s) {
    if (!out.empty()) out += " | ";
    const uint8_t* operand = code.data() + s.operand;
    out += table.entry(s.op).mnemonic;
    switch (s.op_class) {
      case OpClass::kNumber:
        out += ' ';
        AppendReadBack(out, ReadDouble(operand), '.');
        break;
      case OpClass::kInteger:
        out += ' ';
        // The two bytes are signed: 0xFFFF prints as -1, not 65535.
        AppendGeneral(out, static_cast<int16_t>(ReadU16(operand)), '.');
        break;
      case OpClass::kString:
        out += " \"";
        out += reinterpret_cast<const char*>(operand);
        out += '"';
        break;
      case OpClass::kCell:
        AppendRef(out, ReadReference(operand), sheet);
        break;
      case OpClass::kRange:
        AppendRef(out, ReadReference(operand), sheet);
        AppendRef(out, ReadReference(operand + kReferenceBytes), sheet);
        break;
      case OpClass::kFunctionVar:
        out += '/';
        AppendGeneral(out, operand[0], '.');
        break;
      case OpClass::kUserCall: {
        // Layout: a count byte, that many references, then the argument count, which for 2
        // references lies at 1 + 2 * kReferenceBytes.
        int refs = operand[0];
        for (int i = 0; i < refs; ++i)
          AppendRef(out, ReadReference(operand + 1 + i * kReferenceBytes), sheet);
        out += '/';
        AppendGeneral(out, operand[1 + refs * kReferenceBytes], '.');
        break;
      }
      default:
        if (!table.IsKnown(s.op)) {
          out += '(';
          AppendGeneral(out, s.op, '.');
          out += ')';
        }
        break;
    }
    return true;
  });
  if (status != WalkStatus::kComplete) out += out.empty() ? "<bad code>" : " | <bad code>";
  return out;
}

}  // namespace planix
