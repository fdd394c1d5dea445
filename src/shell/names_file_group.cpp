/*
 * Carries range names to and from worksheet records. Write turns each table entry into one record,
 * and Read hands one record back to the table. BeginLoad resets the table, so it must run before a
 * file's first Read, not between records.
 */
#include "shell/names_file_group.h"

#include <string>

#include "files/wks_records.h"

namespace planix {

namespace {

constexpr size_t kNameField = 16;

int16_t WordAt(std::span<const uint8_t> data, size_t at) {
  // The low byte comes first: 0x05, 0x01 gives 0x0105, or 261. A set top bit gives a negative
  // number, which Read's checks refuse.
  return static_cast<int16_t>(data[at] | data[at + 1] << 8);
}

}  // namespace

NamesFileGroup::NamesFileGroup(RangeNameTable& names, WksSettingsRegistry& registry)
    : ClaimingWksSettingsGroup(registry, {wks::kName}), names_(names) {}

void NamesFileGroup::Write(WksPart part, uint8_t opcode, WksRecordWriter& out) {
  if (part != WksPart::kStandard || opcode != wks::kName) return;
  for (const NamedRange& entry : names_.Entries()) {
    out.Begin(wks::kName);
    for (size_t i = 0; i < kNameField; ++i) {
      // At most 15 characters are stored, so the 16th byte is 0 even for a longer name.
      out.Byte(i < entry.name.size() && i < kNameField - 1 ? static_cast<uint8_t>(entry.name[i])
                                                           : 0);
    }
    out.Range(entry.range);
    out.End();
  }
}

// The table cleans the name (upper case, trimmed, no control bytes) and
// refuses what is no usable name, and stops at its limit.
void NamesFileGroup::Read(WksPart part, uint8_t opcode, std::span<const uint8_t> data,
                          const WksReadInfo& /*info*/) {
  if (part != WksPart::kStandard || opcode != wks::kName) return;
  // The fixed offsets below reach data[23], so a short record is dropped before they are used.
  if (data.size() < wks::kNameRecordBytes) return;
  std::string name;
  for (size_t i = 0; i < kNameField && data[i] != 0; ++i) name.push_back(static_cast<char>(data[i]));
  RangeRef range{WordAt(data, 16), WordAt(data, 18), WordAt(data, 20), WordAt(data, 22)};
  bool valid = range.first_column >= 0 && range.first_column < kColumnCount &&
               range.last_column >= 0 && range.last_column < kColumnCount && range.first_row >= 0 &&
               range.first_row < kRowCount && range.last_row >= 0 && range.last_row < kRowCount;
  // A name with coordinates off the sheet is still passed on, but without a range.
  names_.AddFromFile(name, valid ? range : RangeRef::None());
}

}  // namespace planix
