#include "data/goal_seek_command.h"

#include <optional>
#include <string>
#include <vector>

#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "data/analysis_cells.h"
#include "data/data_settings.h"
#include "data/goal_seek.h"
#include "formula/formula_engine.h"
#include "store/cell_store.h"
#include "store/number_text.h"

namespace planix {

namespace {

enum GoalSeekWord { kGoalSeekInput = 1, kGoalSeekOutput = 2, kGoalSeekDesire = 3 };

std::string GoalSeekOptionText(double goal) {
  std::string text;
  for (std::string_view word : kGoalSeekWords) {
    if (word == "Desire") {
      text.append(OptionWordWithStatus(word, " : " + GeneralText(goal)));
    } else {
      text.append(word);
    }
    text.push_back(' ');
  }
  return text;
}

void GoalSeekDesire(CommandContext& context, GoalSeekSettings& settings) {
  if (!settings.independent.IsValid() || !settings.dependent.IsValid()) {
    context.jobs.Beep();
    return;
  }
  context.dialogue.AskNumber("Desired Goal: ", settings.goal);
  double tolerance = kGoalSeekTolerance;
  context.dialogue.AskNumber("      Tolerance: ", tolerance);

  const CellRef input = settings.independent.Normalized().First();
  const CellRef output = settings.dependent.Normalized().First();
  bool store_failed = false;
  GoalSeekResult result;
  {
    BusyScope busy(context.jobs, kWaitIndicator);
    GoalSeekProblem problem;
    problem.start = NumericCellValue(context.store, input).value_or(0.0);
    problem.goal = settings.goal;
    problem.tolerance = tolerance;
    problem.evaluate = [&](double x) -> std::optional<double> {
      if (store_failed) return std::nullopt;
      if (!StoreResultNumber(context, x, input)) {
        store_failed = true;
        return std::nullopt;
      }
      if (context.engine.manual()) context.engine.Recalculate();
      return NumericCellValue(context.store, output);
    };
    problem.stop = [&] {
      context.jobs.PollBusy();
      return context.jobs.BreakRequested();
    };
    result = SeekGoal(problem);
  }
  if (!store_failed && !result.converged) {
    StoreResultEntry(context, ReadBackText(result.x) + "+@ERR", input);
    if (context.engine.manual()) context.engine.Recalculate();
  }
  context.jobs.Beep();
  context.window.RedrawWindow();
}

}  // namespace

MenuAfter GoalSeekCommand(CommandContext& context) {
  if (context.data == nullptr) return MenuAfter::kClose;
  GoalSeekSettings& settings = context.data->analysis.goal_seek;
  int choice = kGoalSeekInput;
  while (true) {
    const std::vector<std::string> descriptions =
        QuestionDescriptions(context.dialogue, OptionQuestion::kGoalSeek);
    choice = context.dialogue.ChooseOption(GoalSeekOptionText(settings.goal), descriptions, choice);
    if (choice == kGoalSeekInput) {
      context.dialogue.AskRangeWithDefault("Independent Cell", settings.independent, 0);
    } else if (choice == kGoalSeekOutput) {
      context.dialogue.AskRangeWithDefault("Dependent Cell", settings.dependent, 0);
    } else {
      if (choice == kGoalSeekDesire) GoalSeekDesire(context, settings);
      return MenuAfter::kClose;
    }
  }
}

}  // namespace planix
