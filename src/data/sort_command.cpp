/*
 * Runs the sort menu against the settings held in context.data, so ranges and directions chosen in
 * one round of the loop are there for the next round and for a later call. SortCommand rebuilds
 * the descriptions from those settings, asks for a choice, and edits the settings in place,
 * directly or through AskKey. Go hands them to SortRows and turns the outcome into a
 * recalculation, an error box, and the decision whether the menu closes.
 */
#include "data/sort_command.h"

#include <array>
#include <string>
#include <vector>

#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "data/data_settings.h"
#include "data/sort_rows.h"
#include "formula/formula_engine.h"

namespace planix {

namespace {

// Positions count from 1 in the order of kSortOptionText; 3 to 5 are the later keys, reached as
// kFirstKey plus the key index.
enum SortWord { kData = 1, kFirstKey = 2, kSortReset = 6, kGo = 7, kQuit = 8 };

constexpr std::array<std::string_view, SortSettings::kKeyCount> kKeyPrompts = {
    "Indicate PRIME Key", "Indicate SECOND Key", "Indicate THIRD Key", "Indicate FOURTH Key"};
constexpr std::string_view kDataPrompt = "Indicate DATA Range";
constexpr std::string_view kOrderPrompt = "Sort Order (A) or (D):";

std::vector<std::string> SortDescriptions(CommandContext& context, const SortSettings& sort) {
  std::vector<std::string> descriptions =
      QuestionDescriptions(context.dialogue, OptionQuestion::kSort);
  // Words count from 0 here, one less than the menu choice, so key k sits at k + 1. An unset range
  // leaves the plain description.
  auto show = [&](size_t word, RangeRef range, std::string_view suffix) {
    if (word >= descriptions.size() || !range.IsSet()) return;
    std::string text = RangeAddressText(range, context.window.PageLength());
    text.append(suffix).append("  ").append(descriptions[word]);
    descriptions[word] = std::move(text);
  };
  show(0, sort.data, "");
  for (size_t k = 0; k < sort.keys.size(); ++k) {
    show(k + 1, sort.keys[k].range, sort.keys[k].ascending ? " (A)" : " (D)");
  }
  return descriptions;
}

void AskKey(CommandContext& context, int index) {
  SortKey& key = context.data->sort.keys[static_cast<size_t>(index)];
  if (!context.dialogue.AskRangeWithDefault(kKeyPrompts[static_cast<size_t>(index)], key.range,
                                            0)) {
    return;
  }
  std::string answer = key.ascending ? "A" : "D";
  if (context.dialogue.AskText(kOrderPrompt, answer, {}) == dialogue_key::kEsc) return;
  // The empty test keeps front() off an empty string and makes an empty answer descending.
  key.ascending = !answer.empty() && (answer.front() == 'A' || answer.front() == 'a');
}

// False when the sort was refused before anything moved and the menu stays.
bool Go(CommandContext& context) {
  SortOutcome outcome;
  {
    BusyScope busy(context.jobs, kWaitIndicator);
    outcome = SortRows(context.engine, context.data->sort, &context.jobs);
    if (outcome == SortOutcome::kNotReady) return false;
    // A stopped sort has moved rows as well, so it needs the recalculation just as a finished one
    // does.
    if ((outcome == SortOutcome::kSorted || outcome == SortOutcome::kStopped) &&
        !context.engine.manual()) {
      context.engine.Recalculate();
    }
  }
  switch (outcome) {
    case SortOutcome::kKeyOutside:
      context.dialogue.ShowError(kSortKeyOutsideMessage);
      return false;
    case SortOutcome::kOutOfMemory:
      context.dialogue.ShowError(kSortOutOfMemoryMessage);
      break;
    case SortOutcome::kTooLarge:
      context.dialogue.ShowError(kSortTooLargeMessage);
      break;
    default:
      break;
  }
  context.jobs.Beep();
  context.window.RedrawWindow();
  return true;
}

}  // namespace

MenuAfter SortCommand(CommandContext& context) {
  if (context.data == nullptr) return MenuAfter::kClose;
  SortSettings& sort = context.data->sort;
  int choice = kData;
  while (true) {
    const std::vector<std::string> descriptions = SortDescriptions(context, sort);
    choice = context.dialogue.ChooseOption(kSortOptionText, descriptions, choice);
    if (choice == kData) {
      context.dialogue.AskRangeWithDefault(kDataPrompt, sort.data, 0);
    } else if (choice >= kFirstKey && choice < kFirstKey + SortSettings::kKeyCount) {
      AskKey(context, choice - kFirstKey);
    } else if (choice == kSortReset) {
      sort.data = RangeRef::None();
      // Only the ranges are cleared: each key keeps its direction, which AskKey offers again.
      for (SortKey& key : sort.keys) key.range = RangeRef::None();
    } else if (choice == kGo) {
      if (Go(context)) return MenuAfter::kClose;
    } else {
      return MenuAfter::kClose;
    }
  }
}

}  // namespace planix
