#include "formula/recalc.h"

#include <algorithm>
#include <span>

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
  pending_.clear();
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
bool Recalculator::Enter(NodeHandle node, CellRef at) {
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
  Frame f{node, 0, 0, 0, 0};
  BlockHandle rec = store_.NodeRecord(node);
  if (rec != 0) {
    f.next = store_.HasSingleDependent(rec) ? kSingle : store_.DependentsWord(rec);
    at = CellRef{static_cast<int16_t>(store_.NodeColumn(node)),
                 static_cast<int16_t>(store_.RecordRow(rec))};
  }
  f.range_begin = f.range_next = static_cast<uint32_t>(pending_.size());
  if (at.IsValid() && dependencies_.ranges().size() != 0) {
    dependencies_.ForEachRangeDependent(at, [this](NodeHandle d) { pending_.push_back(d); });
  }
  f.range_end = static_cast<uint32_t>(pending_.size());
  stack_.push_back(f);
  return true;
}

void Recalculator::Traverse(NodeHandle start, CellRef at) {
  if (!Valid(start) || !Enter(start, at)) return;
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
    } else if (top.range_next < top.range_end) {
      dependent = pending_[top.range_next++];
    } else {
      NodeHandle done = top.node;
      pending_.resize(top.range_begin);
      stack_.pop_back();
      Finish(done);
      continue;
    }
    // Dependents come from the store's own lists and the range index, so
    // they name nodes.
    if (dependent != 0 && !Enter(dependent)) {
      // No deeper: this dependent and the rest of this cell's dependents
      // wait for a later pass.
      Frame& again = stack_.back();
      again.next = 0;
      again.range_next = again.range_end;
    }
  }
}

void Recalculator::EvaluateList() {
  evaluator_.BeginBatch();
  // The list backwards: reversed in place, it is kept only for this pass.
  std::reverse(list_.begin(), list_.end());
  evaluated_ += evaluator_.EvaluateCells(list_);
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
    if (marks_[IndexOf(node)].visited != pass_) Traverse(node, cell);
    return true;
  });
  EvaluateList();
  if (hooks_.busy) hooks_.busy(false);
}

void Recalculator::Precedents(NodeHandle formula) {
  BlockHandle rec = store_.NodeRecord(formula);
  if (rec == 0) return;
  dependencies_.ForEachPrecedent(
      store_.FormulaCodeOf(rec),
      [this](NodeHandle node) {
        if (!Valid(node)) return;
        BlockHandle r = store_.NodeRecord(node);
        if (r == 0) return;
        KindByte kb = store_.KindByteOf(r);
        if (IsFormulaKind(KindOf(kb)) && (kb & kKindFileFormBit) == 0) pending_.push_back(node);
      },
      [this](RangeRef r) {
        if (formula_columns_.empty()) SortFormulasByColumn();
        for (int column = r.first_column; column <= r.last_column; ++column) {
          const auto& cells = formula_columns_[column];
          auto it = std::lower_bound(cells.begin(), cells.end(),
                                     std::pair<int, NodeHandle>{r.first_row, 0});
          for (; it != cells.end() && it->first <= r.last_row; ++it) pending_.push_back(it->second);
        }
      });
}

void Recalculator::SortFormulasByColumn() {
  formula_columns_.assign(kColumnCount, {});
  for (NodeHandle n : formulas_) {
    formula_columns_[store_.NodeColumn(n)].emplace_back(store_.RecordRow(store_.NodeRecord(n)), n);
  }
}

// Every formula in row-major order starts a walk over what it refers to;
// a formula is listed once everything it refers to is listed.
void Recalculator::BuildOrder() {
  BeginPass();
  order_.clear();
  formulas_.clear();
  formula_columns_.clear();
  const CellRef extent = store_.used_extent();
  for (int row = 0; row <= extent.row; ++row) {
    for (NodeHandle n = store_.RowHead(row); n != 0; n = store_.NodeNext(n)) {
      const BlockHandle rec = store_.NodeRecord(n);
      if (rec == 0) continue;
      const KindByte kb = store_.KindByteOf(rec);
      if (IsFormulaKind(KindOf(kb)) && (kb & kKindFileFormBit) == 0) formulas_.push_back(n);
    }
  }
  order_.reserve(formulas_.size());
  for (NodeHandle start : formulas_) {
    if (marks_[IndexOf(start)].visited == pass_) continue;
    marks_[IndexOf(start)].visited = pass_;
    uint32_t begin = static_cast<uint32_t>(pending_.size());
    Precedents(start);
    stack_.push_back(Frame{start, 0, begin, static_cast<uint32_t>(pending_.size()), begin});
    while (!stack_.empty()) {
      Frame& top = stack_.back();
      if (top.range_next < top.range_end) {
        const NodeHandle p = pending_[top.range_next++];
        Marks& m = marks_[IndexOf(p)];
        if (m.visited == pass_) continue;  // listed, or on the walk's path (a cycle)
        m.visited = pass_;
        begin = static_cast<uint32_t>(pending_.size());
        Precedents(p);
        stack_.push_back(Frame{p, 0, begin, static_cast<uint32_t>(pending_.size()), begin});
        continue;
      }
      order_.push_back(top.node);
      pending_.resize(top.range_begin);
      stack_.pop_back();
    }
  }
  formulas_.clear();
  formulas_.shrink_to_fit();
  formula_columns_.clear();
  formula_columns_.shrink_to_fit();
  order_valid_ = true;
  order_dependencies_ = dependencies_.generation();
  order_layout_ = store_.layout_generation();
}

void Recalculator::AdoptOrder(std::span<const NodeHandle> order) {
  order_.assign(order.begin(), order.end());
  order_valid_ = true;
  order_dependencies_ = dependencies_.generation();
  order_layout_ = store_.layout_generation();
}

void Recalculator::RecalcAll() {
  if (limits_.max_depth != 0 || limits_.max_formulas != 0) {
    // A fixed calculation area: the walk from every cell, which can stop.
    CellRef extent = store_.used_extent();
    RecalcRange(RangeRef{0, 0, extent.column, extent.row});
    return;
  }
  if (hooks_.busy) hooks_.busy(true);
  reused_order_ = OrderIsCurrent();
  if (!reused_order_) BuildOrder();
  overflow_ = false;
  evaluated_ = 0;
  evaluator_.BeginBatch();
  // In runs of 64, the progress shown at the last of each.
  constexpr size_t kRun = 64;
  for (size_t i = 0; i < order_.size(); i += kRun) {
    const size_t n = std::min(kRun, order_.size() - i);
    if (hooks_.progress && n == kRun) hooks_.progress(store_.NodePosition(order_[i + kRun - 1]));
    evaluated_ += evaluator_.EvaluateCells(std::span<const NodeHandle>(order_).subspan(i, n));
  }
  evaluator_.EndBatch();
  if (hooks_.busy) hooks_.busy(false);
}

}  // namespace planix
