// Recalculation in dependency order.
//
// A pass walks the dependents depth first from its start cell(s). Entering
// a cell marks it visited and takes its dependents one by one: its list in
// order, then the formulas whose ranges hold it (Dependencies). A cell met
// again while visited is finished at once, which is where a cycle is cut.
// Finishing a cell (all its dependents done) appends it to the evaluation
// list, once. The list is then evaluated from its last entry back to its
// first, so every formula comes after all the formulas it depends on within
// the pass, and the start cell first.
//
// Recalculating everything needs no walk from every cell: it evaluates
// every formula once, each after the formulas it refers to (cells, and the
// formulas inside its ranges), found by a walk over what each formula
// refers to. That order is kept and used again until a formula, a
// reference or the cells' places change (the generations of Dependencies
// and CellStore). A cycle is cut where that walk meets a formula it is
// still inside.
//
// Marks are per pass: a cell is visited or queued when its mark equals the
// pass number, so nothing is left marked when a pass stops early. Stack and
// list hold node handles and grow as needed: a pass enters each cell once,
// so they never outgrow the sheet. Optional limits (RecalcLimits) stand for
// a fixed calculation area; passing one stops the pass from going deeper,
// keeps the formulas already listed, and reports "Calc Stack Exceeded".
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "formula/dependencies.h"
#include "formula/evaluator.h"
#include "platform/large_buffer.h"
#include "store/cell_store.h"
#include "store/error_state.h"

namespace planix {

struct RecalcLimits {
  size_t max_depth = 0;     // traversal stack entries; 0: no limit
  size_t max_formulas = 0;  // evaluation list entries; 0: no limit
};

struct RecalcHooks {
  // Called with true before a pass and false after it: the place to show
  // and remove " CALC ! ".
  std::function<void(bool running)> busy;
  // A full recalculation shows the address of every 64th start cell.
  std::function<void(CellRef cell)> progress;
};

class Recalculator {
 public:
  static constexpr char kStackExceeded[] = "Calc Stack Exceeded";

  Recalculator(CellStore& store, Evaluator& evaluator, Dependencies& dependencies,
               ErrorState& errors)
      : store_(store), evaluator_(evaluator), dependencies_(dependencies), errors_(errors) {}

  // The cell and everything that depends on it, directly or not.
  void RecalcFrom(NodeHandle start);
  // Every cell of the range (row-major, existing cells) and its dependents.
  void RecalcRange(RangeRef range);
  // The used area.
  void RecalcAll();
  // An evaluation order worked out elsewhere: every formula of the sheet,
  // each after the formulas it refers to (a load whose formulas each came
  // after everything they refer to). RecalcAll uses it as its own until a
  // formula, a reference or the cells' places change.
  void AdoptOrder(std::span<const NodeHandle> order);

  RecalcLimits& limits() { return limits_; }
  RecalcHooks& hooks() { return hooks_; }
  // The last pass stopped early ("Calc Stack Exceeded"); the formulas it did
  // not reach keep their values until the next pass reaches them.
  bool overflowed() const { return overflow_; }
  // Formulas evaluated by the last pass.
  size_t evaluated() const { return evaluated_; }
  // Whether the last RecalcAll() used the order kept from before.
  bool reused_order() const { return reused_order_; }

 private:
  struct Frame {
    NodeHandle node = 0;
    uint32_t next = 0;  // the next link to take, or kSingle for the inline dependent
    uint32_t range_next = 0;  // range dependents: [range_next, range_end) of pending_
    uint32_t range_end = 0;
    uint32_t range_begin = 0;
  };
  static constexpr uint32_t kSingle = 0xFFFFFFFFu;

  static size_t IndexOf(NodeHandle node) {
    return MemoryManager::NodeSlotIndex(node);
  }
  bool Valid(NodeHandle node) const { return node != 0 && store_.memory().IsNodeAllocated(node); }
  void BeginPass();
  // `at`: the start's position when it has no record (a freed cell).
  void Traverse(NodeHandle start, CellRef at = CellRef{-1, -1});
  bool Enter(NodeHandle node, CellRef at = CellRef{-1, -1});
  void Finish(NodeHandle node);
  void EvaluateList();
  bool OrderIsCurrent() const {
    return order_valid_ && order_dependencies_ == dependencies_.generation() &&
           order_layout_ == store_.layout_generation();
  }
  void BuildOrder();
  // The formulas a formula refers to, appended to pending_ (cycle and
  // finished ones left out later).
  void Precedents(NodeHandle formula);

  CellStore& store_;
  Evaluator& evaluator_;
  Dependencies& dependencies_;
  ErrorState& errors_;
  RecalcLimits limits_;
  RecalcHooks hooks_;
  uint32_t pass_ = 0;
  struct Marks {
    uint32_t visited = 0;  // the pass that visited the node
    uint32_t queued = 0;   // the pass that listed it
  };
  LargeVector<Marks> marks_;  // by node index
  std::vector<Frame> stack_;
  std::vector<NodeHandle> list_;
  std::vector<NodeHandle> pending_;
  bool overflow_ = false;
  size_t evaluated_ = 0;
  bool reused_order_ = false;

  // The full order: every formula, each after what it refers to.
  LargeVector<NodeHandle> order_;
  bool order_valid_ = false;
  uint64_t order_dependencies_ = 0;
  uint64_t order_layout_ = 0;
  // While building it: the formula cells in row-major order, and the same
  // per column as (row, node) by row, made when a range is first met.
  LargeVector<NodeHandle> formulas_;
  std::vector<std::vector<std::pair<int, NodeHandle>>> formula_columns_;
  void SortFormulasByColumn();
};

}  // namespace planix
