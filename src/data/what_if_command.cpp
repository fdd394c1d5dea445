/*
 * Fills a what-if table by substituting values into one or two input cells and copying out what a
 * formula cell then holds; separately, it counts values into bins. WhatIfCommand collects the
 * ranges and RunWhatIfTable does the work: it keeps the input cells, stores the substitutes for
 * each result, has WriteWhatIfResult copy the formula cell, and puts the inputs back at the end.
 * DistributionCommand does the same for RunDistribution. Both commands keep their ranges in the
 * same what_if settings, so each offers what the other last used.
 */
#include "data/what_if_command.h"

#include <optional>
#include <vector>

#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "data/kept_cell.h"
#include "formula/formula_engine.h"
#include "store/cell_store.h"

namespace planix {

namespace {

constexpr char kWhatIfFiller = '\xFF';
constexpr int kInputCell2Column = 39;  // beside the first question

CellRef WhatIfCell(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

// The value substituted from a value cell: nullopt when the cell is missing
// or holds no number (by kind: a number formula counts, also with ERR).
std::optional<double> WhatIfValue(CellStore& store, CellRef cell) {
  const BlockHandle record = store.FindCell(cell);
  if (record == 0 || !IsNumericKind(store.KindOfRecord(record))) return std::nullopt;
  return store.ValueOf(record);
}

// What the formula cell's current state puts into the result cell.
void WriteWhatIfResult(CommandContext& context, CellRef formula, CellRef result) {
  CellStore& store = context.store;
  const BlockHandle record = store.FindCell(formula);
  if (record == 0) return;
  // Other flag bits are masked off so that the cases match on kind and error state alone.
  const uint8_t kind = store.KindByteOf(record) & (kKindMask | kKindErrorBit);
  switch (kind) {
    case static_cast<uint8_t>(CellKind::kStringFormula): {
      // The text is copied first because storing the result changes the store that the string was
      // read from. An empty string leaves the result cell as it was.
      const std::string text(store.FormulaString(record));
      if (!text.empty()) context.entry.StoreEntry(text, result);
      break;
    }
    case static_cast<uint8_t>(CellKind::kNumberFormula):
    case static_cast<uint8_t>(CellKind::kRealNumber):
    case static_cast<uint8_t>(CellKind::kIntegerNumber):
      context.entry.StoreNumber(store.ValueOf(record), result);
      break;
    case static_cast<uint8_t>(CellKind::kLabel): {
      const std::string text(store.LabelText(record));
      context.entry.StoreEntry(text, result);
      break;
    }
    case static_cast<uint8_t>(CellKind::kStringFormula) | kKindErrorBit:
    case static_cast<uint8_t>(CellKind::kNumberFormula) | kKindErrorBit:
      context.entry.StoreEntry("@ERR", result);
      break;
    default:
      break;
  }
}

// Puts an input cell back; a refusal is reported as a failed entry is.
void PutBackInput(CommandContext& context, const KeptCell& kept) {
  ErrorState& errors = context.store.errors();
  if (kept.PutBack(context.engine)) return;
  // The message is copied before Clear() wipes it, with a general text standing in when the store
  // gave none.
  const std::string message = errors.message().empty() ? std::string(kUnableToAllocateCell)
                                                       : errors.message();
  errors.Clear();
  context.dialogue.ShowError(message);
}

}  // namespace

std::string WhatIfOptionText(const WhatIfSettings& table, int page_length) {
  const std::string range =
      table.table.IsSet() ? RangeAddressText(table.table, page_length) : std::string();
  // "1-Column" with one filler and "2-Table" with two both make nine characters, so the range
  // starts at the same offset in each word.
  std::string text = "1-Column";
  text.push_back(kWhatIfFiller);
  text.append(range).append(" 2-Table");
  text.append(2, kWhatIfFiller);
  text.append(range).append(" ");
  return text;
}

// For a table A1:C3 the results are computed in the order B2, B3, C2, C3. For B3 with one input,
// A3 goes into input 1 and the formula is B1; with two, A3 goes into input 1, B1 into input 2, and
// the formula is A1. A table of a single row or column has no result cells. Unset ranges return an
// empty run before anything is written.
WhatIfRun RunWhatIfTable(CommandContext& context, const WhatIfSettings& table) {
  WhatIfRun run;
  CellStore& store = context.store;
  if (!table.table.IsValid() || !table.input1.IsValid()) return run;
  const bool two = table.type == WhatIfSettings::kTwoInputs;
  if (two && !table.input2.IsValid()) return run;
  const RangeRef area = table.table.Normalized();
  const CellRef input1 = table.input1.First();
  const CellRef input2 = two ? table.input2.First() : CellRef{-1, -1};
  // The same cell twice is kept once, so the put-back leaves the first record.
  const KeptCell kept1 = KeptCell::Take(store, input1);
  const bool second = two && !(input2 == input1);
  // Without a distinct second cell this merely keeps input 1 again, and `second` stops it from
  // being put back.
  const KeptCell kept2 = KeptCell::Take(store, second ? input2 : input1);
  bool written1 = false;
  bool written2 = false;
  for (int c = area.first_column + 1; c <= area.last_column && !run.stopped; ++c) {
    for (int r = area.first_row + 1; r <= area.last_row; ++r) {
      if (context.jobs.BreakRequested()) {
        run.stopped = true;
        break;
      }
      context.jobs.PollBusy();
      const std::optional<double> value1 = WhatIfValue(store, WhatIfCell(area.first_column, r));
      if (!value1) continue;
      std::optional<double> value2;
      if (two) {
        value2 = WhatIfValue(store, WhatIfCell(c, area.first_row));
        if (!value2) continue;
      }
      const CellRef formula =
          two ? WhatIfCell(area.first_column, area.first_row) : WhatIfCell(c, area.first_row);
      if (store.FindCell(formula) == 0) continue;
      // The store call must stand left of ||, or it would be skipped once the flag is true and
      // later values would never be substituted. The flag records whether any store succeeded, so
      // an input that refused every value is not put back.
      written1 = context.entry.StoreNumber(*value1, input1) || written1;
      if (two) written2 = context.entry.StoreNumber(*value2, input2) || written2;
      store.errors().Clear();  // a refused (protected) input is no failure of the table
      const CellRef result = WhatIfCell(c, r);
      context.window.ShowProgress(result);
      WriteWhatIfResult(context, formula, result);
      ++run.results;
    }
  }
  context.window.EndProgress();
  // The inputs go back only after the last result, also when the run was stopped, because the loop
  // is left by break and not by return.
  if (written1) PutBackInput(context, kept1);
  if (second && written2) PutBackInput(context, kept2);
  return run;
}

MenuAfter WhatIfCommand(CommandContext& context) {
  if (context.data == nullptr) return MenuAfter::kClose;
  WhatIfSettings& table = context.data->what_if;
  const std::vector<std::string> descriptions =
      QuestionDescriptions(context.dialogue, OptionQuestion::kWhatIf);
  const int choice = context.dialogue.ChooseOption(
      WhatIfOptionText(table, context.window.PageLength()), descriptions, 1);
  if (choice != WhatIfSettings::kOneInput && choice != WhatIfSettings::kTwoInputs) {
    return MenuAfter::kClose;
  }
  // The type and the ranges are edited in the settings themselves, so ESC at a later question does
  // not undo the choice made here.
  table.type = choice;
  enum WhatIfStep { kAskTable, kAskInput1, kAskInput2, kRun };
  WhatIfStep step = kAskTable;
  while (step != kRun) {
    switch (step) {
      case kAskTable:
        if (!context.dialogue.AskRangeWithDefault(kTableRangePrompt, table.table, 0)) {
          return MenuAfter::kClose;
        }
        step = kAskInput1;
        break;
      case kAskInput1:
        // ESC here returns to the table question; only ESC at that first question closes the
        // command.
        if (!context.dialogue.AskRangeWithDefault(kInputCell1Prompt, table.input1, 0)) {
          step = kAskTable;
        } else {
          step = choice == WhatIfSettings::kTwoInputs ? kAskInput2 : kRun;
        }
        break;
      case kAskInput2:
        step = context.dialogue.AskRangeWithDefault(kInputCell2Prompt, table.input2,
                                                    kInputCell2Column)
                   ? kRun
                   : kAskInput1;
        break;
      case kRun:
        break;
    }
  }
  {
    BusyScope busy(context.jobs, kWaitIndicator);
    RunWhatIfTable(context, table);
  }
  context.jobs.Beep();
  context.window.RedrawScreen();
  return MenuAfter::kClose;
}

// Each bin is open below until a previous limit exists. Values 1, 2, 3, 5 with limits 2 and 4 give
// counts 1 and 2 and leave 1 for the row below, with shares 0.25, 0.5 and 0.25; with
// upper_inclusive the counts are 2, 1 and 1. The limits need to ascend for each value to be
// counted once.
void RunDistribution(CommandContext& context, RangeRef analysis, RangeRef bins,
                     bool upper_inclusive) {
  if (!analysis.IsValid() || !bins.IsValid()) return;
  CellStore& store = context.store;
  const RangeRef values_area = analysis.Normalized();
  const RangeRef bin_area = bins.Normalized();
  // The values once, in row order: each bin looks at all of them.
  std::vector<double> values;
  values.reserve(static_cast<size_t>(values_area.last_row - values_area.first_row + 1));
  for (int r = values_area.first_row; r <= values_area.last_row; ++r) {
    values.push_back(store.ValueAt(WhatIfCell(values_area.first_column, r)));
  }
  const double n = static_cast<double>(values.size());
  // A normalized range has at least one row, so n is never 0 here.
  const double share = 1.0 / n;
  double remaining = n;
  std::optional<double> previous;
  const int count_column = bin_area.first_column + 1;
  const int share_column = bin_area.first_column + 2;
  // Either column may fall past the right edge of the sheet and is then skipped on its own.
  auto store_pair = [&](int row, double count) {
    if (count_column < kColumnCount) context.entry.StoreNumber(count, WhatIfCell(count_column, row));
    if (share_column < kColumnCount) {
      context.entry.StoreNumber(count * share, WhatIfCell(share_column, row));
    }
  };
  for (int b = bin_area.first_row; b <= bin_area.last_row; ++b) {
    const double limit = store.ValueAt(WhatIfCell(bin_area.first_column, b));
    double count = 0;
    for (double v : values) {
      const bool below = upper_inclusive ? v <= limit : v < limit;
      const bool above =
          !previous || (upper_inclusive ? *previous < v : *previous <= v);
      if (below && above) ++count;
    }
    store_pair(b, count);
    remaining -= count;
    previous = limit;
  }
  // The leftover row is dropped when the bins end on the last row of the sheet.
  if (bin_area.last_row + 1 < kRowCount) store_pair(bin_area.last_row + 1, remaining);
  store.errors().Clear();
}

MenuAfter DistributionCommand(CommandContext& context) {
  if (context.data == nullptr) return MenuAfter::kClose;
  WhatIfSettings& ranges = context.data->what_if;
  while (true) {
    if (!context.dialogue.AskRangeWithDefault(kAnalysisRangePrompt, ranges.table, 0)) {
      return MenuAfter::kClose;
    }
    // ESC at the bin question goes round to the analysis question again, which now offers the
    // range just given.
    if (context.dialogue.AskRangeWithDefault(kBinRangePrompt, ranges.input1, 0)) break;
  }
  RunDistribution(context, ranges.table, ranges.input1,
                  context.data->distribution_upper_inclusive);
  context.window.RedrawScreen();
  return MenuAfter::kClose;
}

}  // namespace planix
