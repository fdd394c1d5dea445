/*
 * Holds the cells that @LINK formulas ask for and fills them from the bytes of the linked files.
 * Lookup() goes through EntryFor(), so asking for a value also registers its cell. ApplyFile()
 * fills only entries that are already there, so formulas must be evaluated before a fetch, and
 * again after it to show the new values. Each cell is keyed by panel, row in panel and column, so
 * the key depends on the page length used to split the row.
 */
#include "files/link_store.h"

#include <algorithm>

#include "files/file_numbers.h"
#include "files/settings_name.h"
#include "files/wks_records.h"
#include "formula/formula_code.h"
#include "formula/opcode.h"
#include "platform/dos_path.h"
#include "store/cell_record.h"

namespace planix {

namespace {

// The sort order of a file's cells. EntryFor() inserts by it and LinkFind() searches by it, so a
// change here must suit both.
bool LinkBefore(const LinkStore::Cell& a, int panel, int row, int column) {
  if (a.panel != panel) return a.panel < panel;
  if (a.row_in_panel != row) return a.row_in_panel < row;
  return a.column < column;
}

LinkStore::Cell* LinkFind(LinkStore::File& file, int panel, int row, int column) {
  // The value 0 is a dummy that the comparison ignores; the real key comes in through the capture.
  auto it = std::lower_bound(file.cells.begin(), file.cells.end(), 0,
                             [&](const LinkStore::Cell& c, int) {
                               return LinkBefore(c, panel, row, column);
                             });
  if (it == file.cells.end() || it->panel != panel || it->row_in_panel != row ||
      it->column != column) {
    return nullptr;
  }
  return &*it;
}

// Keeps the divisor above zero. With kRowCount as the length, all rows of the sheet fall in panel
// 0.
int LinkPageLength(int page_length) { return page_length > 0 ? page_length : kRowCount; }

}  // namespace

// The pointer leads into vectors that grow, so it holds only until a later call adds an entry.
LinkStore::Cell* LinkStore::EntryFor(std::string_view file_name, CellRef cell, int page_length) {
  const std::string name = DosUpper(file_name);
  if (name.empty() || name.size() > kMaxFileName) return nullptr;
  auto f = std::find_if(files_.begin(), files_.end(),
                        [&](const File& x) { return x.name == name; });
  if (f == files_.end()) {
    if (files_.size() >= kMaxFiles) return nullptr;
    files_.push_back(File{name, {}});
    f = files_.end() - 1;
  }
  const int pl = LinkPageLength(page_length);
  // With a page length of 20, row 45 becomes panel 2, row 5.
  const int panel = cell.row / pl;
  const int row = cell.row % pl;
  auto it = std::lower_bound(f->cells.begin(), f->cells.end(), 0,
                             [&](const Cell& c, int) { return LinkBefore(c, panel, row, cell.column); });
  if (it != f->cells.end() && it->panel == panel && it->row_in_panel == row &&
      it->column == cell.column) {
    return &*it;
  }
  // Tested only after the search, so a full file still serves the cells it already has.
  if (f->cells.size() >= kMaxCellsPerFile) return nullptr;
  Cell entry;
  entry.column = cell.column;
  entry.row_in_panel = row;
  entry.panel = panel;
  return &*f->cells.insert(it, std::move(entry));
}

std::optional<EvalValue> LinkStore::Lookup(std::string_view file, CellRef cell, int page_length) {
  const Cell* entry = EntryFor(file, cell, page_length);
  if (entry == nullptr || !entry->fetched) return std::nullopt;
  if (entry->text) return EvalValue::Text(entry->string);
  return EvalValue::Number(entry->number);
}

int LinkStore::ApplyFile(File& file, std::span<const uint8_t> bytes, const WksScan& scan,
                         int page_length) {
  int pl = LinkPageLength(page_length);
  int taken = 0;
  const size_t header = scan.works_layout ? wks::kWorksCellHeaderBytes : wks::kCellHeaderBytes;
  const size_t column_at = scan.works_layout ? 0 : 1;
  const size_t row_at = scan.works_layout ? 2 : 3;
  bool later_release = false;
  int formula_column = -1;  // the formula a string record belongs to
  int formula_row = -1;
  // Values of cells that no formula has asked for are dropped here. `pl` is captured by reference,
  // so records after the settings name are numbered with the page length it sets.
  auto take = [&](int column, int row, bool text, double number, std::string_view string) {
    Cell* entry = LinkFind(file, row / pl, row % pl, column);
    if (entry == nullptr) return;
    entry->fetched = true;
    entry->text = text;
    entry->number = text ? 0 : number;
    entry->string = text ? std::string(string) : std::string();
    ++taken;
  };
  WksRecordCursor cursor(bytes.first(scan.standard_end));
  WksRecord rec;
  while (cursor.Next(rec) == WksRecordCursor::Status::kRecord) {
    if (rec.opcode > 0xFF) continue;
    if (rec.opcode == wks::kEof && rec.data.empty()) break;
    const std::span<const uint8_t> d = rec.data;
    const uint16_t op = rec.opcode;
    if (op == wks::kBof) {
      later_release = d.size() == wks::kLaterReleaseBofLength;
      continue;
    }
    if (op == wks::kName || op == wks::kLaterName) {
      if (IsSettingsName(d) && d.size() >= wks::kNameRecordBytes && d.size() < 40) {
        // Throwaway flags that start from the current length, so a pseudo-name without a usable
        // panel count changes nothing.
        WorksheetFlags flags;
        flags.page_length = pl;
        ApplySettingsName(d, flags, true);
        pl = LinkPageLength(flags.page_length);
      }
      continue;
    }
    const bool cell_record = op == wks::kInteger || op == wks::kNumber || op == wks::kLabel ||
                             op == wks::kFormula || op == wks::kString;
    if (!cell_record || (later_release && op != wks::kString) || d.size() < header) {
      if (op != wks::kString) formula_column = -1;
      continue;
    }
    const int column = FieldWord(d, column_at);
    const int row = FieldWord(d, row_at);
    if (column >= kColumnCount || row >= kRowCount) continue;
    const uint8_t* p = d.data() + header;
    const size_t body = d.size() - header;
    switch (op) {
      case wks::kInteger:
        // The cast makes the two bytes, low one first, a signed number: FF FF is -1, not 65535.
        if (body >= 2) take(column, row, false, static_cast<int16_t>(p[0] | (p[1] << 8)), {});
        formula_column = -1;
        break;
      case wks::kNumber:
        if (body >= 8) take(column, row, false, SheetNumberFromFile(ReadDouble(p)), {});
        formula_column = -1;
        break;
      case wks::kLabel: {
        std::string_view text = FieldText(d, header, kMaxLabelLength);
        // The variant keeps no prefix.
        if (!scan.works_layout && !text.empty()) text.remove_prefix(1);
        take(column, row, true, 0, text);
        formula_column = -1;
        break;
      }
      case wks::kFormula:
        formula_column = -1;
        if (body < 8) break;
        // The marker stands for ERR or for a string formula, so no number is taken. The entry
        // keeps what it had unless a string record supplies a text.
        if (!IsFileErrorValue(p)) take(column, row, false, SheetNumberFromFile(ReadDouble(p)), {});
        // Noted whatever the slot held, so that the string record that may follow can be matched
        // to this formula.
        formula_column = column;
        formula_row = row;
        break;
      case wks::kString:
        // A string counts only at the position of the formula last noted, and the position is then
        // forgotten, so a second string record is ignored.
        if (column == formula_column && row == formula_row) {
          take(column, row, true, 0, FieldText(d, header, kMaxStringLength));
        }
        formula_column = -1;
        break;
      default:
        break;
    }
  }
  return taken;
}

}  // namespace planix
