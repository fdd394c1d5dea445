// The worksheet files wired into the application: the hooks the files layer
// calls back, the auto-start question, and the automatic worksheet at the
// start of the ready loop.
#include <string>

#include "commands/file_commands.h"
#include "files/worksheet_files.h"
#include "graph/graph_commands.h"
#include "shell/application.h"
#include "shell/application_state.h"
#include "graph/graph_view.h"
#include "print/graph_printing_session.h"
#include "shell/preview_screen.h"
#include "commands/config_block.h"

namespace planix {

void Application::StartFiles() {
  State& s = *state_;
  s.files = std::make_unique<WorksheetFiles>(*s.cells, *s.engine, errors_, machine_.files());
  WorksheetFiles& files = *s.files;
  s.names_file = std::make_unique<NamesFileGroup>(*s.names, files.settings());
  s.data = std::make_unique<DataSettings>(s.cells->range_registry());
  s.data->distribution_upper_inclusive = s.start.start.distribution_upper_inclusive;
  s.data_file = std::make_unique<DataSettingsGroup>(*s.data, files.settings());
  s.commands->data = s.data.get();
  std::function<void()> clear_sheet = s.commands->hooks.new_worksheet;
  s.commands->hooks.new_worksheet = [this, clear_sheet] {
    if (clear_sheet) clear_sheet();
    state_->data->Reset();
  };
  s.print = std::make_unique<PrintSession>(*s.cells, machine_.files(), machine_.printers());
  s.print->NewWorksheet(&s.start.config);
  s.print->hooks().international = [this] { return &state_->international; };
  s.print->hooks().zero_blank = [this] { return state_->display_settings.zero_blank; };
  s.print->hooks().preview_screen = [this] { return MakePreviewScreen(screen_, keys_); };
  s.print->hooks().windows_host = s.start.start.windows_host;
  s.print_file = std::make_unique<PrintFileGroup>(*s.print, files.settings());
  s.commands->print = s.print.get();
  files.set_data_directory(s.start.data_dir);
  WorksheetFileHooks& hooks = files.hooks();
  hooks.new_worksheet = [this] { state_->commands->hooks.new_worksheet(); };
  hooks.status = [this](std::string_view text) { state_->display->ShowPanelText(text); };
  hooks.find_name = [this](std::string_view name) { return state_->names->RangeOf(name); };
  // A merged file's names: those already present keep their ranges.
  hooks.enter_name = [this](std::string_view name, RangeRef range) {
    if (!state_->names->RangeOf(name)) state_->names->AddFromFile(name, range);
  };
  files.set_fetch_links_on_load(!s.start.start.no_links);
  // The file's flags are the display's zero display and negative colour.
  hooks.set_flags = [this](const WorksheetFlags& flags) {
    state_->display_settings.zero_blank = flags.zero_blank;
    state_->display_settings.highlight_negative = flags.negative_colour;
  };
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
    MacroEngine* macro = state_->macro.get();
    if (macro == nullptr || !macro->running()) {
      return dialogue.ChooseOption("No Yes ", descriptions, 1) == 2;
    }
    // A macro retrieved this sheet: the question still reads the keyboard.
    MacroEngine::KeyboardScope keyboard(*macro);
    return dialogue.ChooseOption("No Yes ", descriptions, 1) == 2;
  };
  auto_start.start_macro = [this](RangeRef range) {
    if (state_->macro) state_->macro->Start(range);
  };

  s.commands->files = s.files.get();

  // The graphs: their records in the worksheet file, the overlay kept in the
  // file's settings pseudo-name (FFh there for none), a reset with every new
  // worksheet, and the graph items' statuses in the menus.
  s.graphs = std::make_unique<GraphState>(s.cells->range_registry(), &s.start.config);
  GraphState& graphs = *s.graphs;
  graphs.alternate_names = s.start.start.alternate_menu;
  graphs.screen = MakeMachineGraphScreen(
      machine_,
      [&s] {
        return s.window_services ? s.window_services->graphics_adapter
                                 : s.start.display.graphics_adapter;
      },
      s.start.start.windows_host, s.international);
  s.graphs_file = std::make_unique<GraphFileGroup>(graphs, s.files->settings());
  WorksheetFiles* sheet_files = s.files.get();
  graphs.set_overlay_source(
      [sheet_files] {
        const int overlay = sheet_files->flags().graph_overlay;
        return overlay == kNoGraphOverlay ? 0 : overlay;
      },
      [sheet_files](int overlay) {
        WorksheetFlags flags = sheet_files->flags();
        flags.graph_overlay = overlay == 0 ? kNoGraphOverlay : overlay;
        sheet_files->set_flags(flags);
      });
  s.commands->graph = &graphs;
  graphs.printing = MakeGraphPrinting(*s.print);
  std::function<void()> previous = s.commands->hooks.new_worksheet;
  s.commands->hooks.new_worksheet = [previous, &graphs] {
    if (previous) previous();
    graphs.NewWorksheet();
  };
  std::function<std::string(int)> suffix = s.menus->hooks().item_suffix;
  s.menus->hooks().item_suffix = [suffix, &graphs](int item) {
    std::string status = GraphItemStatus(graphs, item);
    return status.empty() && suffix ? suffix(item) : status;
  };
}

void Application::AutoLoad() {
  AutoLoadWorksheet(*state_->commands, state_->start.auto_load_file);
}

}  // namespace planix
