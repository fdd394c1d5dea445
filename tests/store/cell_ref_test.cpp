/*
 * Checks the conversion between address text and zero-based cell positions, for single cells and
 * for ranges. One table drives both directions: each position must produce its text, and that text
 * must parse back to the same position and the same dollar flags. Further tests cover the page
 * form, where a letter prefix picks a block of rows, and separate malformed text from well-formed
 * addresses that lie off the sheet. The last ones look at range corners, which keep the order they
 * were given in until they are normalized.
 */
#include "store/cell_ref.h"

#include <gtest/gtest.h>

namespace planix {
namespace {

// Column and row count from zero, while the text counts rows from one. A page_length of 8192 makes
// the whole sheet one page and gives plain text; the shorter lengths give text with a page prefix.
struct TextCase {
  int column;
  int row;
  bool column_absolute;
  bool row_absolute;
  int page_length;
  const char* text;
};

// Row 150 with pages of 100 is page 1, offset 50, so "B:A51". Row 8191 with pages of 10 is page
// 819, offset 1: page letters AEN and row 2. Page letters can thus run to three, while columns end
// at IV.
const TextCase kTextCases[] = {
    {0, 0, false, false, 8192, "A1"},     {25, 9, false, false, 8192, "Z10"},
    {26, 0, false, false, 8192, "AA1"},   {51, 0, false, false, 8192, "AZ1"},
    {52, 0, false, false, 8192, "BA1"},   {255, 8191, true, true, 8192, "$IV$8192"},
    {3, 4, true, false, 8192, "$D5"},     {3, 4, false, true, 8192, "D$5"},
    {0, 150, false, false, 100, "B:A51"}, {0, 99, false, false, 100, "A:A100"},
    {2, 100, true, true, 50, "C:$C$1"},   {0, 8191, false, false, 10, "AEN:A2"},
};

TEST(CellAddress, TextBothWays) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.text);
    CellRef cell{static_cast<int16_t>(c.column), static_cast<int16_t>(c.row)};
    EXPECT_EQ(CellAddressText(cell, c.column_absolute, c.row_absolute, c.page_length), c.text);
    ParsedAddress parsed = ParseCellAddress(c.text, c.page_length);
    // Stops at the first text that fails to parse, since the cell and flags compared below mean
    // nothing without a good status.
    ASSERT_EQ(parsed.status, AddressStatus::kOk);
    EXPECT_EQ(parsed.cell, cell);
    EXPECT_EQ(parsed.column_absolute, c.column_absolute);
    EXPECT_EQ(parsed.row_absolute, c.row_absolute);
  }
}

TEST(CellAddress, PageFormRowMayRunPastItsPage) {
  // Page B with page length 50, row 51 of it: 1 * 50 + 51 - 1.
  ParsedAddress parsed = ParseCellAddress("B:A51", 50);
  ASSERT_EQ(parsed.status, AddressStatus::kOk);
  EXPECT_EQ(parsed.cell, (CellRef{0, 100}));
  // Writing gives the canonical page: row 100 is 2 * 50 + 0, so the text names page C and row 1,
  // not the form that was read.
  EXPECT_EQ(CellAddressText(parsed.cell, false, false, 50), "C:A1");
  // A page prefix is read even when the sheet is one page.
  EXPECT_EQ(ParseCellAddress("A:B2").cell, (CellRef{1, 1}));
}

TEST(CellAddress, InvalidAndOutOfRangeForms) {
  // kInvalid is for text that doesn't have the form of an address, kOutOfRange for a proper one
  // beyond the sheet. Two column letters past IV are out of range, as in IW1 (column 256), but a
  // third letter is already malformed. The long row number must not wrap round to a valid row.
  const std::pair<const char*, AddressStatus> cases[] = {
      {"", AddressStatus::kInvalid},           {"A", AddressStatus::kInvalid},
      {"1A", AddressStatus::kInvalid},         {"A0", AddressStatus::kInvalid},
      {"a1", AddressStatus::kInvalid},         {"A1B", AddressStatus::kInvalid},
      {"$", AddressStatus::kInvalid},          {"A$", AddressStatus::kInvalid},
      {"$$A1", AddressStatus::kInvalid},       {"A$$1", AddressStatus::kInvalid},
      {"AAA1", AddressStatus::kInvalid},       {"A-1", AddressStatus::kInvalid},
      {"A 1", AddressStatus::kInvalid},        {"B:", AddressStatus::kInvalid},
      {"$B:A1", AddressStatus::kInvalid},      {"B::A1", AddressStatus::kInvalid},
      {"IW1", AddressStatus::kOutOfRange},     {"ZZ1", AddressStatus::kOutOfRange},
      {"A8193", AddressStatus::kOutOfRange},   {"A99999999999", AddressStatus::kOutOfRange},
      {"B:A1", AddressStatus::kOutOfRange},  // page 1 of one 8192-row page
      {"A:A8193", AddressStatus::kOutOfRange},
  };
  for (auto [text, status] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseCellAddress(text).status, status);
  }
}

TEST(CellAddress, PageFormNeverWrapsOntoAnotherCell) {
  // Page CF (83) of 100 rows, row 92: 8391 lies off the sheet; it must not
  // come back as row 199.
  EXPECT_EQ(ParseCellAddress("CF:A92", 100).status, AddressStatus::kOutOfRange);
  // A failed parse hands back cell 0,0, which is also what "A1" gives, so only the status tells
  // the two apart.
  EXPECT_EQ(ParseCellAddress("CF:A92", 100).cell, (CellRef{0, 0}));
  EXPECT_EQ(ParseCellAddress("CD:A92", 100).status, AddressStatus::kOk);  // 8191
  EXPECT_EQ(ParseCellAddress("CD:A92", 100).cell.row, 8191);
}

TEST(RangeAddress, DotsAndSingleCells) {
  ParsedRange two = ParseRangeAddress("A1..B5");
  ASSERT_EQ(two.status, AddressStatus::kOk);
  EXPECT_TRUE(two.has_dots);
  EXPECT_EQ(two.range(), (RangeRef{0, 0, 1, 4}));

  ParsedRange one_dot = ParseRangeAddress("$B$5.A1");
  ASSERT_EQ(one_dot.status, AddressStatus::kOk);
  // The range keeps the corners as typed, column before row: B5 is 1, 4 and comes first.
  // Normalized swaps them into top left and bottom right.
  EXPECT_EQ(one_dot.range(), (RangeRef{1, 4, 0, 0}));
  EXPECT_TRUE(one_dot.first.column_absolute);
  EXPECT_EQ(one_dot.range().Normalized(), (RangeRef{0, 0, 1, 4}));

  ParsedRange single = ParseRangeAddress("C3");
  ASSERT_EQ(single.status, AddressStatus::kOk);
  EXPECT_FALSE(single.has_dots);
  // A lone cell gives a range with both corners on it; has_dots is what tells it from "C3..C3".
  EXPECT_EQ(single.range(), (RangeRef{2, 2, 2, 2}));

  EXPECT_EQ(ParseRangeAddress("A1..").status, AddressStatus::kInvalid);
  EXPECT_EQ(ParseRangeAddress("A1...B2").status, AddressStatus::kInvalid);
  EXPECT_EQ(ParseRangeAddress("A1..IW2").status, AddressStatus::kOutOfRange);
  EXPECT_EQ(RangeAddressText(RangeRef{0, 0, 1, 4}), "A1..B5");
}

TEST(RangeRef, NoneAndContains) {
  EXPECT_FALSE(RangeRef::None().IsSet());
  EXPECT_FALSE(RangeRef::None().Contains(CellRef{0, 0}));
  RangeRef r{5, 9, 2, 3};  // corners in either order
  EXPECT_TRUE(r.Contains(CellRef{2, 3}));
  EXPECT_TRUE(r.Contains(CellRef{5, 9}));
  EXPECT_FALSE(r.Contains(CellRef{6, 9}));
  EXPECT_TRUE((CellRef{255, 8191}).IsValid());
  EXPECT_FALSE((CellRef{256, 0}).IsValid());
  EXPECT_FALSE((CellRef{0, 8192}).IsValid());
  EXPECT_FALSE((CellRef{-1, 0}).IsValid());
}

}  // namespace
}  // namespace planix
