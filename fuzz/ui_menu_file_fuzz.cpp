// The menu file as the program reads it, and the menu interpreter running it.
// Input: one byte n (taken mod 32), then n keys, then the coded menu file.
// The reader must keep every bound, and the interpreter must survive any
// tree (menus opening each other, missing items and menus, empty lines) for
// the keys given; running out of keys ends the session as it does headless.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/front_end.h"
#include "platform/machine.h"
#include "ui/key_input.h"
#include "ui/menu_file.h"
#include "ui/menu_runner.h"
#include "ui/text_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace planix;
  if (size == 0) return 0;
  const size_t key_count = std::min<size_t>(data[0] % 32, size - 1);
  const uint8_t* keys = data + 1;
  std::string bytes(reinterpret_cast<const char*>(data + 1 + key_count), size - 1 - key_count);

  MenuFile file = DecodeMenuFile(bytes);
  if (file.ItemCount() > menu_format::kMaxItems || file.LineCount() > menu_format::kMaxLines) {
    std::abort();
  }
  for (const MenuItem& item : file.items) {
    if (item.name.size() > menu_format::kNameMax) std::abort();
    if (item.description.size() > menu_format::kDescriptionMax) std::abort();
  }
  for (const MenuLine& line : file.lines) {
    if (line.text.size() > menu_format::kLineMax) std::abort();
    for (const MenuEntry& e : ParseMenuLine(line.text, file.ItemCount(), file.LineCount())) {
      if (e.item < 1 || e.item > file.ItemCount()) std::abort();
      if (e.submenu < 0 || e.submenu > file.LineCount()) std::abort();
    }
  }

  Machine machine;
  TextScreen screen(machine);
  screen.SetScreen(0);
  KeyInput input(machine, screen);
  MenuSettings settings;
  settings.menu_row = key_count > 0 ? keys[0] % 30 : 1;  // the first key doubles as MenuRow
  MenuRunner menus(screen, input, settings);
  menus.SetMenuFile(std::move(file));
  for (size_t i = 0; i < key_count; ++i) {
    // Printable keys as themselves, Enter and ESC, other control bytes as
    // the movement keys (scan codes 72..82).
    const uint8_t k = keys[i];
    uint16_t word = k;
    if (k == '\r') {
      word = 0x1C0D;
    } else if (k == 0x1B) {
      word = 0x011B;
    } else if (k < 0x20) {
      word = static_cast<uint16_t>((72 + k % 11) << 8);
    }
    machine.keyboard().Push(word);
  }
  try {
    menus.RunMainMenu();
  } catch (const SessionEnd&) {
  }
  if (menus.MenuDepth() > MenuState::kPathDepths) std::abort();
  return 0;
}
