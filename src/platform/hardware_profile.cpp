/*
 * Answers what the emulated BIOS and adapter report about the display, all derived from the one
 * video kind in the profile. The name table serves both parsing and printing, and the two kind
 * tests group the adapters for the hardware values.
 */
#include "platform/hardware_profile.h"

#include <array>
#include <utility>

namespace planix {

namespace {

// A kind left out of this table cannot be parsed and would print as "vga".
constexpr std::array<std::pair<std::string_view, VideoKind>, 8> kNames{{
    {"vga", VideoKind::kVga},
    {"ega", VideoKind::kEga},
    {"cga", VideoKind::kCga},
    {"herc", VideoKind::kHercules},
    {"mda", VideoKind::kMda},
    {"ega-mono", VideoKind::kEgaMono},
    {"vga-mono", VideoKind::kVgaMono},
    {"att", VideoKind::kAtt},
}};

bool IsVgaKind(VideoKind k) { return k == VideoKind::kVga || k == VideoKind::kVgaMono; }
// VGA kinds count as EGA here too, so code that treats them differently has to test IsVgaKind
// first, as BiosRowsMinusOne does.
bool IsEgaKind(VideoKind k) {
  return IsVgaKind(k) || k == VideoKind::kEga || k == VideoKind::kEgaMono;
}

}  // namespace

std::optional<VideoKind> ParseVideoKind(std::string_view name) {
  for (const auto& [text, kind] : kNames) {
    // The match is exact and case counts: "VGA" gives nullopt.
    if (text == name) return kind;
  }
  return std::nullopt;
}

std::string_view VideoKindName(VideoKind kind) {
  for (const auto& [text, k] : kNames) {
    if (k == kind) return text;
  }
  return "vga";
}

uint16_t HardwareProfile::EquipmentWord() const {
  // Two floppies, a maths coprocessor, and the initial video mode bits.
  uint16_t base = 0x0043;
  bool mono = kind == VideoKind::kMda || kind == VideoKind::kHercules;
  // The result is 0x73 for MDA and Hercules and 0x63 for the other kinds.
  return static_cast<uint16_t>(base | (mono ? 0x30 : 0x20));
}

bool HardwareProfile::HerculesRetraceToggles() const { return kind == VideoKind::kHercules; }

uint8_t HardwareProfile::EgaInfoByte() const {
  if (!IsEgaKind(kind)) return 0;
  bool mono_monitor = kind == VideoKind::kEgaMono || kind == VideoKind::kVgaMono;
  return static_cast<uint8_t>(0x60 | (mono_monitor ? 0x02 : 0x00));
}

uint8_t HardwareProfile::VgaQueryAl() const { return IsVgaKind(kind) ? 0x1A : 0x00; }

uint8_t HardwareProfile::VgaDisplayCode() const {
  switch (kind) {
    case VideoKind::kVga: return 8;
    case VideoKind::kVgaMono: return 7;
    case VideoKind::kEga: return 4;
    case VideoKind::kEgaMono: return 5;
    default: return 0;
  }
}

// The last row's index, one below the row count: 49 stands for 50 rows, 42 for 43 and 24 for 25.
uint8_t HardwareProfile::BiosRowsMinusOne() const {
  if (IsVgaKind(kind)) return 49;
  if (IsEgaKind(kind)) return 42;
  return 24;
}

}  // namespace planix
