/*
 * Checks how the data commands' settings pass through worksheet records: sort ranges and keys,
 * query ranges and the what-if table. One test saves settings and loads them into a second object
 * through a writer and a reader, each with its own registry. The others hand made-up record bytes
 * straight to Read and check which are taken and which leave the settings alone. Ranges in the
 * records are four 16-bit numbers, low byte first: first column, first row, last column, last row.
 */
#include "data/data_settings_group.h"

#include <gtest/gtest.h>

#include <vector>

namespace planix {
namespace {

// Columns and rows count from 0, column first, so Span(1, 1, 2, 2) is B2..C3.
RangeRef Span(int c1, int r1, int c2, int r2) {
  return RangeRef{static_cast<int16_t>(c1), static_cast<int16_t>(r1), static_cast<int16_t>(c2),
                  static_cast<int16_t>(r2)};
}

// Each claimed record written, then read into fresh settings.
void RoundTrip(DataSettings& from, DataSettings& to) {
  WksSettingsRegistry write_registry, read_registry;
  DataSettingsGroup writer(from, write_registry);
  DataSettingsGroup reader(to, read_registry);
  // Called once, before the records of either part, since both parts load into the same settings.
  reader.BeginLoad();
  for (WksPart part : {WksPart::kStandard, WksPart::kExtension}) {
    for (uint8_t op : write_registry.WriteOrder(part)) {
      // A fresh buffer for each opcode keeps earlier records from being read twice.
      std::vector<uint8_t> bytes;
      WksRecordWriter out(bytes);
      writer.Write(part, op, out);
      WksRecordCursor cursor(bytes);
      WksRecord record;
      // One Write may leave no record, one or several. The loop ends on any other status without
      // reporting it, so a broken record shows up only in the caller's comparisons.
      while (cursor.Next(record) == WksRecordCursor::Status::kRecord) {
        reader.Read(part, static_cast<uint8_t>(record.opcode), record.data, {});
      }
    }
  }
}

TEST(DataSettingsFile, EveryRangeAndOrderSurvivesASaveAndRetrieve) {
  RangeRegistry ranges;
  DataSettings saved(ranges), loaded(ranges);
  saved.sort.data = Span(0, 1, 4, 99);
  // Each key has a different column and only the second ascends, so exchanged or lost keys would
  // show.
  saved.sort.keys[0] = SortKey{Span(2, 1, 2, 1), false};
  saved.sort.keys[1] = SortKey{Span(3, 1, 3, 1), true};
  saved.sort.keys[2] = SortKey{Span(1, 1, 1, 1), false};
  saved.sort.keys[3] = SortKey{Span(0, 1, 0, 1), false};
  saved.query.input = Span(0, 0, 5, 50);
  saved.query.criteria = Span(7, 0, 8, 2);
  saved.what_if = WhatIfSettings{WhatIfSettings::kTwoInputs, Span(2, 2, 6, 9), Span(0, 0, 0, 0),
                                 Span(0, 1, 0, 1)};
  loaded.query.output = Span(1, 1, 1, 1);  // forgotten by the load
  RoundTrip(saved, loaded);
  EXPECT_EQ(loaded.sort.data, saved.sort.data);
  for (int k = 0; k < SortSettings::kKeyCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(loaded.sort.keys[k].range, saved.sort.keys[k].range);
    EXPECT_EQ(loaded.sort.keys[k].ascending, saved.sort.keys[k].ascending);
  }
  EXPECT_EQ(loaded.query.input, saved.query.input);
  EXPECT_FALSE(loaded.query.output.IsSet());
  EXPECT_EQ(loaded.query.criteria, saved.query.criteria);
  EXPECT_EQ(loaded.what_if.type, WhatIfSettings::kTwoInputs);
  EXPECT_EQ(loaded.what_if.table, saved.what_if.table);
  EXPECT_EQ(loaded.what_if.input1, saved.what_if.input1);
  EXPECT_EQ(loaded.what_if.input2, saved.what_if.input2);
}

TEST(DataSettingsFile, TheTableRecordTakesOnlyTypeTwoAsTwoAndALaterReleaseKeepsNone) {
  RangeRegistry ranges;
  DataSettings settings(ranges);
  WksSettingsRegistry registry;
  DataSettingsGroup group(settings, registry);
  // Type 7, a table B2..C3, input 1 A1, input 2 unset.
  std::vector<uint8_t> table = {7, 1, 0, 1, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // Column FFFFh is -1, which marks input 2 as unset. The record is now 25 bytes: the type and
  // three ranges of 8.
  table.insert(table.end(), {0xFF, 0xFF, 0, 0, 0, 0, 0, 0});
  // Starts as two inputs, so the change to one input must come from the record.
  settings.what_if.type = WhatIfSettings::kTwoInputs;
  group.Read(WksPart::kStandard, wks::kTable, table, {});
  EXPECT_EQ(settings.what_if.type, WhatIfSettings::kOneInput);
  EXPECT_EQ(settings.what_if.table, Span(1, 1, 2, 2));
  EXPECT_EQ(settings.what_if.input1, Span(0, 0, 0, 0));
  EXPECT_FALSE(settings.what_if.input2.IsSet());

  // From here the bytes name type two and another first column, so a record wrongly taken would
  // change the type or the table.
  table[0] = 2;
  table[1] = 5;  // another table, from a later release: not taken
  WksReadInfo later;
  later.later_release = true;
  group.Read(WksPart::kStandard, wks::kTable, table, later);
  EXPECT_EQ(settings.what_if.table, Span(1, 1, 2, 2));
  table.pop_back();  // short: not taken
  group.Read(WksPart::kStandard, wks::kTable, table, {});
  // The type byte still says 2, so this covers both refused reads, the later release and the
  // 24-byte record.
  EXPECT_EQ(settings.what_if.type, WhatIfSettings::kOneInput);
}

TEST(DataSettingsFile, RangesOffTheSheetAndShortRecordsAreNotTaken) {
  RangeRegistry ranges;
  DataSettings settings(ranges);
  WksSettingsRegistry registry;
  DataSettingsGroup group(settings, registry);
  // Sort range with a row past 8191; key 1 with a column past IV; a short query.
  const std::vector<uint8_t> sort_range = {0, 0, 0, 0, 2, 0, 0x00, 0x20};
  // The bytes 0, 1 make column 256, one past IV (255). In the sort range above, 00h 20h makes row
  // 8192.
  const std::vector<uint8_t> key = {0, 1, 0, 0, 0, 1, 0, 0, 0};
  const std::vector<uint8_t> query = {0, 0, 0, 0};
  // Set beforehand to show that a short record keeps the old range and does not clear it.
  settings.query.input = Span(1, 1, 2, 2);
  group.Read(WksPart::kStandard, wks::kSortRange, sort_range, {});
  group.Read(WksPart::kStandard, wks::kSortKey1, key, {});
  group.Read(WksPart::kStandard, wks::kQuery, query, {});
  EXPECT_FALSE(settings.sort.data.IsSet());
  EXPECT_FALSE(settings.sort.keys[0].range.IsSet());
  EXPECT_FALSE(settings.sort.keys[0].ascending);
  EXPECT_EQ(settings.query.input, Span(1, 1, 2, 2));
}

}  // namespace
}  // namespace planix
