// Recalculation in dependency order.
//
// A pass walks the dependents lists depth first from its start cell(s).
// Entering a cell marks it visited and takes its dependents one by one in
// list order; a cell met again while visited is finished at once, which is
// where a cycle is cut. Finishing a cell (all its dependents done) appends
// it to the evaluation list, once. The list is then evaluated from its last
// entry back to its first, so every formula comes after all the formulas it
// depends on within the pass, and the start cell first.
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
#include <vector>

#include "formula/evaluator.h"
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

  Recalculator(CellStore& store, Evaluator& evaluator, ErrorState& errors)
      : store_(store), evaluator_(evaluator), errors_(errors) {}

  // The cell and everything that depends on it, directly or not.
  void RecalcFrom(NodeHandle start);
  // Every cell of the range (row-major, existing cells) and its dependents.
  void RecalcRange(RangeRef range);
  // The used area.
  void RecalcAll();

  RecalcLimits& limits() { return limits_; }
  RecalcHooks& hooks() { return hooks_; }
  // The last pass stopped early ("Calc Stack Exceeded"); the formulas it did
  // not reach keep their values until the next pass reaches them.
  bool overflowed() const { return overflow_; }
  // Formulas evaluated by the last pass.
  size_t evaluated() const { return evaluated_; }

 private:
  struct Frame {
    NodeHandle node = 0;
    uint32_t next = 0;  // the next link to take, or kSingle for the inline dependent
  };
  static constexpr uint32_t kSingle = 0xFFFFFFFFu;

  static size_t IndexOf(NodeHandle node) {
    return (node >> 16) * MemoryManager::kSlotsPerNodePage + (node & 0xFFFFu) - 1;
  }
  bool Valid(NodeHandle node) const { return node != 0 && store_.memory().IsNodeAllocated(node); }
  void BeginPass();
  void Traverse(NodeHandle start);
  bool Enter(NodeHandle node);
  void Finish(NodeHandle node);
  void EvaluateList();

  CellStore& store_;
  Evaluator& evaluator_;
  ErrorState& errors_;
  RecalcLimits limits_;
  RecalcHooks hooks_;
  uint32_t pass_ = 0;
  struct Marks {
    uint32_t visited = 0;  // the pass that visited the node
    uint32_t queued = 0;   // the pass that listed it
  };
  std::vector<Marks> marks_;  // by node index
  std::vector<Frame> stack_;
  std::vector<NodeHandle> list_;
  bool overflow_ = false;
  size_t evaluated_ = 0;
};

}  // namespace planix
