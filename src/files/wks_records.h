// Worksheet files (WKS record format): opcodes, record framing and the field
// forms every record uses.
//
// A record is: opcode (word), data length (word), data; all multi-byte
// integers little-endian. A file is
//   1. the standard part: records from record 0 (format version 0x0404) to
//      record 1 (length 0),
//   2. the bytes 1A 00,
//   3. the extension part: this program's own records in the same framing,
//   4. record 1 (length 0) again and the bytes 1A 1A.
// Files of other programs end right after the first record 1, or with 1A 1A
// there; both mean "no extension part".
//
// Field forms:
//   word        2 bytes
//   range       8 bytes: first column, first row, last column, last row
//               (an unset range is stored as held: first column -1)
//   number      8 bytes, IEEE 754 double (file_numbers.h)
//   text        the characters, then one NUL
//   flag byte   FFh on, 0 off
//   cell header 5 bytes: format byte, column (word), row (word)
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "store/cell_ref.h"

namespace planix {

namespace wks {
// Standard part.
inline constexpr uint16_t kBof = 0;
inline constexpr uint16_t kEof = 1;
inline constexpr uint16_t kCalcMode = 2;
inline constexpr uint16_t kSplit = 4;
inline constexpr uint16_t kSync = 5;
inline constexpr uint16_t kActiveArea = 6;
inline constexpr uint16_t kWindow1 = 7;
inline constexpr uint16_t kColumnWidth = 8;
inline constexpr uint16_t kWindow2 = 9;
inline constexpr uint16_t kName = 11;
inline constexpr uint16_t kBlank = 12;
inline constexpr uint16_t kInteger = 13;
inline constexpr uint16_t kNumber = 14;
inline constexpr uint16_t kLabel = 15;
inline constexpr uint16_t kFormula = 16;
inline constexpr uint16_t kLaterLabel = 22;  // files of a later release only
inline constexpr uint16_t kTable = 24;
inline constexpr uint16_t kQuery = 25;
inline constexpr uint16_t kPrintRange = 26;
inline constexpr uint16_t kSortRange = 27;
inline constexpr uint16_t kSortKey1 = 29;
inline constexpr uint16_t kSortKey2 = 35;
inline constexpr uint16_t kProtection = 36;
inline constexpr uint16_t kFooter = 37;
inline constexpr uint16_t kHeader = 38;
inline constexpr uint16_t kSetup = 39;
inline constexpr uint16_t kMargins = 40;
inline constexpr uint16_t kLabelPrefix = 41;
inline constexpr uint16_t kBorders = 42;
inline constexpr uint16_t kGraph = 45;
inline constexpr uint16_t kNamedGraph = 46;
inline constexpr uint16_t kCursorWindow = 49;
inline constexpr uint16_t kString = 51;  // text of the string formula just before it
inline constexpr uint16_t kLaterName = 71;
// The first record of the integrated office suite's variant: cell headers
// there are column (word), row (word), format (word), and labels have no
// prefix character.
inline constexpr uint16_t kWorksBof = 0xFF;

// Extension part.
inline constexpr uint16_t kExtGraph = 45;
inline constexpr uint16_t kExtNamedGraph = 46;
inline constexpr uint16_t kExtWindows = 7;
inline constexpr uint16_t kExtWindow = 9;
inline constexpr uint16_t kExtSortKeys = 29;

inline constexpr uint16_t kVersion = 0x0404;
// A record 0 of this length marks a file of a later 1-2-3 release.
inline constexpr uint16_t kLaterReleaseBofLength = 26;
inline constexpr int kCellHeaderBytes = 5;
inline constexpr int kWorksCellHeaderBytes = 6;
inline constexpr int kRangeBytes = 8;
inline constexpr int kNameRecordBytes = 24;  // name (16 bytes), range
inline constexpr int kNameFieldBytes = 16;
inline constexpr uint8_t kFlagOn = 0xFF;
inline constexpr uint8_t kEndMark = 0x1A;
}  // namespace wks

// Appends records to a byte buffer. Begin() opens a record whose length is
// filled in by End(); the other calls append fields to the open record (or,
// between records, raw bytes such as the 1A 00 after the standard part).
class WksRecordWriter {
 public:
  explicit WksRecordWriter(std::vector<uint8_t>& out) : out_(out) {}

  void Begin(uint16_t opcode);
  void End();
  void Record(uint16_t opcode, std::span<const uint8_t> data) {
    Begin(opcode);
    Bytes(data);
    End();
  }
  void Byte(uint8_t value) { out_.push_back(value); }
  void Word(uint16_t value) {
    out_.push_back(static_cast<uint8_t>(value));
    out_.push_back(static_cast<uint8_t>(value >> 8));
  }
  void Range(RangeRef range);
  // The eight bytes of a double, as given.
  void DoubleBytes(const uint8_t* bytes8) { Bytes({bytes8, 8}); }
  void Bytes(std::span<const uint8_t> bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }
  // The characters, then NUL.
  void Text(std::string_view text);
  void Fill(size_t count, uint8_t value = 0) { out_.insert(out_.end(), count, value); }

  std::vector<uint8_t>& bytes() { return out_; }

 private:
  std::vector<uint8_t>& out_;
  size_t open_ = 0;  // offset of the open record's header
  bool is_open_ = false;
};

struct WksRecord {
  uint16_t opcode = 0;
  std::span<const uint8_t> data;
  size_t offset = 0;  // of the record's header in the file
};

// Steps through the records of a byte span. Next() never reads outside it.
class WksRecordCursor {
 public:
  enum class Status {
    kRecord,     // a whole record was read
    kEnd,        // no bytes left
    kTruncated,  // the header or the data runs past the end (position unchanged)
  };

  explicit WksRecordCursor(std::span<const uint8_t> bytes, size_t start = 0)
      : bytes_(bytes), pos_(start) {}

  Status Next(WksRecord& record);
  size_t position() const { return pos_; }
  size_t remaining() const { return pos_ < bytes_.size() ? bytes_.size() - pos_ : 0; }
  void set_position(size_t pos) { pos_ = pos; }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

// Bounds-checked reads of record fields; a field that does not lie inside
// the data reads as 0 (callers check the record's length first where a
// short record must be refused).
inline uint8_t FieldByte(std::span<const uint8_t> d, size_t at) {
  return at < d.size() ? d[at] : 0;
}
inline uint16_t FieldWord(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint16_t>(FieldByte(d, at) | (FieldByte(d, at + 1) << 8));
}
RangeRef FieldRange(std::span<const uint8_t> d, size_t at);
// Text from `at` to the first NUL or the end of the data, cut to `max_length`.
std::string_view FieldText(std::span<const uint8_t> d, size_t at, size_t max_length);

}  // namespace planix
