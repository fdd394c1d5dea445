// The worksheet settings the cell store and the formula engine keep, as
// worksheet-file records:
//   2   recalculation mode (1 byte): FFh automatic, 0 manual
//   8   one per column whose width is not the default: column (word),
//       width (byte), columns in order
//   36  global protection: flag byte
//   41  default label prefix character
// Reading: a 0 in record 2 sets manual recalculation (manual recalculation
// forced by "/NR" stays); a width outside 0..72 becomes the default (255)
// and a column outside 0..255 is ignored; only the first record 36 of a
// file counts; a prefix that is no label prefix is ignored.
#pragma once

#include "files/wks_settings.h"

namespace planix {

class CellStore;
class FormulaEngine;

class SheetSettingsGroup final : public WksSettingsGroup {
 public:
  static constexpr int kMaxFileWidth = 72;

  SheetSettingsGroup(CellStore& store, FormulaEngine& engine) : store_(store), engine_(engine) {}

  void Register(WksSettingsRegistry& registry);

  void Write(WksPart part, uint8_t opcode, WksRecordWriter& out) override;
  void Read(WksPart part, uint8_t opcode, std::span<const uint8_t> data,
            const WksReadInfo& info) override;
  void BeginLoad() override { protection_seen_ = false; }

 private:
  CellStore& store_;
  FormulaEngine& engine_;
  bool protection_seen_ = false;
};

}  // namespace planix
