/*
 * Keeps the current record, the named graphs and the overlay number, and offers the ranges of all
 * these graphs to the range registry. Construction resets the current record before registering
 * one callback; from then on the registry reaches the graphs through it until the destructor takes
 * it away.
 */
#include "graph/graph_state.h"

#include "graph/graph_printing.h"
#include "graph/graph_view.h"

#include "commands/config_block.h"
#include "store/range_registry.h"

namespace planix {

namespace {

// Hands the thirteen ranges of one record to the visitor, each through a
// copy written back, since the record holds them as packed words.
void VisitRanges(GraphSettings& settings, const RangeRegistry::Visitor& visit) {
  for (int i = 0; i < kGraphRangeCount; ++i) {
    RangeRef range = settings.Range(i);
    visit(range);
    settings.SetRange(i, range);
  }
}

}  // namespace

GraphState::GraphState(RangeRegistry& ranges, const ConfigBlock* config)
    : ranges_(ranges), config_(config) {
  ResetGraph();
  // The callback holds this object's address, so it must be unregistered before the object dies.
  // Named graphs count from 1.
  registration_ = ranges_.Register([this](const RangeRegistry::Visitor& visit) {
    VisitRanges(current_, visit);
    for (int i = 1; i <= named_.count(); ++i) VisitRanges(named_.at(i).settings, visit);
  });
}

GraphState::~GraphState() { ranges_.Unregister(registration_); }

void GraphState::ResetGraph() {
  current_.Reset(config_);
  const int density = config_ != nullptr ? config_->GraphDefaultWord() : 2;
  printer_density_ = density == 1 ? 1 : 2;
}

GraphSettings GraphState::ResetSettings() const {
  GraphSettings settings;
  settings.Reset(config_);
  return settings;
}

void GraphState::NewWorksheet() {
  ResetGraph();
  named_.Clear();
  set_overlay(0);
}

int GraphState::overlay() const {
  const int overlay = get_overlay_ ? get_overlay_() : kept_overlay_;
  // 0x83 means graph 3, split: the low seven bits are checked against the table. With only two
  // graphs it reads as 0, though the number kept stays 0x83.
  const int index = overlay & 0x7F;
  if (overlay < 0 || overlay > 0xFF || index < 1 || index > named_.count()) return 0;
  return overlay;
}

void GraphState::set_overlay(int overlay) {
  if (set_overlay_) {
    set_overlay_(overlay);
  } else {
    kept_overlay_ = overlay;
  }
}

}  // namespace planix
