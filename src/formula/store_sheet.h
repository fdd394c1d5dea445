// SheetView over the cell store.
#pragma once

#include "formula/sheet_view.h"
#include "store/cell_store.h"

namespace planix {

class StoreSheet final : public SheetView {
 public:
  explicit StoreSheet(CellStore& store) : store_(store) {}

  // Placeholders made for typed references are blank, protected cells
  // (format 0xFF).
  NodeHandle NodeForReference(CellRef cell) override;
  std::optional<CellRef> PositionOf(NodeHandle node) override;
  NodeHandle FindNode(CellRef cell) override { return store_.FindNode(cell); }
  CellReading Read(NodeHandle node) override;
  bool ForEachInRange(RangeRef range, const std::function<bool(CellRef, NodeHandle)>& f) override {
    return store_.ForEachInRange(range, f);
  }
  bool ReadNumbers(RangeRef range, std::vector<double>& out) override;
  bool FormulaCodeOf(NodeHandle node, FormulaCode& code) override;
  void StoreResult(NodeHandle node, const EvalValue& value) override;
  CellStore* store() override { return &store_; }

 private:
  // Handles come out of formula code; one that names no node is treated as
  // an invalid reference rather than followed.
  BlockHandle RecordOf(NodeHandle node) {
    if (node == 0 || !store_.memory().IsNodeAllocated(node)) return 0;
    return store_.NodeRecord(node);
  }

  CellStore& store_;
  NodeHandle checked_ = 0;  // the node FormulaCodeOf just read
};

}  // namespace planix
