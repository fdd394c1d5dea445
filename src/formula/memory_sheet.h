// A SheetView over a handful of cells held in ordinary memory, for tests and
// fuzzing: the engine's seam needs no cell store. Every position that is
// referred to gets a node (and a blank cell) as the store would give it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "formula/formula_code.h"
#include "formula/sheet_view.h"

namespace planix {

class MemorySheet final : public SheetView {
 public:
  struct Cell {
    CellKind kind = CellKind::kBlank;
    bool error = false;
    double number = 0;
    std::string text;  // label text without prefix, or a string formula's value
    FormulaCode code;  // formulas
  };

  // The cell at a position, created blank when there is none.
  Cell& At(CellRef cell);
  NodeHandle HandleOf(CellRef cell);

  NodeHandle NodeForReference(CellRef cell) override;
  std::optional<CellRef> PositionOf(NodeHandle node) override;
  NodeHandle FindNode(CellRef cell) override;
  CellReading Read(NodeHandle node) override;
  bool ForEachInRange(RangeRef range, const std::function<bool(CellRef, NodeHandle)>& f) override;
  bool FormulaCodeOf(NodeHandle node, FormulaCode& code) override;
  void StoreResult(NodeHandle node, const EvalValue& value) override;

 private:
  static uint32_t Key(CellRef c) {
    return static_cast<uint32_t>(c.row) << 8 | static_cast<uint32_t>(c.column);
  }
  // Handles look like the store's: page << 16 | slot 1..64.
  static NodeHandle HandleFor(size_t index) {
    return static_cast<NodeHandle>(((index / 64) << 16) | (index % 64 + 1));
  }
  static size_t IndexOf(NodeHandle h) { return (h >> 16) * 64 + (h & 0xFFFF) - 1; }
  Cell* CellOf(NodeHandle node);

  std::map<uint32_t, size_t> by_position_;  // row-major order
  std::vector<CellRef> positions_;
  std::vector<Cell> cells_;
};

}  // namespace planix
