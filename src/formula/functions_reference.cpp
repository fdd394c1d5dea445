// Reference and cell functions: @S, @N, @@, @CELL, @CELLPT, @LINK, and the
// user-function call (opcode 255: "@", a range name, arguments).
#include <vector>

#include "formula/fn_cells.h"
#include "formula/fn_environment.h"
#include "formula/function_call.h"
#include "formula/function_descriptor.h"
#include "formula/renderer.h"
#include "store/cell_store.h"
#include "store/display_format.h"
#include "store/number_text.h"

namespace planix {
namespace {

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The text of the range's first cell, or the empty text when it holds no
// string.
void S(FunctionCall& call) {
  SheetView& sheet = call.sheet();
  NodeHandle node = sheet.FindNode(call.range(0).First());
  if (node == 0) return call.SetText("");
  CellReading c = sheet.Read(node);
  if (c.exists && c.error) return call.SetError();
  call.SetText(c.exists && IsTextKind(c.kind) ? c.text : std::string_view());
}

// The number of the range's first cell, 0 when it holds none.
void N(FunctionCall& call) {
  SheetView& sheet = call.sheet();
  NodeHandle node = sheet.FindNode(call.range(0).First());
  if (node == 0) return call.SetNumber(0);
  CellReading c = sheet.Read(node);
  if (c.exists && c.error) return call.SetError();
  call.SetNumber(c.exists && IsNumericKind(c.kind) ? c.number : 0);
}

// @@(text): the text upper-cased is one cell address; the result is that
// cell's value as a reference to it reads (ERR where there is no cell).
void Indirect(FunctionCall& call) {
  ParsedAddress a =
      ParseCellAddress(UpperCase(call.text(0)), call.evaluator().settings().page_length);
  if (a.status != AddressStatus::kOk) return call.SetError();
  SetResult(call, CellValueAt(call.sheet(), a.cell));
}

// The edit text of a cell: a number as its read-back text, a label with its
// prefix, a formula as its text without range names; empty for a blank or
// a missing cell.
std::string EditText(FunctionCall& call, CellStore& store, NodeHandle node, BlockHandle rec) {
  if (rec == 0) return {};
  const FormulaSettings& settings = call.evaluator().settings();
  switch (store.KindOfRecord(rec)) {
    case CellKind::kLabel:
      return std::string(store.LabelText(rec));
    case CellKind::kRealNumber:
    case CellKind::kIntegerNumber:
      return ReadBackText(store.ValueOf(rec), settings.chars.decimal_char());
    case CellKind::kNumberFormula:
    case CellKind::kStringFormula: {
      FormulaCode code;
      if (!call.sheet().FormulaCodeOf(node, code)) return {};
      Renderer renderer(call.evaluator().table(), settings, call.sheet());
      return renderer.Render(code, false);
    }
    case CellKind::kBlank:
      break;
  }
  return {};
}

// The attribute's first three letters, upper-cased, name one of
// ADDress ROW COLumn CONtents TYPe PREfix WIDth FORmat; anything else is 0.
void CellInfo(FunctionCall& call, std::string_view attribute, CellRef cell) {
  static constexpr std::string_view kAttributes = "ADDROWCOLCONTYPPREWIDFOR";
  CellStore* store = call.sheet().store();
  if (store == nullptr || !cell.IsValid()) return call.SetError();
  std::string key = UpperCase(attribute.substr(0, 3));
  int which = -1;
  for (size_t i = 0; key.size() == 3 && i < kAttributes.size(); i += 3) {
    if (kAttributes.substr(i, 3) == key) which = static_cast<int>(i / 3);
  }
  NodeHandle node = store->FindNode(cell);
  BlockHandle rec = node != 0 ? store->NodeRecord(node) : 0;
  switch (which) {
    case 0:
      return call.SetText(
          CellAddressText(cell, false, false, call.evaluator().settings().page_length));
    case 1:
      return call.SetNumber(cell.row + 1);
    case 2:
      return call.SetNumber(cell.column + 1);
    case 3:
      return call.SetText(EditText(call, *store, node, rec));
    case 4:
      return call.SetNumber(rec == 0 ? 6 : (store->KindByteOf(rec) & 0x0F));
    case 5:
      return call.SetText(std::string_view(EditText(call, *store, node, rec)).substr(0, 1));
    case 6:
      return call.SetNumber(store->column_widths().Width(cell.column));
    case 7:
      return call.SetText(ShortFormatCode(rec == 0 ? kDefaultFormat : store->FormatOf(rec)));
    default:
      return call.SetNumber(0);
  }
}

void Cell(FunctionCall& call) {
  CellInfo(call, call.text(0), call.range(1).First());
}

void CellPointer(FunctionCall& call) {
  const FormulaSettings& settings = call.evaluator().settings();
  if (!settings.cursor) return call.SetError();
  CellInfo(call, call.text(0), settings.cursor());
}

// @LINK("FILE>ADDRESS"): at most 80 characters, a file name, ">", and one
// address (page letters and ":" allowed). The link store answers with the
// fetched value; "N/A" until a value has been fetched.
void Link(FunctionCall& call) {
  static constexpr size_t kMaxLinkText = 80;
  std::string_view text = call.text(0);
  size_t gt = text.find('>');
  if (text.size() > kMaxLinkText || gt == std::string_view::npos || gt == 0) {
    return call.SetError();
  }
  ParsedAddress a =
      ParseCellAddress(UpperCase(text.substr(gt + 1)), call.evaluator().settings().page_length);
  if (a.status != AddressStatus::kOk) return call.SetError();
  const FunctionEnvironment& env = call.evaluator().functions();
  std::optional<EvalValue> v;
  if (env.link) v = env.link(UpperCase(text.substr(0, gt)), a.cell);
  if (!v) return call.SetText("N/A");
  SetResult(call, *v);
}

constexpr FunctionDescriptor kReference[] = {
    {"S", 111, 1, 1, "r", S},
    {"N", 112, 1, 1, "r", N},
    {"@", 115, 1, 1, "s", Indirect},
    {"CELL", 108, 2, 2, "sr", Cell},
    {"CELLPT", 79, 1, 1, "s", CellPointer},
    {"LINK", 123, 1, 1, "s", Link},
};

}  // namespace

std::span<const FunctionDescriptor> ReferenceFunctions() {
  return kReference;
}

// A range name called as a function. The arguments are stored as numbers
// into the range's first row, the last argument in its last column and the
// others leftward; then the formula in the range's bottom-left cell is
// evaluated on its own and its value is the result (0 when that cell holds
// no formula). ERR, with nothing stored, for more arguments than the row has
// cells, and when an argument would land on the cell being evaluated or on
// a formula of a user call still running (the function's own formula
// included), which would replace code that is in use. ERR when a store is
// refused (a protected cell) and beyond kMaxUserCallDepth nested calls.
void UserFunctionCall(FunctionCall& call) {
  FunctionEnvironment& env = call.evaluator().functions();
  CellStore* store = call.sheet().store();
  const RangeRef range = call.user_range();
  const int count = call.count();
  if (store == nullptr || !range.IsValid()) return call.SetError();
  if (env.user_call_depth() >= FunctionEnvironment::kMaxUserCallDepth) return call.SetError();
  if (count > range.last_column - range.first_column + 1) return call.SetError();

  SheetView& sheet = call.sheet();
  const CellRef formula_cell{range.first_column, range.last_row};
  const NodeHandle formula_node = sheet.FindNode(formula_cell);
  std::vector<CellRef> targets;
  for (int i = 0; i < count; ++i) {
    CellRef t{static_cast<int16_t>(range.last_column - (count - 1 - i)), range.first_row};
    NodeHandle n = sheet.FindNode(t);
    if (n != 0 &&
        (n == formula_node || env.IsRunningFormula(n) || n == call.evaluator().current_cell())) {
      return call.SetError();
    }
    targets.push_back(t);
  }
  // Refused stores are found before anything is stored, so a refusal
  // leaves every argument cell as it was.
  if (store->protection()) {
    for (CellRef t : targets) {
      BlockHandle rec = store->FindCell(t);
      if (rec != 0 && (store->FormatOf(rec) & kProtectedBit) != 0) return call.SetError();
    }
  }
  for (int i = 0; i < count; ++i) {
    if (!store->StoreNumber(targets[static_cast<size_t>(i)], call.number(i)).ok()) {
      return call.SetError();
    }
  }
  FormulaCode code;
  if (formula_node == 0 || !sheet.FormulaCodeOf(formula_node, code)) return call.SetNumber(0);
  env.EnterUserCall(formula_node);
  EvalValue v = call.evaluator().EvaluateCode(code);
  env.LeaveUserCall();
  SetResult(call, v);
}

}  // namespace planix
