/*
 * Collects from the cell store what a chart needs: the x range, then for each series its data and
 * its labels. ReadChartData takes the ranges from the graph settings, ReadChartRange turns each
 * into a flat list of cells, and ReadChartCell reduces one cell to a text and, for a finite
 * number, a value. Missing and blank cells keep their place in the list as entries not marked
 * present, so positions still match the sheet.
 */
#include "graph/chart_data.h"

#include <algorithm>
#include <cmath>

#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/display_format.h"
#include "store/international.h"

namespace planix {

namespace {

std::string TrimChartText(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

ChartCell ReadChartCell(CellStore& store, CellRef cell, const InternationalSettings& intl) {
  ChartCell out;
  const BlockHandle record = store.FindCell(cell);
  if (record == 0) return out;
  const KindByte kind_byte = store.KindByteOf(record);
  const CellKind kind = KindOf(kind_byte);
  if (kind == CellKind::kBlank) return out;
  out.present = true;
  if (kind == CellKind::kLabel || kind == CellKind::kStringFormula) {
    std::string text = store.TextOf(record);
    if (!text.empty() && IsLabelPrefix(static_cast<uint8_t>(text[0]))) text.erase(0, 1);
    out.text = std::move(text);
    return out;
  }
  // Tested before the value is read: a formula in error counts as present and shows "ERR", but its
  // value is not set.
  if ((kind_byte & kKindErrorBit) != 0) {
    out.text = "ERR";
    return out;
  }
  const double value = store.ValueOf(record);
  uint8_t format = store.FormatOf(record) & format_byte::kFormatBits;
  // A cell with the default format takes the format set for the whole sheet.
  if (format == format_byte::kDefault) format = store.global_format() & format_byte::kFormatBits;
  if (!std::isfinite(value)) {
    out.text = "NA";
    return out;
  }
  out.value = value;
  out.text = TrimChartText(FormatValueText(value, format, 20, intl));
  return out;
}

std::vector<ChartCell> ReadChartRange(CellStore& store, RangeRef range,
                                      const InternationalSettings& intl, int* columns, int* rows) {
  std::vector<ChartCell> cells;
  // An unset or invalid range leaves the two counts untouched, so the caller's initial values
  // stand.
  if (!range.IsSet() || !range.IsValid()) return cells;
  const RangeRef r = range.Normalized();
  // Corners are inclusive: B2..C4 gives 2 columns and 3 rows, and the cells follow column by
  // column, B2, B3, B4, C2, C3, C4.
  if (columns) *columns = r.last_column - r.first_column + 1;
  if (rows) *rows = r.last_row - r.first_row + 1;
  for (int c = r.first_column; c <= r.last_column; ++c) {
    for (int row = r.first_row; row <= r.last_row; ++row) {
      // The counts above keep the full size of the range, so a list cut off here holds fewer than
      // columns times rows cells.
      if (static_cast<int>(cells.size()) >= kMaxChartCells) return cells;
      cells.push_back(
          ReadChartCell(store, CellRef{static_cast<int16_t>(c), static_cast<int16_t>(row)}, intl));
    }
  }
  return cells;
}

}  // namespace

int ChartData::DefinedSeries() const {
  return static_cast<int>(
      std::count_if(series.begin(), series.end(), [](const ChartSeries& s) { return s.defined; }));
}

ChartData ReadChartData(CellStore& store, const GraphSettings& settings,
                        const InternationalSettings& intl) {
  ChartData data;
  data.x = ReadChartRange(store, settings.Range(0), intl, &data.x_columns, &data.x_rows);
  for (int s = 0; s < kSeriesCount; ++s) {
    ChartSeries& series = data.series[static_cast<size_t>(s)];
    const RangeRef range = settings.Range(1 + s);
    // This depends on the range alone; a series whose cells are all blank still counts as defined.
    series.defined = range.IsSet() && range.IsValid();
    series.cells = ReadChartRange(store, range, intl, nullptr, nullptr);
    // Range 0 is x, the series data follow from 1, and the labels come after them: series 0 uses 1
    // and 1 + kSeriesCount.
    const RangeRef labels = settings.Range(1 + kSeriesCount + s);
    series.labels_defined = labels.IsSet() && labels.IsValid();
    series.labels = ReadChartRange(store, labels, intl, nullptr, nullptr);
  }
  return data;
}

}  // namespace planix
