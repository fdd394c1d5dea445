// The file form of formula code: what a worksheet file holds in place of the
// in-memory FormulaCode.
//
// In memory a reference is the NodeHandle of the referenced cell with the
// absolute flags in bits 11 (row) and 10 (column). In a file it is two
// words, column first:
//   bit 15      1 = relative
//   bits 13..0  absolute: the column (row); relative: the signed 14-bit
//               offset from the formula's own column (row)
// An invalid reference (handle 0, or a cell that has no record) is the pair
// FFFF FFFF; a relative offset of -1 is written BFFF, never FFFF. A range
// keeps its stored order (the corner written after the dots first).
//
// Reading, relative words wrap around the sheet's edges (column (base +
// word) & 255, row (base + word) & 8191), as copying does. An absolute word
// beyond the sheet (column above 255, row above 8191) is an invalid
// reference, never another cell; so is a word FFFF.
//
// Number constants are IEEE doubles in both forms; reading makes each a
// sheet number (file_numbers.h), so a NaN or an out-of-range constant
// cannot get into the sheet.
#pragma once

#include <cstdint>
#include <span>

#include "formula/formula_code.h"
#include "formula/opcode_table.h"
#include "store/cell_ref.h"

namespace planix {

class CellStore;

inline constexpr uint16_t kFileInvalidWord = 0xFFFF;
inline constexpr uint16_t kFileRelativeBit = 0x8000;
inline constexpr uint16_t kFileValueMask = 0x3FFF;

// One word of a reference in file form.
inline uint16_t FileReferenceWord(int value, int base, bool relative) {
  if (!relative) return static_cast<uint16_t>(value & kFileValueMask);
  return static_cast<uint16_t>(kFileRelativeBit | ((value - base) & kFileValueMask));
}

struct FileReference {
  bool valid = false;
  CellRef cell;
  bool column_absolute = false;
  bool row_absolute = false;
};

// A word read for one axis: -1 for an invalid one.
inline int DecodeFileWord(uint16_t word, int base, int mask, bool& absolute) {
  absolute = (word & kFileRelativeBit) == 0;
  if (word == kFileInvalidWord) return -1;
  if (!absolute) return (base + word) & mask;
  int value = word & kFileValueMask;
  return value <= mask ? value : -1;
}

// The cell a file-form reference names, seen from the formula at `base`.
// Inline: the load decodes every reference of every formula.
inline FileReference DecodeFileReference(uint16_t column_word, uint16_t row_word, CellRef base) {
  FileReference r;
  int column = DecodeFileWord(column_word, base.column, kColumnCount - 1, r.column_absolute);
  int row = DecodeFileWord(row_word, base.row, kRowCount - 1, r.row_absolute);
  if (column < 0 || row < 0) return FileReference{};
  r.valid = true;
  r.cell = CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
  return r;
}

// A copy of in-memory code with every reference in file form relative to
// `base` and every number constant a file number. Code that cannot be
// walked (it never comes from the compiler or the reader) is written as the
// code of @ERR.
FormulaCode CodeToFileForm(const FormulaCode& code, CellRef base, CellStore& store,
                           const OpcodeTable& table);
// The same into `out` (room for the code's n + 1 bytes), from the counted
// code as the store holds it; false (out undefined) when the code cannot be
// walked. The save writes every formula this way, without a FormulaCode.
bool CodeToFileForm(std::span<const uint8_t> code, CellRef base, CellStore& store,
                    const OpcodeTable& table, uint8_t* out);

// Makes every number constant of walkable code a sheet number. False (code
// unchanged) when the code cannot be walked.
bool NumbersToMemoryForm(FormulaCode& code, const OpcodeTable& table);

// Turns every file-form reference of walkable code into a handle relative
// to `base`. An empty position gets a blank placeholder of format 7Fh; when
// no node or record can be had the reference becomes invalid (ERR) and the
// result is false. Code that cannot be walked is left alone (false).
bool ReferencesToMemoryForm(FormulaCode& code, CellRef base, CellStore& store,
                            const OpcodeTable& table);

}  // namespace planix
