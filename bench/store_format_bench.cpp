// Formatting a screenful of numbers is on the path of every full redraw: the
// display renders each visible numeric cell through RenderValue.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "store/display_format.h"
#include "store/number_text.h"

namespace planix {
namespace {

// Times three conversions of doubles, RenderValue, GeneralText and ToDecimal, over one shared
// list. MixedValues builds the list on its first call and hands out the same one afterwards, so
// the benchmarks work on identical input. Each benchmark fetches it before its timed loop,
// converts the whole list once per iteration, then calls ReportPerValue to turn the iteration
// count into a time per value.
constexpr int kValues = 100000;

// A sheet-like mix: whole numbers, money amounts, ratios, large and small
// magnitudes, a fifth of them negative.
const std::vector<double>& MixedValues() {
  static const std::vector<double> values = [] {
    // The fixed seed repeats the sequence on each run; adding or dropping a draw below changes the
    // values after it.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> out;
    out.reserve(kValues);
    for (int i = 0; i < kValues; ++i) {
      double v = 0;
      switch (i % 5) {
        case 0:
          v = static_cast<double>(random() % 100000);
          break;
        case 1:
          v = static_cast<double>(random() % 10000000) / 100;
          break;
        case 2:
          v = unit(random);
          break;
        case 3:
          // The exponent runs from -12 up to 12: a draw of 0.5 gives 10^0 = 1, one of 0.75 gives
          // 10^6.
          v = std::pow(10.0, unit(random) * 24 - 12);
          break;
        default:
          v = unit(random) * 1e6;
          break;
      }
      out.push_back(random() % 5 == 0 ? -v : v);
    }
    return out;
  }();
  return values;
}

void ReportPerValue(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kValues);
  // kIsRate divides by elapsed time and kInvert flips the result to seconds per value: 10
  // iterations in 2 s are 1,000,000 values, so 2 microseconds each.
  state.counters["per_value"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kValues,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RenderValue(benchmark::State& state) {
  const std::vector<double>& values = MixedValues();
  const auto format = static_cast<std::uint8_t>(state.range(0));
  const InternationalSettings intl;
  for (auto _ : state) {
    for (const double v : values) {
      CellText cell = RenderValue(v, format, 12, intl);
      // Keeps the compiler from dropping a conversion whose result goes unused.
      benchmark::DoNotOptimize(cell);
    }
  }
  ReportPerValue(state);
}
BENCHMARK(BM_RenderValue)->Arg(0x71)->Arg(0x02)->ArgName("format")->Unit(benchmark::kMillisecond);

void BM_GeneralText(benchmark::State& state) {
  const std::vector<double>& values = MixedValues();
  for (auto _ : state) {
    for (const double v : values) {
      std::string text = GeneralText(v);
      benchmark::DoNotOptimize(text);
    }
  }
  ReportPerValue(state);
}
BENCHMARK(BM_GeneralText)->Unit(benchmark::kMillisecond);

void BM_ToDecimal(benchmark::State& state) {
  const std::vector<double>& values = MixedValues();
  for (auto _ : state) {
    for (const double v : values) benchmark::DoNotOptimize(ToDecimal(v));
  }
  ReportPerValue(state);
}
BENCHMARK(BM_ToDecimal)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
