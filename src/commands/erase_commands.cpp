/*
 * Turns the cells of a range into blanks, or empties the whole worksheet after a No/Yes question.
 * EraseRange finishes changing the store before it recalculates, so formulas see the whole range
 * erased. Its result tells RangeEraseCommand whether to refresh pictures and whether to report
 * lack of memory. Emptying the worksheet takes the first route the context offers: its files, the
 * new-worksheet hook, or ResetToNewWorksheet.
 */
#include "commands/erase_commands.h"

#include <vector>

#include "commands/dialogue.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "files/worksheet_files.h"
#include "formula/formula_engine.h"
#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/column_widths.h"
#include "store/display_format.h"

namespace planix {

EraseResult EraseRange(FormulaEngine& engine, RangeRef range) {
  EraseResult result;
  if (!range.IsSet()) return result;
  CellStore& store = engine.store();
  const RangeRef r = range.Normalized();
  std::vector<NodeHandle> with_dependents;
  store.ForEachInRange(r, [&](CellRef cell, NodeHandle node) {
    const BlockHandle record = store.NodeRecord(node);
    if (record == 0) return true;
    FormatByte format = store.FormatOf(record);
    if (store.protection() && (format & kProtectedBit) != 0) return true;
    const bool picture = (format & format_byte::kFormatBits) == format_byte::kPicture;
    if (picture) format = format_byte::kDefault;
    // A cell that is already blank is passed over and not counted. A picture anchor goes on even
    // when blank, because its format still has to change.
    if (!picture && store.KindOfRecord(record) == CellKind::kBlank) return true;
    const bool dependents = engine.HasDependents(node);
    const StoreResult stored = store.StoreBlank(cell, format);
    if (!stored.ok()) {
      // The walk continues after a failure, so one cell without memory does not keep the rest from
      // being erased.
      result.failed = result.failed || stored.status == StoreStatus::kNoMemory;
      return true;
    }
    ++result.erased;
    result.pictures = result.pictures || picture;
    if (dependents) with_dependents.push_back(node);
    return true;
  });
  // Recalculation is needed only when some erased cell had dependents; cells nobody refers to
  // cannot change a result.
  if (with_dependents.empty()) return result;
  if (engine.manual()) {
    for (NodeHandle node : with_dependents) engine.AfterEntry(node);
  } else {
    engine.RecalcRange(r);
  }
  return result;
}

// The redraw comes last, when cells, widths and windows are all reset, so that the screen shows
// the finished state. The find and replace texts are emptied too, so they do not carry over into
// the new sheet.
void ResetToNewWorksheet(CommandContext& context) {
  context.engine.ClearSheet();
  ColumnWidths& widths = context.store.column_widths();
  widths.ResetAll();
  widths.SetGlobalWidth(ColumnWidths::kDefaultGlobalWidth);
  context.store.set_default_label_prefix('\'');
  context.state.find_text.clear();
  context.state.replace_text.clear();
  context.state.search_options = "PU";
  context.window.ResetWindows();
  context.window.RedrawScreen();
}

MenuAfter RangeEraseCommand(CommandContext& context) {
  RangeRef range;
  if (!context.dialogue.AskRange("ERASE", range)) return MenuAfter::kClose;
  const EraseResult result = EraseRange(context.engine, range);
  if (result.pictures) context.window.PicturesChanged();
  context.window.RedrawWindow();
  if (result.failed) {
    // The cells that got no blank keep their contents.
    context.dialogue.ShowError(kOutOfMemoryMessage);
    context.store.errors().Clear();
  }
  return MenuAfter::kClose;
}

MenuAfter EraseWorksheetCommand(CommandContext& context) {
  const int choice = AskQuestion(context.dialogue, OptionQuestion::kEraseWorksheet, kNoYesText, 1);
  // Only word 2, Yes, goes on; No, which is offered first, and ESC both leave the sheet alone.
  if (choice != 2) return MenuAfter::kClose;
  if (context.files) {
    // Through the files, so the worksheet-file flags (zero display, negative
    // colour) and the file name go back to a new sheet's too.
    context.files->NewWorksheet();
    context.files->set_current_name({});
    if (context.hooks.layout_changed) context.hooks.layout_changed();
  } else if (context.hooks.new_worksheet) {
    context.hooks.new_worksheet();
  } else {
    ResetToNewWorksheet(context);
  }
  return MenuAfter::kClose;
}

}  // namespace planix
