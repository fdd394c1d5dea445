#include "formula/disassembler.h"

#include "store/number_text.h"

namespace planix {
namespace {

std::string RefText(const CodeReference& ref, SheetView* sheet) {
  if (ref.node == 0) return "ERR";
  std::optional<CellRef> cell = sheet ? sheet->PositionOf(ref.node) : std::nullopt;
  if (!cell) {
    std::string s = "#" + GeneralText(static_cast<double>(ref.node), '.');
    if (ref.column_absolute) s += "c";
    if (ref.row_absolute) s += "r";
    return s;
  }
  return CellAddressText(*cell, ref.column_absolute, ref.row_absolute);
}

}  // namespace

std::string Disassemble(const FormulaCode& code, const OpcodeTable& table, SheetView* sheet) {
  std::string out;
  WalkStatus status = WalkCode(code, table, [&](const CodeStep& s) {
    if (!out.empty()) out += " | ";
    const uint8_t* operand = code.data() + s.operand;
    const OpcodeEntry& e = table.entry(s.op);
    out += e.mnemonic;
    switch (s.op_class) {
      case OpClass::kNumber: out += " " + GeneralText(ReadDouble(operand), '.'); break;
      case OpClass::kInteger:
        out += " " + GeneralText(static_cast<int16_t>(ReadU16(operand)), '.');
        break;
      case OpClass::kString:
        out += " \"" + std::string(reinterpret_cast<const char*>(operand)) + "\"";
        break;
      case OpClass::kCell: out += " " + RefText(ReadReference(operand), sheet); break;
      case OpClass::kRange:
        out += " " + RefText(ReadReference(operand), sheet) + " " +
               RefText(ReadReference(operand + kReferenceBytes), sheet);
        break;
      case OpClass::kFunctionVar: out += "/" + GeneralText(operand[0], '.'); break;
      case OpClass::kUserCall: {
        int refs = operand[0];
        for (int i = 0; i < refs; ++i) {
          out += " " + RefText(ReadReference(operand + 1 + i * kReferenceBytes), sheet);
        }
        out += "/" + GeneralText(operand[1 + refs * kReferenceBytes], '.');
        break;
      }
      default:
        if (!table.IsKnown(s.op)) out += "(" + GeneralText(s.op, '.') + ")";
        break;
    }
    return true;
  });
  if (status != WalkStatus::kComplete) out += out.empty() ? "<bad code>" : " | <bad code>";
  return out;
}

}  // namespace planix
