// Selection and lookup: @CASE, @INDEX, @COLS, @ROWS, @VTABLE, @HTABLE,
// @VTERP, @HTERP.
#include "formula/fn_cells.h"
#include "formula/fn_lookup.h"
#include "formula/function_call.h"
#include "formula/function_descriptor.h"

namespace planix {
namespace {

// The int(n)-th of the values; ERR when int(n) is not 1..k. Only the chosen
// value's error passes on.
void Case(FunctionCall& call) {
  int n = static_cast<int>(call.number(0));
  if (n < 1 || n >= call.count()) return call.SetError();
  call.SetValue(call.arg(n));
}

void Cols(FunctionCall& call) {
  const RangeRef& r = call.range(0);
  call.SetNumber(r.last_column - r.first_column + 1);
}

void Rows(FunctionCall& call) {
  const RangeRef& r = call.range(0);
  call.SetNumber(r.last_row - r.first_row + 1);
}

// The cell column - 1 and row - 1 away from the range's top-left corner,
// inside the range or not: a number or a formula its value, a string
// formula its text, a label its text without prefix, a blank or a missing
// cell 0.
void Index(FunctionCall& call) {
  const RangeRef& r = call.range(0);
  CellRef cell{static_cast<int16_t>(r.first_column + static_cast<int>(call.number(1)) - 1),
               static_cast<int16_t>(r.first_row + static_cast<int>(call.number(2)) - 1)};
  if (!cell.IsValid()) return call.SetError();
  SheetView& sheet = call.sheet();
  NodeHandle node = sheet.FindNode(cell);
  if (node == 0) return call.SetNumber(0);
  CellReading c = sheet.Read(node);
  if (!c.exists || c.kind == CellKind::kBlank) return call.SetNumber(0);
  if (c.error) return call.SetError();
  if (IsNumericKind(c.kind)) return call.SetNumber(c.number);
  call.SetText(c.text);
}

// One table: its keys run down the first column (vertical) or along the
// first row, and `offset` steps across (vertical) or down from a key.
struct Table {
  RangeRef range;
  bool vertical = true;

  int key_count() const {
    return vertical ? range.last_row - range.first_row + 1
                    : range.last_column - range.first_column + 1;
  }
  int width() const {
    return vertical ? range.last_column - range.first_column + 1
                    : range.last_row - range.first_row + 1;
  }
  CellRef At(int key, int offset) const {
    if (vertical) {
      return CellRef{static_cast<int16_t>(range.first_column + offset),
                     static_cast<int16_t>(range.first_row + key)};
    }
    return CellRef{static_cast<int16_t>(range.first_column + key),
                   static_cast<int16_t>(range.first_row + offset)};
  }
};

LookupKey ReadKey(SheetView& sheet, CellRef cell) {
  LookupKey k;
  NodeHandle node = sheet.FindNode(cell);
  if (node == 0) return k;
  CellReading c = sheet.Read(node);
  if (!c.exists || c.error) return k;
  if (IsNumericKind(c.kind)) {
    k.kind = LookupKey::Kind::kNumber;
    k.number = c.number;
  } else if (IsTextKind(c.kind)) {
    k.kind = LookupKey::Kind::kText;
    k.text = std::string(c.text);
  }
  return k;
}

std::optional<int> Match(FunctionCall& call, const Table& t, const FunctionArg& x) {
  SheetView& sheet = call.sheet();
  auto read = [&](int i) { return ReadKey(sheet, t.At(i, 0)); };
  if (x.is_string()) return MatchText(x.text, t.key_count(), read);
  return MatchNumber(x.number, t.key_count(), read);
}

template <bool kVertical>
void TableLookup(FunctionCall& call) {
  Table t{call.range(1), kVertical};
  const int offset = static_cast<int>(call.number(2));
  if (offset < 0 || offset >= t.width()) return call.SetError();
  std::optional<int> key = Match(call, t, call.arg(0));
  if (!key) return call.SetError();
  SetResult(call, CellValueAt(call.sheet(), t.At(*key, offset)));
}

// A number at a table position: numeric cells their value, text and blanks
// 0; ERR for an ERR formula or no cell.
std::optional<double> NumberAt(SheetView& sheet, CellRef cell) {
  EvalValue v = CellValueAt(sheet, cell);
  if (v.error) return std::nullopt;
  return v.number;
}

// The line through the matching key and the next (the one before, when the
// match is the last key) at x; it extrapolates beyond the last pair. A
// one-key table has no second point and is ERR.
template <bool kVertical>
void TableInterpolate(FunctionCall& call) {
  if (call.arg(0).is_string()) return call.SetError();
  Table t{call.range(1), kVertical};
  const int offset = static_cast<int>(call.number(2));
  if (offset < 0 || offset >= t.width() || t.key_count() < 2) return call.SetError();
  const double x = call.number(0);
  std::optional<int> key = Match(call, t, call.arg(0));
  if (!key) return call.SetError();
  int other = *key + 1 < t.key_count() ? *key + 1 : *key - 1;
  SheetView& sheet = call.sheet();
  LookupKey k1 = ReadKey(sheet, t.At(*key, 0));
  LookupKey k2 = ReadKey(sheet, t.At(other, 0));
  if (k2.kind != LookupKey::Kind::kNumber) return call.SetError();
  std::optional<double> y1 = NumberAt(sheet, t.At(*key, offset));
  std::optional<double> y2 = NumberAt(sheet, t.At(other, offset));
  if (!y1 || !y2) return call.SetError();
  call.SetNumber(Interpolate(x, k1.number, *y1, k2.number, *y2));
}

constexpr uint8_t kLookupVar = 255;

constexpr FunctionDescriptor kLookup[] = {
    {"CASE", 48, 1, kLookupVar, "ie", Case},
    {"VTABLE", 85, 3, 3, "vri", TableLookup<true>},
    {"HTABLE", 90, 3, 3, "vri", TableLookup<false>},
    {"HTERP", 124, 3, 3, "nri", TableInterpolate<false>},
    {"VTERP", 125, 3, 3, "nri", TableInterpolate<true>},
    {"INDEX", 98, 3, 3, "rii", Index},
    {"COLS", 99, 1, 1, "r", Cols},
    {"ROWS", 100, 1, 1, "r", Rows},
};

}  // namespace

std::span<const FunctionDescriptor> LookupFunctions() {
  return kLookup;
}

}  // namespace planix
