/*
 * Packs the worksheet's flags into the bytes of a name record and reads them back, with the page
 * length carried as a number of panels.
 */
#include "files/settings_name.h"

#include <algorithm>

namespace planix {

std::array<uint8_t, wks::kNameRecordBytes> EncodeSettingsName(const WorksheetFlags& flags) {
  std::array<uint8_t, wks::kNameRecordBytes> d{};
  int page_length = std::clamp(flags.page_length, 1, kRowCount);
  d[0] = 'G';
  d[1] = '!';
  d[2] = static_cast<uint8_t>(flags.graph_overlay);
  d[3] = flags.zero_blank ? 1 : 2;
  d[4] = 'P';
  // The count must fit one byte and not be 0, which the reader ignores. A page length of 66 gives
  // 124 panels, and 8192 / 124 reads back as 66.
  d[5] = static_cast<uint8_t>(std::clamp(kRowCount / page_length, 1, 255));
  d[6] = flags.negative_colour ? 1 : 2;
  const RangeRef range = kSettingsNameRange;
  const int16_t words[4] = {range.first_column, range.first_row, range.last_column, range.last_row};
  for (int i = 0; i < 4; ++i) {
    d[wks::kNameFieldBytes + 2 * i] = static_cast<uint8_t>(words[i]);
    d[wks::kNameFieldBytes + 2 * i + 1] =
        static_cast<uint8_t>(static_cast<uint16_t>(words[i]) >> 8);
  }
  return d;
}

void ApplySettingsName(std::span<const uint8_t> data, WorksheetFlags& flags, bool panels_only) {
  if (!IsSettingsName(data)) return;
  uint8_t panels_mark = FieldByte(data, 4);
  uint8_t panels = FieldByte(data, 5);
  if ((panels_mark == 'P' || panels_mark == 'p') && panels != 0) {
    int page_length = kRowCount / panels;
    flags.page_length = page_length == 0 ? kRowCount : page_length;
  }
  if (panels_only) return;
  // 0 is a valid overlay, so a missing byte is told by the size.
  if (data.size() > 2) flags.graph_overlay = data[2];
  // Only a 1 has an effect; any other value leaves the flag as it was.
  if (FieldByte(data, 3) == 1) flags.zero_blank = true;
  if (FieldByte(data, 6) == 1) flags.negative_colour = true;
}

}  // namespace planix
