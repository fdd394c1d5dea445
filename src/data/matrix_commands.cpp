#include "data/matrix_commands.h"

#include <optional>
#include <string>

#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/sheet_window.h"
#include "data/analysis_cells.h"
#include "data/matrix_ops.h"
#include "store/cell_store.h"

namespace planix {

namespace {

enum class MatrixOperation { kAdd, kSubtract, kMultiply, kInvert, kTranspose, kEquation };

std::string_view MatrixOperationName(MatrixOperation op) {
  switch (op) {
    case MatrixOperation::kAdd:
      return "ADD";
    case MatrixOperation::kSubtract:
      return "SUBTRACT";
    case MatrixOperation::kMultiply:
      return "MULTIPLY";
    case MatrixOperation::kInvert:
      return "INVERT";
    case MatrixOperation::kTranspose:
      return "TRANSPOSE";
    case MatrixOperation::kEquation:
      return "EQUATION";
  }
  return "";
}

// rows x columns of the sheet from `corner` on; absent cells and cells past
// the sheet's edge are 0.
Matrix ReadMatrixCells(CellStore& store, CellRef corner, int rows, int columns) {
  Matrix m(rows, columns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const CellRef cell = OffsetCell(corner, r, c);
      if (cell.IsValid()) m(r, c) = store.ValueAt(cell);
    }
  }
  return m;
}

enum class MatrixOutcome { kWritten, kPivotError, kNothing, kStoreFailed, kStopped };

// Writes `result` from `corner` on, a row at a time with a break poll.
MatrixOutcome WriteMatrixCells(CommandContext& context, const Matrix& result, CellRef corner) {
  for (int r = 0; r < result.rows(); ++r) {
    if (context.jobs.BreakRequested()) return MatrixOutcome::kStopped;
    context.jobs.PollBusy();
    for (int c = 0; c < result.columns(); ++c) {
      if (!StoreResultNumber(context, result(r, c), OffsetCell(corner, r, c))) {
        return MatrixOutcome::kStoreFailed;
      }
    }
  }
  return MatrixOutcome::kWritten;
}

std::optional<Matrix> ComputeMatrix(CommandContext& context, MatrixOperation op, RangeRef first,
                                    RangeRef second) {
  CellStore& store = context.store;
  const int rows = first.last_row - first.first_row + 1;
  const int columns = first.last_column - first.first_column + 1;
  switch (op) {
    case MatrixOperation::kAdd:
    case MatrixOperation::kSubtract: {
      Matrix a = ReadMatrixCells(store, first.First(), rows, columns);
      const Matrix b = ReadMatrixCells(store, second.First(), rows, columns);
      const double sign = op == MatrixOperation::kAdd ? 1.0 : -1.0;
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) a(r, c) += sign * b(r, c);
      }
      return a;
    }
    case MatrixOperation::kMultiply: {
      const int product_columns = second.last_column - second.first_column + 1;
      return MultiplyMatrices(ReadMatrixCells(store, first.First(), rows, columns),
                              ReadMatrixCells(store, second.First(), columns, product_columns));
    }
    case MatrixOperation::kTranspose:
      return TransposeMatrix(ReadMatrixCells(store, first.First(), rows, columns));
    case MatrixOperation::kInvert:
      return InvertMatrix(ReadMatrixCells(store, first.First(), rows, rows));
    case MatrixOperation::kEquation: {
      const Matrix all = ReadMatrixCells(store, first.First(), rows, columns);
      Matrix a(rows, rows);
      Matrix b(rows, columns - rows);
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
          if (c < rows) {
            a(r, c) = all(r, c);
          } else {
            b(r, c - rows) = all(r, c);
          }
        }
      }
      return SolveLinear(a, b);
    }
  }
  return std::nullopt;
}

MenuAfter RunMatrixCommand(CommandContext& context, MatrixOperation op) {
  const std::string name(MatrixOperationName(op));
  const bool solves = op == MatrixOperation::kInvert || op == MatrixOperation::kEquation;
  const bool takes_second = op == MatrixOperation::kAdd || op == MatrixOperation::kSubtract ||
                            op == MatrixOperation::kMultiply;
  const bool beeps = op != MatrixOperation::kMultiply && op != MatrixOperation::kTranspose;
  while (true) {
    RangeRef first = RangeRef::None();
    if (!context.dialogue.PointRange(name + "/ First Range: ", false, first)) {
      return MenuAfter::kClose;
    }
    first = first.Normalized();
    const int rows = first.last_row - first.first_row + 1;
    const int columns = first.last_column - first.first_column + 1;
    if (solves && (rows > kMatrixMaxRows || columns > kMatrixMaxColumns)) {
      context.dialogue.ShowError(kArraySizeMessage);
      return MenuAfter::kClose;
    }
    RangeRef second = RangeRef::None();
    if (takes_second) {
      const std::string prompt = op == MatrixOperation::kMultiply ? "Second " + name + " Range: "
                                                                  : name + "/ Second Range: ";
      if (!context.dialogue.PointRange(prompt, false, second)) continue;
      second = second.Normalized();
    }
    RangeRef output = RangeRef::None();
    if (!context.dialogue.PointRange(kMatrixOutputPrompt, false, output)) continue;
    const CellRef corner = output.Normalized().First();

    MatrixOutcome outcome = MatrixOutcome::kNothing;
    {
      BusyScope busy(context.jobs, kWaitIndicator);
      if (op != MatrixOperation::kEquation || columns > rows) {
        const std::optional<Matrix> result = ComputeMatrix(context, op, first, second);
        outcome = result ? WriteMatrixCells(context, *result, corner) : MatrixOutcome::kPivotError;
      }
    }
    if (outcome == MatrixOutcome::kPivotError) context.dialogue.ShowError(kPivotErrorMessage);
    if (beeps) context.jobs.Beep();
    context.window.RedrawWindow();
    return MenuAfter::kClose;
  }
}

}  // namespace

MenuAfter MatrixAddCommand(CommandContext& context) {
  return RunMatrixCommand(context, MatrixOperation::kAdd);
}
MenuAfter MatrixSubtractCommand(CommandContext& context) {
  return RunMatrixCommand(context, MatrixOperation::kSubtract);
}
MenuAfter MatrixMultiplyCommand(CommandContext& context) {
  return RunMatrixCommand(context, MatrixOperation::kMultiply);
}
MenuAfter MatrixInvertCommand(CommandContext& context) {
  return RunMatrixCommand(context, MatrixOperation::kInvert);
}
MenuAfter MatrixTransposeCommand(CommandContext& context) {
  return RunMatrixCommand(context, MatrixOperation::kTranspose);
}
MenuAfter MatrixEquationCommand(CommandContext& context) {
  return RunMatrixCommand(context, MatrixOperation::kEquation);
}

}  // namespace planix
