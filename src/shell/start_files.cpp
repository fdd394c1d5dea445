// The worksheet files wired into the application: the hooks the files layer
// calls back, the auto-start question, and the automatic worksheet at the
// start of the ready loop.
#include <string>

#include "commands/file_commands.h"
#include "files/worksheet_files.h"
#include "shell/application.h"
#include "shell/application_state.h"
#include "commands/config_block.h"

namespace planix {

void Application::StartFiles() {
  State& s = *state_;
  s.files = std::make_unique<WorksheetFiles>(*s.cells, *s.engine, errors_, machine_.files());
  WorksheetFiles& files = *s.files;
  s.names_file = std::make_unique<NamesFileGroup>(*s.names, files.settings());
  s.print = std::make_unique<PrintSession>(*s.cells, machine_.files(), machine_.printers());
  s.print->NewWorksheet(&s.start.config);
  s.print->hooks().international = [this] { return &state_->international; };
  s.print->hooks().zero_blank = [this] { return state_->display_settings.zero_blank; };
  s.print_file = std::make_unique<PrintFileGroup>(*s.print, files.settings());
  s.commands->print = s.print.get();
  files.set_data_directory(s.start.data_dir);
  WorksheetFileHooks& hooks = files.hooks();
  hooks.new_worksheet = [this] { state_->commands->hooks.new_worksheet(); };
  hooks.status = [this](std::string_view text) { state_->display->ShowPanelText(text); };
  hooks.find_name = [this](std::string_view name) { return state_->names->RangeOf(name); };
  WindowBridge& windows = s.window_bridge;
  windows.display = s.display.get();
  files.windows().set_bridge(&windows);
  AutoStartHooks& auto_start = files.auto_start();
  auto_start.trust_macros = machine_.options().trust_macros;
  // Asked from the keyboard only: a macro never answers it.
  auto_start.confirm = [this] {
    // The question's own descriptions: every message-table entry is taken.
    std::vector<std::string> descriptions{"Leave the auto-start macro \\0 alone",
                                          "Run the auto-start macro \\0 of this worksheet"};
    Dialogue& dialogue = *state_->dialogue;
    return dialogue.ChooseOption("No Yes ", descriptions, 1) == 2;
  };
  auto_start.start_macro = [this](RangeRef) { ShowError("Not available yet"); };

  s.commands->files = s.files.get();
}

void Application::AutoLoad() {
  AutoLoadWorksheet(*state_->commands, state_->start.auto_load_file);
}

}  // namespace planix
