// Writing a range as a dBASE III data file (.DBF), built in memory; the
// command writes the bytes through a save handle (temporary file, rename).
//
// One field per column of the range; the range's first row is the heading
// row and every row below it a record. A heading cell decides its field:
//   - type: "N" when its format (protection aside) is Fixed (0x00..0x0F),
//     with the format's decimals; "D" for the date formats 0x72, 0x73, 0x74,
//     0x79, 0x7A; "C" otherwise (the default format included);
//   - length: the column's width; "D" fields are always 8 long, "N" fields
//     1..19 with at most length - 2 decimals, "C" fields 1..254;
//   - name: the heading label's text cleaned to A-Z, 0-9 and "_" (other
//     characters become "_"), upper-cased, starting with a letter (an "F" is
//     put in front otherwise), cut to 10 and made unique with "_2", "_3" ...;
//     a column whose heading is no label is named FIELD and its number.
// Values: numbers in "N" fields with "." and no thousands marks, right-
// aligned (fewer decimals, then the exponent form, when the fixed text does
// not fit; blanks when nothing fits); numbers in "D" fields and date-
// formatted numbers elsewhere as YYYYMMDD; labels without their prefix and
// string formula results in "C" fields; other numbers in "C" fields as their
// shortest read-back text. ERR results, labels in "N" and "D" fields and
// empty cells write blanks. Texts are cut to the field length.
//
// The header has version 3, the given date, code page 437 in byte 29
// (0x01); the descriptors end with 0x0D 0x00 (header length 32 x fields +
// 34) and the file with 0x1A.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/cell_ref.h"
#include "store/date_serial.h"

namespace planix {

class CellStore;

struct DbfWriteField {
  std::string name;
  char type = 'C';
  int length = 1;
  int decimals = 0;
};

struct DbfWriteInput {
  CellStore& store;
  RangeRef range;      // valid and ordered
  CalendarDate today;  // the header's date
  // Called every 16th record with the record count and the record number.
  std::function<void(int total, int record)> progress;
};

// The fields the range's heading row gives.
std::vector<DbfWriteField> DbfFieldsOfRange(CellStore& store, RangeRef range);
std::vector<uint8_t> WriteDbf(const DbfWriteInput& in);

}  // namespace planix
