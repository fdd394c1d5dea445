// The data commands' ranges in worksheet files:
//   standard part
//     24  what-if table: type byte (1 one input cell, 2 two), table range,
//         input cell 1, input cell 2 (25 bytes)
//     25  query: input, output and criteria ranges (four words each:
//         first column, first row, last column, last row), then one byte
//         written as 0 and ignored on reading (25 bytes)
//     27  sort data range (8 bytes)
//     29  sort key 1: range, order byte (FFh ascending, 0 descending)
//     35  sort key 2: as 29
//   extension part
//     29  sort keys 3 and 4: range and order byte each (18 bytes)
// An unset range is written with first column FFFFh. On reading, an order
// byte other than 0 is ascending, a table type other than 2 is 1, and a range whose corners are not both
// on the sheet is taken as unset; a record too short for its fields is
// skipped. A file of a later release (WksReadInfo::later_release) keeps
// other meanings in records 24 and 25: they are skipped there.
#pragma once

#include "data/data_settings.h"
#include "files/wks_settings.h"

namespace planix {

class DataSettingsGroup final : public ClaimingWksSettingsGroup {
 public:
  DataSettingsGroup(DataSettings& settings, WksSettingsRegistry& registry);

  void Write(WksPart part, uint8_t opcode, WksRecordWriter& out) override;
  void Read(WksPart part, uint8_t opcode, std::span<const uint8_t> data,
            const WksReadInfo& info) override;
  void BeginLoad() override { settings_.Reset(); }

 private:
  DataSettings& settings_;
};

}  // namespace planix
