// Cell and range addresses and their text forms.
//
// Text form of an address: optional "$" (absolute column), column letters
// (A..Z, then AA..IV: first letter = column div 26 with A = 1, second =
// column mod 26), optional "$" (absolute row), row number (row + 1).
// With a PageLength other than 8192 the sheet is cut into pages of that many
// rows and the text starts with the page (row div PageLength, written with the
// column-letter rule) and ":"; the row number is then the row within the page
// plus one. With PageLength 100, row index 150 of column A is "B:A51".
// Parsing accepts upper-case letters only (callers upper-case first).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace planix {

inline constexpr int kColumnCount = 256;  // A..IV
inline constexpr int kRowCount = 8192;    // 1..8192
inline constexpr int kDefaultPageLength = 8192;

// A cell address: column 0..255 (0 = A) and row 0..8191 (0 = row 1).
struct CellRef {
  int16_t column = 0;
  int16_t row = 0;

  // Valid exactly when the row has no bits above the low 13 and the column
  // none above the low 8. Every store entry point checks this.
  constexpr bool IsValid() const { return (row & ~0x1FFF) == 0 && (column & ~0xFF) == 0; }
  friend constexpr bool operator==(CellRef, CellRef) = default;
};

// A rectangular range: first column, first row, last column, last row, in
// this order (the order of its four 16-bit words in files). first_column -1
// means "no range" (the other words 0). The corners need not be ordered;
// Normalized() orders each pair so that first <= last.
struct RangeRef {
  int16_t first_column = -1;
  int16_t first_row = 0;
  int16_t last_column = 0;
  int16_t last_row = 0;

  static constexpr RangeRef None() { return RangeRef{}; }
  static constexpr RangeRef Of(CellRef cell) {
    return RangeRef{cell.column, cell.row, cell.column, cell.row};
  }
  static constexpr RangeRef Of(CellRef a, CellRef b) {
    return RangeRef{a.column, a.row, b.column, b.row};
  }
  constexpr bool IsSet() const { return first_column != -1; }
  constexpr CellRef First() const { return CellRef{first_column, first_row}; }
  constexpr CellRef Last() const { return CellRef{last_column, last_row}; }
  RangeRef Normalized() const;
  // Both corners valid addresses (an unset range is not valid).
  bool IsValid() const { return First().IsValid() && Last().IsValid(); }
  // Whether the cell lies inside the (normalized) range.
  bool Contains(CellRef cell) const;
  friend constexpr bool operator==(RangeRef, RangeRef) = default;
};

// Column letters of a column 0..255 ("A", "Z", "AA", "IV"). Also used for
// page letters, where the same two-letter rule runs on to "ZZ" (701).
std::string ColumnLetters(int column);

// Text form of an address, "$" before the absolute parts, in the page form
// when page_length is not 8192. The cell must be valid.
std::string CellAddressText(CellRef cell, bool column_absolute = false, bool row_absolute = false,
                            int page_length = kDefaultPageLength);
// "A1..B5": both corners as stored (no ordering), no "$".
std::string RangeAddressText(RangeRef range, int page_length = kDefaultPageLength);

enum class AddressStatus {
  kOk,
  kInvalid,     // not an address (bad letters, no row number, trailing text)
  kOutOfRange,  // looks like an address but lies off the sheet (IW1, A8193,
                // or a page-form row that would pass 8191)
};

struct ParsedAddress {
  AddressStatus status = AddressStatus::kInvalid;
  CellRef cell;
  bool column_absolute = false;
  bool row_absolute = false;
};

// Parses one whole address ("A1", "$IV$8192", "B:A51", "B:$A$51"). A page
// prefix is accepted whatever page_length is; the row becomes
// page * page_length + number - 1, and a result above 8191 is kOutOfRange
// (it never wraps onto another cell).
ParsedAddress ParseCellAddress(std::string_view text, int page_length = kDefaultPageLength);

struct ParsedRange {
  AddressStatus status = AddressStatus::kInvalid;
  ParsedAddress first;   // the address written first
  ParsedAddress second;  // the address after the dots (== first for one cell)
  bool has_dots = false;
  RangeRef range() const { return RangeRef::Of(first.cell, second.cell); }
};

// Parses the address form of a range: one address, or two joined by ".." or
// by a single ".". Range names and CURSOR are the callers' business.
ParsedRange ParseRangeAddress(std::string_view text, int page_length = kDefaultPageLength);

}  // namespace planix
