/*
 * Splits a text file held in memory into lines, advancing one position through its bytes, and
 * turns DOS directory entries into listing fields.
 */
#include "files/text_import.h"

#include <cstdio>

#include "platform/dos_files.h"

namespace planix {

bool TextLineReader::Next(std::string& line) {
  line.clear();
  if (ended_ || at_ >= bytes_.size()) return false;
  while (at_ < bytes_.size()) {
    const uint8_t c = bytes_[at_];
    if (c == 0x1A) {
      // The position stays on the mark, so this flag is what stops later calls; text before the
      // mark still comes back as a last line.
      ended_ = true;
      // A mark right after a line end ends the file without another line.
      if (line.empty() && (at_ == 0 || bytes_[at_ - 1] == '\n' || bytes_[at_ - 1] == '\r')) {
        return false;
      }
      break;
    }
    ++at_;
    if (c == '\n') break;
    if (c == '\r') {
      if (at_ < bytes_.size() && bytes_[at_] == '\n') ++at_;
      break;
    }
    if (c == 0) continue;
    if (line.size() < kTextImportLineLength) line.push_back(static_cast<char>(c));
  }
  ++lines_;
  return true;
}

ListingRow ListingRowOf(const DosDirEntry& entry) {
  ListingRow row;
  row.name = entry.name;
  row.attributes = entry.attributes;
  row.size = entry.size;
  char text[16];
  // Year since 1980, month and day take 7, 4 and 5 bits: 0x5821 gives 01/01/24.
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", (entry.date >> 5) & 0x0F, entry.date & 0x1F,
                (1980 + (entry.date >> 9)) % 100);
  row.date = text;
  // Seconds are stored halved, so 29 shows as 58.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", entry.time >> 11, (entry.time >> 5) & 0x3F,
                (entry.time & 0x1F) * 2);
  row.time = text;
  return row;
}

}  // namespace planix
