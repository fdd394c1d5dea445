/*
 * Builds the settings and memory report as plain text lines, then shows them on a full-screen view
 * until a key arrives. The text builder needs no screen and works without the settings services,
 * while the command gives up at once when they are absent. Small helpers turn the version, the
 * format byte and the figures into fixed columns.
 */
#include "commands/status_screen.h"

#include <algorithm>
#include <cstdio>

#include "commands/config_block.h"
#include "commands/settings_services.h"
#include "commands/sheet_window.h"
#include "store/cell_store.h"

namespace planix {

namespace {

// Text already longer than `width` is not cut, so it pushes the second column to the right.
std::string StatusPadded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Right-aligned; a value wider than `width` takes the room it needs. The buffer holds the 20
// digits a 64-bit value can have.
std::string StatusNumber(uint64_t value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%*llu", width, static_cast<unsigned long long>(value));
  return buffer;
}

}  // namespace

std::string VersionText(int number, int letter) {
  char buffer[32];
  // The double modulo keeps a negative letter number in 0..99: -99 gives 1, hence "B".
  std::snprintf(buffer, sizeof buffer, "%.2f%c", number / 10000.0,
                static_cast<char>('A' + ((letter % 100) + 100) % 100));
  return buffer;
}

std::string FormatNameText(uint8_t format) {
  const int digits = format & 0x0F;
  const std::string with_digits = " " + std::to_string(digits);
  // Bit 80h is masked out of both switches, so 82h reads "Fixed 2" just as 02h does. Types 50h and
  // 60h match neither switch and end as "General", as does 7Fh.
  switch (format & 0x70) {
    case 0x00: return "Fixed" + with_digits;
    case 0x10: return "Science" + with_digits;
    case 0x20: return "Currency" + with_digits;
    case 0x30: return "Percent" + with_digits;
    case 0x40: return "," + with_digits;
    default: break;
  }
  switch (format & 0x7F) {
    case 0x70: return "+/-";
    case 0x71: return "General";
    case 0x72: case 0x73: case 0x74: case 0x77: case 0x78: case 0x79: case 0x7A: return "Date";
    case 0x75: return "Text";
    case 0x76: return "Hide";
    case 0x7E: return "Label";
    case 0x7D: return "Box";
    default: return "General";
  }
}

std::vector<std::string> StatusScreenLines(CommandContext& context) {
  SettingsServices* services = context.hooks.settings;
  const MemoryFigures memory = services ? services->Memory() : MemoryFigures{};
  const WindowFigures windows = services ? services->Windows() : WindowFigures{};
  std::vector<std::string> lines;
  std::string title = " PLANIX,   Version " + VersionText(kVersionNumber, kVersionLetter);
  // Centred in a block 40 wide: the 24 characters with "5.00A" get 8 blanks in front.
  const size_t left = title.size() < 40 ? (40 - title.size()) / 2 : 0;
  lines.push_back(std::string(left, ' ') + title);
  const char prefix = static_cast<char>(context.store.default_label_prefix());
  lines.push_back("Prefix  : " + StatusPadded(std::string(1, prefix), 14) + "  Format: " +
                  FormatNameText(context.window.GlobalFormat()));
  lines.push_back("ColWidth: " + StatusPadded(std::to_string(context.window.GlobalWidth()), 14) +
                  "  Circ  :   ");
  lines.push_back("Windows : " + std::to_string(windows.windows));
  const CellRef extent = context.store.used_extent();
  lines.push_back("Panels  : " + StatusPadded(std::to_string(windows.panels), 14) + "  Range: " +
                  CellAddressText(extent, false, false, context.window.PageLength()));
  lines.emplace_back();
  // An exhausted worksheet memory zeroes this figure only; the pool keeps its own.
  const uint32_t conventional =
      memory.conventional_free < static_cast<uint32_t>(kStatusFreeFloor) || memory.exhausted
          ? 0
          : memory.conventional_free;
  const uint32_t pool = memory.pool_free <= static_cast<uint32_t>(kStatusPoolFloor) ? 0 : memory.pool_free;
  lines.push_back("C Free: " + StatusNumber(conventional, 8) + " of " +
                  StatusNumber(memory.conventional_total, 8) + "  Bytes");
  lines.push_back(std::string(memory.swap_file ? "  VMS : " : "  EMS : ") + StatusNumber(pool, 8) +
                  " of " + StatusNumber(memory.pool_total, 8) + "  Bytes");
  // Adds the figures as shown, after the floors, so the total agrees with the two lines above.
  // Widening to 64 bits first keeps the sum from wrapping.
  lines.push_back("TOTAL : " + StatusNumber(uint64_t{conventional} + pool, 8) + " of " +
                  StatusNumber(uint64_t{memory.conventional_total} + memory.pool_total, 8) +
                  "  Bytes");
  lines.push_back("VIDEO :   " + (services ? services->AdapterName() : std::string()));
  return lines;
}

MenuAfter StatusScreenCommand(CommandContext& context) {
  SettingsServices* services = context.hooks.settings;
  if (services == nullptr) return MenuAfter::kClose;
  const std::vector<std::string> lines = StatusScreenLines(context);
  {
    // The inner braces end the view before the final redraw, so the screen is given back first.
    FullScreenView view(context.window);
    const int rows = context.config ? context.config->ScreenRows() : 25;
    const int cols = context.config ? context.config->ScreenCols() : 80;
    const int column = std::max(0, (cols - 40) / 2);
    // Counts two rows per line though the lines are written singly, so the block sits high: ten
    // lines on 25 rows start at row 2 and end at row 12.
    const int top = std::max(0, (rows - static_cast<int>(lines.size()) * 2) / 2);
    for (int row = 0; row < rows; ++row) {
      const int index = row - top;
      // The title, a blank row, then the lines.
      std::string text;
      if (index == 0) {
        text = lines[0];
      } else if (index >= 2 && index - 1 < static_cast<int>(lines.size())) {
        text = lines[static_cast<size_t>(index - 1)];
      }
      // Empty rows are written too, which wipes what the sheet left there.
      services->WriteRow(row, text.empty() ? text : std::string(static_cast<size_t>(column), ' ') + text);
    }
    services->ReadKey();
  }
  context.window.RedrawScreen();
  return MenuAfter::kClose;
}

}  // namespace planix
