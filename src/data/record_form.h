// The record form ("dB-FORM"): the fields of a database range shown and
// edited one record at a time in a field box.
//
// Fields: the label cells of the range's first row, left to right, at most
// 15; a header with an empty name, a column of width 0, or a protected
// header while protection is on is left out. A name is the label without
// its prefix, at most 40 characters. A record is a row below the first;
// record n is the range's first row + n. The records run down to the first
// empty row (no stored cell in any field's column), which the form offers
// as " ADD ? " for a new record.
//
// A field shows its cell's value: labels without prefix, numbers in the
// cell's format without leading blanks; formulas, absent cells and cells
// of the Hidden and Text formats show empty. A field whose text the user
// changed is stored as a cell entry; an entry that is not accepted is
// stored again as a label. A new cell takes its header's format byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"
#include "commands/dialogue.h"
#include "store/cell_ref.h"

namespace planix {

struct FormField {
  std::string name;
  int column = 0;
  int width = 0;
  uint8_t header_format = 0;
};

inline constexpr int kMaxFormFields = 15;
inline constexpr size_t kMaxFieldName = 40;

std::vector<FormField> FormFields(CommandContext& context, RangeRef range);
// The first row below the range's first row with no stored cell in any
// field's column.
int FirstEmptyRow(CommandContext& context, RangeRef range, const std::vector<FormField>& fields);
std::string FieldValueText(CommandContext& context, CellRef cell);

// The form's box: fewer than 9 fields one blank row apart, else on
// consecutive rows; the top line on screen row 6 with fewer than 8 fields,
// else row 4; the longest name plus the widest column plus 4 characters
// wide (at most 78); each field edited in its column's width.
FieldBoxForm FormLayout(const std::vector<FormField>& fields);

// Shows record `row` of `range` in the box titled `title` + " #" + number +
// " of " + first empty row's number (or " ADD ? " at that row), starting on
// field `choice` (1-based); stores what the user changed. Returns the key
// that ended the box (see FieldBoxForm) with `choice` the field current at
// its end.
uint8_t ShowRecord(CommandContext& context, std::string_view title, RangeRef range,
                   const std::vector<FormField>& fields, int row, int& choice);

// The record a form's ending key leads to from `row`, and the field to start
// on there: PgUp/PgDn the previous/next record on the same field, Ctrl-PgUp
// the first record, Ctrl-PgDn the " ADD ? " row, Down past the last field
// the next record's first field, Up before the first the previous record's
// last field. Records run from `first_record` to `add_row`; a move beyond
// either end stays on the record (Down and Up then stay on their field).
struct FormPosition {
  int row;
  int choice;
};
FormPosition NextFormPosition(uint8_t key, FormPosition at, int first_record, int add_row,
                              int field_count);

// The form of a range until ESC.
void RunRecordForm(CommandContext& context, std::string_view title, RangeRef range);

MenuAfter FormCommand(CommandContext& context);          // 104
MenuAfter CriteriaFormCommand(CommandContext& context);  // 105

}  // namespace planix
