// Text files for import, split into lines, and the rows of a directory
// listing. The file is untrusted: a line ends at LF, CR LF or a lone CR; a
// 0x1A byte (the DOS end-of-file mark) ends the file; NUL bytes are dropped;
// a line longer than 240 bytes is cut (the rest of it is skipped, not taken
// as the next line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace planix {

struct DosDirEntry;

inline constexpr size_t kTextImportLineLength = 240;

class TextLineReader {
 public:
  explicit TextLineReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  // The next line, without its line end; false at the end of the file.
  bool Next(std::string& line);
  size_t lines() const { return lines_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  size_t lines_ = 0;
  bool ended_ = false;
};

// One row of a directory listing, as its cells show it.
struct ListingRow {
  std::string name;
  double attributes = 0;
  double size = 0;
  std::string date;  // MM/DD/YY
  std::string time;  // HH:MM:SS
};

ListingRow ListingRowOf(const DosDirEntry& entry);

}  // namespace planix
