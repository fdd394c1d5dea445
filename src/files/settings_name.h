// The settings pseudo range name: the first name record (11) of every full
// save, which other programs take for a range name and skip. Its name is
// seven bytes, "G!" then:
//   byte 2  the graph overlay setting (named graph number in the low seven
//           bits, bit 7 for split display), FFh when none is set
//   byte 3  1 when zero values are shown blank, else 2
//   byte 4  the letter "P"
//   byte 5  the number of panels: 8192 divided by PageLength
//   byte 6  1 when negative numbers are shown in the negative colour, else 2
// then NUL and zero bytes to 16, then a range that no formula can refer to:
// column A, row 32768 (word 7FFFh), beyond the 8192 rows of the sheet and
// beyond the 14-bit rows of any reference in the file. Other programs take
// the pseudo-name for a range name and put the name in place of every
// reference that equals its range; a range inside the sheet (A1..A1, say)
// turns each $A$1 into a name they cannot use. This program ignores the range.
// Reading takes the bytes from the record itself (an overlay of 0 would end
// the name early as text): byte 3 equal to 1 sets zero display blank; when
// byte 4 is "P" or "p", a nonzero byte 5 gives PageLength = 8192 / it;
// byte 6 equal to 1 sets the negative colour.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "files/wks_records.h"
#include "store/cell_ref.h"

namespace planix {

inline constexpr int kNoGraphOverlay = 255;

struct WorksheetFlags {
  int graph_overlay = kNoGraphOverlay;
  bool zero_blank = false;
  int page_length = kDefaultPageLength;
  bool negative_colour = false;
  friend bool operator==(const WorksheetFlags&, const WorksheetFlags&) = default;
};

inline constexpr RangeRef kSettingsNameRange{0, 0x7FFF, 0, 0x7FFF};

// The 24 bytes of the record.
std::array<uint8_t, wks::kNameRecordBytes> EncodeSettingsName(const WorksheetFlags& flags);

// Whether a name record's data is the settings pseudo-name.
inline bool IsSettingsName(std::span<const uint8_t> data) {
  return data.size() >= 2 && data[0] == 'G' && data[1] == '!';
}

// Applies a settings pseudo-name to the flags of a new worksheet; with
// `panels_only` (a linked file) only the page length.
void ApplySettingsName(std::span<const uint8_t> data, WorksheetFlags& flags,
                       bool panels_only = false);

}  // namespace planix
