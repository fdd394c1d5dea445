#include "data/matrix_ops.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace planix {

Matrix Matrix::Identity(int size) {
  Matrix m(size, size);
  for (int i = 0; i < size; ++i) m(i, i) = 1.0;
  return m;
}

Matrix MultiplyMatrices(const Matrix& a, const Matrix& b) {
  Matrix out(a.rows(), b.columns());
  for (int r = 0; r < a.rows(); ++r) {
    for (int k = 0; k < a.columns(); ++k) {
      const double factor = a(r, k);
      if (factor == 0) continue;
      for (int j = 0; j < b.columns(); ++j) out(r, j) += factor * b(k, j);
    }
  }
  return out;
}

Matrix TransposeMatrix(const Matrix& a) {
  Matrix out(a.columns(), a.rows());
  for (int r = 0; r < a.rows(); ++r) {
    for (int c = 0; c < a.columns(); ++c) out(c, r) = a(r, c);
  }
  return out;
}

std::optional<Matrix> SolveLinear(const Matrix& a, const Matrix& b) {
  const int n = a.rows();
  const int m = b.columns();
  // The working rows [A | B] and each row's scale as given.
  Matrix work(n, n + m);
  std::vector<double> scale(static_cast<size_t>(n), 0.0);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      work(r, c) = a(r, c);
      scale[static_cast<size_t>(r)] = std::max(scale[static_cast<size_t>(r)], std::fabs(a(r, c)));
    }
    for (int c = 0; c < m; ++c) work(r, n + c) = b(r, c);
  }
  for (int i = 0; i < n; ++i) {
    int pivot = i;
    for (int r = i + 1; r < n; ++r) {
      if (std::fabs(work(r, i)) > std::fabs(work(pivot, i))) pivot = r;
    }
    if (pivot != i) {
      for (int c = i; c < n + m; ++c) std::swap(work(i, c), work(pivot, c));
      std::swap(scale[static_cast<size_t>(i)], scale[static_cast<size_t>(pivot)]);
    }
    const double p = work(i, i);
    if (!(std::fabs(p) > kPivotTolerance * scale[static_cast<size_t>(i)])) return std::nullopt;
    for (int r = i + 1; r < n; ++r) {
      const double f = work(r, i) / p;
      if (f == 0) continue;
      work(r, i) = 0;
      for (int c = i + 1; c < n + m; ++c) work(r, c) -= f * work(i, c);
    }
  }
  Matrix x(n, m);
  for (int j = 0; j < m; ++j) {
    for (int r = n - 1; r >= 0; --r) {
      double sum = work(r, n + j);
      for (int k = r + 1; k < n; ++k) sum -= work(r, k) * x(k, j);
      x(r, j) = sum / work(r, r);
    }
  }
  for (int r = 0; r < n; ++r) {
    for (int j = 0; j < m; ++j) {
      if (!std::isfinite(x(r, j))) return std::nullopt;
    }
  }
  return x;
}

std::optional<Matrix> InvertMatrix(const Matrix& a) {
  return SolveLinear(a, Matrix::Identity(a.rows()));
}

}  // namespace planix
