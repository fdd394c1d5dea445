#include "commands/copy_command.h"

#include <vector>

#include "commands/job_services.h"
#include "commands/move_command.h"
#include "commands/sheet_window.h"
#include "formula/formula_engine.h"
#include "formula/reference_adjust.h"
#include "store/cell_record.h"
#include "store/cell_store.h"

namespace planix {

namespace {

constexpr int kCopyProgressStep = 32;

// The places S is copied to: anchors first..last in each direction.
struct CopyPlan {
  RangeRef source;
  int height = 0;
  int width = 0;
  int first_anchor_row = 0, last_anchor_row = 0;
  int first_anchor_column = 0, last_anchor_column = 0;

  RangeRef Area() const {
    return RangeRef{static_cast<int16_t>(first_anchor_column),
                    static_cast<int16_t>(first_anchor_row),
                    static_cast<int16_t>(last_anchor_column + width - 1),
                    static_cast<int16_t>(last_anchor_row + height - 1)};
  }

  // f(from, to) for every source position of every copy, each copy in the
  // order that reads a source cell before anything can overwrite it; f
  // returns false to stop.
  template <class F>
  bool ForEachCell(F&& f) const {
    for (int ar = first_anchor_row; ar <= last_anchor_row; ++ar) {
      for (int ac = first_anchor_column; ac <= last_anchor_column; ++ac) {
        const bool up = ar > source.first_row;
        const bool leftward = ac > source.first_column;
        for (int k = 0; k < height; ++k) {
          const int i = up ? height - 1 - k : k;
          for (int m = 0; m < width; ++m) {
            const int j = leftward ? width - 1 - m : m;
            if (!f(CellAt(source.first_column + j, source.first_row + i), CellAt(ac + j, ar + i))) {
              return false;
            }
          }
        }
      }
    }
    return true;
  }
};

// Whether a copy would have to change a protected cell: a source cell that
// is copied (a protected one is not) lands on a protected position (its
// cell's format, or the global default where there is none), or an empty
// source position would free a protected cell.
bool ChangesProtectedCell(CellStore& store, const CopyPlan& plan) {
  return !plan.ForEachCell([&](CellRef from, CellRef to) {
    if (from == to) return true;
    const BlockHandle source = store.FindCell(from);
    if (source != 0) {
      if (store.FormatOf(source) & kProtectedBit) return true;
      return (store.FormatAt(to) & kProtectedBit) == 0;
    }
    const BlockHandle target = store.FindCell(to);
    return target == 0 || (store.FormatOf(target) & kProtectedBit) == 0;
  });
}

}  // namespace

StructureOutcome CopyCells(FormulaEngine& engine, RangeRef source, RangeRef destination,
                           const std::function<void(CellRef)>& progress) {
  StructureOutcome outcome;
  if (!source.IsSet() || !destination.IsSet()) return outcome;
  CellStore& store = engine.store();
  CopyPlan plan;
  plan.source = source.Normalized();
  const RangeRef t = destination.Normalized();
  if (!plan.source.IsValid() || !t.IsValid()) {
    outcome.error = StructureError::kCopy;
    return outcome;
  }
  plan.height = plan.source.last_row - plan.source.first_row + 1;
  plan.width = plan.source.last_column - plan.source.first_column + 1;
  const int t_height = t.last_row - t.first_row + 1;
  const int t_width = t.last_column - t.first_column + 1;
  // Along a direction in which S is one cell every line of T is an anchor,
  // unless T is wider (taller) than S in the other direction: then T is no
  // line of places but a block, and only its first line counts.
  const bool every_row = plan.height == 1 && (plan.width == 1 || t_width <= plan.width);
  const bool every_column = plan.width == 1 && (plan.height == 1 || t_height <= plan.height);
  plan.first_anchor_row = t.first_row;
  plan.last_anchor_row = every_row ? t.last_row : t.first_row;
  plan.first_anchor_column = t.first_column;
  plan.last_anchor_column = every_column ? t.last_column : t.first_column;
  // Every place is the source itself: nothing to copy, nothing changed.
  if (plan.first_anchor_row == plan.source.first_row &&
      plan.last_anchor_row == plan.source.first_row &&
      plan.first_anchor_column == plan.source.first_column &&
      plan.last_anchor_column == plan.source.first_column) {
    return outcome;
  }
  const RangeRef area = plan.Area();
  if (!area.Last().IsValid()) {
    outcome.error = StructureError::kCopy;
    return outcome;
  }
  if (store.protection() && ChangesProtectedCell(store, plan)) {
    outcome.error = StructureError::kProtected;
    return outcome;
  }

  // A flag left from before would read as this copy running out of memory.
  store.errors().Clear();
  std::vector<NodeHandle> stored;  // manual mode: the cells to evaluate
  int copied = 0;
  plan.ForEachCell([&](CellRef from, CellRef to) {
    switch (CopyCell(engine, from, to)) {
      case CopyCellStatus::kCopied:
        break;
      case CopyCellStatus::kSkipped:
        return true;
      case CopyCellStatus::kProtected:
        outcome.error = StructureError::kProtected;
        return false;
      case CopyCellStatus::kNoMemory:
      case CopyCellStatus::kFailed:
        outcome.error = StructureError::kCopy;
        return false;
    }
    if (++copied % kCopyProgressStep == 0 && progress) progress(to);
    if (engine.manual()) {
      const NodeHandle node = store.FindNode(to);
      if (node != 0 && store.NodeRecord(node) != 0) stored.push_back(node);
    }
    return true;
  });
  outcome.changed = area;
  if (engine.manual()) {
    for (NodeHandle node : stored) engine.AfterEntry(node);
  } else {
    engine.RecalcRange(area);
  }
  return outcome;
}

MenuAfter CopyCommand(CommandContext& context) {
  RangeRef from;
  RangeRef to;
  if (!AskFromTo(context, "Copy", from, to)) return MenuAfter::kClose;
  SheetWindow& window = context.window;
  const StructureOutcome outcome =
      CopyCells(context.engine, from, to, [&window](CellRef cell) { window.ShowProgress(cell); });
  window.EndProgress();
  window.RedrawScreen();
  if (outcome.ok() && !outcome.changed.IsSet()) context.jobs.Beep();
  ReportStructureOutcome(context, outcome);
  return MenuAfter::kClose;
}

}  // namespace planix
