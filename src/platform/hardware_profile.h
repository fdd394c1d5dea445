// The virtual hardware that the display detection finds. Each answer stands
// for one BIOS or port read the detection makes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace planix {

// vga (default), ega, cga, herc, mda, ega-mono, vga-mono, att.
enum class VideoKind { kVga, kEga, kCga, kHercules, kMda, kEgaMono, kVgaMono, kAtt };

std::optional<VideoKind> ParseVideoKind(std::string_view name);
std::string_view VideoKindName(VideoKind kind);

struct HardwareProfile {
  VideoKind kind = VideoKind::kVga;

  // INT 11h. Bits 4-5 are 11b for a monochrome display (mda, herc), 10b
  // (80-column colour) otherwise.
  uint16_t EquipmentWord() const;
  // Bit 7 of port 3BAh changes between reads: a Hercules card is there.
  bool HerculesRetraceToggles() const;
  // BIOS byte 0040:0087, the EGA information byte: non-zero with bit 3 clear
  // when an EGA or VGA is active; bit 1 set for a monochrome monitor.
  uint8_t EgaInfoByte() const;
  // AL after INT 10h AX=1A00h: 1Ah when a VGA BIOS answers.
  uint8_t VgaQueryAl() const;
  // BX display code of that call: 7 VGA mono, 8 VGA colour, 4/5 EGA.
  uint8_t VgaDisplayCode() const;
  // BIOS byte 0040:0084 (rows on screen minus one) after the 8x8 font is
  // selected: 42 on an EGA, 49 on a VGA, 24 otherwise.
  uint8_t BiosRowsMinusOne() const;
};

}  // namespace planix
