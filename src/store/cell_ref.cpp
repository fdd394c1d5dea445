/*
 * Converts cell and range addresses between text and zero-based columns and rows. A page length
 * other than the default splits rows into lettered pages, written before a colon, and the same
 * length must be used for writing and parsing or the row comes out different. ParseRangeAddress
 * relies on ParseCellAddress for both corners and merges their two statuses.
 */
#include "store/cell_ref.h"

#include <algorithm>

namespace planix {

RangeRef RangeRef::Normalized() const {
  if (!IsSet()) return *this;
  return RangeRef{std::min(first_column, last_column), std::min(first_row, last_row),
                  std::max(first_column, last_column), std::max(first_row, last_row)};
}

bool RangeRef::Contains(CellRef cell) const {
  if (!IsSet()) return false;
  // The corners may be stored in either order, so the comparison needs the sorted copy.
  RangeRef r = Normalized();
  return cell.column >= r.first_column && cell.column <= r.last_column && cell.row >= r.first_row &&
         cell.row <= r.last_row;
}

std::string ColumnLetters(int column) {
  // Bijective base 26: for 0..701 this is exactly "A".."Z" then the
  // two-letter rule (column div 26, column mod 26).
  char buffer[8];
  int length = 0;
  // Column 27 starts as n = 28 and yields "B", then "A", which the reverse below turns into "AB".
  // A column of -1 wraps to n = 0 and gives an empty string.
  for (unsigned n = static_cast<unsigned>(column) + 1; n > 0 && length < 8; n /= 26) {
    --n;
    buffer[length++] = static_cast<char>('A' + n % 26);
  }
  std::reverse(buffer, buffer + length);
  return std::string(buffer, length);
}

std::string CellAddressText(CellRef cell, bool column_absolute, bool row_absolute,
                            int page_length) {
  std::string text;
  int row = cell.row;
  if (page_length != kDefaultPageLength && page_length > 0) {
    // Under a non-default page length of 100, row 250 is page 2, row 50, so column 0 reads
    // "C:A51"; parsing gives back 2 * 100 + 51 - 1 = 250.
    text = ColumnLetters(row / page_length);
    text += ':';
    row %= page_length;
  }
  if (column_absolute) text += '$';
  text += ColumnLetters(cell.column);
  if (row_absolute) text += '$';
  text += std::to_string(row + 1);
  return text;
}

std::string RangeAddressText(RangeRef range, int page_length) {
  // The corners are written in the order they are stored, without sorting.
  return CellAddressText(range.First(), false, false, page_length) + ".." +
         CellAddressText(range.Last(), false, false, page_length);
}

namespace {

bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads upper-case letters as a bijective base-26 number (A = 0); saturates
// far above every valid value instead of overflowing.
size_t ReadLetters(std::string_view text, size_t pos, long* value) {
  long v = 0;
  size_t start = pos;
  while (pos < text.size() && IsUpper(text[pos])) {
    v = std::min(v * 26 + (text[pos] - 'A' + 1), 1000000L);
    ++pos;
  }
  *value = v - 1;
  return pos - start;
}

}  // namespace

ParsedAddress ParseCellAddress(std::string_view text, int page_length) {
  ParsedAddress out;
  size_t pos = 0;
  long page = 0;
  long letters_value = 0;
  size_t letters = ReadLetters(text, 0, &letters_value);
  // Letters count as a page only when a colon follows; otherwise pos stays 0 and the same letters
  // are read again as the column.
  if (letters > 0 && letters < text.size() && text[letters] == ':') {
    page = letters_value;
    pos = letters + 1;
  }
  if (pos < text.size() && text[pos] == '$') {
    out.column_absolute = true;
    ++pos;
  }
  long column = 0;
  size_t column_letters = ReadLetters(text, pos, &column);
  if (column_letters == 0 || column_letters > 2) return out;
  pos += column_letters;
  if (pos < text.size() && text[pos] == '$') {
    out.row_absolute = true;
    ++pos;
  }
  size_t digits_start = pos;
  long number = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    number = std::min(number * 10 + (text[pos] - '0'), 1000000L);
    ++pos;
  }
  // Rows are typed from 1, so 0 is refused, as is text left over after the digits.
  if (pos == digits_start || pos != text.size() || number == 0) return out;
  if (page_length <= 0) page_length = kDefaultPageLength;
  long row = page * page_length + number - 1;
  out.status = (column >= kColumnCount || row >= kRowCount) ? AddressStatus::kOutOfRange
                                                            : AddressStatus::kOk;
  // The cell is filled in only after the range check, so the narrowing to 16 bits never sees a
  // saturated value.
  if (out.status == AddressStatus::kOk) {
    out.cell = CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
  }
  return out;
}

ParsedRange ParseRangeAddress(std::string_view text, int page_length) {
  ParsedRange out;
  size_t dot = text.find('.');
  std::string_view first_text = text.substr(0, dot);
  // A lone address serves as both corners: "B2" parses as B2 to B2.
  std::string_view second_text = first_text;
  if (dot != std::string_view::npos) {
    out.has_dots = true;
    size_t after = dot + 1;
    // One dot or two separate the corners; a third stays in the second address, which then fails
    // to parse.
    if (after < text.size() && text[after] == '.') ++after;
    second_text = text.substr(after);
  }
  out.first = ParseCellAddress(first_text, page_length);
  out.second = ParseCellAddress(second_text, page_length);
  // An invalid corner outranks one that is out of range, whichever side it is on.
  if (out.first.status == AddressStatus::kInvalid || out.second.status == AddressStatus::kInvalid) {
    out.status = AddressStatus::kInvalid;
  } else if (out.first.status == AddressStatus::kOutOfRange ||
             out.second.status == AddressStatus::kOutOfRange) {
    out.status = AddressStatus::kOutOfRange;
  } else {
    out.status = AddressStatus::kOk;
  }
  return out;
}

}  // namespace planix
