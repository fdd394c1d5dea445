// What regression and goal seek keep between uses. Unlike the sort and query
// ranges these belong to the session, not the worksheet: a new worksheet
// keeps them and no file carries them. They are in the range registry all
// the same, so insert, delete and move keep them on their cells.
#pragma once

#include "store/cell_ref.h"

namespace planix {

struct RegressionSettings {
  RangeRef x = RangeRef::None();
  RangeRef y = RangeRef::None();
};

struct GoalSeekSettings {
  RangeRef independent = RangeRef::None();  // its top-left cell counts
  RangeRef dependent = RangeRef::None();
  double goal = 0;
};

struct AnalysisSettings {
  RegressionSettings regression;
  GoalSeekSettings goal_seek;
};

}  // namespace planix
