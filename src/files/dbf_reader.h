// Reading dBASE data files (.DBF). The file is untrusted: ScanDbf checks the
// header, the descriptors and the record area against the file's size before
// anything is read from a record, and DbfFieldValue reads only inside a
// record that the scan found whole.
//
// Layout (little-endian): a 32-byte header (byte 0 version, bytes 4..7 the
// record count, 8..9 the header length, 10..11 the record length), 32-byte
// field descriptors (bytes 0..10 the name, 11 the type letter, 16 the
// length, 17 the decimal count) ended by 0x0D, then the records at the
// header length: a deletion mark ("*" deleted) and the fields in descriptor
// order, each exactly its length.
//
// Versions read: dBASE III (03h, 83h with memo), dBASE IV and V (8Bh, 05h),
// FoxPro (F5h, FBh) and Visual FoxPro (30h, 31h, 32h), whose descriptors
// have the same 32-byte layout; Visual FoxPro's binary fields (I, B, Y, T and
// 4-byte memo numbers) are decoded. dBASE 7 (04h, 8Ch), whose descriptors are
// 48 bytes, and SQL tables are refused by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace planix {

namespace dbf_message {
inline constexpr std::string_view kTooManyFields = "Field count Exceeds ";
inline constexpr std::string_view kFieldLimit = "128";
inline constexpr std::string_view kUnableToLoad = "Unable to Load File!";
inline constexpr std::string_view kNotDbf = "Not a dBASE File";
inline constexpr std::string_view kDbase7 = "dBASE 7 Files Are Not Supported";
inline constexpr std::string_view kDamaged = "File Damaged or Truncated: Not Loaded";
}  // namespace dbf_message

inline constexpr int kDbfMaxFields = 128;
inline constexpr size_t kDbfHeaderSize = 32;
inline constexpr size_t kDbfDescriptorSize = 32;

enum class DbfScanStatus : uint8_t {
  kOk,
  kUnreadable,     // shorter than a header: a beep, nothing else
  kTooManyFields,  // more than 128 descriptors
  kNotDbf,         // an unknown version byte, or no field at all
  kDbase7,         // a dBASE 7 table (48-byte descriptors)
  kDamaged,        // descriptors or records do not fit the header or file
};

struct DbfField {
  std::string name;   // up to the first NUL, control characters dropped
  char type = 'C';    // the type letter as written (upper-cased)
  int length = 0;     // bytes in the record
  int decimals = 0;   // as written
  size_t offset = 0;  // from the start of the record (the mark is byte 0)
};

struct DbfTable {
  DbfScanStatus status = DbfScanStatus::kUnreadable;
  uint8_t version = 0;
  bool visual_foxpro = false;  // binary field types and 4-byte memo numbers
  uint32_t record_count = 0;   // the records wholly inside the file
  bool truncated = false;      // the header promised more records
  size_t header_length = 0;
  size_t record_length = 0;
  std::vector<DbfField> fields;  // the columns, without system fields
  bool ok() const { return status == DbfScanStatus::kOk; }
  // The message for a refused file (empty for kOk and kUnreadable).
  std::string Message() const;
};

DbfTable ScanDbf(std::span<const uint8_t> bytes);

// The cell a field imports as. Formats: 0x75 text for C, L and M; 0x79
// MM/DD/YY for D and T; Fixed with the decimal count (at most 7) for N, F,
// B, I and Y; 0x7F for any other type.
struct DbfValue {
  enum class Kind : uint8_t { kEmpty, kNumber, kLabel } kind = Kind::kEmpty;
  double number = 0;
  std::string text;  // a label's text, without a prefix, at most 239 bytes
};

uint8_t DbfFieldFormat(const DbfField& field);
// Column width for a field: its length, kept within 1..72.
int DbfFieldWidth(const DbfField& field);

bool DbfRecordDeleted(std::span<const uint8_t> bytes, const DbfTable& table, uint32_t record);
// N and F fields are numbers only when the whole text is one (blanks
// aside); anything else comes back as a label, never as a formula.
DbfValue DbfFieldValue(std::span<const uint8_t> bytes, const DbfTable& table, uint32_t record,
                       size_t field);

}  // namespace planix
