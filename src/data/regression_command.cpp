/*
 * Runs the regression menu and writes the fit to the sheet. RegressionCommand loops while the X
 * and Y ranges are being set, which stay in the context's analysis settings, and closes after
 * output or any other choice. RegressionOutput checks the ranges, asks for the output corner,
 * gathers the numeric observations, has them fitted and writes a block of labels with the values
 * to their right. A break while gathering ends it before anything is written.
 */
#include "data/regression_command.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "data/analysis_cells.h"
#include "data/data_settings.h"
#include "data/regression.h"

namespace planix {

namespace {

// Counted from 1 like the choice they are compared with, whereas the descriptions are indexed from
// 0: kRegressionXData = 1 goes with descriptions[0].
enum RegressionWord { kRegressionXData = 1, kRegressionYData = 2, kRegressionOutput = 3 };

// Rows gathered between polls of the break key.
constexpr int kRegressionPollRows = 256;

// The order is the row order of the output, and WriteRegression addresses the rows by number, so a
// label moved here needs its value moved there.
constexpr std::array<std::string_view, 11> kRegressionLabels = {
    "Intercept", "Slope",     "R^2",       "Sum X^2", "Sum Y^2", "Sum X*Y",
    "Count",     "\xE5x\xFD", "\xE5y\xFD", "RegErr",  "SlopeErr"};

// Called anew for each round of the menu, so a range just set shows at once in front of its
// description; an unset one leaves the plain text.
std::vector<std::string> RegressionDescriptions(CommandContext& context,
                                                const RegressionSettings& settings) {
  std::vector<std::string> descriptions =
      QuestionDescriptions(context.dialogue, OptionQuestion::kRegression);
  auto show = [&](size_t word, RangeRef range) {
    if (word >= descriptions.size() || !range.IsSet()) return;
    std::string text = RangeAddressText(range, context.window.PageLength());
    text.append("  ").append(descriptions[word]);
    descriptions[word] = std::move(text);
  };
  show(0, settings.x);
  show(1, settings.y);
  return descriptions;
}

// x holds `variables` values for each entry of y, row by row, which is the layout FitRegression
// expects.
struct RegressionObservations {
  int variables = 1;
  std::vector<double> x;
  std::vector<double> y;
  bool stopped = false;
};

// Works in one of two ways. An X range of 10 rows by 3 columns with a Y range of 10 rows by 1
// column gives three variables and up to 10 observations. With any other Y shape, or a single X
// column, each X cell is paired with the Y cell at the same offset: 3 rows by 2 columns give up to
// 6 observations of one variable.
RegressionObservations GatherObservations(CommandContext& context, RangeRef x_range,
                                          RangeRef y_range) {
  RegressionObservations obs;
  const int rows = x_range.last_row - x_range.first_row + 1;
  const int columns = x_range.last_column - x_range.first_column + 1;
  const bool several = columns > 1 && y_range.last_column == y_range.first_column &&
                       y_range.last_row - y_range.first_row + 1 == rows;
  obs.variables = several ? columns : 1;
  std::vector<double> xs(static_cast<size_t>(obs.variables));
  for (int r = 0; r < rows; ++r) {
    // True for row 0 as well, so a break that is already waiting stops the work before a cell is
    // read.
    if (r % kRegressionPollRows == 0) {
      if (context.jobs.BreakRequested()) {
        obs.stopped = true;
        return obs;
      }
      context.jobs.PollBusy();
    }
    const CellRef x_row = OffsetCell(x_range.First(), r, 0);
    if (several) {
      const std::optional<double> y =
          NumericCellValue(context.store, OffsetCell(y_range.First(), r, 0));
      bool complete = y.has_value();
      for (int c = 0; c < columns && complete; ++c) {
        const std::optional<double> x = NumericCellValue(context.store, OffsetCell(x_row, 0, c));
        complete = x.has_value();
        if (x) xs[static_cast<size_t>(c)] = *x;
      }
      // One missing number drops the whole row. xs may then be partly overwritten, which does no
      // harm since it is copied only when every column was read.
      if (!complete) continue;
      obs.x.insert(obs.x.end(), xs.begin(), xs.end());
      obs.y.push_back(*y);
      continue;
    }
    for (int c = 0; c < columns; ++c) {
      const CellRef y_cell = OffsetCell(y_range.First(), r, c);
      // Y cells are found by offset from the first Y cell, which can lead off the sheet; such a
      // pair is skipped.
      if (!y_cell.IsValid()) continue;
      const std::optional<double> x = NumericCellValue(context.store, OffsetCell(x_row, 0, c));
      const std::optional<double> y = NumericCellValue(context.store, y_cell);
      if (!x || !y) continue;
      obs.x.push_back(*x);
      obs.y.push_back(*y);
    }
  }
  return obs;
}

// The eleven rows; false when a cell could not be stored (reported).
bool WriteRegression(CommandContext& context, const RegressionFit& fit, CellRef corner) {
  // The labels take the corner's column, so value column 0 lies one to the right.
  auto value = [&](int row, int column, double number) {
    return StoreResultNumber(context, number, OffsetCell(corner, row, column + 1));
  };
  // A row that means nothing without a solved fit.
  auto fitted = [&](int row, int column, double number) {
    // An entry of @ERR keeps the zeros of an unsolved fit from being read as results.
    if (fit.solved) return value(row, column, number);
    return StoreResultEntry(context, "@ERR", OffsetCell(corner, row, column + 1));
  };
  // Writes one value per variable to the right: three slopes fill the three columns after the
  // label.
  auto per_variable = [&](int row, const std::vector<double>& numbers, bool needs_fit) {
    for (int j = 0; j < fit.variables; ++j) {
      const double number = numbers[static_cast<size_t>(j)];
      if (!(needs_fit ? fitted(row, j, number) : value(row, j, number))) return false;
    }
    return true;
  };
  for (size_t row = 0; row < kRegressionLabels.size(); ++row) {
    if (!StoreResultEntry(context, kRegressionLabels[row],
                          OffsetCell(corner, static_cast<int>(row), 0))) {
      return false;
    }
  }
  // The chain stops at the first cell that cannot be stored; what was written before it stays.
  // Sums, count and variances are written as numbers even without a fit.
  return fitted(0, 0, fit.intercept) && per_variable(1, fit.slopes, true) &&
         fitted(2, 0, fit.r_squared) && per_variable(3, fit.sum_xx, false) &&
         value(4, 0, fit.sum_yy) && per_variable(5, fit.sum_xy, false) && value(6, 0, fit.count) &&
         per_variable(7, fit.variance_x, false) && value(8, 0, fit.variance_y) &&
         fitted(9, 0, fit.regression_error) && per_variable(10, fit.slope_errors, true);
}

void RegressionOutput(CommandContext& context, const RegressionSettings& settings) {
  if (!settings.x.IsValid() || !settings.y.IsValid()) return;
  const RangeRef x_range = settings.x.Normalized();
  const RangeRef y_range = settings.y.Normalized();
  const int cells =
      (x_range.last_row - x_range.first_row + 1) * (x_range.last_column - x_range.first_column + 1);
  // Counts X cells before the user is asked for an output range; whether they hold numbers is
  // known only after gathering.
  if (cells < 2) {
    context.dialogue.ShowError(kInsufficientDataMessage);
    return;
  }
  RangeRef output = RangeRef::None();
  if (!context.dialogue.PointRange(kRegressionOutputPrompt, false, output)) return;
  // Only the top left cell matters; the size of the output range does not limit what is written.
  const CellRef corner = output.Normalized().First();
  bool insufficient = false;
  {
    // The inner block ends the busy state before an error box or the redraw.
    BusyScope busy(context.jobs, kWaitIndicator);
    const RegressionObservations obs = GatherObservations(context, x_range, y_range);
    if (obs.stopped) return;
    // Checked again on complete observations, as blank or text cells may have left fewer than two.
    insufficient = obs.y.size() < 2;
    if (!insufficient) {
      WriteRegression(context, FitRegression(obs.variables, obs.x, obs.y), corner);
    }
  }
  if (insufficient) context.dialogue.ShowError(kInsufficientDataMessage);
  context.window.RedrawWindow();
}

}  // namespace

MenuAfter RegressionCommand(CommandContext& context) {
  if (context.data == nullptr) return MenuAfter::kClose;
  RegressionSettings& settings = context.data->analysis.regression;
  int choice = kRegressionXData;
  while (true) {
    const std::vector<std::string> descriptions = RegressionDescriptions(context, settings);
    // The last choice is passed back in, so the menu comes up again on the word just used.
    choice = context.dialogue.ChooseOption(kRegressionOptionText, descriptions, choice);
    if (choice == kRegressionXData) {
      context.dialogue.AskRangeWithDefault("INDEPENDENT or X Data Range", settings.x, 0);
    } else if (choice == kRegressionYData) {
      context.dialogue.AskRangeWithDefault("DEPENDENT or Y Data Range", settings.y, 0);
    } else {
      if (choice == kRegressionOutput) RegressionOutput(context, settings);
      return MenuAfter::kClose;
    }
  }
}

}  // namespace planix
