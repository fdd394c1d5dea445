/*
 * Asks what to merge, how, and from which file, then merges it at the cell pointer; a second,
 * smaller path fetches linked values. MergeCommand runs its questions as a small state machine
 * that fills one MergeOptions, and an answer outside a question's words goes one step back. The
 * sheet is not touched until a path is known. Failures come back through both the store's
 * ErrorState and the FileOutcome, and at most one of them is shown.
 */
#include "commands/merge_commands.h"

#include <optional>
#include <string>

#include "commands/dialogue.h"
#include "commands/message_questions.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "files/worksheet_files.h"
#include "formula/formula_engine.h"
#include "platform/dos_path.h"
#include "store/cell_store.h"
#include "store/error_state.h"

namespace planix {

namespace {

// Strips blanks at both ends only. Text made up of blanks gives "", which the range question
// treats as no answer and asks again.
std::string MergeTrimUpper(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return DosUpper(text.substr(first, last - first + 1));
}

}  // namespace

MenuAfter MergeCommand(CommandContext& context) {
  if (context.files == nullptr) return MenuAfter::kClose;
  WorksheetFiles& files = *context.files;
  Dialogue& dialogue = context.dialogue;
  MergeOptions options;
  std::string title;
  // Each question's ESC steps back to the one before it.
  enum class Step { kWhat, kHow, kCombine, kFile } step = Step::kWhat;
  std::string path;
  // The loop ends when a file is chosen; the one other way out is the return from the first
  // question.
  while (path.empty()) {
    switch (step) {
      case Step::kWhat: {
        const int what = AskQuestion(dialogue, OptionQuestion::kMergeWhat, merge_prompt::kWhat, 1);
        if (what == 1) {
          options.name.reset();
          options.window.reset();
          title = std::string(merge_prompt::kTitleAll);
          step = Step::kHow;
        } else if (what == 2) {
          std::string name;
          for (;;) {
            if (dialogue.AskText(merge_prompt::kRangeName, name) == dialogue_key::kEsc) break;
            name = MergeTrimUpper(name);
            if (name.empty()) continue;
            // "SALES" is kept as a name to be looked up, while "A1..B5" is parsed here. Setting
            // one of name and window resets the other, so at most one is set.
            if (name.find('.') == std::string::npos) {
              options.name = name;
              options.window.reset();
              break;
            }
            // With a "." it is an address, and must be a valid one.
            const ParsedRange parsed =
                ParseRangeAddress(name, context.engine.settings().page_length);
            if (parsed.status == AddressStatus::kOk) {
              options.window = parsed.range().Normalized();
              options.name.reset();
              break;
            }
          }
          if (!options.name && !options.window) continue;  // ESC: the first menu again
          title = "MERGE [ " + name + " ]";
          step = Step::kHow;
        } else {
          return MenuAfter::kStay;
        }
        break;
      }
      case Step::kHow: {
        const int how = AskQuestion(dialogue, OptionQuestion::kMergeHow, merge_prompt::kHow, 1);
        if (how == 1 || how == 2) {
          options.values_only = how == 1;
          step = Step::kCombine;
        } else {
          // Both must be cleared on the way back: the range question takes a set name or window as
          // its sign that an answer was given, so a leftover one would turn ESC into acceptance.
          options.name.reset();
          options.window.reset();
          step = Step::kWhat;
        }
        break;
      }
      case Step::kCombine: {
        const int combine =
            AskQuestion(dialogue, OptionQuestion::kMergeCombine, merge_prompt::kCombine, 1);
        if (combine >= 1 && combine <= 3) {
          options.combine = combine == 1   ? MergeCombine::kReplace
                            : combine == 2 ? MergeCombine::kSum
                                           : MergeCombine::kDiff;
          step = Step::kFile;
        } else {
          step = Step::kHow;
        }
        break;
      }
      case Step::kFile: {
        std::string name;
        if (dialogue.ChooseFile(title + std::string(merge_prompt::kFileSuffix), name,
                                merge_prompt::kMask) == dialogue_key::kEsc) {
          step = Step::kCombine;
          break;
        }
        // An empty name leaves path empty and the step unchanged, so the file question comes up
        // again.
        if (!name.empty()) path = files.CompleteName(name);
        break;
      }
    }
  }
  options.at = context.window.CurrentCell();
  ErrorState& errors = context.store.errors();
  // Cleared first so that an error found below comes from this merge and not from earlier work.
  errors.Clear();
  const FileOutcome outcome = files.Merge(path, options);
  context.window.RedrawWindow();
  // The store's own report comes first because it may carry a specific message; the bare failed
  // outcome gives only the general disk error.
  if (errors.error() || errors.out_of_memory()) {
    dialogue.ShowError(errors.message().empty() ? file_message::kDiskError : errors.message());
  } else if (outcome == FileOutcome::kFailed) {
    dialogue.ShowError(file_message::kDiskError);
  }
  errors.Clear();
  return MenuAfter::kClose;
}

void FetchLinkedValues(CommandContext& context) {
  // The null test must stay first, since the link list is reached through the same pointer.
  if (context.files == nullptr || context.files->links().files().empty()) return;
  Dialogue& dialogue = context.dialogue;
  context.files->FetchLinks(
      [&dialogue](std::string_view) { dialogue.ShowError(file_message::kNotFound); });
  context.window.RedrawWindow();
}

MenuAfter FetchLinksCommand(CommandContext& context) {
  FetchLinkedValues(context);
  return MenuAfter::kClose;
}

}  // namespace planix
