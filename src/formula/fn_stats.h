// The aggregate computations shared by the list functions (@SUM .. @STD) and
// the database functions (@QSUM .. @QSTD).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace planix {

enum class Aggregate : uint8_t { kSum, kAvg, kCount, kMin, kMax, kVar, kStd };

// One pass over the values keeps count, sum, minimum and maximum; the values
// themselves are kept only when the variance needs a second pass.
class ListStats {
 public:
  explicit ListStats(Aggregate aggregate) : aggregate_(aggregate) {}

  void Add(double v);

  // @SUM the sum, @COUNT the count, @AVG sum / count (an error, NaN, for no
  // values), @MIN and @MAX the extremes (0 for no values), @VAR the
  // population variance: the sum of (v - mean)^2 over the count (an error
  // for no values), @STD its square root.
  double Result() const;

  int64_t count() const { return count_; }

 private:
  bool keeps_values() const {
    return aggregate_ == Aggregate::kVar || aggregate_ == Aggregate::kStd;
  }

  Aggregate aggregate_;
  int64_t count_ = 0;
  double sum_ = 0;
  double min_ = 0;
  double max_ = 0;
  std::vector<double> values_;
};

}  // namespace planix
