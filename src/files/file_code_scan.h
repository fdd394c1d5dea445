// One walk over a formula's code as a worksheet file holds it, for loading:
// the checks of VerifyCode(), every number constant made a sheet number (as
// NumbersToMemoryForm() does), and every reference decoded to the cell it
// names seen from the formula's own cell. Loading then needs no other walk:
// the references are resolved and entered from the list this gives.
//
// The code is the counted form (byte 0 = n, byte 1 = 0, the file's code from
// byte 2, n at most 239); the numbers are rewritten in place. A scan that fails leaves the
// numbers in any state: the caller replaces failed code by ERR code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/formula_file_form.h"
#include "formula/formula_code.h"
#include "formula/opcode_table.h"

namespace planix {

// Left uninitialised by default: a scan fills as many as it reports.
struct FileCodeReference {
  enum class Role : uint8_t {
    kCell,         // a cell reference, or one of a user call's references
    kRangeFirst,   // a range's first stored corner; its second follows
    kRangeSecond,  // a range's second stored corner
  };
  uint8_t operand;  // index of the reference's four bytes in the code
  Role role;
  bool valid;  // false: the file word pair named no cell
  bool column_absolute;
  bool row_absolute;
  int16_t column;
  int16_t row;
  CellRef cell() const { return CellRef{column, row}; }
};

struct FileCodeScan {
  // Bytes 2..238 hold at most 52 references: a range spends nine bytes on
  // two, every other reference at least five.
  static constexpr int kMaxReferences = 56;
  bool ok = false;        // the code verifies
  bool has_link = false;  // it calls @LINK
  int reference_count = 0;
  std::array<FileCodeReference, kMaxReferences> references;  // in code order
};

// `code` holds the counted code: code[0] = n, then bytes 1..n.
FileCodeScan ScanFileCode(uint8_t* code, CellRef base, const OpcodeTable& table);

// What a formula record's code is (ScanFileFormulaRecord).
enum class FileCodeStatus : uint8_t {
  kNoEnd,    // no end opcode at all: nothing that could be a formula
  kDamaged,  // the size word claims more than the record holds, the code is
             // too long for memory, or it does not walk or verify
  kOk,       // it walks and verifies
};

// The code of a formula record (`record` from the cell header on; the
// code-size word at `size_at`, then the code in file form; the caller has
// checked that the record holds the size word), framed as counted code in
// `counted` (n, 0, the file's bytes; only bytes 0..n are set) and scanned
// from `base`. kNoEnd: no end opcode at all; kDamaged: the size word claims
// more than the record holds, the code is too long for memory, or the scan
// fails; kOk: `counted` holds it, number constants as sheet numbers,
// references still in file form, and `scan` lists them.
FileCodeStatus ScanFileFormulaRecord(std::span<const uint8_t> record, size_t size_at,
                                     CellRef base, const OpcodeTable& table,
                                     std::array<uint8_t, kMaxCodeBytes>& counted,
                                     FileCodeScan& scan);

}  // namespace planix
