// Any bytes as a text file for import: every line is at most 240 bytes and
// holds no NUL, CR or LF; the reader always ends, one line per line end at
// most; and each directory-listing row of arbitrary entry fields has dates
// and times of fixed length.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "files/text_import.h"
#include "fuzz_require.h"
#include "platform/dos_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace planix;
  TextLineReader reader(std::span<const uint8_t>(data, size));
  std::string line;
  size_t lines = 0;
  while (reader.Next(line)) {
    ++lines;
    Require(lines <= size, "more lines than bytes");
    Require(line.size() <= kTextImportLineLength, "line too long");
    for (char c : line)
      Require(c != '\0' && c != '\r' && c != '\n', "line holds a line end or NUL");
  }
  Require(reader.lines() == lines, "line count");
  Require(!reader.Next(line), "reader goes on after its end");

  if (size >= 8) {
    DosDirEntry entry;
    entry.name = "X";
    std::memcpy(&entry.time, data, 2);
    std::memcpy(&entry.date, data + 2, 2);
    std::memcpy(&entry.size, data + 4, 4);
    entry.attributes = data[0];
    const ListingRow row = ListingRowOf(entry);
    Require(row.date.size() == 8 && row.time.size() == 8, "date or time length");
  }
  return 0;
}
