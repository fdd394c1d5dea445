// Regression, goal seek and matrix tests: blocks of numbers put into the
// sheet and read back exactly.
#pragma once

#include <string>
#include <vector>

#include "data_fixture.h"

namespace planix {

using Grid = std::vector<std::vector<double>>;

// Adds block access by corner address to the data fixture: a grid's first row lands on the
// corner's row and its first column on the corner's column.
struct AnalysisFixture : DataFixture {
  void Put(std::string_view corner, const Grid& grid) {
    const CellRef at = A(corner);
    for (size_t r = 0; r < grid.size(); ++r) {
      for (size_t c = 0; c < grid[r].size(); ++c) {
        Number(At(at.column + static_cast<int>(c), at.row + static_cast<int>(r)), grid[r][c]);
      }
    }
  }
  // The caller gives the size, since nothing here looks for the block's end.
  Grid Get(std::string_view corner, int rows, int columns) {
    const CellRef at = A(corner);
    Grid grid(static_cast<size_t>(rows), std::vector<double>(static_cast<size_t>(columns)));
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        grid[static_cast<size_t>(r)][static_cast<size_t>(c)] =
            store.ValueAt(At(at.column + c, at.row + r));
      }
    }
    return grid;
  }
  double At1(std::string_view address) { return store.ValueAt(A(address)); }
};

// Sizes are asserted before indexing, so a short result fails instead of being read past its end.
// A failed ASSERT returns from this helper alone and the calling test runs on. A tolerance of 0
// demands equal values.
inline void ExpectGridNear(const Grid& got, const Grid& want, double tolerance) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t r = 0; r < want.size(); ++r) {
    ASSERT_EQ(got[r].size(), want[r].size());
    for (size_t c = 0; c < want[r].size(); ++c) {
      EXPECT_NEAR(got[r][c], want[r][c], tolerance) << "row " << r << " column " << c;
    }
  }
}

}  // namespace planix
