/*
 * Chooses the starting adapter code, cursor shape and screen flags in two steps. DetectDisplay
 * fills a DisplaySetup from the hardware readings, and ApplyDisplayOptions then edits that same
 * setup, so several options depend on what was found. AdapterName only turns the resulting code
 * into text.
 */
#include "shell/display_detect.h"

namespace planix {

namespace {

constexpr uint16_t kMonoCursor = 0x0A0B;
constexpr uint16_t kColourCursor = 0x0507;
constexpr uint8_t kHerculesBothPages = 3;
constexpr uint8_t kHerculesFirstPage = 1;

// Equipment word bits 4-5: initial video mode, 11b = 80x25 monochrome.
bool EquipmentSaysMono(uint16_t equipment) {
  // An equipment word of 0x0030 gives 3 here and counts as monochrome; 0x0020 gives 2 and does
  // not.
  return ((equipment >> 4) & 3) == 3;
}

// BIOS byte 0040:0087: non-zero with bit 3 ("EGA not active") clear.
bool EgaActive(uint8_t info) {
  // A zero byte also has bit 3 clear, so it needs its own test: 0x60 passes, 0x68 and 0 do not.
  return info != 0 && (info & 0x08) == 0;
}

}  // namespace

std::string_view AdapterName(int graphics_adapter) {
  switch (graphics_adapter) {
    case adapter::kMonochrome:
      return "MONOCHROME";
    case adapter::kCga:
      return "CGA 640x200x2";
    case adapter::kHercules:
      return "HERC 720x348x2";
    case adapter::kAtt:
      return "ATT 640x400x2";
    case adapter::kEga:
      return "EGA 640x350x16";
    case adapter::kVga:
      return "VGA 640x480x16";
    case adapter::kEgaMono:
      return "MEGA 640x350x2";
    case adapter::kVgaMono:
      return "MVGA 640x480x2";
    default:
      return {};
  }
}

DisplaySetup DetectDisplay(const HardwareProfile& hardware) {
  DisplaySetup d;
  d.mono_display = EquipmentSaysMono(hardware.EquipmentWord());
  // The Hercules status bit 7 (vertical retrace) changes while it is read
  // over and over; an MDA's never does.
  if (d.mono_display) d.hercules_present = hardware.HerculesRetraceToggles();
  d.quick_video = d.mono_display || d.hercules_present;
  // This branch returns early, so a monochrome display never reaches the EGA and VGA queries and
  // keeps ega_present false.
  if (d.quick_video) {
    if (d.hercules_present) {
      d.hercules_config = kHerculesBothPages;
      d.graphics_adapter = adapter::kHercules;
    } else {
      d.graphics_adapter = adapter::kMonochrome;
    }
    d.cursor_shape = kMonoCursor;
    d.mono_colours = true;
    return d;
  }
  d.ega_present = EgaActive(hardware.EgaInfoByte());
  if (d.ega_present) {
    d.graphics_adapter = hardware.VgaQueryAl() == 0x1A ? adapter::kVga : adapter::kEga;
  } else {
    d.graphics_adapter = adapter::kCga;
  }
  d.cursor_shape = kColourCursor;
  return d;
}

void ApplyDisplayOptions(const CommandOptions& options, DisplaySetup& d) {
  auto has = [&](std::string_view option) { return options.HasOption(option) != 0; };
  // Must come first: with mono_display cleared, "/H" below has no effect and "/E" can take hold.
  if (has("/BM")) d.mono_display = false;
  if (has("/H") && d.mono_display) {
    d.hercules_present = true;
    d.graphics_adapter = adapter::kHercules;
    if (d.hercules_config == 0) d.hercules_config = kHerculesBothPages;
  }
  // Tested after "/H", so that a Hercules card assumed by that option can also be limited to its
  // first page.
  if (has("/H2") && d.hercules_present) d.hercules_config = kHerculesFirstPage;
  if (has("/E") && !d.mono_display) {
    d.ega_present = true;
    d.graphics_adapter = adapter::kEga;
  }
  if (d.ega_present) {
    if (has("/EV")) d.graphics_adapter = adapter::kVga;
    if (has("/EM")) d.graphics_adapter = adapter::kEgaMono;
    if (has("/EVM")) d.graphics_adapter = adapter::kVgaMono;
  }
  // These two ignore what was detected, and the later test wins: "/V1" together with "/ATT" ends
  // as kAtt.
  if (has("/V1")) d.graphics_adapter = adapter::kCga;
  if (has("/ATT")) d.graphics_adapter = adapter::kAtt;
  if (has("/ATT2")) d.att_mode = 0x40;
  // Read once the code is final, since both flags below derive from it. They are only raised here,
  // so a flag set by DetectDisplay stays set.
  const int a = d.graphics_adapter;
  if (has("/Q") || a == adapter::kMonochrome || a == adapter::kHercules || a >= adapter::kEga) {
    d.quick_video = true;
  }
  if (has("/MONO") || a == adapter::kEgaMono || a == adapter::kVgaMono) d.mono_colours = true;
}

}  // namespace planix
