/*
 * Converts the sort, query and what-if settings to and from worksheet file records. Write and Read
 * choose by file part first and by opcode second, so the same number can stand for different
 * records in the two parts. Both work directly on the shared DataSettings, and the order of the
 * fields in Write must match the offsets in Read. Read checks a record's length before it changes
 * a setting, so a short record leaves the earlier values in place.
 */
#include "data/data_settings_group.h"

namespace planix {

namespace {

constexpr size_t kRangeBytes = 8;
// A range and its order byte: 9 bytes.
constexpr size_t kKeyBytes = kRangeBytes + 1;
constexpr size_t kQueryBytes = 3 * kRangeBytes + 1;
// The type byte comes first, so the three ranges start at 1, 9 and 17.
constexpr size_t kTableBytes = 1 + 3 * kRangeBytes;

// Replaces a range with a corner off the sheet by the unset range, so it never reaches the
// settings.
RangeRef CheckedRange(std::span<const uint8_t> data, size_t at) {
  const RangeRef range = FieldRange(data, at);
  return range.IsValid() ? range : RangeRef::None();
}

void WriteKey(WksRecordWriter& out, const SortKey& key) {
  out.Range(key.range);
  out.Byte(key.ascending ? wks::kFlagOn : 0);
}

// Takes kKeyBytes bytes from `at`; the callers check the length beforehand.
SortKey ReadKey(std::span<const uint8_t> data, size_t at) {
  return SortKey{CheckedRange(data, at), FieldByte(data, at + kRangeBytes) != 0};
}

}  // namespace

// The first list claims opcodes of the standard part, the second those of the extension part, the
// same split that Write and Read make.
DataSettingsGroup::DataSettingsGroup(DataSettings& settings, WksSettingsRegistry& registry)
    : ClaimingWksSettingsGroup(
          registry, {wks::kTable, wks::kQuery, wks::kSortRange, wks::kSortKey1, wks::kSortKey2},
          {wks::kExtSortKeys}),
      settings_(settings) {}

void DataSettingsGroup::Write(WksPart part, uint8_t opcode, WksRecordWriter& out) {
  const SortSettings& sort = settings_.sort;
  if (part == WksPart::kExtension) {
    if (opcode != wks::kExtSortKeys) return;
    out.Begin(opcode);
    // The array counts from 0, so these are the third and fourth keys; the first two have records
    // of their own in the standard part.
    WriteKey(out, sort.keys[2]);
    WriteKey(out, sort.keys[3]);
    out.End();
    return;
  }
  switch (opcode) {
    case wks::kTable: {
      const WhatIfSettings& table = settings_.what_if;
      out.Begin(opcode);
      out.Byte(static_cast<uint8_t>(table.type));
      out.Range(table.table);
      out.Range(table.input1);
      out.Range(table.input2);
      out.End();
      break;
    }
    case wks::kQuery:
      out.Begin(opcode);
      out.Range(settings_.query.input);
      out.Range(settings_.query.output);
      out.Range(settings_.query.criteria);
      out.Byte(0);
      out.End();
      break;
    case wks::kSortRange:
      out.Begin(opcode);
      out.Range(sort.data);
      out.End();
      break;
    case wks::kSortKey1:
    case wks::kSortKey2:
      out.Begin(opcode);
      WriteKey(out, sort.keys[opcode == wks::kSortKey1 ? 0 : 1]);
      out.End();
      break;
    default:
      break;
  }
}

void DataSettingsGroup::Read(WksPart part, uint8_t opcode, std::span<const uint8_t> data,
                             const WksReadInfo& info) {
  SortSettings& sort = settings_.sort;
  if (part == WksPart::kExtension) {
    // Two keys need 2 * 9 = 18 bytes. A longer record is accepted and its tail ignored.
    if (opcode != wks::kExtSortKeys || data.size() < 2 * kKeyBytes) return;
    sort.keys[2] = ReadKey(data, 0);
    sort.keys[3] = ReadKey(data, kKeyBytes);
    return;
  }
  switch (opcode) {
    case wks::kTable: {
      if (info.later_release || data.size() < kTableBytes) return;
      WhatIfSettings& table = settings_.what_if;
      table.type = FieldByte(data, 0) == WhatIfSettings::kTwoInputs ? WhatIfSettings::kTwoInputs
                                                                    : WhatIfSettings::kOneInput;
      table.table = CheckedRange(data, 1);
      table.input1 = CheckedRange(data, 1 + kRangeBytes);
      table.input2 = CheckedRange(data, 1 + 2 * kRangeBytes);
      break;
    }
    case wks::kQuery:
      // The closing byte is not used, so 24 bytes are enough for the three ranges.
      if (info.later_release || data.size() < kQueryBytes - 1) return;
      settings_.query.input = CheckedRange(data, 0);
      settings_.query.output = CheckedRange(data, kRangeBytes);
      settings_.query.criteria = CheckedRange(data, 2 * kRangeBytes);
      break;
    case wks::kSortRange:
      // Unlike the table and query records, the sort records are read whatever release wrote the
      // file.
      if (data.size() < kRangeBytes) return;
      sort.data = CheckedRange(data, 0);
      break;
    case wks::kSortKey1:
    case wks::kSortKey2:
      if (data.size() < kKeyBytes) return;
      sort.keys[opcode == wks::kSortKey1 ? 0 : 1] = ReadKey(data, 0);
      break;
    default:
      break;
  }
}

}  // namespace planix
