// The data commands' ranges in worksheet files:
//   standard part
//     25  query: input, output and criteria ranges (four words each:
//         first column, first row, last column, last row), then one byte
//         written as 0 and ignored on reading (25 bytes)
//     27  sort data range (8 bytes)
//     29  sort key 1: range, order byte (FFh ascending, 0 descending)
//     35  sort key 2: as 29
//   extension part
//     29  sort keys 3 and 4: range and order byte each (18 bytes)
// An unset range is written with first column FFFFh. On reading, an order
// byte other than 0 is ascending, and a range whose corners are not both
// on the sheet is taken as unset; a record too short for its fields is
// skipped.
#pragma once

#include "data/data_settings.h"
#include "files/wks_settings.h"

namespace planix {

class DataSettingsGroup final : public WksSettingsGroup {
 public:
  DataSettingsGroup(DataSettings& settings, WksSettingsRegistry& registry);
  ~DataSettingsGroup() override;
  DataSettingsGroup(const DataSettingsGroup&) = delete;
  DataSettingsGroup& operator=(const DataSettingsGroup&) = delete;

  void Write(WksPart part, uint8_t opcode, WksRecordWriter& out) override;
  void Read(WksPart part, uint8_t opcode, std::span<const uint8_t> data,
            const WksReadInfo& info) override;
  void BeginLoad() override { settings_.Reset(); }

 private:
  DataSettings& settings_;
  WksSettingsRegistry& registry_;
};

}  // namespace planix
