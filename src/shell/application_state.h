// The subsystems one application owns, shared by the shell's source files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shell/application.h"
#include "shell/fatal_signals.h"
#include "shell/message_file.h"
#include "shell/printer_setup.h"
#include "shell/start_options.h"
#include "store/cell_store.h"
#include "store/cleanup_registry.h"
#include "store/international.h"
#include "store/memory_manager.h"
#include "formula/formula_engine.h"
#include "commands/audit_commands.h"
#include "commands/command_context.h"
#include "commands/range_names.h"
#include "data/data_settings.h"
#include "data/data_settings_group.h"
#include "files/worksheet_files.h"
#include "macro/macro_engine.h"
#include "graph/graph_file_group.h"
#include "graph/graph_state.h"
#include "print/print_file_group.h"
#include "print/print_session.h"
#include "shell/audit_screen.h"
#include "shell/settings_services_impl.h"
#include "shell/names_file_group.h"
#include "shell/window_bridge.h"
#include "ui/cell_entry_services.h"
#include "ui/dialogue_impl.h"
#include "ui/menu_runner.h"
#include "ui/menu_settings.h"
#include "ui/prompt.h"
#include "ui/screen_job_services.h"
#include "ui/sheet_pictures.h"
#include "ui/window_services.h"
#include "ui/worksheet_display.h"

namespace planix {

// Members are destroyed in reverse order of declaration, so an object must stand below those it
// refers to while being destroyed. Keep that in mind when adding or moving a member.
struct Application::State {
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // The store's memory manager is destroyed right after it.
  ~State() {
    if (cells) cells->EndWithMemory();
  }

  // Declared first and so destroyed last, since the signal handler object and the memory manager
  // both refer to it.
  CleanupRegistry cleanup;
  std::unique_ptr<FatalSignalCleanup> signal_cleanup;
  std::unique_ptr<MemoryManager> memory;
  std::unique_ptr<CellStore> cells;
  std::unique_ptr<FormulaEngine> engine;
  std::unique_ptr<RangeNameTable> names;
  // Free heap once start-up is complete; 0 until then.
  uint32_t memory_at_start = 0;
  // Starts at 1, the same lower bound StartUp keeps.
  uint32_t memory_total = 1;
  // Holds the configuration block, whose address is given to the command context and the print
  // code, so it must stay in place.
  StartResult start;
  MessageTable messages;
  PrinterSetupList printer_setups;
  InternationalSettings international;
  bool colours_applied = false;  // the block's colour words are the live ones
  // Must outlive the display and the job services, which are built from it.
  DisplaySettings display_settings;
  std::unique_ptr<WorksheetDisplay> display;
  std::unique_ptr<CellEntryServices> entry;
  MenuSettings menu_settings;
  std::unique_ptr<MenuRunner> menus;
  std::unique_ptr<Prompts> prompts;
  std::unique_ptr<DialogueImpl> dialogue;
  std::unique_ptr<DisplaySheetWindow> sheet_window;
  std::unique_ptr<ScreenJobServices> jobs;
  CommandState command_state;
  std::unique_ptr<CommandContext> commands;
  std::unique_ptr<WindowServices> window_services;
  std::unique_ptr<DisplayAuditScreen> audit_screen;
  std::unique_ptr<ShellSettingsServices> settings_services;
  std::unique_ptr<PortReportPrinter> audit_printer;
  // Holds plain pointers to audit_screen and audit_printer, and the command context points to it
  // in turn.
  AuditServices audit;
  WindowBridge window_bridge;
  std::unique_ptr<WorksheetFiles> files;
  std::unique_ptr<NamesFileGroup> names_file;
  std::unique_ptr<DataSettings> data;
  std::unique_ptr<DataSettingsGroup> data_file;
  // Built from the command context and the menus, so it stands below them and goes first.
  std::unique_ptr<MacroEngine> macro;
  std::unique_ptr<GraphState> graphs;
  std::unique_ptr<GraphFileGroup> graphs_file;
  // Null until the print session is created; some hooks test for that, while the print menu's
  // hooks expect it to be there.
  std::unique_ptr<PrintSession> print;
  std::unique_ptr<PrintFileGroup> print_file;
  std::unique_ptr<SheetPictures> pictures;
  std::optional<KeyCode> pending_key;  // the next command key, handed back by a command
};

}  // namespace planix
