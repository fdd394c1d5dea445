// The link store behind @LINK: every file and cell a formula has named, in
// the order of first use, each file's cells sorted by row, then column, and
// the value last fetched for each (a number or a text). Entries are made as
// @LINK formulas are evaluated and never removed while the sheet is loaded;
// a new worksheet empties the store.
//
// Fetching reads a linked file's standard part (after ScanWorksheet) and
// takes only cell values: labels (their text without the prefix), string
// records, numbers, integers and formulas by their stored value. The settings
// pseudo-name's panel count sets the page length the file's cells are
// numbered with while it is read; nothing else of the file is applied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/wks_reader.h"
#include "formula/sheet_view.h"
#include "store/cell_ref.h"

namespace planix {

class LinkStore {
 public:
  static constexpr size_t kMaxFileName = 90;
  // More files or cells than this are not taken in: @LINK shows N/A.
  static constexpr size_t kMaxFiles = 64;
  static constexpr size_t kMaxCellsPerFile = 8192;

  struct Cell {
    int16_t column = 0;
    int row_in_panel = 0;
    int panel = 0;
    bool fetched = false;
    bool text = false;
    double number = 0;
    std::string string;
  };
  struct File {
    std::string name;  // as written in the @LINK text, upper-cased
    std::vector<Cell> cells;
  };

  // LinkEntryFor: the entry of (file, cell), made in sorted position when
  // missing; `page_length` splits the row into panel and row. Null when the
  // name is too long or the store is full.
  Cell* EntryFor(std::string_view file, CellRef cell, int page_length);
  // The value for @LINK: nullopt until one was fetched.
  std::optional<EvalValue> Lookup(std::string_view file, CellRef cell, int page_length);

  std::vector<File>& files() { return files_; }
  const std::vector<File>& files() const { return files_; }
  void Clear() { files_.clear(); }

  // Applies a linked file's values to its entries (see above); `page_length`
  // is the one in force, used until the file's pseudo-name sets its own.
  // Returns the number of entries that took a value.
  static int ApplyFile(File& file, std::span<const uint8_t> bytes, const WksScan& scan,
                       int page_length);

 private:
  std::vector<File> files_;
};

}  // namespace planix
