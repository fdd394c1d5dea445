// What the formula engine needs from the worksheet: the narrow seam between
// the compiler, renderer and evaluator and the cell store. StoreSheet
// (store_sheet.h) implements it over CellStore; tests may use a few cells of
// their own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/cell_record.h"
#include "store/cell_ref.h"
#include "store/memory_manager.h"

namespace planix {

class CellStore;
class FormulaCode;

// The value of a slot or a formula result.
enum class ValueType : uint8_t {
  kNumber = 1,
  kString = 2,
  kNoCell = 3,  // a reference to a position without a cell (always an error)
};

struct EvalValue {
  ValueType type = ValueType::kNumber;
  bool error = false;
  double number = 0;  // 0 for strings and errors
  std::string text;   // strings only

  static EvalValue Number(double v) { return {ValueType::kNumber, false, v, {}}; }
  static EvalValue Text(std::string_view t) {
    return {ValueType::kString, false, 0, std::string(t)};
  }
  static EvalValue Error() { return {ValueType::kNumber, true, 0, {}}; }
  bool is_string() const { return type == ValueType::kString; }
  friend bool operator==(const EvalValue&, const EvalValue&) = default;
};

// One cell as a formula sees it.
struct CellReading {
  bool exists = false;  // the node has a record
  CellKind kind = CellKind::kBlank;
  bool error = false;  // a formula whose current value is ERR
  double number = 0;   // numeric kinds (0 for an error)
  // A label's text without its prefix, a string formula's string. Valid
  // until the next call on the view.
  std::string_view text;
};

class SheetView {
 public:
  virtual ~SheetView() = default;

  // Compiling: the node for a reference to a position, creating a blank
  // placeholder cell there when the position is empty; 0 when none can be
  // had (the store has set the error state).
  virtual NodeHandle NodeForReference(CellRef cell) = 0;
  // The position of a node (its column, its record's row); nullopt for
  // handle 0, a handle that names no node, or a node without a record.
  virtual std::optional<CellRef> PositionOf(NodeHandle node) = 0;
  // The node at a position, or 0; creates nothing.
  virtual NodeHandle FindNode(CellRef cell) = 0;

  virtual CellReading Read(NodeHandle node) = 0;
  // Existing cells of a range (corners in any order) in row-major order;
  // f returns false to stop. Returns false when stopped.
  virtual bool ForEachInRange(RangeRef range,
                              const std::function<bool(CellRef, NodeHandle)>& f) = 0;

  // The values of the cells of a numeric kind in a range, row by row,
  // appended to `out`; labels, string formulas and blanks are skipped. False
  // (and the walk stops) at a formula whose value is ERR. The aggregates'
  // hot path: views may do it without a call per cell.
  virtual bool ReadNumbers(RangeRef range, std::vector<double>& out) {
    bool ok = true;
    ForEachInRange(range, [&](CellRef, NodeHandle node) {
      CellReading c = Read(node);
      if (!c.exists || !IsNumericKind(c.kind)) return true;
      if (c.error) return ok = false;
      out.push_back(c.number);
      return true;
    });
    return ok;
  }

  // A formula cell's code, copied; false when the node holds no formula or
  // its code still awaits linking after a file load.
  virtual bool FormulaCodeOf(NodeHandle node, FormulaCode& code) = 0;
  // A formula cell's code where the view keeps it (the counted string, byte
  // 0 = n, n + 1 bytes), valid until the sheet changes; null when the node
  // holds no runnable formula or the view keeps no code in place (then
  // FormulaCodeOf gives a copy).
  virtual const uint8_t* FormulaCodeBytes(NodeHandle) { return nullptr; }
  // Stores an evaluation result into a formula cell: a string (without
  // error) makes it a StringFormula, anything else a NumberFormula; an
  // error is the value 0 with the error bit.
  virtual void StoreResult(NodeHandle node, const EvalValue& value) = 0;

  // The store behind the view, for functions that need more of it; null
  // for views that have none.
  virtual CellStore* store() { return nullptr; }
};

}  // namespace planix
