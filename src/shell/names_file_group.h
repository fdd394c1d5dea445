// The range names in worksheet files: record 11 after the settings
// pseudo-name, one per name of the table in table order. Each record is the
// name in 16 bytes (the name, a NUL, zero bytes) and the range as four words
// (first column, first row, last column, last row).
#pragma once

#include <cstdint>
#include <span>

#include "commands/range_names.h"
#include "files/wks_settings.h"

namespace planix {

class NamesFileGroup final : public ClaimingWksSettingsGroup {
 public:
  NamesFileGroup(RangeNameTable& names, WksSettingsRegistry& registry);

  void Write(WksPart part, uint8_t opcode, WksRecordWriter& out) override;
  void Read(WksPart part, uint8_t opcode, std::span<const uint8_t> data,
            const WksReadInfo& info) override;
  void BeginLoad() override { names_.Reset(); }

 private:
  RangeNameTable& names_;
};

}  // namespace planix
