// The formula engine as the upper layers use it: compiling a text for a
// cell, storing formulas through the cell store with their dependencies,
// evaluating, recalculating, and evaluating formula text that belongs to no
// cell. One engine serves one CellStore; it installs the store's
// ReplaceHook, so a replaced or erased formula leaves the dependents lists
// of the cells it referred to.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "formula/compiler.h"
#include "formula/dependencies.h"
#include "formula/evaluator.h"
#include "formula/formula_settings.h"
#include "formula/opcode_table.h"
#include "formula/recalc.h"
#include "formula/renderer.h"
#include "formula/store_sheet.h"
#include "store/cell_store.h"
#include "store/error_state.h"

namespace planix {

class FormulaEngine {
 public:
  FormulaEngine(CellStore& store, ErrorState& errors);
  ~FormulaEngine();
  FormulaEngine(const FormulaEngine&) = delete;
  FormulaEngine& operator=(const FormulaEngine&) = delete;

  OpcodeTable& opcodes() { return table_; }
  FormulaSettings& settings() { return settings_; }
  SheetView& sheet() { return sheet_; }
  CellStore& store() { return store_; }
  Evaluator& evaluator() { return evaluator_; }
  Dependencies& dependencies() { return dependencies_; }
  Recalculator& recalculator() { return recalculator_; }

  // --- Modes --------------------------------------------------------------------

  // Manual recalculation: an entry evaluates only its own cell.
  bool manual() const { return manual_; }
  void set_manual(bool on) { manual_ = on; }
  // "/NR": manual recalculation that the mode command may not change, and
  // ranges entered by their corners only.
  void FixManualByNoRecalc() {
    manual_ = true;
    manual_fixed_ = true;
    dependencies_.set_range_interior(false);
  }
  bool manual_fixed() const { return manual_fixed_; }
  // Cells changed without their dependents being recalculated (manual
  // mode, or a pass that stopped early) since the last full recalculation.
  bool needs_recalc() const { return needs_recalc_; }

  // --- Text and code ---------------------------------------------------------------

  // Compiles a formula text; on failure the error flag is set, the result
  // says what and where, and the placeholders the compile made are gone
  // again (kNoCell: memory ran out; the out-of-memory flag is set).
  CompileResult Compile(std::string_view text);
  // show_names: false for the text a cell's edit line starts from.
  std::string Render(const FormulaCode& code, bool show_names = true);

  // --- Cells --------------------------------------------------------------------------

  // Stores code as the cell's formula and enters its dependencies; no
  // evaluation (AfterEntry does that).
  StoreResult StoreFormula(CellRef cell, const FormulaCode& code,
                           int format = CellStore::kKeepFormat);
  // Compiles, stores and evaluates a typed formula as cell entry does. The
  // cell is unchanged when the text does not compile (error flag set).
  StoreResult EnterFormula(CellRef cell, std::string_view text,
                           int format = CellStore::kKeepFormat);
  // After a value was stored at a cell by entry or a command: in manual
  // mode, or when nothing depends on the cell, only the cell itself is
  // evaluated; otherwise it and its dependents are recalculated.
  void AfterEntry(NodeHandle node);
  // The same for a number stored at a cell.
  StoreResult StoreNumber(CellRef cell, double value, int format = CellStore::kKeepFormat);

  bool AddDependencies(NodeHandle formula) { return dependencies_.Add(formula); }
  // Whether any formula depends on the cell: through its dependents list or
  // a range that holds it.
  bool HasDependents(NodeHandle cell) { return dependencies_.HasDependents(cell); }
  // Before a cell position is deleted: every formula that refers to it has
  // those references replaced by invalid ones (written ERR), its error bit
  // set, and is recalculated with its dependents. The position's dependents
  // list is left empty.
  void InvalidateReferencesTo(NodeHandle cell);
  void RemoveDependencies(NodeHandle formula) { dependencies_.Remove(formula); }

  // --- Recalculation ------------------------------------------------------------------

  // The recalculation key and command: every cell of the used area.
  void Recalculate();
  void RecalcRange(RangeRef range);
  void RecalcFrom(NodeHandle node);

  // --- Standalone evaluation -------------------------------------------------------------

  // Evaluates formula text that belongs to no cell (prompts, macro
  // arguments, criteria). Re-entrant up to the evaluator's nesting limit.
  // A text that does not compile, and an ERR result, leave the error flag set.
  EvalValue EvaluateText(std::string_view text);
  EvalValue EvaluateCode(const FormulaCode& code);

  // --- Sheet ------------------------------------------------------------------------------

  // Clears the sheet (CellStore::Clear) and the engine's view of it. Clear
  // the sheet only this way.
  void ClearSheet();

 private:
  bool OnReplace(NodeHandle node, BlockHandle old_record);

  CellStore& store_;
  ErrorState& errors_;
  OpcodeTable table_;
  FormulaSettings settings_;
  StoreSheet sheet_;
  Evaluator evaluator_;
  Dependencies dependencies_;
  Recalculator recalculator_;
  bool manual_ = false;
  bool manual_fixed_ = false;
  bool needs_recalc_ = false;
};

}  // namespace planix
