#include "formula/recalc.h"

namespace planix {

void Recalculator::BeginPass() {
  if (marks_.empty()) {
    marks_.assign(static_cast<size_t>(MemoryManager::kNodePages) * MemoryManager::kSlotsPerNodePage,
                  Marks{});
  }
  if (++pass_ == 0) {  // the pass number wrapped: start the marks afresh
    std::fill(marks_.begin(), marks_.end(), Marks{});
    pass_ = 1;
  }
  stack_.clear();
  list_.clear();
  overflow_ = false;
  evaluated_ = 0;
}

void Recalculator::Finish(NodeHandle node) {
  Marks& m = marks_[IndexOf(node)];
  if (m.queued == pass_) return;
  if (limits_.max_formulas != 0 && list_.size() >= limits_.max_formulas) {
    overflow_ = true;
    return;
  }
  m.queued = pass_;
  // Every finished cell is listed; the evaluation leaves non-formulas alone.
  list_.push_back(node);
}

// Marks the cell and pushes it with its first dependent; a cell visited
// before is finished at once. False when the stack may grow no further.
bool Recalculator::Enter(NodeHandle node) {
  Marks& m = marks_[IndexOf(node)];
  if (m.visited == pass_) {
    Finish(node);
    return true;
  }
  if (limits_.max_depth != 0 && stack_.size() >= limits_.max_depth) {
    overflow_ = true;
    return false;
  }
  m.visited = pass_;
  Frame f{node, 0};
  BlockHandle rec = store_.NodeRecord(node);
  if (rec != 0) {
    f.next = store_.HasSingleDependent(rec) ? kSingle : store_.DependentsWord(rec);
  }
  stack_.push_back(f);
  return true;
}

void Recalculator::Traverse(NodeHandle start) {
  if (!Valid(start) || !Enter(start)) return;
  while (!stack_.empty()) {
    Frame& top = stack_.back();
    NodeHandle dependent = 0;
    if (top.next == kSingle) {
      BlockHandle rec = store_.NodeRecord(top.node);
      dependent = rec != 0 ? store_.DependentsWord(rec) : 0;
      top.next = 0;
    } else if (top.next != 0) {
      const DependentLink& link = store_.Link(top.next);
      dependent = link.dependent;
      top.next = link.next;
    } else {
      NodeHandle done = top.node;
      stack_.pop_back();
      Finish(done);
      continue;
    }
    // Dependents come from the store's own lists, so they name nodes.
    if (dependent != 0 && !Enter(dependent)) {
      // No deeper: this dependent and the rest of this cell's list wait for
      // a later pass.
      top.next = 0;
    }
  }
}

void Recalculator::EvaluateList() {
  evaluator_.BeginBatch();
  for (size_t i = list_.size(); i-- > 0;) {
    if (evaluator_.EvaluateCell(list_[i])) ++evaluated_;
  }
  evaluator_.EndBatch();
  if (overflow_) errors_.Fail(kStackExceeded);
}

void Recalculator::RecalcFrom(NodeHandle start) {
  if (hooks_.busy) hooks_.busy(true);
  BeginPass();
  Traverse(start);
  EvaluateList();
  if (hooks_.busy) hooks_.busy(false);
}

void Recalculator::RecalcRange(RangeRef range) {
  if (hooks_.busy) hooks_.busy(true);
  BeginPass();
  uint64_t count = 0;
  store_.ForEachInRange(range, [&](CellRef cell, NodeHandle node) {
    if (++count % 64 == 0 && hooks_.progress) hooks_.progress(cell);
    if (marks_[IndexOf(node)].visited != pass_) Traverse(node);
    return true;
  });
  EvaluateList();
  if (hooks_.busy) hooks_.busy(false);
}

void Recalculator::RecalcAll() {
  CellRef extent = store_.used_extent();
  RecalcRange(RangeRef{0, 0, extent.column, extent.row});
}

}  // namespace planix
