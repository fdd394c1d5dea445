// Macro speed: a FOR loop of 10,000 iterations of LET and NEXT, and a cell
// of {DN 8000}, run through the key reader as READY mode reads it (the
// display moving the pointer for every Down). Items are loop iterations and
// keys.
#include <benchmark/benchmark.h>

#include <string>

#include "commands/command_context.h"
#include "commands/range_names.h"
#include "formula/formula_engine.h"
#include "macro/macro_engine.h"
#include "platform/machine.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"
#include "ui/cell_entry_services.h"
#include "ui/dialogue_impl.h"
#include "ui/key_input.h"
#include "ui/menu_runner.h"
#include "ui/prompt.h"
#include "ui/screen_job_services.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {
namespace {

// Wires a complete worksheet session, from the machine up to the macro engine, and plays macros
// through it. Members are initialised in declaration order and many are built from earlier ones,
// so reordering them would hand over objects that do not exist yet. Label puts macro text into
// cells; Run starts the macro at a cell and pulls its keys until the end mark. Each benchmark
// builds one Sheet outside the timed loop and runs it repeatedly.
struct Sheet {
  Sheet() {
    screen.SetFontCode(2);
    screen.SetScreen(0);
    // The name table is declared after the context, so the link between them is made here, once
    // both exist.
    context.names = &names;
    ConnectRangeNames(names, engine.settings().names, context.hooks);
    macro.Connect();
  }
  // The leading apostrophe is the worksheet's label prefix, so the macro is entered as text.
  // Columns and rows count from 0: (0, 1) is A2.
  void Label(int column, int row, std::string_view text) {
    (void)entry.store().StoreEntry(
        "'" + std::string(text), CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)});
  }
  void Run(int column, int row) {
    macro.Start(RangeRef::Of(CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)}));
    // Each macro ends with "#", so the key reader never waits for the user.
    while (true) {
      const KeyCode key = keys.ReadKeyCode();
      if (key == '#') break;
      // Passing code 16 to the display makes pointer movement part of the measured time; other
      // keys cost only their reading.
      if (key == 16) display.MovePointer(key);
    }
    // Stopping here leaves the engine ready for the next pass to start the same macro again.
    macro.Stop();
  }

  Machine machine;
  TextScreen screen{machine};
  KeyInput keys{machine, screen};
  ErrorState errors;
  MemoryManager memory{errors, PoolOptions{}};
  CellStore store{memory, errors};
  FormulaEngine engine{store, errors};
  DisplaySettings settings;
  WorksheetDisplay display{screen, store, settings};
  CellEntryServices entry{keys, screen, display, engine, errors};
  MenuSettings menu_settings;
  MenuRunner menus{screen, keys, menu_settings};
  Prompts prompts{keys, screen, display, entry.edit_line(), entry.pointer(), engine};
  DialogueImpl dialogue{prompts, menus};
  DisplaySheetWindow window{screen, display, store};
  CommandState state;
  ScreenJobServices jobs{machine, keys, screen, settings};
  CommandContext context{store, engine, dialogue, window, state, entry.store(), jobs, {}};
  RangeNameTable names{store.range_registry()};
  MacroEngine macro{
      MacroServices{machine, keys, screen, display, prompts, menus, menu_settings, context}};
};

void BM_ForLetNext10000(benchmark::State& state) {
  Sheet sheet;
  // C1 counts from 1 to 10000 in steps of 1. Counter and copy live in column C, away from the
  // macro text in column A, so the loop does not overwrite its own instructions.
  sheet.Label(0, 0, "{FOR C1,1,10000,1}");
  sheet.Label(0, 1, "{LET C2,C1}{NEXT}#");
  for (auto _ : state) sheet.Run(0, 0);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ForLetNext10000)->Unit(benchmark::kMillisecond);

void BM_Down8000(benchmark::State& state) {
  Sheet sheet;
  // The {HOME} and the # after the 8000 Downs are not included in the item count.
  sheet.Label(0, 0, "{DN 8000}{HOME}#");
  for (auto _ : state) sheet.Run(0, 0);
  state.SetItemsProcessed(state.iterations() * 8000);
}
BENCHMARK(BM_Down8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix

// This expands to the program's main, so nothing else linked with it may define one.
BENCHMARK_MAIN();
