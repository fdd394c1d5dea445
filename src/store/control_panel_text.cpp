/*
 * Builds the panel line from left to right: address, attributes, contents. ControlPanelText
 * gathers the width and the format code in a separate string first, since the bracket can be
 * written only once it is known that one of them exists. It leaves the contents to CellEditText,
 * which finds the record again by position and picks the text by its kind.
 */
#include "store/control_panel_text.h"

#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/display_format.h"
#include "store/number_text.h"

namespace planix {

namespace {

// Digits come out lowest first and are appended in reverse: 12 fills the buffer with 2, 1 and adds
// "12". The loop body runs at least once, so 0 still gives a digit.
void AppendInt(std::string& out, int value) {
  char digits[12];
  int n = 0;
  unsigned v = static_cast<unsigned>(value < 0 ? -value : value);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (value < 0) out.push_back('-');
  while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

std::string CellEditText(CellStore& store, CellRef cell,
                         const std::function<std::string(CellRef)>& formula_text,
                         const InternationalSettings& intl) {
  const BlockHandle record = store.FindCell(cell);
  if (record == 0) return {};
  const KindByte kind_byte = store.KindByteOf(record);
  switch (KindOf(kind_byte)) {
    case CellKind::kLabel:
      return std::string(store.LabelText(record));
    case CellKind::kRealNumber:
    case CellKind::kIntegerNumber:
      return ReadBackText(store.ValueOf(record), intl.decimal_char);
    case CellKind::kNumberFormula:
    case CellKind::kStringFormula:
      // The callback is asked before the error bit, so a formula in error still shows its text;
      // "ERR" appears only when no callback was given.
      if (formula_text) return formula_text(cell);
      if (kind_byte & kKindErrorBit) return "ERR";
      if (KindOf(kind_byte) == CellKind::kStringFormula) {
        return std::string(store.FormulaString(record));
      }
      return ReadBackText(store.FormulaValue(record), intl.decimal_char);
    case CellKind::kBlank:
      return {};
  }
  return {};
}

std::string ControlPanelText(CellStore& store, CellRef cell, int page_length,
                             const std::function<std::string(CellRef)>& formula_text,
                             const InternationalSettings& intl) {
  std::string line = " ";
  line += CellAddressText(cell, false, false, page_length);

  std::string attributes;
  const uint8_t raw_width = store.column_widths().RawWidth(cell.column);
  if (raw_width != ColumnWidths::kUseGlobal) {
    attributes.push_back('W');
    AppendInt(attributes, raw_width);
  }
  const BlockHandle record = store.FindCell(cell);
  std::string code;
  if (record != 0) {
    const uint8_t format = store.FormatOf(record);
    if (format != kDefaultFormat) code = ShortFormatCode(format, store.protection());
  } else if (store.protection()) {
    code = "Pr";
  }
  while (!code.empty() && code.back() == ' ') code.pop_back();
  if (!code.empty()) {
    // The space only parts the code from a width before it: "W12" and "F2" give "W12 F2", while
    // "F2" alone gets none.
    if (!attributes.empty()) attributes.push_back(' ');
    attributes += code;
  }
  if (!attributes.empty()) line += " [" + attributes + "]";
  line += ": ";
  line += CellEditText(store, cell, formula_text, intl);
  return line;
}

}  // namespace planix
