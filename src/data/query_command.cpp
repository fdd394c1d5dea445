#include "data/query_command.h"

#include <string>
#include <vector>

#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "data/data_settings.h"
#include "data/query_match.h"
#include "data/record_form.h"
#include "formula/formula_engine.h"
#include "store/cell_record.h"
#include "store/cell_store.h"

namespace planix {

namespace {

enum QueryWord { kInput = 1, kOutput = 2, kCriteria = 3, kFind = 4, kExtract = 5, kQueryReset = 6 };

constexpr int kPollEvery = 64;

std::vector<std::string> Descriptions(CommandContext& context, const QuerySettings& query) {
  std::vector<std::string> descriptions =
      QuestionDescriptions(context.dialogue, OptionQuestion::kQuery);
  auto show = [&](size_t word, RangeRef range) {
    if (word >= descriptions.size() || !range.IsSet()) return;
    std::string text = RangeAddressText(range, context.window.PageLength());
    text.append("  ").append(descriptions[word]);
    descriptions[word] = std::move(text);
  };
  show(0, query.input);
  show(1, query.output);
  show(2, query.criteria);
  return descriptions;
}

bool Require(CommandContext& context, bool output) {
  const QuerySettings& query = context.data->query;
  std::string_view missing;
  if (!query.input.IsValid()) {
    missing = kNoInputRangeMessage;
  } else if (!query.criteria.IsValid()) {
    missing = kNoCriteriaRangeMessage;
  } else if (output && !query.output.IsValid()) {
    missing = kNoOutputRangeMessage;
  }
  if (missing.empty()) return true;
  context.dialogue.ShowError(missing);
  return false;
}

// One record cell into one output cell, as the extract copies it.
void CopyField(CommandContext& context, CellRef from, CellRef to) {
  CellStore& store = context.store;
  const BlockHandle record = store.FindCell(from);
  if (record == 0) return;
  const KindByte kind_byte = store.KindByteOf(record);
  const CellKind kind = KindOf(kind_byte);
  if (IsNumericKind(kind) && (kind_byte & kKindErrorBit) == 0) {
    context.entry.StoreNumber(
        kind == CellKind::kNumberFormula ? store.FormulaValue(record) : store.ValueOf(record), to);
  } else if (kind == CellKind::kLabel) {
    context.entry.StoreEntry(store.LabelText(record), to);
  } else if (IsFormulaKind(kind)) {
    const std::string text =
        context.engine.Render(FormulaCode::FromBytes(store.FormulaCodeOf(record)), false);
    context.entry.StoreEntry(text, to);
  }
}

void FindRecords(CommandContext& context) {
  const QuerySettings& query = context.data->query;
  QueryMatcher matcher(context.engine, query.input, query.criteria);
  const RangeRef input = query.input.Normalized();
  const std::vector<FormField> fields = FormFields(context, input);
  bool found = false;
  for (int c = 0; c < matcher.condition_count(); ++c) {
    for (int row = matcher.first_record_row(); row <= matcher.last_record_row(); ++row) {
      if (!matcher.Matches(c, row)) continue;
      found = true;
      context.window.GoTo(
          CellRef{static_cast<int16_t>(matcher.LastTestedColumn(c)), static_cast<int16_t>(row)});
      if (fields.empty()) continue;
      // Any move to another record goes on with the search.
      int choice = 1;
      if (ShowRecord(context, " FOUND", input, fields, row, choice) == dialogue_key::kEsc) {
        context.window.RedrawWindow();
        return;
      }
    }
  }
  if (!found) context.jobs.Beep();
  context.window.RedrawWindow();
}

}  // namespace

ExtractResult ExtractRecords(CommandContext& context) {
  ExtractResult result;
  const QuerySettings& query = context.data->query;
  QueryMatcher matcher(context.engine, query.input, query.criteria);
  const RangeRef output = query.output.Normalized();
  // (output column, input column) of every output name the input range has.
  std::vector<std::pair<int, int>> columns;
  context.store.ForEachInRange(
      RangeRef{output.first_column, output.first_row, output.last_column, output.first_row},
      [&](CellRef cell, NodeHandle node) {
        if (context.store.NodeRecord(node) == 0) return true;
        const int column = matcher.ColumnOf(QueryCellText(context.engine, cell));
        if (column >= 0) columns.emplace_back(cell.column, column);
        return true;
      });
  BusyScope busy(context.jobs, kWaitIndicator);
  int out_row = output.first_row + 1;
  int since_poll = 0;
  for (int c = 0; c < matcher.condition_count(); ++c) {
    for (int row = matcher.first_record_row(); row <= matcher.last_record_row(); ++row) {
      if (++since_poll == kPollEvery) {
        since_poll = 0;
        context.jobs.PollBusy();
        if (context.jobs.BreakRequested()) {
          result.stopped = true;
          return result;
        }
      }
      if (!matcher.Matches(c, row)) continue;
      if (out_row >= kRowCount) {
        result.overflow = true;
        return result;
      }
      for (const auto& [to, from] : columns) {
        CopyField(context, CellRef{static_cast<int16_t>(from), static_cast<int16_t>(row)},
                  CellRef{static_cast<int16_t>(to), static_cast<int16_t>(out_row)});
      }
      ++out_row;
      ++result.records;
    }
  }
  return result;
}

MenuAfter QueryCommand(CommandContext& context) {
  if (context.data == nullptr) return MenuAfter::kClose;
  QuerySettings& query = context.data->query;
  int choice = kInput;
  while (true) {
    const std::vector<std::string> descriptions = Descriptions(context, query);
    choice = context.dialogue.ChooseOption(kQueryOptionText, descriptions, choice);
    switch (choice) {
      case kInput:
        context.dialogue.AskRangeWithDefault("Indicate INPUT Range", query.input, 0);
        break;
      case kOutput:
        context.dialogue.AskRangeWithDefault("Indicate OUTPUT Range", query.output, 0);
        break;
      case kCriteria:
        context.dialogue.AskRangeWithDefault("Indicate CRITERIA Range", query.criteria, 0);
        break;
      case kFind:
        if (Require(context, false)) FindRecords(context);
        break;
      case kExtract: {
        if (!Require(context, true)) break;
        const ExtractResult result = ExtractRecords(context);
        context.window.RedrawWindow();
        if (result.overflow) context.dialogue.ShowError(kOutputFullMessage);
        context.jobs.Beep();
        return MenuAfter::kClose;
      }
      case kQueryReset:
        query = QuerySettings{};
        break;
      default:
        return MenuAfter::kClose;
    }
  }
}

}  // namespace planix
