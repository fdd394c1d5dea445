/*
 * Builds one row of a sheet pane as text plus a colour byte per character. RenderRow settles the
 * range of columns, fills the attributes with the value colour and hands the text to LayRowText,
 * whose callback reports each laid cell. AttrOfCell picks that cell's colour and the callback
 * paints it over the same positions. Cells have to arrive from left to right, since a later one
 * repaints what an earlier one ran over.
 */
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

bool IsAlternateFixed(uint8_t format) {
  return format >= 0x08 && format <= 0x0F;
}

// The attribute of a laid cell; later rules override earlier ones.
uint8_t AttrOfCell(const RowRenderContext& ctx, const LaidCell& laid) {
  CellStore& store = *ctx.store;
  const CellKind kind = KindOf(store.KindByteOf(laid.record));
  const uint8_t raw_format = store.FormatOf(laid.record);
  const uint8_t format = ResolveFormat(raw_format, ctx.default_format);
  const uint8_t value_attr = ctx.colours->Attr(Colour::kValue);
  const CellShown& shown = laid.shown;
  uint8_t attr = value_attr;
  if (ctx.highlight_negative && IsNumericKind(kind) && !shown.error && shown.negative &&
      format != format_byte::kHidden) {
    // Only the low nibble, the text colour, comes from the negative colour; the background stays.
    // Value 0x1F and negative 0x4C give 0x1C.
    attr = static_cast<uint8_t>((value_attr & 0xF0) | (ctx.colours->Attr(Colour::kNeg) & 0x0F));
  }
  if (IsTextKind(kind)) attr = ctx.colours->Attr(Colour::kLabel);
  if (ctx.hooks && ctx.hooks->trace_mark) {
    const int mark = ctx.hooks->trace_mark(laid.cell);
    if (mark == 1) attr = 14;
    if (mark == 2) attr = 9;
  }
  if (shown.error) attr = static_cast<uint8_t>((value_attr & 0xF0) | 0x0F);
  if (IsAlternateFixed(format)) attr = 0x20;
  if (format == format_byte::kAttribute && shown.attribute) attr = *shown.attribute;
  if (format == format_byte::kPicture) attr = ctx.picture_colour;
  // The cell's own format byte is tested, not the resolved one, so the pane's default format has
  // no say in protection.
  if (ctx.show_unprotected && (raw_format & kProtectedBit) == 0) {
    attr = ctx.colours->Attr(Colour::kUnPro);
  }
  return attr;
}

}  // namespace

void RenderRow(const RowRenderContext& ctx, int row, int first, int last, int width, bool spill,
               RenderedRow& out) {
  width = std::max(width, 0);
  const ColumnLayout& layout = *ctx.layout;
  const uint8_t value_attr = ctx.colours->Attr(Colour::kValue);
  first = std::clamp(first, 0, kColumnCount - 1);
  last = std::clamp(last, first, kColumnCount - 1);

  // Columns are added one at a time while their total width stays below the limit. With 72-wide
  // columns and first 5, two fit (144) and a third would make 216, so lead becomes 3.
  int lead = first;
  if (spill) {
    while (lead > 0 && first - lead < kSpillColumns && layout.Span(lead - 1, first) < kSpillLimit) {
      --lead;
    }
  }
  const int extra = layout.Span(lead, first);
  const size_t size = static_cast<size_t>(extra + width);
  out.attrs.assign(size, static_cast<char>(value_attr));

  if (width > 0) {
    RowTextOptions options;
    options.international = ctx.international;
    options.default_format = ctx.default_format;
    options.render = ctx.render;
    options.pictures_as_blank = ctx.pictures_as_blank;
    if (ctx.hooks) {
      options.formula_text = &ctx.hooks->formula_text;
      options.add_picture = &ctx.hooks->add_picture;
    }
    // End of everything laid so far, attributes included: a cell with
    // contents gives the value colour back from its start up to here.
    size_t laid_end = 0;
    const std::function<void(const LaidCell&)> on_cell = [&](const LaidCell& laid) {
      if (laid.shown.contents && laid_end > laid.from) {
        std::fill(out.attrs.begin() + static_cast<long>(laid.from),
                  out.attrs.begin() + static_cast<long>(std::min(size, laid_end)),
                  static_cast<char>(value_attr));
      }
      laid_end = std::max(laid_end, laid.text_end);
      const uint8_t attr = AttrOfCell(ctx, laid);
      if (attr != value_attr) {
        // A short text colours its whole column, a long one runs on to its end. For from 9, width
        // 9 and text_end 30 the colour covers 9 to 29, cut at size.
        const size_t end =
            std::min(size, std::max(laid.from + static_cast<size_t>(laid.width), laid.text_end));
        std::fill(out.attrs.begin() + static_cast<long>(laid.from),
                  out.attrs.begin() + static_cast<long>(end), static_cast<char>(attr));
        laid_end = std::max(laid_end, end);
      }
    };
    LayRowText(*ctx.store, options, layout.starts(), row, lead, last, size, out.text, &on_cell);
  } else {
    out.text.assign(size, ' ');
  }
  // The extra columns served only to lay out the text. Both strings lose the same count, so their
  // positions still match and 0 is the left edge of first.
  if (extra > 0) {
    out.text.erase(0, static_cast<size_t>(extra));
    out.attrs.erase(0, static_cast<size_t>(extra));
  }
}

}  // namespace planix
