/*
 * Runs one planix session from start-up through the ready loop to shut-down, and builds the
 * subsystems it needs on the way. StartUp reads the options, sets up the screen, then goes through
 * StartMemory, StartFormulaEngine, StartDisplay and StartCommands, where each stage uses objects
 * the earlier ones left in State. The subsystems are tied together with callbacks that capture
 * this and look into State when called, so they see settings and files loaded later. Errors go to
 * ShowError, which works before the prompts exist as well as after.
 */
#include "shell/application.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/dos_files.h"
#include "platform/process_runner.h"
#include "commands/audit_marks.h"
#include "formula/addin_function_file.h"
#include "commands/erase_commands.h"
#include "commands/name_commands.h"
#include "commands/structure_commands.h"
#include "commands/config_block.h"
#include "macro/macro_names.h"
#include "commands/command_table.h"
#include "print/print_commands.h"
#include "shell/application_state.h"
#include "shell/command_groups.h"
#include "shell/config_block_file.h"
#include "shell/display_detect.h"
#include "shell/fatal_signals.h"
#include "shell/message_file.h"
#include "shell/printer_setup.h"
#include "shell/start_options.h"
#include "shell/start_options_host.h"
#include "store/cell_store.h"
#include "store/date_serial.h"
#include "store/cleanup_registry.h"
#include "store/memory_manager.h"
#include "ui/colour_chooser.h"
#include "ui/colour_table.h"

namespace planix {

namespace {

constexpr std::string_view kReady = " READY!";

}  // namespace

// The key reader takes the screen, so screen_ has to be declared before keys_ in the class;
// members are initialised in declaration order, whatever this list says.
Application::Application(Machine& machine)
    : machine_(machine), screen_(machine), keys_(machine, screen_), state_(std::make_unique<State>()) {}

// Defined here because State is complete in this source file; the unique_ptr to it can't be
// destroyed where State is only declared.
Application::~Application() = default;

const ConfigBlock& Application::config() const { return state_->start.config; }

// ShutDown also runs when StartUp returns false, and it clears the screen. That is why a failed
// start keeps its text in startup_report_ and its code in exit_status_, which is still 0 unless
// something set it.
int Application::Run() {
  if (StartUp()) RunReadyLoop();
  ShutDown();
  return exit_status_;
}

// Returns false when the user files ask to quit or the menu file doesn't load; both paths fill
// startup_report_ and exit_status_ first. A missing configuration file is no reason to stop: the
// default colours then stay in force.
bool Application::StartUp() {
  // The command line, "PLANIX=", the configuration file and the display.
  state_->start = ReadCommandAndConfiguration(StartInputsFromMachine(machine_), machine_.files());
  StartResult& start = state_->start;
  const DisplaySetup& display = start.display;
  ConfigBlock& config = start.config;

  ColourTable& colours = screen_.colours();
  if (display.mono_colours) {
    colours.LoadMonoColours();
  } else {
    colours.LoadColourDefaults(display.graphics_adapter);
  }
  // The file's colour words replace the defaults loaded above and become the new defaults. The
  // loop has then also overwritten the mono colours, so a mono display loads them once more.
  if (start.config_loaded) {
    ColourWords words = config.Colours();
    for (int i = 0; i < kColourCount; ++i) colours.SetWord(i, words[static_cast<size_t>(i)]);
    colours.KeepColoursAsDefaults();
    if (display.mono_colours) colours.LoadMonoColours();
  }
  // From here on the block holds the live colours (ApplyScreenLayout).
  config.SetColours(colours.Live());
  state_->colours_applied = true;
  screen_.SetAdapter(display.graphics_adapter);
  screen_.SetQuickVideo(display.quick_video);
  screen_.SetCursorShape(display.cursor_shape);
  screen_.SetNoTimer(start.start.leave_keyboard_and_timer);
  screen_.SetUserVideo(config.UserVideoRows(), config.UserVideoCols());
  // Copies the chosen mode and font into the block, so that a later SaveConfiguration writes them.
  screen_.SetScreenSetHook([this](int choice, int font_code) {
    state_->start.config.SetTextVideoMode(choice);
    state_->start.config.SetTextVideoFont(font_code);
  });
  // The order matters: the display is built on the cell store and engine that StartMemory creates,
  // and StartDisplay also makes the menus that LoadMenuFile needs below.
  StartMemory();
  StartDisplay();
  keys_.SetBlankMinutes(start.start.blank_minutes);
  keys_.SetMouseRatio(start.start.mouse_sensitivity);

  // The message and printer-setup files.
  UserFiles user_files = ReadUserFiles(machine_.files(), start.home_dir, state_->messages);
  if (user_files.quit()) {
    screen_.SetScreen(0);
    screen_.SetTextAttr(7);
    screen_.ClearScreen();
    screen_.WriteAt(user_files.messages.report, 0, 0);
    startup_report_ = user_files.messages.report;
    exit_status_ = user_files.messages.exit_status;
    return false;
  }
  state_->printer_setups = std::move(user_files.printer_setups);

  ShowBanner();
  MenuFileResult menu_file = state_->menus->LoadMenuFile(machine_.files(), start.home_dir,
                                                        start.start.alternate_menu);
  if (menu_file.status != MenuFileStatus::kLoaded) {
    screen_.SetScreen(0);
    screen_.SetTextAttr(7);
    screen_.ClearScreen();
    screen_.WriteAt(menu_file.report, 0, 0);
    startup_report_ = menu_file.report;
    exit_status_ = menu_file.exit_status;
    return false;
  }
  WaitForBanner();
  screen_.SetFontCode(start.font_code);
  screen_.SetScreen(start.screen_choice);
  screen_.ShowCursor();
  screen_.GotoXY(1, 1);
  // Free heap after start-up, and free heap plus the pool: the memory gauge.
  state_->memory_at_start = state_->memory->HeapFree();
  // Held at 1 or more: with nothing free, TotalFree gives 0 and 1 is stored.
  state_->memory_total = std::max<uint32_t>(1, state_->memory->TotalFree());
  state_->display_settings.memory_total = state_->memory_total;
  // A swap file problem doesn't end the program. It is reported last, when the banner is gone and
  // the prompts can show the box.
  if (!state_->memory->swap_error().empty()) ShowError(state_->memory->swap_error());
  return true;
}

// Turns the start options and machine limits into PoolOptions, then builds the memory manager, the
// cell store on it and the engine on that. The cleanup registry is handed to both the signal
// handler object and the pool, so they work on the same entries.
void Application::StartMemory() {
  const StartOptions& o = state_->start.start;
  PoolOptions pool;
  pool.refuse_ems = o.no_ems;
  pool.swap_file = o.swap_file;
  pool.swap_pages = o.swap_pages;
  pool.heap_budget = machine_.options().heap_bytes;
  // Without the option, buffer_pages keeps the default of PoolOptions.
  if (o.pages_in_memory) {
    pool.buffer_pages = PagesInMemory(*o.pages_in_memory, MemoryManager::kMaxBuffers,
                                      static_cast<int64_t>(pool.heap_budget));
  }
  if (!o.swap_dir.empty()) {
    std::string host;
    // A swap directory that can't be mapped to a host path is passed over without a message, and
    // the pool keeps its default.
    if (machine_.files().HostPath(o.swap_dir, host) == DosError::kNone) pool.swap_dir = host;
  }
  pool.write_economy = o.flag_pages_per_command;
  pool.ems_pages = machine_.options().ems_pages;
  pool.cleanup = &state_->cleanup;
  state_->signal_cleanup = std::make_unique<FatalSignalCleanup>(state_->cleanup);
  state_->memory = std::make_unique<MemoryManager>(errors_, pool);
  state_->cells = std::make_unique<CellStore>(*state_->memory, errors_);
  StartFormulaEngine();
}

// Builds the engine on the cell store, which must exist already. The range name table works on the
// cell store's own range registry, so both deal with the same ranges.
void Application::StartFormulaEngine() {
  const StartResult& start = state_->start;
  state_->engine = std::make_unique<FormulaEngine>(*state_->cells, errors_);
  state_->names = std::make_unique<RangeNameTable>(state_->cells->range_registry());
  FormulaEngine& engine = *state_->engine;
  FunctionEnvironment& functions = engine.evaluator().functions();
  functions.round_away = start.start.symmetric_round;
  // The day serial is the whole part and the time the fraction: 18:00:00 is 64800 seconds, and
  // 64800 / 86400 adds 0.75.
  functions.clock = [this] {
    DosDateTime now = machine_.clock().Now();
    double day = DateSerial(now.year, now.month, now.day);
    return day + (now.hour * 3600 + now.minute * 60 + now.second) / 86400.0;
  };
  // A headless run is not seeded from the clock, so its random numbers don't depend on when it was
  // started.
  if (!machine_.Headless()) functions.SeedRandom(machine_.clock().Ticks() ^ 0x9E3779B97F4A7C15ull);
  if (start.start.manual_recalc_fixed) engine.FixManualByNoRecalc();
  // The add-in functions come from HomeDir only, never the current directory.
  std::vector<uint8_t> function_file;
  // The file is optional: when the read fails, start-up goes on without add-in functions.
  if (machine_.files().ReadFile(start.home_dir + std::string(kAddInFunctionFileName), function_file,
                                1 << 20) == DosError::kNone) {
    EnterAddInFunctions(ReadAddInFunctionFile(function_file), engine.opcodes());
  }
  // The indicator's place is read from the block at each start of a calculation, so a changed
  // layout takes effect at the next one.
  engine.recalculator().hooks().busy = [this](bool running) {
    if (running) {
      screen_.StartBusyIndicator(" CALC ! ", config().IndicatorCol() - 1, config().IndicatorRow());
    } else {
      screen_.StopBusyIndicator();
    }
  };
}

void Application::StartDisplay() {
  // Runs before the display is built, so that it starts from the configured layout. StartCommands
  // calls it again once the menus and prompts exist.
  ApplyScreenLayout();
  DisplaySettings& d = state_->display_settings;
  d.centre_letters = state_->start.start.centre_column_letters;
  d.show_unprotected = state_->start.start.show_unprotected;
  d.recalc_fixed = state_->start.start.manual_recalc_fixed;
  // Recalculation that is fixed to manual must also start as manual.
  d.manual_recalc = d.recalc_fixed;
  d.function_key_line = state_->start.function_key_line;
  state_->display = std::make_unique<WorksheetDisplay>(screen_, *state_->cells, d);
  state_->display->ConnectKeyInput(keys_);
  WorksheetDisplay& display = *state_->display;
  FormulaEngine& engine = *state_->engine;
  display.hooks().formula_text = [this](CellRef cell) {
    CellStore& cells = *state_->cells;
    BlockHandle record = cells.FindCell(cell);
    // Handle 0 means the cell has no record. Such a cell, like one holding something other than a
    // formula, gives an empty text; a formula is rendered back from its stored code.
    if (record == 0 || !IsFormulaKind(cells.KindOfRecord(record))) return std::string();
    return state_->engine->Render(FormulaCode::FromBytes(cells.FormulaCodeOf(record)));
  };
  // This holds a reference to the display object itself, not to state_, so replacing
  // state_->display later would leave it dangling.
  engine.settings().cursor = [&display] { return display.CurrentCell(); };
  state_->entry = std::make_unique<CellEntryServices>(keys_, screen_, display, engine, errors_);
  StartCommands();
  state_->entry->store().hooks().show_error = [this](std::string_view message) {
    ShowError(message);
  };
}

// Builds the command layer in order of dependence: menus and prompts, the dialogue over both, the
// command context over the dialogue, and the macro engine over the context. StartDisplay must have
// made the display and the entry services before this. Bindings and menu hooks come last, since
// they refer to the finished objects.
void Application::StartCommands() {
  State& s = *state_;
  MenuSettings& m = s.menu_settings;
  s.menus = std::make_unique<MenuRunner>(screen_, keys_, m);
  s.prompts = std::make_unique<Prompts>(keys_, screen_, *s.display, s.entry->edit_line(),
                                        s.entry->pointer(), *s.engine);
  ApplyScreenLayout();
  s.dialogue = std::make_unique<DialogueImpl>(*s.prompts, *s.menus);
  // The message table is still empty here, because StartUp reads it later. Looking the entry up at
  // each call makes that harmless.
  s.dialogue->set_message_entry([this](int i) { return state_->messages.Entry(i); });
  s.dialogue->EnableFileBrowser(screen_, keys_, *s.display, s.entry->edit_line());
  s.sheet_window = std::make_unique<DisplaySheetWindow>(screen_, *s.display, *s.cells);
  s.jobs = std::make_unique<ScreenJobServices>(machine_, keys_, screen_, s.display_settings);
  s.commands = std::make_unique<CommandContext>(CommandContext{*s.cells, *s.engine, *s.dialogue,
                                                               *s.sheet_window, s.command_state,
                                                               s.entry->store(), *s.jobs, {}});
  // The context gets plain pointers from here on; State remains the owner of what they point to.
  s.commands->config = &s.start.config;
  s.window_services = std::make_unique<WindowServices>(screen_, *s.display, keys_);
  s.window_services->graphics_adapter = s.start.display.graphics_adapter;
  s.window_services->ega_present = s.start.display.ega_present;
  s.commands->window_services = s.window_services.get();
  s.dialogue->set_cell_entry([this](uint8_t first_key) { EnterCell(first_key); });
  s.dialogue->set_colour_chooser([this](uint8_t& colour, int mode, std::string_view name) {
    State& st = *state_;
    return RunColourChooser(screen_, keys_, *st.dialogue, *st.engine, colour, mode, name);
  });
  s.commands->hooks.layout_changed = [this] { LayoutChanged(); };
  s.commands->hooks.home_dir = s.start.home_dir;
  s.commands->hooks.run_external = [this](std::string_view line, bool text_screen) {
    if (!text_screen) {
      int error = RunExternal(line);
      if (error == 0) screen_.SetScreen(screen_.screen_choice());
      return error;
    }
    // The screen choice is read before SetScreen(255) and set again after the run, whether or not
    // it failed. The sheet is redrawn last, when the old screen is back.
    screen_.TakeForView();
    int choice = screen_.screen_choice();
    screen_.SetScreen(255);
    int error = RunExternal(line);
    screen_.ReleaseFromView();
    screen_.SetScreen(choice);
    RedrawScreen();
    return error;
  };
  s.commands->hooks.new_worksheet = [this] {
    ResetToNewWorksheet(*state_->commands);
    state_->names->Reset();
    // The print session may not exist yet, hence the test; the left margin below falls back to 0
    // for the same reason.
    if (state_->print) state_->print->NewWorksheet(&state_->start.config);
  };
  ConnectRangeNames(*s.names, s.engine->settings().names, s.commands->hooks);
  s.commands->names = s.names.get();
  // The key an audit command hands back waits in pending_key for the ready loop.
  s.audit_screen = std::make_unique<DisplayAuditScreen>(
      screen_, keys_, *s.display, [this](uint8_t key) { state_->pending_key = key; });
  // The report goes to the print settings' port (LPT1 0, LPT2 1; the File
  // port is no printer port) with their left margin.
  s.audit_printer = std::make_unique<PortReportPrinter>(
      machine_.printers(), [this] { return PrinterChoiceOf(&state_->start.config).port - 1; });
  s.audit.screen = s.audit_screen.get();
  s.audit.printer = s.audit_printer.get();
  s.audit.left_margin = [this] { return state_->print ? state_->print->settings().left() : 0; };
  s.commands->audit = &s.audit;
  s.display->hooks().trace_mark = [this](CellRef cell) { return TraceMarkAt(*state_->cells, cell); };
  s.menus->hooks().show_error = [this](std::string_view message) { ShowError(message); };
  s.menus->hooks().show_title = [this](std::string_view title) { ShowModeIndicator(title); };
  StartFiles();
  StartPictures();
  // The macro engine feeds the key reader; it reaches every subsystem a
  // macro drives through the same context the menus' commands use.
  s.macro = std::make_unique<MacroEngine>(
      MacroServices{machine_, keys_, screen_, *s.display, *s.prompts, *s.menus, m, *s.commands});
  s.macro->Connect();
  s.settings_services = std::make_unique<ShellSettingsServices>(
      screen_, keys_, *s.display, *s.memory,
      std::string(AdapterName(s.start.display.graphics_adapter)),
      [this](std::string_view text) { ShowModeIndicator(text); });
  s.settings_services->set_macro(s.macro.get());
  s.commands->hooks.settings = s.settings_services.get();
  s.commands->hooks.save_configuration = [this] { return SaveConfiguration(); };
  // The "< ON >" beside the active protection item.
  std::function<std::string(int)> suffix = s.menus->hooks().item_suffix;
  s.menus->hooks().item_suffix = [this, suffix](int item) {
    constexpr int kProtectionOn = 141, kProtectionOff = 142;
    if (item == kProtectionOn || item == kProtectionOff) {
      const bool on = state_->cells->protection();
      // With protection on, item 141 gives true == true and gets the mark, while 142 gives false
      // == true and gets none. With protection off it is the other way round.
      return std::string((item == kProtectionOn) == on ? " < ON >" : "");
    }
    return suffix ? suffix(item) : std::string();
  };
  for (CommandGroup group : kBoundGroups) {
    BindCommands(*s.menus, *s.commands, AllGroupBindings(group));
  }
  // The print menu's title and its preparation; the print items' status.
  s.menus->Bind(9, [this, title = s.menus->TitleCommand(kMenuCommands[8].what)] {
    title();
    EnterPrintMenu(*state_->print);
  });
  // The capture copies the previous hook before the assignment replaces it. A print status wins;
  // an empty one falls through to the protection mark and whatever came before that.
  s.menus->hooks().item_suffix = [this, earlier = s.menus->hooks().item_suffix](int item) {
    std::string status = PrintItemStatus(*state_->print, item, config().PageLength());
    if (status.empty() && earlier) return earlier(item);
    return status;
  };

  // The edit line's F1 lists choose through the menus' pick list.
  EditLineHooks& edit = s.entry->edit_line().hooks();
  edit.pick = [this](const std::vector<std::string>& entries, std::string_view title) {
    int chosen = state_->menus->PickFromList(entries, 1, static_cast<int>(entries.size()), title);
    // The pick list counts from 1 and the edit line from 0: choice 3 becomes 2, and anything below
    // 1 becomes -1 for no choice.
    return chosen < 1 ? -1 : chosen - 1;
  };
  edit.range_names = [this] {
    std::vector<PickItem> items;
    for (const NamedRange& entry : state_->names->Entries()) items.push_back({entry.name, entry.name});
    return items;
  };
  edit.macro_keywords = [] {
    std::vector<PickItem> items;
    for (const MacroName& entry : MacroNames()) {
      // The second text carries the closing brace of a macro keyword, so the two differ here,
      // unlike those of a range name.
      items.push_back({std::string(entry.name), std::string(entry.name) + "}"});
    }
    return items;
  };
  edit.printer_setups = [this] {
    std::vector<PickItem> items;
    for (const PrinterSetup& setup : state_->printer_setups.entries()) {
      items.push_back({setup.name, setup.setup});
    }
    return items;
  };
}

// The colours may have changed since start-up, so the live ones are copied into the block before
// it is written.
bool Application::SaveConfiguration() {
  State& s = *state_;
  ConfigBlock& config = s.start.config;
  config.SetColours(screen_.colours().Live());
  const std::string path =
      s.start.config_path.empty() ? s.start.home_dir + "PLANIX.cfg" : s.start.config_path;
  return WriteConfiguration(machine_.files(), path, config, errors_);
}

// The text box is drawn only when ShowBannerPicture returns false. It hides the cursor, which
// WaitForBanner shows again.
void Application::ShowBanner() {
  if (ShowBannerPicture()) return;
  screen_.SetScreen(0);
  screen_.SetTextAttr(7);
  screen_.ClearScreen();
  screen_.DrawBox(19, 2, 59, 10);
  screen_.WriteAttr(Pad("PLANIX", 256 + 29), 25, 3, 15);
  screen_.WriteAttr("VERSION  5", 35, 4, 7);
  screen_.HideCursor();
}

void Application::WaitForBanner() {
  keys_.WaitTicks(54);
  if (machine_.KeyWaiting()) {
    // DOS reports an extended key as 0 followed by a second code, F1 for instance as 0 and 59.
    // Both are taken, so the key that was pressed at the banner doesn't reach the ready loop.
    if (machine_.ReadRawKey() == 0) machine_.ReadRawKey();
  }
  screen_.ShowCursor();
  screen_.GotoXY(1, 1);
}

// The first word is upper-cased for the command processor test and the error text; the runner gets
// the line as it was given. For "command /c dir" the program is "COMMAND". After a good run the
// sheet is not redrawn here, which is left to the caller.
int Application::RunExternal(std::string_view command_line) {
  std::string line(command_line);
  size_t blank = line.find(' ');
  std::string program = line.substr(0, blank);
  std::transform(program.begin(), program.end(), program.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // A command processor gets the banner on the cleared screen; on a terminal
  // the child's screen is the terminal's own, so the runner writes it there.
  std::string banner;
  if (program.find("COMMAND") != std::string::npos || program.find("4DOS") != std::string::npos) {
    // Before StartMemory there is no manager to ask, and the banner shows 0.
    uint32_t free_bytes = state_->memory ? state_->memory->TotalFree() : 0;
    banner = "Type EXIT to Return ...DOS " + std::to_string(free_bytes) + " Bytes Free";
    screen_.SetTextAttr(7);
    screen_.ClearScreen();
    screen_.WriteAt(banner, 0, 0);
    machine_.Present();
  }
  ProcessResult result = machine_.processes().Run(line, banner);
  // The child may have changed the screen, so it is set again before either outcome is handled.
  screen_.SetScreen(screen_.screen_choice());
  if (result.error != DosError::kNone) {
    int number = static_cast<int>(result.error);
    RedrawScreen();
    ShowError("Can't Execute[" + std::to_string(number) + "] " + program);
    return number;
  }
  return 0;
}

void Application::StartHelpViewer() {
  // The viewer owns the screen while it runs: no clock or lock marks drawn.
  screen_.TakeForView();
  int choice = screen_.screen_choice();
  screen_.SetScreen(255);
  std::string line = state_->start.home_dir + "VORDA.exe " + (state_->start.display.quick_video ? "/Q " : "") +
                     "/D=" + state_->start.home_dir + " /F=PLANIX.hlp";
  machine_.Present();
  RunExternal(line);
  screen_.ReleaseFromView();
  screen_.SetScreen(choice);
  RedrawScreen();
}

// Until StartCommands has made the prompts, the box is drawn here by hand and the call waits for a
// key.
void Application::ShowError(std::string_view message) {
  if (state_->prompts) {
    state_->prompts->ShowError(message);
    return;
  }
  int width = static_cast<int>(message.size()) + 4;
  // A message of 20 characters makes a width of 24; on 80 columns the box spans 28 to 51 and the
  // text starts at 30. A message wider than the screen starts at column 0.
  int left = std::max(0, (config().ScreenCols() - width) / 2);
  // The saved area must cover the whole box, rows 10 to 12, or parts of it would stay after
  // RestoreRect.
  screen_.SaveRect(left, 10, width, 3);
  uint8_t saved = screen_.text_attr();
  screen_.SetTextAttr(config().ErrorAttr());
  screen_.DrawBox(left, 10, left + width - 1, 12);
  screen_.WriteAt(message, left + 2, 11);
  screen_.SetTextAttr(saved);
  keys_.ErrorBeep();
  keys_.ReadKeyCode();
  screen_.RestoreRect();
}

// Uses the machine and the screen but nothing from State, because it also runs after a start-up
// that stopped halfway.
void Application::ShutDown() {
  machine_.BeforeShutdown();
  screen_.SetTextAttr(7);
  screen_.SetScreen(0);
  screen_.ClearScreen();
  screen_.ShowCursor();
}

}  // namespace planix
