// What the @functions take from outside the sheet, and the little state they
// keep between calls. The formula layer cannot see the machine: the
// application fills the hooks (the clock from the machine's date and time,
// the random seed, "/RA", the link store), tests set them directly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "formula/sheet_view.h"
#include "store/cell_ref.h"

namespace planix {

class FunctionEnvironment {
 public:
  // The seed a headless run uses, so that @RAND repeats from run to run.
  static constexpr uint64_t kFixedSeed = 0x504C414E4958ull;
  // The clock @TODAY reads when no hook is set: 1 January 2000, noon (the
  // headless default).
  static constexpr double kDefaultNow = 36526.5;
  // User functions calling user functions: deeper calls are ERR.
  static constexpr int kMaxUserCallDepth = 8;

  // The date serial of today plus the time fraction of now.
  std::function<double()> clock;
  // "/RA": @ROUND takes halves of negative numbers away from zero.
  bool round_away = false;
  // The link store (file linking): the value held for a file (as written,
  // upper-cased) and a cell, entering the pair when it is new. nullopt while
  // no value has been fetched. Unset: every link is unfetched.
  std::function<std::optional<EvalValue>(std::string_view file, CellRef cell)> link;

  double Now() const { return clock ? clock() : kDefaultNow; }

  void SeedRandom(uint64_t seed) { random_.seed(seed); }
  // Uniform in [0, 1) on a grid of 2^-40, so the value survives tidying to
  // the sheet's 40-bit significand without rounding up to 1.
  double NextRandom() {
    uint64_t k = random_() >> 24;  // 40 bits
    return static_cast<double>(k) * 0x1p-40;
  }

  // @X: the key value a database criterion is being evaluated for, or the
  // last one (0 before any).
  double x_value() const { return x_value_; }
  void set_x_value(double x) { x_value_ = x; }

  // User-function calls now running, by the node of the formula each one
  // evaluates (the bottom-left cell of its range).
  int user_call_depth() const { return static_cast<int>(running_.size()); }
  void EnterUserCall(NodeHandle formula) { running_.push_back(formula); }
  void LeaveUserCall() { running_.pop_back(); }
  bool IsRunningFormula(NodeHandle node) const {
    return std::find(running_.begin(), running_.end(), node) != running_.end();
  }

 private:
  std::mt19937_64 random_{kFixedSeed};
  double x_value_ = 0;
  std::vector<NodeHandle> running_;
};

}  // namespace planix
