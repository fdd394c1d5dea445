// Everything a worksheet command routine works on. The application builds
// one context and hands it to every routine; the routines keep what must
// last between commands in CommandState.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/cell_ref.h"

namespace planix {

struct AuditServices;
class CellStore;
class ConfigBlock;
class DataSettings;
class Dialogue;
class EntryStore;
class FormulaEngine;
class GraphState;
class JobServices;
class PrintSession;
class RangeNameTable;
class SettingsServices;
class SheetWindow;
class WindowServices;
class WorksheetFiles;

// The report of a command that could not get memory for a cell.
inline constexpr std::string_view kOutOfMemoryMessage = "OUT OF MEMORY";

// What a command routine asks of the menu it was run from: close every menu
// (the menus' default), show its own menu again, or return to the parent.
enum class MenuAfter : uint8_t { kClose, kStay, kParent };

struct CommandState {
  // QuitRequested: the ready loop ends and the program exits with status 0.
  bool quit_requested = false;
  // The format chooser's last item and digits.
  int format_choice = 1;
  int format_digits = 2;
  // The column range width's last skip count.
  int width_skip = 0;
  // The go-to prompt's last answer.
  std::string goto_answer;
  // Search and replace: the texts and the option letters, kept between uses.
  std::string find_text;
  std::string replace_text;
  std::string search_options = "PU";
  int justify_width = 0;  // 0: offer the range's width
  // The recorder menu's and the characters menu's last choices.
  int recorder_choice = 1;
  int characters_choice = 1;
  // The add-in list's last choice (1 Create, 2 Delete, 3 Reset).
  int addin_list_choice = 1;
  // The 256-byte data block of each add-in slot 1..4, empty until the slot's
  // first run; it belongs to the slot position, not to the name in it.
  std::array<std::vector<uint8_t>, 4> addin_blocks;
};

struct NamedRange {
  std::string name;
  RangeRef range;
};

struct CommandHooks {
  // The range names in table order (the go-to list). Empty: there are none.
  std::function<std::vector<NamedRange>()> range_names;
  // An upper-case name -> its range; nullopt when there is no such name.
  std::function<std::optional<RangeRef>(std::string_view name)> range_of_name;
  // Makes a new worksheet (every subsystem's part). Empty: the part of the
  // layers below the screen, ResetToNewWorksheet().
  std::function<void()> new_worksheet;
  // A setting of the configuration block changed: the screen layout is
  // applied again to every subsystem. Empty: nothing to re-apply.
  std::function<void()> layout_changed;
  // The key source, screen rows, titles, border, recorder and macro engine
  // of the settings commands (commands/settings_services.h). Null: those
  // commands end at once.
  SettingsServices* settings = nullptr;
  // Writes the settings block to the configuration file; false (the error
  // state says why) when it could not be written. Empty: nothing written.
  std::function<bool()> save_configuration;
  // Runs a child program with the terminal handed over and taken back;
  // `text_screen` puts the 25-line text screen up around the run and redraws
  // afterwards. Returns 0 after a run, else the DOS error number (already
  // shown in the error box). Empty: nothing can be run (returns 2).
  std::function<int(std::string_view command_line, bool text_screen)> run_external;
  // HomeDir, the program's own directory in DOS form ending in "\".
  std::string home_dir;
};

struct CommandContext {
  CellStore& store;
  FormulaEngine& engine;
  Dialogue& dialogue;
  SheetWindow& window;
  CommandState& state;
  // The one set of entry rules: every text stored "as typed" goes through it.
  EntryStore& entry;
  // Beep, busy indicator and break poll for long commands.
  JobServices& jobs;
  CommandHooks hooks;
  // The range names (commands/range_names.h), what the audit commands draw
  // and print on (commands/audit_commands.h) and the worksheet files
  // (files/worksheet_files.h). Null: those commands end at once.
  RangeNameTable* names = nullptr;
  AuditServices* audit = nullptr;
  WorksheetFiles* files = nullptr;
  // The settings block; a command that changes it calls
  // hooks.layout_changed. Null: no settings to change.
  ConfigBlock* config = nullptr;
  // The sort and query ranges (data/data_settings.h). Null: the data
  // commands end at once.
  DataSettings* data = nullptr;
  // The current graph and the named graphs (graph/graph_state.h). Null: the
  // graph commands end at once.
  GraphState* graph = nullptr;
  // The print settings, the print file and the print job's output
  // (print/print_session.h). Null: the print commands end at once.
  PrintSession* print = nullptr;
  // The screen side of the window commands, defined and used only by the
  // screen layer (ui/window_services.h). Null: those commands end at once.
  WindowServices* window_services = nullptr;
};

using CommandRoutine = MenuAfter (*)(CommandContext& context);

// A routine and the number of the menu command table it answers to.
struct CommandBinding {
  int number;
  CommandRoutine routine;
};

}  // namespace planix
