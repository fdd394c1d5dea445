// Dense matrices of sheet numbers and the linear algebra of the matrix
// commands and the regression: products, transposes, inverses and linear
// systems by Gaussian elimination with partial pivoting.
//
// A system is refused as singular when a pivot, after the row exchange, is
// no larger than kPivotTolerance times the largest magnitude its row had in
// the matrix as given. Sheet numbers carry 40-bit significands (about 12
// digits), so a pivot that small is noise of the representation and an
// answer built on it would only be rounding error blown up (a singular 3 x 3
// would come back with entries near 1E+15 instead of a report).
#pragma once

#include <optional>
#include <vector>

namespace planix {

// 2^-36: a few 40-bit rounding steps, for systems of up to 30 rows.
inline constexpr double kPivotTolerance = 0x1p-36;

class Matrix {
 public:
  Matrix() = default;
  Matrix(int rows, int columns)
      : rows_(rows), columns_(columns), values_(static_cast<size_t>(rows) * columns, 0.0) {}
  static Matrix Identity(int size);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  double& operator()(int row, int column) {
    return values_[static_cast<size_t>(row) * columns_ + column];
  }
  double operator()(int row, int column) const {
    return values_[static_cast<size_t>(row) * columns_ + column];
  }

 private:
  int rows_ = 0;
  int columns_ = 0;
  std::vector<double> values_;  // row by row
};

// a.columns() must equal b.rows().
Matrix MultiplyMatrices(const Matrix& a, const Matrix& b);
Matrix TransposeMatrix(const Matrix& a);
// X with A X = B, for a square A and B of A's row count; nullopt when A is
// singular to the tolerance above.
std::optional<Matrix> SolveLinear(const Matrix& a, const Matrix& b);
std::optional<Matrix> InvertMatrix(const Matrix& a);

}  // namespace planix
