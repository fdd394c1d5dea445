/*
 * Turns one sheet row into a line of characters. LayRowText takes the row's cells from left to
 * right, has ShowCell work out each one's text and padding, and copies that into the row, blanking
 * first what an earlier cell spilled there. ShowCell picks a renderer by cell kind and resolved
 * format, and for boxed blanks asks the four neighbours before BoxCellText draws the lines. One
 * CellShown is reused for the whole row, so ShowCell must reset it at each call.
 */
#include "store/row_text.h"

#include <algorithm>
#include <array>

#include "store/cell_record.h"
#include "store/cell_store.h"

namespace planix {

namespace {

constexpr uint8_t kShade = 0xB1;
constexpr uint8_t kLine = 0xC4;

// Junction character and fill flags (bit 1: left half drawn, bit 0: right
// half) by d = up * 8 + down * 4 + left * 2 + right.
constexpr std::array<uint8_t, 16> kBoxJunction = {0x20, 0xC4, 0xC4, 0xC4, 0xB3, 0xDA, 0xBF, 0xC2,
                                                  0xB3, 0xC0, 0xD9, 0xC1, 0xB3, 0xC3, 0xB4, 0xC5};
constexpr std::array<uint8_t, 16> kBoxFill = {0, 3, 3, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};

// Positions off the sheet count as not boxed, so a box at the edge draws no line outwards. The
// neighbour's format is resolved too: a blank record with the default format joins in when the
// default itself is the box format.
bool IsBoxBlank(CellStore& store, int column, int row, uint8_t default_format) {
  if (column < 0 || column >= kColumnCount || row < 0 || row >= kRowCount) return false;
  const BlockHandle record =
      store.FindCell(CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)});
  if (record == 0 || store.KindOfRecord(record) != CellKind::kBlank) return false;
  return ResolveFormat(store.FormatOf(record), default_format) == format_byte::kBox;
}

bool IsAlternateFixed(uint8_t format) {
  return format >= 0x08 && format <= 0x0F;
}

// From width 4 on, ERR is set to the right with one column left free after it: width 9 gives
// padding 5 and fills columns 5 to 7. Widths 1 and 2 give asterisks instead.
std::string ErrText(int width, int& padding) {
  if (width >= 4) {
    padding = width - 4;
    return "ERR";
  }
  padding = 0;
  return width == 3 ? std::string("ERR") : std::string(static_cast<size_t>(width), '*');
}

bool HasFormulaText(const RowTextOptions& options) {
  return options.formula_text != nullptr && *options.formula_text;
}

}  // namespace

uint8_t ResolveFormat(uint8_t format, uint8_t default_format) {
  const uint8_t bits = format & format_byte::kFormatBits;
  return bits == format_byte::kDefault ? (default_format & format_byte::kFormatBits) : bits;
}

void ShowCell(CellStore& store, const RowTextOptions& options, CellRef cell, BlockHandle record,
              int width, CellShown& out) {
  const KindByte kind_byte = store.KindByteOf(record);
  const CellKind kind = KindOf(kind_byte);
  const uint8_t format = ResolveFormat(store.FormatOf(record), options.default_format);
  const InternationalSettings& intl = *options.international;

  out.text.clear();
  out.padding = 0;
  out.negative = false;
  out.attribute.reset();
  out.error = IsFormulaKind(kind) && (kind_byte & kKindErrorBit) != 0;
  out.contents = kind != CellKind::kBlank;

  // Tested before the error, so a hidden formula in error shows no ERR while out.error stays set.
  if (format == format_byte::kHidden) {
    // Shows nothing, but still stops labels spilling in from the left.
    return;
  }
  if (out.error) {
    out.text = ErrText(width, out.padding);
    return;
  }
  switch (kind) {
    case CellKind::kNumberFormula:
    case CellKind::kRealNumber:
    case CellKind::kIntegerNumber: {
      const double value = store.ValueOf(record);
      // Formula text goes out whole with padding 0; it is not fitted to the width and may run on
      // into the next columns.
      if (format == format_byte::kText && kind == CellKind::kNumberFormula &&
          HasFormulaText(options)) {
        out.text = (*options.formula_text)(cell);
      } else {
        // Text format without the formula's text shows the value as General.
        const uint8_t shown_format = format == format_byte::kText ? format_byte::kGeneral : format;
        CellText shown = RenderValue(value, shown_format, width, intl, options.render);
        out.text = std::move(shown.text);
        out.padding = shown.padding;
        out.negative = shown.negative;
        out.attribute = shown.attribute;
      }
      break;
    }
    case CellKind::kStringFormula: {
      if (format == format_byte::kText && HasFormulaText(options)) {
        out.text = (*options.formula_text)(cell);
      } else {
        CellText shown = LabelCellText(store.TextOf(record), width);
        out.text = std::move(shown.text);
        out.padding = shown.padding;
      }
      break;
    }
    case CellKind::kLabel: {
      if (format == format_byte::kPicture) {
        if (options.add_picture != nullptr && *options.add_picture) {
          (*options.add_picture)(cell.row, cell.column);
        }
        if (options.pictures_as_blank) {
          out.text.assign(static_cast<size_t>(width), ' ');
          break;
        }
      }
      CellText shown = LabelCellText(store.LabelText(record), width);
      out.text = std::move(shown.text);
      out.padding = shown.padding;
      break;
    }
    // A blank in other formats leaves contents false and the text empty, so a label from the left
    // runs on across it.
    case CellKind::kBlank: {
      if (format == format_byte::kBox) {
        const uint8_t d = options.default_format;
        out.text = BoxCellText(IsBoxBlank(store, cell.column, cell.row - 1, d),
                               IsBoxBlank(store, cell.column, cell.row + 1, d),
                               IsBoxBlank(store, cell.column - 1, cell.row, d),
                               IsBoxBlank(store, cell.column + 1, cell.row, d), width);
        out.contents = true;
      } else if (IsAlternateFixed(format)) {
        out.text.assign(static_cast<size_t>(width), static_cast<char>(kShade));
        out.contents = true;
      } else if (format == format_byte::kPicture) {
        out.text.assign(static_cast<size_t>(width), ' ');
        out.contents = true;
      }
      break;
    }
  }
}

void LayRowText(CellStore& store, const RowTextOptions& options, std::span<const int32_t> starts,
                int row, int lead, int last, size_t size, std::string& text,
                const std::function<void(const LaidCell&)>* on_cell) {
  // Filled before the checks, so a refused call still hands back a row of blanks.
  text.assign(size, ' ');
  if (size == 0 || row < 0 || row >= kRowCount || lead < 0 || last < lead || last >= kColumnCount ||
      starts.size() <= static_cast<size_t>(kColumnCount)) {
    return;
  }
  CellShown shown;
  // End of the text laid so far: a cell with contents blanks from its own
  // start up to here, which cuts any spill reaching over it.
  size_t laid_end = 0;
  const int32_t origin = starts[static_cast<size_t>(lead)];
  const RangeRef span{static_cast<int16_t>(lead), static_cast<int16_t>(row),
                      static_cast<int16_t>(last), static_cast<int16_t>(row)};
  store.ForEachInRange(span, [&](CellRef cell, NodeHandle node) {
    const size_t column = static_cast<size_t>(cell.column);
    const int start = starts[column] - origin;
    // Starts never decrease with the column, so no later cell can begin inside the row either.
    if (start >= static_cast<int>(size)) return false;
    const int w = starts[column + 1] - starts[column];
    const BlockHandle record = store.NodeRecord(node);
    // A column of width 0 is passed over before ShowCell, so neither on_cell nor add_picture hears
    // of its cell.
    if (record == 0 || w == 0) return true;
    ShowCell(store, options, cell, record, w, shown);
    const size_t from = static_cast<size_t>(start);
    // Example: a 20-character label laid from 0 in a column of width 9 sets laid_end to 20. A cell
    // with contents starting at 9 then blanks 9 to 19, beyond its own width if need be, so no tail
    // of the label shows up after it.
    if (shown.contents && laid_end > from) {
      std::fill(text.begin() + static_cast<long>(from),
                text.begin() + static_cast<long>(std::min(size, laid_end)), ' ');
    }
    const size_t at = from + static_cast<size_t>(std::max(shown.padding, 0));
    const size_t text_end = std::min(size, at + shown.text.size());
    for (size_t i = at; i < text_end; ++i) text[i] = shown.text[i - at];
    laid_end = std::max(laid_end, text_end);
    // The callback gets shown by reference and the next cell overwrites it, so a callback must
    // copy what it keeps.
    if (on_cell != nullptr) (*on_cell)(LaidCell{cell, record, from, w, text_end, shown});
    return true;
  });
}

std::string BoxCellText(bool up, bool down, bool left, bool right, int width) {
  if (width <= 0) return {};
  const int d = (up ? 8 : 0) + (down ? 4 : 0) + (left ? 2 : 0) + (right ? 1 : 0);
  // The junction takes one column: width 9 splits into 4 + 1 + 4, width 8 into 4 + 1 + 3, and
  // width 1 leaves the junction alone.
  const int left_fill = width / 2;
  const int right_fill = width - left_fill - 1;
  std::string text;
  text.reserve(static_cast<size_t>(width));
  text.append(static_cast<size_t>(left_fill), (kBoxFill[d] & 2) ? static_cast<char>(kLine) : ' ');
  text.push_back(static_cast<char>(kBoxJunction[d]));
  text.append(static_cast<size_t>(right_fill), (kBoxFill[d] & 1) ? static_cast<char>(kLine) : ' ');
  return text;
}

}  // namespace planix
