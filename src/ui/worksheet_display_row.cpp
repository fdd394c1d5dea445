#include "ui/worksheet_display_row.h"

#include <algorithm>
#include <array>

#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/number_text.h"

namespace planix {

namespace {

constexpr int kSpillColumns = 3;
constexpr int kSpillLimit = 160;  // the extra columns' widths stay below this
constexpr uint8_t kShade = 0xB1;
constexpr uint8_t kLine = 0xC4;

// Junction character and fill flags (bit 1: left half drawn, bit 0: right
// half) by d = up * 8 + down * 4 + left * 2 + right.
constexpr std::array<uint8_t, 16> kBoxJunction = {0x20, 0xC4, 0xC4, 0xC4, 0xB3, 0xDA, 0xBF, 0xC2,
                                                  0xB3, 0xC0, 0xD9, 0xC1, 0xB3, 0xC3, 0xB4, 0xC5};
constexpr std::array<uint8_t, 16> kBoxFill = {0, 3, 3, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};

uint8_t ResolveFormat(uint8_t format, uint8_t default_format) {
  const uint8_t bits = format & format_byte::kFormatBits;
  return bits == format_byte::kDefault ? (default_format & format_byte::kFormatBits) : bits;
}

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

// What one cell shows and in which attribute.
struct CellLook {
  std::string text;
  int padding = 0;
  uint8_t attr = 0x07;
  bool contents = false;  // blanks its column before its text is laid
};

std::string ErrText(int width, int& padding) {
  if (width >= 4) {
    padding = width - 4;
    return "ERR";
  }
  padding = 0;
  return width == 3 ? std::string("ERR") : std::string(static_cast<size_t>(width), '*');
}

void LookOfCell(const RowRenderContext& ctx, CellRef cell, BlockHandle record, int width,
                CellLook& look) {
  CellStore& store = *ctx.store;
  const KindByte kind_byte = store.KindByteOf(record);
  const CellKind kind = KindOf(kind_byte);
  const uint8_t raw_format = store.FormatOf(record);
  const uint8_t format = ResolveFormat(raw_format, ctx.default_format);
  const bool error = IsFormulaKind(kind) && (kind_byte & kKindErrorBit) != 0;
  const uint8_t value_attr = ctx.colours->Attr(Colour::kValue);
  const InternationalSettings& intl = *ctx.international;

  look.text.clear();
  look.padding = 0;
  look.contents = kind != CellKind::kBlank;
  double value = 0;
  bool negative = false;
  std::optional<uint8_t> value_attribute;

  if (format == format_byte::kHidden) {
    // Shows nothing, but still stops labels spilling in from the left.
  } else if (error) {
    look.text = ErrText(width, look.padding);
  } else {
    switch (kind) {
      case CellKind::kNumberFormula:
      case CellKind::kRealNumber:
      case CellKind::kIntegerNumber: {
        value = store.ValueOf(record);
        if (format == format_byte::kText && kind == CellKind::kNumberFormula && ctx.hooks &&
            ctx.hooks->formula_text) {
          look.text = ctx.hooks->formula_text(cell);
        } else {
          // Text format without the formula's text shows the value as General.
          const uint8_t shown_format =
              format == format_byte::kText ? format_byte::kGeneral : format;
          CellText shown = RenderValue(value, shown_format, width, intl, ctx.render);
          look.text = std::move(shown.text);
          look.padding = shown.padding;
          negative = shown.negative;
          value_attribute = shown.attribute;
        }
        break;
      }
      case CellKind::kStringFormula: {
        if (format == format_byte::kText && ctx.hooks && ctx.hooks->formula_text) {
          look.text = ctx.hooks->formula_text(cell);
        } else {
          CellText shown = LabelCellText(store.TextOf(record), width);
          look.text = std::move(shown.text);
          look.padding = shown.padding;
        }
        break;
      }
      case CellKind::kLabel: {
        if (format == format_byte::kPicture) {
          if (ctx.hooks && ctx.hooks->add_picture) ctx.hooks->add_picture(cell.row, cell.column);
          if (ctx.pictures_as_blank) {
            look.text.assign(static_cast<size_t>(width), ' ');
            break;
          }
        }
        CellText shown = LabelCellText(store.LabelText(record), width);
        look.text = std::move(shown.text);
        look.padding = shown.padding;
        break;
      }
      case CellKind::kBlank: {
        if (format == format_byte::kBox) {
          const uint8_t d = ctx.default_format;
          look.text = BoxCellText(IsBoxBlank(store, cell.column, cell.row - 1, d),
                                  IsBoxBlank(store, cell.column, cell.row + 1, d),
                                  IsBoxBlank(store, cell.column - 1, cell.row, d),
                                  IsBoxBlank(store, cell.column + 1, cell.row, d), width);
          look.contents = true;
        } else if (IsAlternateFixed(format)) {
          look.text.assign(static_cast<size_t>(width), static_cast<char>(kShade));
          look.contents = true;
        } else if (format == format_byte::kPicture) {
          look.text.assign(static_cast<size_t>(width), ' ');
          look.contents = true;
        }
        break;
      }
    }
  }

  // The attribute; later rules override earlier ones.
  uint8_t attr = value_attr;
  if (ctx.highlight_negative && IsNumericKind(kind) && !error && negative) {
    attr = static_cast<uint8_t>((value_attr & 0xF0) | (ctx.colours->Attr(Colour::kNeg) & 0x0F));
  }
  if (IsTextKind(kind)) attr = ctx.colours->Attr(Colour::kLabel);
  if (ctx.hooks && ctx.hooks->trace_mark) {
    const int mark = ctx.hooks->trace_mark(cell);
    if (mark == 1) attr = 14;
    if (mark == 2) attr = 9;
  }
  if (error) attr = static_cast<uint8_t>((value_attr & 0xF0) | 0x0F);
  if (IsAlternateFixed(format)) attr = 0x20;
  if (format == format_byte::kAttribute && value_attribute) attr = *value_attribute;
  if (format == format_byte::kPicture) attr = ctx.picture_colour;
  if (ctx.show_unprotected && (raw_format & kProtectedBit) == 0) {
    attr = ctx.colours->Attr(Colour::kUnPro);
  }
  look.attr = attr;
}

}  // namespace

std::string BoxCellText(bool up, bool down, bool left, bool right, int width) {
  if (width <= 0) return {};
  const int d = (up ? 8 : 0) + (down ? 4 : 0) + (left ? 2 : 0) + (right ? 1 : 0);
  const int left_fill = width / 2;
  const int right_fill = width - left_fill - 1;
  std::string text;
  text.reserve(static_cast<size_t>(width));
  text.append(static_cast<size_t>(left_fill), (kBoxFill[d] & 2) ? static_cast<char>(kLine) : ' ');
  text.push_back(static_cast<char>(kBoxJunction[d]));
  text.append(static_cast<size_t>(right_fill), (kBoxFill[d] & 1) ? static_cast<char>(kLine) : ' ');
  return text;
}

void RenderRow(const RowRenderContext& ctx, int row, int first, int last, int width, bool spill,
               RenderedRow& out) {
  width = std::max(width, 0);
  const ColumnLayout& layout = *ctx.layout;
  const uint8_t value_attr = ctx.colours->Attr(Colour::kValue);
  first = std::clamp(first, 0, kColumnCount - 1);
  last = std::clamp(last, first, kColumnCount - 1);

  int lead = first;
  if (spill) {
    while (lead > 0 && first - lead < kSpillColumns && layout.Span(lead - 1, first) < kSpillLimit) {
      --lead;
    }
  }
  const int extra = layout.Span(lead, first);
  const size_t size = static_cast<size_t>(extra + width);
  out.text.assign(size, ' ');
  out.attrs.assign(size, static_cast<char>(value_attr));

  if (width > 0 && row >= 0 && row < kRowCount) {
    CellStore& store = *ctx.store;
    CellLook look;
    // End of everything laid so far: a cell with contents blanks from its
    // own start up to here, which cuts any spill reaching over it.
    size_t laid_end = 0;
    const RangeRef span{static_cast<int16_t>(lead), static_cast<int16_t>(row),
                        static_cast<int16_t>(last), static_cast<int16_t>(row)};
    store.ForEachInRange(span, [&](CellRef cell, NodeHandle node) {
      const int start = layout.Span(lead, cell.column);
      if (start >= static_cast<int>(size)) return false;
      const int w = layout.Width(cell.column);
      const BlockHandle record = store.NodeRecord(node);
      if (record == 0 || w == 0) return true;
      LookOfCell(ctx, cell, record, w, look);
      const size_t from = static_cast<size_t>(start);
      if (look.contents && laid_end > from) {
        const size_t end = std::min(size, laid_end);
        std::fill(out.text.begin() + static_cast<long>(from),
                  out.text.begin() + static_cast<long>(end), ' ');
        std::fill(out.attrs.begin() + static_cast<long>(from),
                  out.attrs.begin() + static_cast<long>(end), static_cast<char>(value_attr));
      }
      const size_t at = from + static_cast<size_t>(std::max(look.padding, 0));
      const size_t text_end = std::min(size, at + look.text.size());
      for (size_t i = at; i < text_end; ++i) out.text[i] = look.text[i - at];
      laid_end = std::max(laid_end, text_end);
      if (look.attr != value_attr) {
        const size_t end = std::min(size, std::max(from + static_cast<size_t>(w), text_end));
        std::fill(out.attrs.begin() + static_cast<long>(from),
                  out.attrs.begin() + static_cast<long>(end), static_cast<char>(look.attr));
        laid_end = std::max(laid_end, end);
      }
      return true;
    });
  }
  if (extra > 0) {
    out.text.erase(0, static_cast<size_t>(extra));
    out.attrs.erase(0, static_cast<size_t>(extra));
  }
}

}  // namespace planix
