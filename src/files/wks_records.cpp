/*
 * Frames and unframes the records of a worksheet file: an opcode word, a length word, both low
 * byte first, then the data. The writer appends to one buffer and learns a record's length only
 * when it ends, so fields go between Begin() and End(). The cursor steps through such bytes and
 * hands out views into them, not copies.
 */
#include "files/wks_records.h"

#include <algorithm>

namespace planix {

void WksRecordWriter::Begin(uint16_t opcode) {
  if (is_open_) End();
  open_ = out_.size();
  is_open_ = true;
  Word(opcode);
  Word(0);
}

void WksRecordWriter::End() {
  if (!is_open_) return;
  // The 4 header bytes do not count: opened at 10 with the buffer now 22 long, the record holds 8.
  size_t length = out_.size() - open_ - 4;
  // Every record of this program is far below 64 KiB; a longer one would be
  // a fault of the caller, and is cut rather than framed wrongly.
  if (length > 0xFFFF) {
    out_.resize(open_ + 4 + 0xFFFF);
    length = 0xFFFF;
  }
  out_[open_ + 2] = static_cast<uint8_t>(length);
  out_[open_ + 3] = static_cast<uint8_t>(length >> 8);
  is_open_ = false;
}

void WksRecordWriter::Range(RangeRef range) {
  Word(static_cast<uint16_t>(range.first_column));
  Word(static_cast<uint16_t>(range.first_row));
  Word(static_cast<uint16_t>(range.last_column));
  Word(static_cast<uint16_t>(range.last_row));
}

void WksRecordWriter::Text(std::string_view text) {
  for (char c : text) {
    if (c == '\0') break;  // a NUL would end the text early for every reader
    out_.push_back(static_cast<uint8_t>(c));
  }
  out_.push_back(0);
}

// On kEnd or kTruncated the record and the position stay as they were, so another call gives the
// same status.
WksRecordCursor::Status WksRecordCursor::Next(WksRecord& record) {
  if (pos_ >= bytes_.size()) return Status::kEnd;
  if (bytes_.size() - pos_ < 4) return Status::kTruncated;
  const uint8_t* p = bytes_.data() + pos_;
  uint16_t opcode = static_cast<uint16_t>(p[0] | (p[1] << 8));
  size_t length = static_cast<size_t>(p[2] | (p[3] << 8));
  if (bytes_.size() - pos_ - 4 < length) return Status::kTruncated;
  record.opcode = opcode;
  record.data = bytes_.subspan(pos_ + 4, length);
  record.offset = pos_;
  pos_ += 4 + length;
  return Status::kRecord;
}

// Takes eight bytes from `at`, so the caller checks the length first; a word FFFFh becomes -1.
RangeRef FieldRange(std::span<const uint8_t> d, size_t at) {
  return RangeRef{
      static_cast<int16_t>(FieldWord(d, at)), static_cast<int16_t>(FieldWord(d, at + 2)),
      static_cast<int16_t>(FieldWord(d, at + 4)), static_cast<int16_t>(FieldWord(d, at + 6))};
}

std::string_view FieldText(std::span<const uint8_t> d, size_t at, size_t max_length) {
  if (at >= d.size()) return {};
  auto begin = d.begin() + static_cast<std::ptrdiff_t>(at);
  // Without a NUL the text ends with the data.
  auto end = std::find(begin, d.end(), uint8_t{0});
  size_t length = std::min(static_cast<size_t>(end - begin), max_length);
  return std::string_view(reinterpret_cast<const char*>(d.data() + at), length);
}

}  // namespace planix
