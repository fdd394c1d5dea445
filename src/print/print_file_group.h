// The print settings in worksheet files: the print range (record 26), the
// footer, header and setup string (37, 38, 39: the text and a NUL), the five
// page layout words left, right, page length, top, bottom (40) and the
// border rows and border columns ranges (42). A retrieved file overwrites
// them; values outside their bounds are brought into them, ranges off the
// sheet are taken as unset.
#pragma once

#include <cstdint>
#include <span>

#include "files/wks_settings.h"

namespace planix {

class PrintSession;

class PrintFileGroup final : public ClaimingWksSettingsGroup {
 public:
  PrintFileGroup(PrintSession& session, WksSettingsRegistry& registry);

  void Write(WksPart part, uint8_t opcode, WksRecordWriter& out) override;
  void Read(WksPart part, uint8_t opcode, std::span<const uint8_t> data,
            const WksReadInfo& info) override;

 private:
  PrintSession& session_;
};

}  // namespace planix
