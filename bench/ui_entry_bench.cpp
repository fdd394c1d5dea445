// Typing speed of cell entry: a headless script of 2,000 entries of mixed
// kinds (numbers, labels, formulas, formulas built by pointing, dates, F2
// edits) typed into a fresh sheet through the key reader, the edit line,
// pointing, storing, recalculation and the display, as the ready loop does.
// Items are keystrokes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/ui/screen_fixture.h"

namespace planix {
namespace {

constexpr int kEntries = 2000;

std::string Script() {
  std::string keys;
  for (int i = 0; i < kEntries; ++i) {
    switch (i % 6) {
      case 0:
        keys += std::to_string(i * 7 % 1000) + ".25{Down}";
        break;
      case 1:
        keys += "Item number " + std::to_string(i) + "{Down}";
        break;
      case 2:
        keys += "+A1*2+@SUM(A1..A4){Down}";
        break;
      case 3:
        keys += "+{Up}+{Up}{Up}*3{Enter}{Down}";
        break;
      case 4:
        keys += "3/4{Right}";
        break;
      default:
        keys += "{F2}{BS}{BS}9{Enter}{Left}{Down}";
        break;
    }
    // A new column every 40 entries keeps the sheet in view and growing.
    if (i % 40 == 39) keys += "{Home}{Right}";
  }
  return keys;
}

// A fresh sheet typed into through the ready loop's stand-in.
struct Rig : TypingRig {
  explicit Rig(const KeyScript& script)
      : TypingRig(QuietMachineOptions(DosDateTime{}),
                  std::make_unique<HeadlessFrontEnd>(QuietMachineOptions(DosDateTime{}), script)) {
    StartLikeReadyLoop();
  }
  void Run() { RunReadyLoop(); }
};

void BM_TypeEntries(benchmark::State& state) {
  const KeyScript script = ParseKeyScript(Script());
  int64_t keys = 0;
  for (const ScriptItem& item : script.items) keys += item.kind == ScriptItem::Kind::kKey;
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = std::make_unique<Rig>(script);
    state.ResumeTiming();
    rig->Run();
    benchmark::DoNotOptimize(rig->store.used_extent());
    state.PauseTiming();
    rig.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * keys);
  state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_TypeEntries)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
