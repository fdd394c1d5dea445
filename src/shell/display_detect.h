// Display detection at start-up: what the BIOS and the adapter ports report
// (through the machine's hardware profile), then the display options of the
// command line, give GraphicsAdapter and the flags the screen layer starts
// with.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/hardware_profile.h"
#include "shell/command_options.h"

namespace planix {

// GraphicsAdapter codes. 3, 8 and 10 upward are never produced here (the
// graph output uses 3, 16 and 17 for printer and file devices).
namespace adapter {
inline constexpr int kMonochrome = 0;
inline constexpr int kCga = 1;
inline constexpr int kHercules = 2;
inline constexpr int kAtt = 4;
inline constexpr int kEga = 5;
inline constexpr int kVga = 6;
inline constexpr int kEgaMono = 7;
inline constexpr int kVgaMono = 9;
}  // namespace adapter

// The name the status screen shows: "MONOCHROME", "CGA 640x200x2",
// "HERC 720x348x2", "ATT 640x400x2", "EGA 640x350x16", "VGA 640x480x16",
// "MEGA 640x350x2", "MVGA 640x480x2"; empty for other codes.
std::string_view AdapterName(int graphics_adapter);

struct DisplaySetup {
  int graphics_adapter = adapter::kCga;  // GraphicsAdapter
  bool mono_display = false;             // MonoDisplay: the BIOS reports a monochrome display
  bool hercules_present = false;         // HerculesPresent
  bool ega_present = false;              // EgaPresent: found, or assumed by "/E"
  bool quick_video = false;              // QuickVideo: no retrace waits; "/Q " for the help viewer
  uint16_t cursor_shape = 0x0507;        // CursorShape: start line << 8 | end line
  // The byte written to the Hercules configuration port 3BFh: 3 (graphics
  // on both pages), 1 under "/H2" (first page only), 0 without Hercules.
  uint8_t hercules_config = 0;
  // The AT&T 640x400 graphics mode number: 48h, or 40h under "/ATT2".
  uint8_t att_mode = 0x48;
  // Load the monochrome colour table (LoadMonoColours) rather than the
  // colour defaults for graphics_adapter (LoadColourDefaults).
  bool mono_colours = false;
};

// What the hardware reports, before any option.
DisplaySetup DetectDisplay(const HardwareProfile& hardware);

// The display options, in the order of the option table: "/BM", "/H",
// "/H2", "/E", "/EV", "/EM", "/EVM", "/V1", "/ATT", "/ATT2", "/Q", "/MONO".
void ApplyDisplayOptions(const CommandOptions& options, DisplaySetup& display);

}  // namespace planix
