// The worksheet display's hot paths: moving the cell pointer over a screen
// full of numbers, and redrawing the whole 80 x 25 screen.
#include <benchmark/benchmark.h>

#include "platform/machine.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"
#include "ui/key_codes.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {
namespace {

struct Sheet {
  Machine machine;
  TextScreen screen{machine};
  ErrorState errors;
  MemoryManager memory{errors, PoolOptions{}};
  CellStore store{memory, errors};
  DisplaySettings settings;
  WorksheetDisplay display{screen, store, settings};

  Sheet() {
    screen.SetFontCode(2);
    screen.SetScreen(0);
    settings.memory_total = memory.TotalFree();
    // Every visible cell holds a number, a third of them with decimals.
    for (int r = 0; r < 20; ++r) {
      for (int c = 0; c < 8; ++c) {
        const double v = (r * 8 + c) % 3 == 0 ? (r + 1) * 1234.567 : (r + 1) * (c + 1) * 17;
        store.StoreNumber(CellRef{static_cast<int16_t>(c), static_cast<int16_t>(r)}, v);
      }
    }
    display.RedrawScreen();
  }
};

// A serpentine walk over A1..H20: every key moves the pointer one cell and
// none scrolls.
void BM_PointerMoveAcrossScreen(benchmark::State& state) {
  Sheet sheet;
  std::vector<KeyCode> keys;
  for (int r = 0; r < 20; ++r) {
    for (int c = 0; c < 7; ++c) keys.push_back(r % 2 == 0 ? key::kRight : key::kLeft);
    keys.push_back(r < 19 ? key::kDown : key::kHome);
  }
  size_t i = 0;
  for (auto _ : state) {
    sheet.display.MoveCursor(keys[i]);
    i = (i + 1) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointerMoveAcrossScreen);

// Down past the bottom of the pane and back up: one-row scrolls.
void BM_PointerScrollByOneRow(benchmark::State& state) {
  Sheet sheet;
  sheet.display.SetPointer(0, 19);
  bool down = true;
  for (auto _ : state) {
    sheet.display.MoveCursor(down ? key::kDown : key::kUp);
    if (sheet.display.CurrentCell().row == 40) down = false;
    if (sheet.display.CurrentCell().row == 0) down = true;
  }
}
BENCHMARK(BM_PointerScrollByOneRow);

void BM_FullRedraw(benchmark::State& state) {
  Sheet sheet;
  for (auto _ : state) sheet.display.RedrawScreen();
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);

void BM_RedrawWindow(benchmark::State& state) {
  Sheet sheet;
  for (auto _ : state) sheet.display.RedrawWindow();
}
BENCHMARK(BM_RedrawWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace planix
