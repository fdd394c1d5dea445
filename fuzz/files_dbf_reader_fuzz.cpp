// Any bytes as a dBASE file: the scan refuses them or describes a table
// whose fields lie inside the record and whose records lie inside the file;
// every value then reads without leaving those bounds, and a label is never
// longer than a cell can hold.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/dbf_reader.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace planix;
  const std::span<const uint8_t> bytes(data, size);
  const DbfTable t = ScanDbf(bytes);
  if (!t.ok()) {
    Require(t.fields.empty(), "a refused table keeps fields");
    return 0;
  }
  Require(!t.fields.empty() && t.fields.size() <= kDbfMaxFields, "field count");
  Require(t.header_length <= size, "header past the end");
  Require(t.header_length + size_t{t.record_count} * t.record_length <= size,
          "records past the end");
  for (const DbfField& f : t.fields) {
    Require(f.offset >= 1 && f.offset + static_cast<size_t>(f.length) <= t.record_length,
            "field outside the record");
    const int width = DbfFieldWidth(f);
    Require(width >= 1 && width <= 72, "width");
    const uint8_t format = DbfFieldFormat(f);
    Require(format <= 7 || format >= 0x70, "format");
  }
  // Every value of the first records (a huge table needs no more to cover
  // the field kinds).
  const uint32_t records = t.record_count < 64 ? t.record_count : 64;
  for (uint32_t r = 0; r < records; ++r) {
    (void)DbfRecordDeleted(bytes, t, r);
    for (size_t i = 0; i < t.fields.size(); ++i) {
      const DbfValue v = DbfFieldValue(bytes, t, r, i);
      Require(v.text.size() <= 239, "label too long");
      for (char c : v.text) Require(static_cast<uint8_t>(c) >= 0x20, "control byte in a label");
    }
  }
  return 0;
}
