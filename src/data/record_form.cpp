/*
 * Shows the rows of a range one at a time in a field box and stores what was changed.
 * RunRecordForm collects the fields once and then loops: ShowRecord displays and stores one row,
 * and the key that ended its box goes through NextFormPosition to give the next row and field. The
 * first empty row is looked up again after each box, since a stored entry may have filled it. The
 * two commands differ only in title and in which of the shared query ranges they ask for and show.
 */
#include "data/record_form.h"

#include <algorithm>
#include <string>
#include <string_view>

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
constexpr std::string_view kFormTopLine =
    "  PGUP:Last,   PGDN:Next,                    CPgUP:Top   CPgDN:Bot   ESC:Quit ";
constexpr std::string_view kFormIndicator = "dB-FORM";

// Strips blanks at both ends only; a text of nothing but blanks becomes empty.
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
  // The limit counts accepted fields, not columns, so a column that is left out takes no place
  // from a later one.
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
    // The name serves for display; the column number leads to the cells, so two names cut to the
    // same 40 characters still stay separate fields.
    fields.push_back(
        FormField{std::string(name.substr(0, kMaxFieldName)), c, width, format});
  }
  return fields;
}

// Searches down to the end of the sheet, not just to the range's last row, and gives kRowCount
// when no row is empty. The first gap ends the records: with names in row 0, rows 1 to 3 filled,
// row 4 empty and row 5 filled, the result is 4. Cells in columns that are no field do not count.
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
  // All format bits set means that the cell follows the global format. This must be resolved
  // before the next test, so that a global Hidden or Text format empties the field too.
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

FieldBoxForm FormLayout(const std::vector<FormField>& fields) {
  FieldBoxForm form;
  const int count = static_cast<int>(fields.size());
  form.row_step = count < 9 ? 2 : 1;
  form.top_row = count < 8 ? 6 : 4;
  int longest = 0;
  int widest = 0;
  for (const FormField& field : fields) {
    longest = std::max(longest, static_cast<int>(field.name.size()));
    widest = std::max(widest, field.width);
  }
  // With a longest name of 10 and a widest column of 20 the box is 34 wide and leaves room for 20.
  // With 40 and 60 the sum of 104 is cut to 78, and the room of 34 then limits each wider field.
  form.box_width = std::min(longest + widest + 4, kMaxBoxWidth);
  // " name: value " must fit between the frame's sides.
  const int room = std::max(form.box_width - longest - 4, 1);
  for (const FormField& field : fields) form.widths.push_back(std::min(field.width, room));
  form.top_line = std::string(kFormTopLine);
  form.indicator = std::string(kFormIndicator);
  return form;
}

uint8_t ShowRecord(CommandContext& context, std::string_view title, RangeRef range,
                   const std::vector<FormField>& fields, int row, int& choice) {
  const RangeRef r = range.Normalized();
  const int empty_row = FirstEmptyRow(context, r, fields);
  std::string heading(title);
  // For a range starting at row 4 with rows 5 to 8 filled, row 6 is headed #2 of 5, as the first
  // empty row 9 is number 5.
  heading.append(" #").append(std::to_string(row - r.first_row));
  if (row < empty_row) {
    heading.append(" of ").append(std::to_string(empty_row - r.first_row));
  } else {
    heading.append(" ADD ? ");
  }
  std::vector<BoxField> box;
  // Keeps the texts as they were before editing; shown, box and fields share one index, which the
  // comparison after the box relies on.
  std::vector<std::string> shown;
  for (const FormField& field : fields) {
    const CellRef cell{static_cast<int16_t>(field.column), static_cast<int16_t>(row)};
    shown.push_back(FieldValueText(context, cell));
    box.push_back(BoxField{field.name, true, shown.back()});
  }
  FieldBoxForm form = FormLayout(fields);
  const int width = form.widths.empty() ? 1 : *std::max_element(form.widths.begin(), form.widths.end());
  const int chosen = context.dialogue.EditFieldsBox(heading, box, width, choice, &form);
  // A result of 0 or less leaves the caller's field number as it was.
  if (chosen > 0) choice = chosen;
  bool changed = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    // Only a differing text is stored, whichever key ended the box. Formulas and hidden cells are
    // shown empty, so this also keeps an untouched field from overwriting them.
    if (box[i].value == shown[i]) continue;
    changed = true;
    const CellRef cell{static_cast<int16_t>(fields[i].column), static_cast<int16_t>(row)};
    // The blank must be there before the entry is stored, because the new cell gets its header's
    // format through it.
    if (context.store.FindCell(cell) == 0) {
      (void)context.store.StoreBlank(cell, fields[i].header_format);
    }
    // The leading apostrophe makes the second try a label: if 12 Main St is refused as typed, '12
    // Main St is stored.
    if (context.entry.StoreEntry(box[i].value, cell) == EntryOutcome::kParseError) {
      context.entry.StoreEntry("'" + box[i].value, cell);
    }
  }
  // The sheet behind the box shows the stored record.
  if (changed) context.window.RedrawWindow();
  return form.end_key;
}

// Works on its arguments alone. With first_record 5 and add_row 9, PgUp on row 5 stays there, Down
// on row 8 gives row 9 with field 1, and Down on row 9 stays on the last field.
FormPosition NextFormPosition(uint8_t key, FormPosition at, int first_record, int add_row,
                              int field_count) {
  switch (key) {
    case dialogue_key::kPgUp:
      return {std::max(at.row - 1, first_record), at.choice};
    case dialogue_key::kPgDn:
      return {std::min(at.row + 1, add_row), at.choice};
    case dialogue_key::kCtrlPgUp:
      return {first_record, at.choice};
    case dialogue_key::kCtrlPgDn:
      return {add_row, at.choice};
    case dialogue_key::kDown:
      if (at.row >= add_row) return {add_row, field_count};
      return {at.row + 1, 1};
    case dialogue_key::kUp:
      if (at.row <= first_record) return {first_record, 1};
      return {at.row - 1, field_count};
    // Any other key shows the same record again on the same field.
    default:
      return at;
  }
}

void RunRecordForm(CommandContext& context, std::string_view title, RangeRef range) {
  const std::vector<FormField> fields = FormFields(context, range);
  // Without a usable field there is nothing to show, so no box opens.
  if (fields.empty()) return;
  const RangeRef r = range.Normalized();
  FormPosition at{r.first_row + 1, 1};
  while (true) {
    const uint8_t key = ShowRecord(context, title, r, fields, at.row, at.choice);
    if (key == dialogue_key::kEsc || key == dialogue_key::kNone) break;
    // Must come after ShowRecord has stored its changes: once the add row 9 is filled, the first
    // empty row becomes 10 and PgDn can reach it.
    at = NextFormPosition(key, at, r.first_row + 1, FirstEmptyRow(context, r, fields),
                          static_cast<int>(fields.size()));
  }
  context.window.RedrawWindow();
}

MenuAfter FormCommand(CommandContext& context) {
  if (context.data == nullptr) return MenuAfter::kClose;
  // A reference into the settings, so the range asked for is the one kept there; the form itself
  // works on a copy and cannot change it.
  RangeRef& input = context.data->query.input;
  if (!context.dialogue.AskRangeWithDefault("Define FORM Range", input, 0)) {
    return MenuAfter::kClose;
  }
  context.window.ClearControlPanel();
  RunRecordForm(context, " RECORD", input);
  return MenuAfter::kClose;
}

// Treats the condition rows as records, so criteria are typed under their field names just like
// data.
MenuAfter CriteriaFormCommand(CommandContext& context) {
  if (context.data == nullptr) return MenuAfter::kClose;
  RangeRef& criteria = context.data->query.criteria;
  if (!context.dialogue.AskRangeWithDefault("Define CRITERIA Range", criteria, 0)) {
    return MenuAfter::kClose;
  }
  context.window.ClearControlPanel();
  RunRecordForm(context, " CRITERIA", criteria);
  return MenuAfter::kClose;
}

}  // namespace planix
