#include "data/data_settings_group.h"

#include <gtest/gtest.h>

#include <vector>

namespace planix {
namespace {

RangeRef Span(int c1, int r1, int c2, int r2) {
  return RangeRef{static_cast<int16_t>(c1), static_cast<int16_t>(r1), static_cast<int16_t>(c2),
                  static_cast<int16_t>(r2)};
}

// Each claimed record written, then read into fresh settings.
void RoundTrip(DataSettings& from, DataSettings& to) {
  WksSettingsRegistry write_registry, read_registry;
  DataSettingsGroup writer(from, write_registry);
  DataSettingsGroup reader(to, read_registry);
  reader.BeginLoad();
  for (WksPart part : {WksPart::kStandard, WksPart::kExtension}) {
    for (uint8_t op : write_registry.WriteOrder(part)) {
      std::vector<uint8_t> bytes;
      WksRecordWriter out(bytes);
      writer.Write(part, op, out);
      WksRecordCursor cursor(bytes);
      WksRecord record;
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
  saved.sort.keys[0] = SortKey{Span(2, 1, 2, 1), false};
  saved.sort.keys[1] = SortKey{Span(3, 1, 3, 1), true};
  saved.sort.keys[2] = SortKey{Span(1, 1, 1, 1), false};
  saved.sort.keys[3] = SortKey{Span(0, 1, 0, 1), false};
  saved.query.input = Span(0, 0, 5, 50);
  saved.query.criteria = Span(7, 0, 8, 2);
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
}

TEST(DataSettingsFile, RangesOffTheSheetAndShortRecordsAreNotTaken) {
  RangeRegistry ranges;
  DataSettings settings(ranges);
  WksSettingsRegistry registry;
  DataSettingsGroup group(settings, registry);
  // Sort range with a row past 8191; key 1 with a column past IV; a short query.
  const std::vector<uint8_t> sort_range = {0, 0, 0, 0, 2, 0, 0x00, 0x20};
  const std::vector<uint8_t> key = {0, 1, 0, 0, 0, 1, 0, 0, 0};
  const std::vector<uint8_t> query = {0, 0, 0, 0};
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
