/*
 * Ties the file menu's command numbers to their functions and carries out the loading and writing
 * of worksheet files. Saving and worksheet export share WriteWorksheet, which settles the name,
 * then what happens to an existing file, then the export's range, and only then writes. Failures
 * are reported through the store's error state, which is cleared after use so that the next
 * command starts without an old message. After a load, the auto-start runs only if the file
 * functions report it done.
 */
#include "commands/file_commands.h"

#include <array>
#include <string>

#include "commands/dialogue.h"
#include "commands/directory_commands.h"
#include "commands/merge_commands.h"
#include "commands/import_commands.h"
#include "commands/message_questions.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "files/worksheet_files.h"
#include "store/cell_store.h"
#include "store/error_state.h"

namespace planix {

namespace {

constexpr std::string_view kWorksheetMask = "*.WKS";

// The error left by a file function, in the error box; then the state is
// cleared for the next command.
void ReportFileError(CommandContext& context) {
  ErrorState& errors = context.store.errors();
  // An error without a message opens no box, but it is cleared like the others.
  if (errors.error() && !errors.message().empty()) context.dialogue.ShowError(errors.message());
  errors.Clear();
}

// Asks for the name (offering `offered`) and completes it; empty after ESC
// or an empty answer.
std::string AskFileName(CommandContext& context, std::string_view prompt, std::string offered,
                        std::string_view mask) {
  // `offered` is a copy, so the caller's name stays unchanged whatever is typed. Only a real
  // answer reaches CompleteName; callers take an empty result as the sign to stop.
  if (context.dialogue.ChooseFile(prompt, offered, mask) == dialogue_key::kEsc ||
      offered.empty()) {
    return {};
  }
  return context.files->CompleteName(offered);
}

// Writes the sheet (or a range of it, for the export) after the
// Cancel/Replace/Backup question that an existing file asks.
MenuAfter WriteWorksheet(CommandContext& context, bool export_range) {
  if (context.files == nullptr) return MenuAfter::kClose;
  WorksheetFiles& files = *context.files;
  Dialogue& dialogue = context.dialogue;
  // The current name is offered; a typed name replaces it, Enter keeps it.
  const std::string path =
      AskFileName(context, export_range ? file_prompt::kExport : file_prompt::kSave,
                  files.current_name(), kWorksheetMask);
  if (path.empty()) return MenuAfter::kClose;
  // Replace stands when no such file exists, since there is then nothing to ask about.
  ExistingFile choice = ExistingFile::kReplace;
  if (files.Exists(path)) {
    // Word 1 is Cancel; it and ESC both end in the last branch, before anything is written.
    const int word =
        AskQuestion(dialogue, OptionQuestion::kSaveExisting, file_prompt::kExisting, 1);
    if (word == 2) {
      choice = ExistingFile::kReplace;
    } else if (word == 3) {
      choice = ExistingFile::kBackup;
    } else {
      return MenuAfter::kClose;
    }
  }
  ErrorState& errors = context.store.errors();
  // Cleared before the write, so that a message read after a failure belongs to this write and not
  // to something earlier.
  errors.Clear();
  FileOutcome outcome = FileOutcome::kCancelled;
  if (export_range) {
    RangeRef range = RangeRef::Of(context.window.CurrentCell());
    // ESC here still leaves an existing file as it was, even after Replace was chosen, because
    // Export has not been called yet.
    if (!dialogue.AskRange(file_prompt::kExportRange, range)) return MenuAfter::kClose;
    outcome = files.Export(path, choice, range);
  } else {
    outcome = files.Save(path, choice);
  }
  context.window.ClearControlPanel();
  // Only a failure opens the error box, with the general disk error when no message was left; a
  // cancelled write ends silently.
  if (outcome == FileOutcome::kFailed) {
    dialogue.ShowError(errors.message().empty() ? file_message::kDiskError : errors.message());
  }
  errors.Clear();
  return MenuAfter::kClose;
}

constexpr std::array kFileBindings{
    CommandBinding{39, RetrieveCommand},
    CommandBinding{40, SaveCommand},
    CommandBinding{41, MergeCommand},
    CommandBinding{42, ExportMenuCommand},
    CommandBinding{43, ImportMenuCommand},
    CommandBinding{44, EraseFileCommand},
    CommandBinding{45, DirectoryCommand},
    CommandBinding{46, ChangeDirectoryCommand},
    CommandBinding{47, FetchLinksCommand},
    CommandBinding{48, BlankCellsCommand},
};

}  // namespace

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const CommandBinding> FileCommandBindings() { return kFileBindings; }

MenuAfter RetrieveCommand(CommandContext& context) {
  if (context.files == nullptr) return MenuAfter::kClose;
  WorksheetFiles& files = *context.files;
  const std::string path =
      AskFileName(context, file_prompt::kRetrieve, std::string(), file_prompt::kRetrieveMask);
  if (path.empty()) return MenuAfter::kClose;
  context.store.errors().Clear();
  const FileOutcome outcome = files.Retrieve(path);
  // Done for a failed load as well, and before the error box opens, so the windows are brought up
  // to date whatever the outcome.
  context.window.WindowsReloaded();
  ReportFileError(context);
  // Linked values are fetched before the auto-start, so that what it runs already finds them in
  // the sheet.
  if (outcome == FileOutcome::kDone && files.fetch_links_on_load()) FetchLinkedValues(context);
  if (outcome == FileOutcome::kDone) files.RunAutoStart();
  return MenuAfter::kClose;
}

MenuAfter SaveCommand(CommandContext& context) { return WriteWorksheet(context, false); }

MenuAfter ExportMenuCommand(CommandContext& context) {
  if (context.files == nullptr) return MenuAfter::kClose;
  const int choice = AskQuestion(context.dialogue, OptionQuestion::kExport, "Wks DbIII ", 1);
  if (choice == 1) return WriteWorksheet(context, true);
  if (choice == 2) {
    return DbfExportCommand(context);
  }
  // ESC comes here and returns to the menu, while both words end it through their own command.
  return MenuAfter::kStay;
}

MenuAfter BlankCellsCommand(CommandContext& context) {
  if (context.files != nullptr) context.files->ToggleBlankCells();
  return MenuAfter::kStay;
}

void AutoLoadWorksheet(CommandContext& context, std::string_view file_name) {
  if (context.files == nullptr || file_name.empty()) return;
  WorksheetFiles& files = *context.files;
  const std::string path = files.CompleteName(file_name);
  // A missing start-up file is passed over without a message; only a load that was tried can
  // report an error.
  if (!files.Exists(path)) return;
  if (files.AutoLoad(path) == FileOutcome::kDone) files.RunAutoStart();
  ReportFileError(context);
}

}  // namespace planix
