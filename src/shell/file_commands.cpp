// The worksheet-file commands of the menus (39 retrieve, 40 save, 42 the
// XPORT menu, 48 the blank-cells switch) and the automatic worksheet at the
// start of the ready loop, with its auto-start macro question.
#include <string>

#include "commands/questions.h"
#include "files/worksheet_files.h"
#include "shell/application.h"
#include "shell/application_state.h"
#include "shell/config_block.h"

namespace planix {

// Creates the file layer, ties it to the rest of the application through callbacks and binds its
// menu commands. The cells, engine, names and menus are dereferenced here and the display's
// pointer is copied, so all of them must be set up before this call. The commands and the dialogue
// are looked up only when a callback runs.
void Application::StartFiles() {
  State& s = *state_;
  s.files = std::make_unique<WorksheetFiles>(*s.cells, *s.engine, errors_, machine_.files());
  WorksheetFiles& files = *s.files;
  s.names_file = std::make_unique<NamesFileGroup>(*s.names, files.settings());
  files.set_data_directory(s.start.data_dir);
  WorksheetFileHooks& hooks = files.hooks();
  hooks.new_worksheet = [this] { state_->commands->hooks.new_worksheet(); };
  hooks.status = [this](std::string_view text) { state_->display->ShowPanelText(text); };
  hooks.find_name = [this](std::string_view name) { return state_->names->RangeOf(name); };
  hooks.first_name_range = [this] { return state_->names->FirstRange(); };
  WindowBridge& windows = s.window_bridge;
  windows.display = s.display.get();
  windows.panel_lines = s.start.config.PanelLines();
  files.windows().set_bridge(&windows);
  AutoStartHooks& auto_start = files.auto_start();
  auto_start.trust_macros = machine_.options().trust_macros;
  // Asked from the keyboard only: a macro never answers it.
  auto_start.confirm = [this] {
    // The question's own descriptions: every message-table entry is taken.
    std::vector<std::string> descriptions{"Leave the auto-start macro \\0 alone",
                                          "Run the auto-start macro \\0 of this worksheet"};
    Dialogue& dialogue = *state_->dialogue;
    // The choice counts words from 1, so 2 is "Yes"; any other result leaves the macro alone.
    return dialogue.ChooseOption("No Yes ", descriptions, 1) == 2;
  };
  auto_start.start_macro = [this](RangeRef) { ShowError("Not available yet"); };

  MenuRunner& menus = *s.menus;
  menus.Bind(39, [this] { RetrieveCommand(); });
  menus.Bind(40, [this] { SaveCommand(false); });
  menus.Bind(42, [this] {
    Dialogue& dialogue = *state_->dialogue;
    // Choice 1 shares SaveCommand with the plain save; a result below 1 matches none of the tests
    // and does nothing.
    int choice = AskQuestion(dialogue, OptionQuestion::kExport, "Wks DbIII ", 1);
    if (choice == 1) SaveCommand(true);
    if (choice == 2) ShowError("Not available yet");
    if (choice > 2) state_->menus->SetMenuResult(0);
  });
  menus.Bind(48, [this] {
    state_->files->ToggleBlankCells();
    state_->menus->SetMenuResult(0);
  });
}

// Does nothing, and shows no message, when no file was named at start-up or the completed path
// does not exist.
void Application::AutoLoad() {
  State& s = *state_;
  if (s.start.auto_load_file.empty()) return;
  std::string path = s.files->CompleteName(s.start.auto_load_file);
  if (!s.files->Exists(path)) return;
  // Only a finished load may go on to the auto-start macro; a failed or cancelled one must not.
  if (s.files->AutoLoad(path) == FileOutcome::kDone) s.files->RunAutoStart();
  // Covers errors from both the load and the auto-start. The flag is cleared even when it has no
  // message, so it does not outlast this call.
  if (errors_.error() && !errors_.message().empty()) ShowError(errors_.message());
  errors_.Clear();
}

// Serves both the save and the export command: export_range selects the prompt, adds the range
// question and calls Export instead of Save. Each early return comes before either of those calls,
// so giving up at a question writes nothing.
void Application::SaveCommand(bool export_range) {
  State& s = *state_;
  Dialogue& dialogue = *s.dialogue;
  std::string answer = s.files->current_name();
  std::string prompt(export_range ? file_prompt::kExport : file_prompt::kSave);
  // The current name is offered; a typed name replaces it, Enter keeps it.
  if (dialogue.AskText(prompt, answer) == dialogue_key::kEsc || answer.empty()) return;
  std::string path = s.files->CompleteName(answer);
  // Stands for a path that does not exist yet, where the question below is skipped.
  ExistingFile choice = ExistingFile::kReplace;
  if (s.files->Exists(path)) {
    int word = AskQuestion(dialogue, OptionQuestion::kSaveExisting, file_prompt::kExisting, 1);
    // Word 2 replaces the old file and word 3 keeps a backup; any other result, word 1 included,
    // abandons the save.
    if (word == 2) {
      choice = ExistingFile::kReplace;
    } else if (word == 3) {
      choice = ExistingFile::kBackup;
    } else {
      return;
    }
  }
  // Drops any older error, so that the message shown at the end belongs to this save.
  errors_.Clear();
  FileOutcome outcome = FileOutcome::kCancelled;
  if (export_range) {
    RangeRef range = RangeRef::Of(s.display->CurrentCell());
    if (!dialogue.AskRange(std::string(file_prompt::kExportRange), range)) return;
    outcome = s.files->Export(path, choice, range);
  } else {
    outcome = s.files->Save(path, choice);
  }
  // Done before ShowError, so that clearing the panel cannot wipe out the error text.
  s.display->ClearControlPanel();
  if (outcome == FileOutcome::kFailed) {
    // A failure that left no message still gets the general disk error; a cancelled save shows
    // nothing.
    ShowError(errors_.message().empty() ? file_message::kDiskError : errors_.message());
  }
  errors_.Clear();
}

void Application::RetrieveCommand() {
  State& s = *state_;
  // Starts empty, unlike the name in SaveCommand, so Enter alone gives up the command.
  std::string answer;
  Dialogue& dialogue = *s.dialogue;
  if (dialogue.AskText(file_prompt::kRetrieve, answer) == dialogue_key::kEsc ||
      answer.empty()) {
    return;
  }
  errors_.Clear();
  std::string path = s.files->CompleteName(answer);
  FileOutcome outcome = s.files->Retrieve(path);
  // Redraws after every outcome, and before RunAutoStart and ShowError, so that it does not draw
  // over their output.
  s.display->RedrawScreen();
  if (outcome == FileOutcome::kDone) s.files->RunAutoStart();
  if (errors_.error() && !errors_.message().empty()) ShowError(errors_.message());
  errors_.Clear();
}

}  // namespace planix
