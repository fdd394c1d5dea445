// A worksheet display on a machine without a front end: 25 x 80 text screen,
// an empty sheet, the display drawn once. Golden screens live in
// tests/ui/golden/; set PLANIX_UPDATE_GOLDEN=1 to rewrite them on purpose.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "platform/headless_front_end.h"
#include "platform/machine.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"
#include "ui/key_codes.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

inline CellRef At(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

struct DisplayFixture {
  Machine machine;
  TextScreen screen{machine};
  ErrorState errors;
  MemoryManager memory{errors, PoolOptions{}};
  CellStore store{memory, errors};
  DisplaySettings settings;
  WorksheetDisplay display{screen, store, settings};

  DisplayFixture() {
    screen.SetFontCode(2);
    screen.SetScreen(0);
    settings.memory_total = memory.TotalFree();
    display.RedrawScreen();
  }

  std::string Screen() const { return HeadlessFrontEnd::ScreenText(machine); }
  std::string Attrs() const { return HeadlessFrontEnd::AttrText(machine); }
  // One screen row as UTF-8.
  std::string Row(int row) const {
    std::istringstream in(Screen());
    std::string line;
    for (int i = 0; i <= row && std::getline(in, line); ++i) {
    }
    return line;
  }
  // Raw CP437 characters of a row span.
  std::string Chars(int col, int row, int width) const {
    std::string out;
    for (int i = 0; i < width; ++i)
      out.push_back(static_cast<char>(machine.video().At(col + i, row).ch));
    return out;
  }
  uint8_t AttrAt(int col, int row) const { return machine.video().At(col, row).attr; }
  void Keys(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) display.MoveCursor(k);
  }
  // The control panel's address part: " A1" of " A1 [F2]: ...".
  std::string PanelAddress() const {
    std::string line = Chars(0, settings.panel_row, settings.screen_cols);
    return line.substr(0, std::min(line.find(" ["), line.find(": ")));
  }
};

inline void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(PLANIX_SOURCE_DIR) + "/tests/ui/golden/" + name + ".txt";
  if (const char* update = std::getenv("PLANIX_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing golden screen " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), actual) << "golden screen " << name << " differs; actual:\n" << actual;
}

}  // namespace planix
