/*
 * Draws the whole sheet as one screen of text. BuildOverviewMap scales the used extent down to a
 * small character grid and counts the cells by kind in a single pass over the store. OverviewLines
 * then lays that grid into blank lines of fixed size, with a title, frame, column letters, row
 * numbers and kind shares around it. All text goes through Put, which clips at the right edge, and
 * rows are looked up through line_at, so a small screen loses parts of the picture instead of
 * being overrun.
 */
#include "commands/audit_overview.h"

#include <algorithm>

#include "commands/audit_marks.h"
#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/number_text.h"

namespace planix {

namespace {

// Frame characters of code page 437.
constexpr char kTopLeft = static_cast<char>(0xDA);
constexpr char kTopRight = static_cast<char>(0xBF);
constexpr char kBottomLeft = static_cast<char>(0xC0);
constexpr char kBottomRight = static_cast<char>(0xD9);
constexpr char kHorizontal = static_cast<char>(0xC4);
constexpr char kVertical = static_cast<char>(0xB3);

constexpr int kRowNumberWidth = 4;
constexpr int kMapLeft = kRowNumberWidth + 1;  // after the row number and the frame
constexpr int kLetterEvery = 4;
constexpr int kStatField = 10;
constexpr int kStatKinds = 7;

// The name part of a DOS path, upper-cased.
std::string ShownName(const std::string& path) {
  // Cuts after the last backslash, colon or slash: "C:\DATA\plan.x" gives "PLAN.X", and a path
  // with none of them is kept whole.
  const size_t cut = path.find_last_of("\\:/");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// Overwrites in place and never lengthens the line, which keeps every line at the screen width.
// The column must not be negative.
void Put(std::string& line, int column, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t at = static_cast<size_t>(column) + i;
    if (at >= line.size()) return;
    line[at] = text[i];
  }
}

// Also cuts text that is longer than the width.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

OverviewMap BuildOverviewMap(CellStore& store, int screen_rows) {
  OverviewMap m;
  // A 25-row screen gets 17 map lines, which fill rows 2 to 18; the frame's bottom, shares and
  // names follow on rows 19 to 21.
  m.lines = std::clamp(screen_rows - 8, 1, kOverviewMaxLines);
  const CellRef extent = store.used_extent();
  // The extent holds the last used indexes, so 1 is added to get a count; an empty or odd extent
  // still gives at least one row.
  const int rows = std::clamp<int>(extent.row, 0, kRowCount - 1) + 1;
  const int columns = std::clamp<int>(extent.column, 0, kColumnCount - 1) + 1;
  // Adding 1 after the division always leaves room: 100 rows on 17 lines give 6 per line, and 17 *
  // 6 = 102. An exact 34 rows give 3, so only 12 lines are used.
  m.rows_per_line = std::max(rows / m.lines + 1, 1);
  // Rounded up: 65 columns give 1 per character, 66 give 2.
  m.columns_per_char = std::max((columns + kOverviewMapColumns - 1) / kOverviewMapColumns, 1);
  m.map.assign(static_cast<size_t>(m.lines), std::string(kOverviewMapColumns, '.'));
  const RangeRef sheet{0, 0, kColumnCount - 1, kRowCount - 1};
  store.ForEachInRange(sheet, [&](CellRef cell, NodeHandle node) {
    const BlockHandle record = store.NodeRecord(node);
    if (record == 0) return true;
    int kind = store.KindByteOf(record) & (kKindMask | kKindErrorBit);
    // Everything from 7 up goes to slot 6, which also keeps the index inside the seven counts.
    if (kind >= kStatKinds) kind = 6;  // an error value (kind plus bit 3)
    ++m.counts[static_cast<size_t>(kind)];
    ++m.total;
    // Clamped, so no cell can land outside the map whatever the extent says.
    const int line = std::min(cell.row / m.rows_per_line, m.lines - 1);
    const int column = std::min(cell.column / m.columns_per_char, kOverviewMapColumns - 1);
    // Later cells overwrite earlier ones, so the last cell visited in a block decides its letter.
    m.map[static_cast<size_t>(line)][static_cast<size_t>(column)] = AuditKindName(kind).front();
    return true;
  });
  return m;
}

std::vector<std::string> OverviewLines(CellStore& store, const OverviewLayout& layout) {
  const int width = std::max(layout.screen_columns, 1);
  const int height = std::max(layout.screen_rows, 1);
  std::vector<std::string> lines(static_cast<size_t>(height), std::string(width, ' '));
  const OverviewMap m = BuildOverviewMap(store, height);
  const CellRef extent = store.used_extent();

  Put(lines[0], 0,
      "PLANIX........... Global Overview [ " + Padded(ShownName(layout.file_name), 12) +
          "] : A1.." + CellAddressText(extent, false, false, layout.page_length));

  const int right = kMapLeft + kOverviewMapColumns;  // the right frame column
  // Gives null for a row below the screen, and each part of the picture is skipped on null.
  auto line_at = [&](int row) -> std::string* {
    return row >= 0 && row < height ? &lines[static_cast<size_t>(row)] : nullptr;
  };
  if (std::string* top = line_at(1)) {
    Put(*top, kMapLeft - 1, std::string(1, kTopLeft));
    Put(*top, kMapLeft, std::string(kOverviewMapColumns, kHorizontal));
    Put(*top, right, std::string(1, kTopRight));
    for (int k = 0; k < kOverviewMapColumns; k += kLetterEvery) {
      // With 2 columns per character, map position 4 stands for column index 8 and is labelled
      // "I".
      const int column = k * m.columns_per_char;
      if (column >= kColumnCount) break;
      const std::string letters = ColumnLetters(column);
      // Letters that would run into the right corner are left out, and the labels end there.
      if (kMapLeft + k + static_cast<int>(letters.size()) > right) break;
      Put(*top, kMapLeft + k, letters);
    }
  }
  for (int i = 0; i < m.lines; ++i) {
    std::string* row = line_at(2 + i);
    if (row == nullptr) break;
    const int first_row = i * m.rows_per_line;
    // Blocks past the last sheet row get no number. With 6 rows per line the third line starts at
    // index 12 and shows "  13".
    if (first_row < kRowCount) {
      std::string number = std::to_string(first_row + 1);
      if (number.size() < kRowNumberWidth) number.insert(0, kRowNumberWidth - number.size(), ' ');
      Put(*row, 0, number);
    }
    Put(*row, kMapLeft - 1, std::string(1, kVertical));
    Put(*row, kMapLeft, m.map[static_cast<size_t>(i)]);
    Put(*row, right, std::string(1, kVertical));
  }
  if (std::string* bottom = line_at(2 + m.lines)) {
    Put(*bottom, kMapLeft - 1, std::string(1, kBottomLeft));
    Put(*bottom, kMapLeft, std::string(kOverviewMapColumns, kHorizontal));
    Put(*bottom, right, std::string(1, kBottomRight));
  }
  std::string* shares = line_at(3 + m.lines);
  std::string* names = line_at(4 + m.lines);
  for (int kind = 0; kind < kStatKinds; ++kind) {
    const int column = kMapLeft + kind * kStatField;
    // The test on the total avoids dividing by zero on an empty sheet. Otherwise 3 cells of 8 give
    // 37.5.
    if (shares != nullptr && m.total > 0) {
      const double share = 100.0 * m.counts[static_cast<size_t>(kind)] / m.total;
      Put(*shares, column, FixedText(share, 1) + "%");
    }
    if (names != nullptr) Put(*names, column, AuditKindName(kind));
  }
  return lines;
}

}  // namespace planix
