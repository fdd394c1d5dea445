// The 17 colour words of the colour table, as the configuration block keeps
// them (word i: attribute of colour i, see ui/colour_table.h for the uses).
#pragma once

#include <array>
#include <cstdint>

namespace planix {

inline constexpr int kColourCount = 17;

using ColourWords = std::array<uint16_t, kColourCount>;

// The colour and the monochrome sets a new configuration starts from.
inline constexpr ColourWords kColourDefaults{0x07, 0x02, 0x17, 0x47, 0x47, 0x1F, 0x70, 0x70, 0x07,
                                             0x0C, 0x1B, 0x07, 0x12, 0x47, 0x47, 0x02, 0x1F};
inline constexpr ColourWords kMonoDefaults{0x07, 0x07, 0x70, 0x07, 0x70, 0x07, 0x70, 0x70, 0x07,
                                           0x07, 0x07, 0x07, 0x70, 0x70, 0x70, 0x07, 0x70};

}  // namespace planix
