/*
 * Fills a range with an arithmetic series, or splits lines of text into fields across their rows.
 * Both commands have the user point a range from the current cell, work under a busy indicator and
 * end with a redraw of the screen. FillRange does no asking itself: it returns a message, and
 * FillCommand shows it.
 */
#include "data/fill_command.h"

#include <string>

#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "store/cell_store.h"

namespace planix {

namespace {

constexpr int kFillProgressStride = 32;
constexpr std::string_view kFillOutOfMemory = "Out of Memory";

// The range pointed from the cell pointer, anchored; false after ESC.
bool PointFromPointer(CommandContext& context, std::string_view prompt, RangeRef& range) {
  const CellRef here = context.window.CurrentCell();
  range = RangeRef::Of(here, here);
  return context.dialogue.PointRange(prompt, true, range);
}

}  // namespace

std::string FillRange(CommandContext& context, RangeRef range, double start, double increment) {
  ErrorState& errors = context.store.errors();
  const RangeRef area = range.Normalized();
  // Clears what an earlier command may have left, which the check after the first store would
  // otherwise take for a failure.
  errors.Clear();
  double k = 0;
  for (int c = area.first_column; c <= area.last_column; ++c) {
    for (int r = area.first_row; r <= area.last_row; ++r) {
      const CellRef cell{static_cast<int16_t>(c), static_cast<int16_t>(r)};
      // Computed from the start each time, not added to the previous value, so rounding errors do
      // not build up. With start 1 and increment 0.5, the fourth cell has k = 3 and gets 2.5.
      const double value = start + k * increment;
      // k counts from 0, so this holds at k = 31, 63 and so on; a fill of fewer than 32 cells
      // shows no address.
      if (static_cast<long long>(k) % kFillProgressStride == kFillProgressStride - 1) {
        context.window.ShowProgress(cell);
        context.jobs.PollBusy();
      }
      k += 1;
      const bool stored = context.entry.StoreNumber(value, cell);
      // The error state is checked as well as the answer, so an error recorded there ends the fill
      // even if the store reported success.
      if (!stored || errors.out_of_memory() || errors.error()) {
        std::string message =
            errors.message().empty() ? std::string(kFillOutOfMemory) : errors.message();
        errors.Clear();
        context.window.EndProgress();
        return message;
      }
    }
  }
  context.window.EndProgress();
  return {};
}

MenuAfter FillCommand(CommandContext& context) {
  RangeRef range;
  double start = 1;
  double increment = 1;
  enum FillStep { kFillRange, kFillStart, kFillIncrement, kFillGo };
  FillStep step = kFillRange;
  // Each question sets the step to the next one or, after ESC, to the one before; ESC at the range
  // leaves the command.
  while (step != kFillGo) {
    switch (step) {
      case kFillRange:
        if (!PointFromPointer(context, kFillPrompt, range)) return MenuAfter::kClose;
        step = kFillStart;
        break;
      case kFillStart:
        // Set again on each visit, so coming back from the increment offers 1 and not the value
        // typed before.
        start = 1;
        step = context.dialogue.AskNumber(kStartValuePrompt, start) ? kFillIncrement : kFillRange;
        break;
      case kFillIncrement:
        increment = 1;
        step = context.dialogue.AskNumber(kIncrementPrompt, increment) ? kFillGo : kFillStart;
        break;
      case kFillGo:
        break;
    }
  }
  std::string failure;
  {
    // The inner block ends the busy scope before an error box can open.
    BusyScope busy(context.jobs, kWaitIndicator);
    failure = FillRange(context, range, start, increment);
  }
  if (!failure.empty()) context.dialogue.ShowError(failure);
  context.window.RedrawScreen();
  return MenuAfter::kClose;
}

MenuAfter ParseCommand(CommandContext& context) {
  RangeRef range;
  if (!PointFromPointer(context, kParsePrompt, range)) return MenuAfter::kClose;
  const RangeRef area = range.Normalized();
  CellStore& store = context.store;
  ErrorState& errors = store.errors();
  bool out_of_memory = false;
  {
    BusyScope busy(context.jobs, kWaitIndicator);
    errors.Clear();
    for (int r = area.first_row; r <= area.last_row && !out_of_memory; ++r) {
      const CellRef cell{area.first_column, static_cast<int16_t>(r)};
      const BlockHandle record = store.FindCell(cell);
      // Rows without text in the first column stay as they are.
      if (record == 0 || !IsTextKind(store.KindOfRecord(record))) continue;
      // Held in a local string because the first field replaces the cell that the text came from,
      // while `line` still points into it.
      const std::string text = store.TextOf(record);
      // substr(1) on an empty view would throw, so empty text is passed on as an empty line.
      const std::string_view line = text.empty() ? std::string_view() : std::string_view(text).substr(1);
      context.entry.StoreTextLine(line, r, area.first_column);
      // Ends the loop before the next row; the rows already split stay.
      out_of_memory = errors.out_of_memory();
      context.jobs.PollBusy();
    }
  }
  if (out_of_memory) {
    errors.Clear();
    context.dialogue.ShowError(kFillOutOfMemory);
  }
  context.window.RedrawScreen();
  return MenuAfter::kClose;
}

}  // namespace planix
