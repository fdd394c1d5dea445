/*
 * Builds a complete dBASE III table in memory from a range of cells. DbfFieldsOfRange reads the
 * heading row and settles each column's name, type, length and decimals. WriteDbf calls it,
 * derives the header and record lengths from the result, fills in the header and descriptors, then
 * appends one record for each row below the heading. A value becomes text according to the field's
 * type and the cell's kind and format, and is cut and padded to the field's length, so that all
 * records have the same size.
 */
#include "files/dbf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/display_format.h"
#include "store/number_text.h"

namespace planix {

namespace {

constexpr int kDbfNameLength = 10;
constexpr int kDbfMaxNumberLength = 19;
constexpr int kDbfMaxCharLength = 254;
constexpr uint8_t kDbfCodePage437 = 0x01;

// Overwrites two bytes already in out, low byte first; bits above the sixteenth are dropped.
void PutDbfU16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutDbfU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  PutDbfU16(out, at, v & 0xFFFF);
  PutDbfU16(out, at + 2, v >> 16);
}

bool IsDbfDateFormat(uint8_t format) {
  switch (format & format_byte::kFormatBits) {
    case format_byte::kDayMonYear:
    case format_byte::kDayMon:
    case format_byte::kMonYear:
    case format_byte::kMonthDayYear:
    case format_byte::kDayMonthYear:
      return true;
    default:
      return false;
  }
}

std::string CleanDbfName(std::string_view label) {
  // Blanks around the heading are no part of the name.
  const size_t first = label.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  label = label.substr(first, label.find_last_not_of(' ') - first + 1);
  std::string name;
  for (char c : label) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name.push_back(keep ? c : '_');
  }
  // The trimmed label is not empty, so name[0] exists. "2nd qtr" becomes "2ND_QTR" and then
  // "F2ND_QTR"; the letter goes in before the cut so that the limit covers it.
  if (!(name[0] >= 'A' && name[0] <= 'Z')) name.insert(name.begin(), 'F');
  if (name.size() > kDbfNameLength) name.resize(kDbfNameLength);
  return name;
}

std::string DbfDateText(double serial) {
  // The floor drops the time of day: 36526.5 gives 20000101.
  const std::optional<CalendarDate> d = DateOfSerial(std::floor(serial));
  if (!d || d->year < 0 || d->year > 9999) return {};
  // Eight digits and the NUL. The year test above keeps the year to four characters.
  char text[9];
  std::snprintf(text, sizeof text, "%04d%02d%02d", d->year, d->month, d->day);
  return text;
}

// The number right-aligned in `length`, or empty when no form fits.
std::string DbfNumberText(double value, int length, int decimals) {
  // Gives up decimals one at a time: 1234.567 with 2 decimals needs 7 characters, so a length of 6
  // gets "1234.6". The text is returned without padding, which WriteDbf adds.
  for (int d = decimals; d >= 0; --d) {
    std::string text = FixedText(value, d);
    if (static_cast<int>(text.size()) <= length) return text;
  }
  // Starting from 10 decimals keeps as many digits as the length allows.
  for (int d = 10; d >= 0; --d) {
    std::string text = ScientificText(value, d);
    if (static_cast<int>(text.size()) <= length) return text;
  }
  return {};
}

}  // namespace

std::vector<DbfWriteField> DbfFieldsOfRange(CellStore& store, RangeRef range) {
  std::vector<DbfWriteField> fields;
  std::vector<std::string> taken;
  const int row = range.first_row;
  for (int column = range.first_column; column <= range.last_column; ++column) {
    const CellRef cell{static_cast<int16_t>(column), static_cast<int16_t>(row)};
    DbfWriteField f;
    const BlockHandle heading = store.FindCell(cell);
    // Asked of the cell's position, not of a record, so a column with an empty heading cell still
    // gets its type this way.
    const uint8_t format = store.FormatAt(cell) & format_byte::kFormatBits;
    const int width = store.column_widths().Width(column);
    std::string label;
    if (heading != 0 && store.KindOfRecord(heading) == CellKind::kLabel) {
      std::string_view text = store.LabelText(heading);
      // The first character of a label is its prefix. An empty text is passed on as it is, because
      // substr(1) would throw on it.
      label = CleanDbfName(text.empty() ? text : text.substr(1));
    }
    if (format <= 0x0F) {
      f.type = 'N';
      f.length = std::clamp(width, 1, kDbfMaxNumberLength);
      // Two places are kept for a digit and the point: format 0x02 in a column 3 wide gives one
      // decimal.
      f.decimals = std::min(format & 0x07, std::max(0, f.length - 2));
    } else if (IsDbfDateFormat(format)) {
      f.type = 'D';
      f.length = 8;
    } else {
      f.type = 'C';
      f.length = std::clamp(width, 1, kDbfMaxCharLength);
    }
    // Counted from the range's first column, starting at 1. A label of blanks only lands here too.
    if (label.empty()) label = "FIELD" + std::to_string(column - range.first_column + 1);
    std::string name = label;
    // Each try starts from the label again, so suffixes do not pile up, and the label is shortened
    // to make room: a second "DEPARTMENT" becomes "DEPARTME_2", still 10 characters.
    for (int n = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++n) {
      const std::string suffix = "_" + std::to_string(n);
      name = label.substr(0, kDbfNameLength - suffix.size()) + suffix;
    }
    taken.push_back(name);
    f.name = std::move(name);
    fields.push_back(std::move(f));
  }
  return fields;
}

std::vector<uint8_t> WriteDbf(const DbfWriteInput& in) {
  CellStore& store = in.store;
  const RangeRef range = in.range;
  const std::vector<DbfWriteField> fields = DbfFieldsOfRange(store, range);
  size_t record_length = 1;
  for (const DbfWriteField& f : fields) record_length += static_cast<size_t>(f.length);
  // The heading row is not a record, so a range of one row gives a table with none.
  const int records = range.last_row - range.first_row;
  const size_t header_length = 32 * fields.size() + 34;

  // The zero fill is relied on later: it pads the names with NULs and supplies the second of the
  // two bytes that end the descriptors.
  std::vector<uint8_t> out(header_length, 0);
  out.reserve(header_length + record_length * static_cast<size_t>(records) + 1);
  out[0] = 3;
  // The year is stored in one byte as years since 1900: 2024 gives 124.
  out[1] = static_cast<uint8_t>(std::clamp(in.today.year - 1900, 0, 255));
  out[2] = static_cast<uint8_t>(in.today.month);
  out[3] = static_cast<uint8_t>(in.today.day);
  PutDbfU32(out, 4, static_cast<uint32_t>(records));
  PutDbfU16(out, 8, static_cast<uint32_t>(header_length));
  PutDbfU16(out, 10, static_cast<uint32_t>(record_length));
  out[29] = kDbfCodePage437;
  for (size_t i = 0; i < fields.size(); ++i) {
    const size_t at = 32 + 32 * i;
    std::copy(fields[i].name.begin(), fields[i].name.end(), out.begin() + static_cast<long>(at));
    out[at + 11] = static_cast<uint8_t>(fields[i].type);
    out[at + 16] = static_cast<uint8_t>(fields[i].length);
    out[at + 17] = static_cast<uint8_t>(fields[i].decimals);
  }
  out[header_length - 2] = 0x0D;

  std::string text;
  for (int r = 1; r <= records; ++r) {
    // r starts at 1, which steps over the heading row and also makes it the record number passed
    // to progress.
    const int row = range.first_row + r;
    if (in.progress && r % 16 == 0) in.progress(records, r);
    out.push_back(' ');
    for (size_t i = 0; i < fields.size(); ++i) {
      const DbfWriteField& f = fields[i];
      const CellRef cell{static_cast<int16_t>(range.first_column + static_cast<int>(i)),
                         static_cast<int16_t>(row)};
      text.clear();
      const BlockHandle record = store.FindCell(cell);
      const KindByte kind_byte = record ? store.KindByteOf(record) : KindByte{0};
      const CellKind kind = record ? store.KindOfRecord(record) : CellKind::kBlank;
      // An error result has a formula's kind as well, so the bit is tested before the value is
      // used.
      const bool error = (kind_byte & kKindErrorBit) != 0;
      const bool numeric = kind == CellKind::kNumberFormula || kind == CellKind::kRealNumber ||
                           kind == CellKind::kIntegerNumber;
      bool right_align = false;
      if (record == 0 || error || kind == CellKind::kBlank) {
        // nothing
      } else if (numeric) {
        const double value = store.ValueOf(record);
        // The cell's own format counts here, not just the heading's: a date-formatted number in an
        // "N" or "C" field is written as a date too.
        if (f.type == 'D' || IsDbfDateFormat(store.FormatOf(record))) {
          text = DbfDateText(value);
          if (f.type == 'N') right_align = true;
        } else if (f.type == 'N') {
          text = DbfNumberText(value, f.length, f.decimals);
          right_align = true;
        } else {
          text = ReadBackText(value);
        }
      } else if (f.type == 'C') {
        if (kind == CellKind::kLabel) {
          const std::string_view label = store.LabelText(record);
          if (!label.empty()) text.assign(label.substr(1));
        } else if (kind == CellKind::kStringFormula) {
          text.assign(store.FormulaString(record));
        }
      }
      const size_t length = static_cast<size_t>(f.length);
      // The cut must come before the subtraction, which is unsigned and would wrap on a longer
      // text.
      if (text.size() > length) text.resize(length);
      const size_t pad = length - text.size();
      if (right_align) out.insert(out.end(), pad, ' ');
      out.insert(out.end(), text.begin(), text.end());
      if (!right_align) out.insert(out.end(), pad, ' ');
    }
  }
  out.push_back(0x1A);
  return out;
}

}  // namespace planix
