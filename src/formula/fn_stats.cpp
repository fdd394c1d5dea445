/*
 * Gathers values one by one in Add and turns them into the chosen aggregate in Result. Only
 * variance and deviation read the stored values again, because they need the final mean first.
 */
#include "formula/fn_stats.h"

#include <cmath>
#include <limits>

#include "formula/real_math.h"

namespace planix {

void ListStats::Add(double v) {
  if (count_ == 0) {
    // The first value seeds both extremes; otherwise the initial 0 would remain the minimum of 5
    // and 8.
    min_ = max_ = v;
  } else {
    if (v < min_) min_ = v;
    if (v > max_) max_ = v;
  }
  ++count_;
  sum_ += v;
  if (keeps_values()) values_.push_back(v);
}

double ListStats::Result() const {
  switch (aggregate_) {
    case Aggregate::kSum:
      return sum_;
    case Aggregate::kCount:
      return static_cast<double>(count_);
    case Aggregate::kAvg:
      return count_ == 0 ? kNaN : sum_ / static_cast<double>(count_);
    case Aggregate::kMin:
      return min_;
    case Aggregate::kMax:
      return max_;
    case Aggregate::kVar:
    case Aggregate::kStd: {
      if (count_ == 0) return kNaN;
      double mean = sum_ / static_cast<double>(count_);
      double squares = 0;
      // For 2 and 4 the mean is 3, squares 2 and the variance 1.
      for (double v : values_) squares += (v - mean) * (v - mean);
      double variance = squares / static_cast<double>(count_);
      return aggregate_ == Aggregate::kVar ? variance : std::sqrt(variance);
    }
  }
  return kNaN;
}

}  // namespace planix
