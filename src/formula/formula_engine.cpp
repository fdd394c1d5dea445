#include "formula/formula_engine.h"

namespace planix {

FormulaEngine::FormulaEngine(CellStore& store, ErrorState& errors)
    : store_(store),
      errors_(errors),
      sheet_(store),
      evaluator_(table_, settings_, sheet_),
      dependencies_(store, table_, errors),
      recalculator_(store, evaluator_, dependencies_, errors) {
  store_.set_replace_hook(
      [this](NodeHandle node, BlockHandle old_record) { return OnReplace(node, old_record); });
}

FormulaEngine::~FormulaEngine() {
  store_.set_replace_hook(nullptr);
}

// The old record is about to go: its formula no longer refers to anything.
bool FormulaEngine::OnReplace(NodeHandle node, BlockHandle old_record) {
  KindByte kb = store_.KindByteOf(old_record);
  if (IsFormulaKind(KindOf(kb)) && (kb & kKindFileFormBit) == 0) {
    dependencies_.RemoveForCode(node, FormulaCode::FromBytes(store_.FormulaCodeOf(old_record)));
  }
  return true;
}

CompileResult FormulaEngine::Compile(std::string_view text) {
  const CellRef extent = store_.used_extent();
  Compiler compiler(table_, settings_, sheet_);
  CompileResult r = compiler.Compile(text);
  if (!r.ok()) {
    // No code holds the placeholders of a text that did not compile: they
    // go, so a failed entry (a typing error, or no memory for the next cell)
    // keeps nothing, and the used extent is back where it was.
    bool all_released = true;
    for (CellRef cell : r.placeholders) {
      all_released = store_.ReleasePlaceholder(cell, kDefaultFormat) && all_released;
    }
    if (all_released) store_.set_used_extent(extent);
    r.placeholders.clear();
    errors_.Fail("");
  }
  return r;
}

std::string FormulaEngine::Render(const FormulaCode& code, bool show_names) {
  Renderer renderer(table_, settings_, sheet_);
  return renderer.Render(code, show_names);
}

StoreResult FormulaEngine::StoreFormula(CellRef cell, const FormulaCode& code, int format) {
  StoreResult r = store_.StoreFormula(cell, code.bytes(), FormulaInit{}, format);
  if (r.ok()) dependencies_.Add(r.node);
  return r;
}

StoreResult FormulaEngine::EnterFormula(CellRef cell, std::string_view text, int format) {
  CompileResult c = Compile(text);
  if (!c.ok()) return StoreResult{StoreStatus::kInvalid, 0, 0};
  StoreResult r = StoreFormula(cell, c.code, format);
  if (r.ok()) AfterEntry(r.node);
  return r;
}

StoreResult FormulaEngine::StoreNumber(CellRef cell, double value, int format) {
  StoreResult r = store_.StoreNumber(cell, value, format);
  if (r.ok()) AfterEntry(r.node);
  return r;
}

void FormulaEngine::AfterEntry(NodeHandle node) {
  BlockHandle rec = node != 0 ? store_.NodeRecord(node) : 0;
  if (rec == 0) return;
  bool has_dependents = dependencies_.HasDependents(node);
  if (manual_ || !has_dependents) {
    evaluator_.EvaluateCell(node);
    if (has_dependents) needs_recalc_ = true;
    return;
  }
  RecalcFrom(node);
}

void FormulaEngine::InvalidateReferencesTo(NodeHandle cell) {
  // Formulas whose ranges merely hold the position lose a cell: they are
  // recalculated.
  std::vector<NodeHandle> holding;
  const CellRef place = store_.NodePosition(cell);
  if (place.IsValid()) holding = dependencies_.RangeDependents(place);
  for (NodeHandle formula : dependencies_.DetachDependents(cell)) {
    BlockHandle rec = store_.NodeRecord(formula);
    if (rec == 0 || !IsFormulaKind(store_.KindOfRecord(rec))) continue;
    FormulaCode code = FormulaCode::FromBytes(store_.FormulaCodeOf(rec));
    // Every edge goes and the remaining valid references come back, so a
    // range that loses a corner leaves the lists of its interior too.
    dependencies_.RemoveForCode(formula, code);
    ForEachReference(code, table_, [&](int at) {
      if (ReadReference(code.data() + at).node == cell) WriteU32(code.data() + at, 0);
    });
    store_.WriteFormulaCode(rec, code.bytes());
    store_.SetKindByte(rec, store_.KindByteOf(rec) | kKindErrorBit);
    dependencies_.Add(formula);
    RecalcFrom(formula);
  }
  for (NodeHandle formula : holding) RecalcFrom(formula);
}

void FormulaEngine::RecalcFrom(NodeHandle node) {
  recalculator_.RecalcFrom(node);
  if (recalculator_.overflowed()) needs_recalc_ = true;
}

void FormulaEngine::RecalcRange(RangeRef range) {
  recalculator_.RecalcRange(range);
  if (recalculator_.overflowed()) needs_recalc_ = true;
}

void FormulaEngine::Recalculate() {
  recalculator_.RecalcAll();
  needs_recalc_ = recalculator_.overflowed();
}

EvalValue FormulaEngine::EvaluateText(std::string_view text) {
  CompileResult c = Compile(text);
  if (!c.ok()) return EvalValue::Error();
  return EvaluateCode(c.code);
}

EvalValue FormulaEngine::EvaluateCode(const FormulaCode& code) {
  EvalValue v = evaluator_.EvaluateCode(code);
  if (v.error) errors_.Fail("");
  return v;
}

void FormulaEngine::ClearSheet() {
  store_.Clear();
  dependencies_.Reset();
  needs_recalc_ = false;
}

}  // namespace planix
