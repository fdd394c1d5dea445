/*
 * Carries four sheet settings between worksheet-file records and live state: the calculation mode
 * belongs to the formula engine, while widths, protection and the label prefix belong to the cell
 * store. Accepted records take effect as they are read, with nothing held back until the end of
 * the load. The one piece of state kept here is a flag that BeginLoad clears, so that protection
 * is taken once per load.
 */
#include "files/sheet_settings_group.h"

#include "formula/formula_engine.h"
#include "store/cell_record.h"
#include "store/cell_store.h"

namespace planix {

void SheetSettingsGroup::Register(WksSettingsRegistry& registry) {
  for (uint8_t op : {wks::kCalcMode, wks::kColumnWidth, wks::kProtection, wks::kLabelPrefix}) {
    registry.Claim(WksPart::kStandard, op, *this);
  }
}

void SheetSettingsGroup::Write(WksPart part, uint8_t opcode, WksRecordWriter& out) {
  if (part != WksPart::kStandard) return;
  switch (opcode) {
    case wks::kCalcMode:
      out.Begin(opcode);
      out.Byte(engine_.manual() ? 0 : wks::kFlagOn);
      out.End();
      break;
    case wks::kColumnWidth: {
      const ColumnWidths& widths = store_.column_widths();
      for (int c = 0; c < kColumnCount; ++c) {
        // Columns that follow the global width get no record, so a sheet without widths of its own
        // writes nothing here.
        if (widths.RawWidth(c) == ColumnWidths::kUseGlobal) continue;
        out.Begin(opcode);
        out.Word(static_cast<uint16_t>(c));
        out.Byte(widths.RawWidth(c));
        out.End();
      }
      break;
    }
    case wks::kProtection:
      out.Begin(opcode);
      out.Byte(store_.protection() ? wks::kFlagOn : 0);
      out.End();
      break;
    case wks::kLabelPrefix:
      out.Begin(opcode);
      out.Byte(store_.default_label_prefix());
      out.End();
      break;
    default:
      break;
  }
}

void SheetSettingsGroup::Read(WksPart part, uint8_t opcode, std::span<const uint8_t> data,
                              const WksReadInfo&) {
  if (part != WksPart::kStandard || data.empty()) return;
  switch (opcode) {
    case wks::kCalcMode:
      if (!engine_.manual_fixed()) engine_.set_manual(data[0] == 0);
      break;
    case wks::kColumnWidth: {
      if (data.size() < 3) return;
      uint16_t column = FieldWord(data, 0);
      if (column >= kColumnCount) return;
      uint8_t width = data[2];
      // A width byte of 80 is over 72 and stores the global marker, so the column still gets set;
      // 72 is kept as it is.
      if (width > kMaxFileWidth) width = ColumnWidths::kUseGlobal;
      store_.column_widths().SetWidth(column, width);
      break;
    }
    case wks::kProtection:
      if (protection_seen_) return;
      protection_seen_ = true;
      store_.set_protection(data[0] != 0);
      break;
    case wks::kLabelPrefix:
      if (IsLabelPrefix(data[0])) store_.set_default_label_prefix(data[0]);
      break;
    default:
      break;
  }
}

}  // namespace planix
