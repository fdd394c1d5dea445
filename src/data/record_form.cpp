#include "data/record_form.h"

#include <algorithm>

#include "commands/dialogue.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "data/data_settings.h"
#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/display_format.h"

namespace planix {

namespace {

constexpr int kMaxBoxWidth = 78;

std::string Trimmed(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<FormField> FormFields(CommandContext& context, RangeRef range) {
  std::vector<FormField> fields;
  CellStore& store = context.store;
  const RangeRef r = range.Normalized();
  for (int c = r.first_column; c <= r.last_column && fields.size() < kMaxFormFields; ++c) {
    const BlockHandle record = store.FindCell(CellRef{static_cast<int16_t>(c), r.first_row});
    if (record == 0 || store.KindOfRecord(record) != CellKind::kLabel) continue;
    std::string_view name = store.LabelText(record);
    if (!name.empty() && IsLabelPrefix(static_cast<uint8_t>(name.front()))) name.remove_prefix(1);
    const uint8_t format = store.FormatOf(record);
    const int width = store.column_widths().Width(c);
    if (name.empty() || width == 0 || ((format & kProtectedBit) != 0 && store.protection())) {
      continue;
    }
    fields.push_back(
        FormField{std::string(name.substr(0, kMaxFieldName)), c, width, format});
  }
  return fields;
}

int FirstEmptyRow(CommandContext& context, RangeRef range, const std::vector<FormField>& fields) {
  const RangeRef r = range.Normalized();
  for (int row = r.first_row + 1; row < kRowCount; ++row) {
    bool empty = true;
    for (const FormField& field : fields) {
      if (context.store.FindCell(CellRef{static_cast<int16_t>(field.column),
                                         static_cast<int16_t>(row)}) != 0) {
        empty = false;
        break;
      }
    }
    if (empty) return row;
  }
  return kRowCount;
}

std::string FieldValueText(CommandContext& context, CellRef cell) {
  CellStore& store = context.store;
  const BlockHandle record = store.FindCell(cell);
  if (record == 0) return {};
  uint8_t format = store.FormatOf(record) & format_byte::kFormatBits;
  if (format == format_byte::kFormatBits) format = context.window.GlobalFormat() & 0x7F;
  if (format == format_byte::kHidden || format == format_byte::kText) return {};
  switch (store.KindOfRecord(record)) {
    case CellKind::kLabel: {
      std::string_view text = store.LabelText(record);
      if (!text.empty() && IsLabelPrefix(static_cast<uint8_t>(text.front()))) text.remove_prefix(1);
      return std::string(text);
    }
    case CellKind::kRealNumber:
    case CellKind::kIntegerNumber:
      return Trimmed(FormatValueText(store.ValueOf(record), format,
                                     store.column_widths().Width(cell.column), {}));
    default:
      return {};
  }
}

int ShowRecord(CommandContext& context, std::string_view title, RangeRef range,
               const std::vector<FormField>& fields, int row, int choice) {
  const RangeRef r = range.Normalized();
  const int empty_row = FirstEmptyRow(context, r, fields);
  std::string heading(title);
  heading.append(" #").append(std::to_string(row - r.first_row));
  if (row < empty_row) {
    heading.append(" of ").append(std::to_string(empty_row - r.first_row));
  } else {
    heading.append(" ADD ? ");
  }
  std::vector<BoxField> box;
  std::vector<std::string> shown;
  size_t longest = 0;
  int widest = 0;
  for (const FormField& field : fields) {
    const CellRef cell{static_cast<int16_t>(field.column), static_cast<int16_t>(row)};
    shown.push_back(FieldValueText(context, cell));
    box.push_back(BoxField{field.name, true, shown.back()});
    longest = std::max(longest, field.name.size());
    widest = std::max(widest, field.width);
  }
  const int width = std::min(widest, kMaxBoxWidth - static_cast<int>(longest) - 4);
  const int chosen = context.dialogue.EditFieldsBox(heading, box, std::max(width, 1), choice);
  for (size_t i = 0; i < fields.size(); ++i) {
    if (box[i].value == shown[i]) continue;
    const CellRef cell{static_cast<int16_t>(fields[i].column), static_cast<int16_t>(row)};
    if (context.store.FindCell(cell) == 0) {
      (void)context.store.StoreBlank(cell, fields[i].header_format);
    }
    if (context.entry.StoreEntry(box[i].value, cell) == EntryOutcome::kParseError) {
      context.entry.StoreEntry("'" + box[i].value, cell);
    }
  }
  return chosen;
}

void RunRecordForm(CommandContext& context, std::string_view title, RangeRef range) {
  const std::vector<FormField> fields = FormFields(context, range);
  if (fields.empty()) return;
  const RangeRef r = range.Normalized();
  int row = r.first_row + 1;
  int choice = 1;
  while (true) {
    const int chosen = ShowRecord(context, title, r, fields, row, choice);
    if (chosen <= 0) break;
    if (chosen < static_cast<int>(fields.size())) {
      choice = chosen + 1;
      continue;
    }
    choice = 1;
    if (row < FirstEmptyRow(context, r, fields)) ++row;
  }
  context.window.RedrawWindow();
}

MenuAfter FormCommand(CommandContext& context) {
  if (context.data == nullptr) return MenuAfter::kClose;
  RangeRef& input = context.data->query.input;
  if (!context.dialogue.AskRangeWithDefault("Define FORM Range", input, 0)) {
    return MenuAfter::kClose;
  }
  RunRecordForm(context, " RECORD", input);
  return MenuAfter::kClose;
}

MenuAfter CriteriaFormCommand(CommandContext& context) {
  if (context.data == nullptr) return MenuAfter::kClose;
  RangeRef& criteria = context.data->query.criteria;
  if (!context.dialogue.AskRangeWithDefault("Define CRITERIA Range", criteria, 0)) {
    return MenuAfter::kClose;
  }
  RunRecordForm(context, " CRITERIA", criteria);
  return MenuAfter::kClose;
}

}  // namespace planix
