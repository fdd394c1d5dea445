/*
 * Turns the bytes of a dBASE table into field descriptions and typed cell values. ScanDbf must run
 * first: it checks the version, walks the descriptors, measures the record area and returns a
 * DbfTable whose status says whether the file was accepted. The functions that read a record take
 * the same bytes together with that table and rely on its checks, so a table must not be used with
 * other bytes. A value is decoded from binary for certain Visual FoxPro types and otherwise from
 * right-trimmed text, where text that does not parse can stay as a label.
 */
#include "files/dbf_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "store/date_serial.h"
#include "store/display_format.h"

namespace planix {

namespace {

constexpr uint8_t kDbfTerminator = 0x0D;
// The largest label text: 240 bytes with its prefix.
constexpr size_t kDbfMaxLabelText = 239;
// The Julian day number of serial 0 (30 December 1899).
constexpr double kDbfJulianOfSerialZero = 2415019.0;

// Built byte by byte, so neither the host's byte order nor the alignment of p matters: 10 27 00 00
// gives 10000. Four bytes must be readable at p.
uint32_t DbfU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t DbfU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// kRead and kVisualFoxPro are both scanned, the second with binary field decoding switched on; the
// other two end the scan, each with its own status.
enum class DbfVersionKind : uint8_t { kRead, kVisualFoxPro, kDbase7, kUnknown };

DbfVersionKind KindOfVersion(uint8_t version) {
  switch (version) {
    case 0x03:  // dBASE III, IV, V without memo
    case 0x83:  // dBASE III with memo
    case 0x8B:  // dBASE IV with memo
    case 0x05:  // dBASE V
    case 0xF5:  // FoxPro 2 with memo
    case 0xFB:  // FoxBASE
      return DbfVersionKind::kRead;
    case 0x30:
    case 0x31:
    case 0x32:
      return DbfVersionKind::kVisualFoxPro;
    case 0x04:
    case 0x8C:
      return DbfVersionKind::kDbase7;
    default:
      return DbfVersionKind::kUnknown;
  }
}

// Cuts blanks and NULs at the end only; leading blanks stay. The result is a view into the same
// bytes, and a field of nothing but blanks becomes empty, which DbfFieldValue reports as an empty
// cell.
std::string_view TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}

// A whole text that is a decimal number: sign, digits, at most one ".",
// an optional exponent. Nothing else (no "inf", no hex, no thousands marks).
bool ParseDbfNumber(std::string_view text, double& value) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // One flag serves both sides of the point, so "5." and ".5" pass while "." and "-" fail.
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
  }
  if (!digits) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool exponent = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, exponent = true;
    // An exponent mark needs digits after it: "1E" and "1E+" are refused.
    if (!exponent) return false;
  }
  if (i != text.size()) return false;
  std::string_view body = text;
  // std::from_chars takes a leading minus but no plus. It would also take "inf" or stop early at a
  // stray character, which is why the shape is checked first.
  if (!body.empty() && body[0] == '+') body.remove_prefix(1);
  const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // A number out of a double's range, such as 1E999, fails here and goes on to be treated as text.
  return ec == std::errc() && end == body.data() + body.size() && std::isfinite(value);
}

DbfValue DbfLabel(std::string_view text) {
  DbfValue v;
  if (text.empty()) return v;
  v.kind = DbfValue::Kind::kLabel;
  // The cut counts bytes. The loop after it replaces one byte with one, so the length stays within
  // the limit.
  v.text.assign(text.substr(0, kDbfMaxLabelText));
  // Control bytes would draw as nothing sensible and end a text line.
  for (char& c : v.text) {
    // The cast matters where char is signed: without it bytes from 0x80 up would compare as
    // negative and turn into blanks.
    if (static_cast<uint8_t>(c) < 0x20) c = ' ';
  }
  return v;
}

DbfValue DbfNumber(double number) {
  DbfValue v;
  v.kind = DbfValue::Kind::kNumber;
  v.number = number;
  return v;
}

// Printable bytes only (a binary field of an unknown type shows nothing).
bool DbfPrintable(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<uint8_t>(c) >= 0x20; });
}

}  // namespace

std::string DbfTable::Message() const {
  switch (status) {
    case DbfScanStatus::kTooManyFields:
      return std::string(dbf_message::kTooManyFields).append(dbf_message::kFieldLimit);
    case DbfScanStatus::kNotDbf:
      return std::string(dbf_message::kNotDbf);
    case DbfScanStatus::kDbase7:
      return std::string(dbf_message::kDbase7);
    case DbfScanStatus::kDamaged:
      return std::string(dbf_message::kDamaged);
    default:
      return {};
  }
}

DbfTable ScanDbf(std::span<const uint8_t> bytes) {
  DbfTable t;
  // The table still has its default status, kUnreadable, so a short file is refused without a
  // message.
  if (bytes.size() < kDbfHeaderSize) return t;
  t.version = bytes[0];
  const DbfVersionKind kind = KindOfVersion(t.version);
  // This has to come before the descriptor walk, which steps 32 bytes at a time and would misread
  // 48-byte descriptors.
  if (kind == DbfVersionKind::kDbase7) {
    t.status = DbfScanStatus::kDbase7;
    return t;
  }
  if (kind == DbfVersionKind::kUnknown) {
    t.status = DbfScanStatus::kNotDbf;
    return t;
  }
  t.visual_foxpro = kind == DbfVersionKind::kVisualFoxPro;
  const uint32_t promised = DbfU32(&bytes[4]);
  t.header_length = DbfU16(&bytes[8]);
  t.record_length = DbfU16(&bytes[10]);

  // Descriptors run to the terminator; the header length bounds them (and
  // the file's size bounds the header).
  const size_t header_end = std::min(t.header_length, bytes.size());
  size_t at = kDbfHeaderSize;
  // Starts at 1 to step over the deletion mark. Fields of 10 and 5 bytes get offsets 1 and 11, and
  // offset ends at 16, the shortest record length that holds them.
  size_t offset = 1;
  int descriptors = 0;
  bool terminated = false;
  while (at < header_end) {
    if (bytes[at] == kDbfTerminator) {
      terminated = true;
      break;
    }
    // A descriptor that would cross the header's end stops the walk with terminated still false,
    // so the file is reported as damaged.
    if (at + kDbfDescriptorSize > header_end) break;
    // Hidden columns count towards the limit too; the 129th descriptor refuses the file.
    if (++descriptors > kDbfMaxFields) {
      t.status = DbfScanStatus::kTooManyFields;
      t.fields.clear();
      return t;
    }
    const uint8_t* d = &bytes[at];
    DbfField f;
    for (int i = 0; i < 11 && d[i] != 0; ++i) {
      if (d[i] >= 0x20) f.name.push_back(static_cast<char>(d[i]));
    }
    uint8_t type = d[11];
    if (type >= 'a' && type <= 'z') type = static_cast<uint8_t>(type - 'a' + 'A');
    f.type = static_cast<char>(type);
    f.length = d[16];
    f.decimals = d[17];
    f.offset = offset;
    // Advanced before the column is kept or dropped; otherwise fields after a dropped one would be
    // read from the wrong bytes.
    offset += static_cast<size_t>(f.length);
    // Visual FoxPro's hidden null-flags column takes bytes but is no column.
    const bool system_field = t.visual_foxpro && (d[18] & 0x01) != 0;
    if (!system_field && f.type != '0') t.fields.push_back(std::move(f));
    at += kDbfDescriptorSize;
  }
  // Records may be longer than their fields but not shorter. These tests also protect the
  // arithmetic below: the header fits the file, so the subtraction cannot wrap, and the divisor is
  // not zero.
  if (!terminated || t.header_length > bytes.size() || offset > t.record_length ||
      t.record_length == 0) {
    t.status = DbfScanStatus::kDamaged;
    t.fields.clear();
    return t;
  }
  if (t.fields.empty()) {
    t.status = DbfScanStatus::kNotDbf;
    return t;
  }
  // Only whole records count. A 1000-byte file with a 161-byte header and 20-byte records has room
  // for 839 / 20 = 41; if the header promised 50, the count becomes 41 and truncated is set.
  const size_t room = (bytes.size() - t.header_length) / t.record_length;
  t.record_count = static_cast<uint32_t>(std::min<size_t>(promised, room));
  t.truncated = t.record_count < promised;
  t.status = DbfScanStatus::kOk;
  return t;
}

uint8_t DbfFieldFormat(const DbfField& field) {
  switch (field.type) {
    case 'C':
    case 'L':
    case 'M':
      return format_byte::kText;
    case 'D':
    case 'T':
      return format_byte::kMonthDayYear;
    case 'N':
    case 'F':
    case 'B':
    case 'I':
    case 'Y':
      // A Fixed format byte is the decimal count itself, so a field with 12 decimals gets 7.
      return static_cast<uint8_t>(std::clamp(field.decimals, 0, 7));
    default:
      return format_byte::kDefault;
  }
}

int DbfFieldWidth(const DbfField& field) {
  return std::clamp(field.length, 1, 72);
}

bool DbfRecordDeleted(std::span<const uint8_t> bytes, const DbfTable& table, uint32_t record) {
  if (!table.ok() || record >= table.record_count) return false;
  // The mark is the record's first byte: with a 161-byte header and 20-byte records, record 3
  // starts at 161 + 60 = 221.
  return bytes[table.header_length + size_t{record} * table.record_length] == '*';
}

// Tries the binary forms first, then the trimmed text. The field index counts table.fields, where
// hidden columns are left out, and an index out of range or a refused table gives an empty value.
DbfValue DbfFieldValue(std::span<const uint8_t> bytes, const DbfTable& table, uint32_t record,
                       size_t field) {
  if (!table.ok() || record >= table.record_count || field >= table.fields.size()) return {};
  const DbfField& f = table.fields[field];
  // The scan made sure every field lies inside the record length and every
  // counted record inside the file.
  const uint8_t* p = &bytes[table.header_length + size_t{record} * table.record_length + f.offset];
  const std::string_view raw(reinterpret_cast<const char*>(p), static_cast<size_t>(f.length));

  // Must precede the trimming, which would strip the zero bytes of a binary number: 5 is stored as
  // 05 00 00 00. A type whose length is not the expected one falls through to the text rules.
  if (table.visual_foxpro) {
    // Binary forms, little-endian.
    if (f.type == 'I' && f.length == 4) {
      // The cast restores the sign: FF FF FF FF is -1.
      return DbfNumber(static_cast<int32_t>(DbfU32(p)));
    }
    if (f.type == 'B' && f.length == 8) {
      double d;
      // Copied because p need not be aligned for a double. The bytes are taken in the host's
      // order. NaN and infinity become empty cells.
      std::memcpy(&d, p, 8);
      return std::isfinite(d) ? DbfNumber(d) : DbfValue{};
    }
    if (f.type == 'Y' && f.length == 8) {
      const int64_t units =
          static_cast<int64_t>(uint64_t{DbfU32(p)} | uint64_t{DbfU32(p + 4)} << 32);
      // The field counts ten-thousandths: 12345 is 1.2345.
      return DbfNumber(static_cast<double>(units) / 10000.0);
    }
    if (f.type == 'T' && f.length == 8) {
      const uint32_t julian = DbfU32(p);
      const uint32_t millis = DbfU32(p + 4);
      if (julian == 0 || millis >= 86'400'000u) return {};
      // Subtracted as doubles, so a day before serial 0 turns negative and is refused instead of
      // wrapping. Julian day 2451545 (1 January 2000) gives 36526, and 43,200,000 ms add 0.5.
      const double serial = static_cast<double>(julian) - kDbfJulianOfSerialZero;
      if (serial < 1 || serial > kMaxDateSerial) return {};
      return DbfNumber(serial + millis / 86'400'000.0);
    }
    if ((f.type == 'M' || f.type == 'G') && f.length == 4) {
      const uint32_t block = DbfU32(p);
      return block == 0 ? DbfValue{} : DbfLabel(std::to_string(block));
    }
  }

  const std::string_view text = TrimRight(raw);
  if (text.empty()) return {};
  switch (f.type) {
    case 'N':
    case 'F': {
      // Blanks inside the text go as well, so "-   5" reads as -5. The label fallback uses the
      // untouched text instead.
      std::string digits;
      for (char c : text) {
        if (c != ' ') digits.push_back(c);
      }
      double number = 0;
      if (ParseDbfNumber(digits, number)) return DbfNumber(number);
      return DbfPrintable(text) ? DbfLabel(text) : DbfValue{};
    }
    case 'D': {
      // YYYYMMDD; anything else keeps its text as a label.
      int year = 0, month = 0, day = 0;
      const bool digits = text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) {
                            return c >= '0' && c <= '9';
                          });
      if (digits) {
        std::from_chars(text.data(), text.data() + 4, year);
        std::from_chars(text.data() + 4, text.data() + 6, month);
        std::from_chars(text.data() + 6, text.data() + 8, day);
      }
      if (digits && year >= 100 && month >= 1 && month <= 12 && day >= 1) {
        const double serial = DateSerial(year, month, day);
        // Converting the serial back must return the same day and month. This catches days the
        // month does not have, such as 20230230, which then stays a label.
        const std::optional<CalendarDate> back = DateOfSerial(serial);
        if (back && back->day == day && back->month == month) return DbfNumber(serial);
      }
      return DbfPrintable(text) ? DbfLabel(text) : DbfValue{};
    }
    case 'M': {
      // The memo's block number in the memo file, as the file writes it.
      const size_t first = text.find_first_not_of(' ');
      return DbfLabel(text.substr(first == std::string_view::npos ? text.size() : first));
    }
    default:
      return DbfPrintable(text) ? DbfLabel(text) : DbfValue{};
  }
}

}  // namespace planix
