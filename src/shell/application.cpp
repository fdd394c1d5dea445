#include "shell/application.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/dos_files.h"
#include "platform/process_runner.h"
#include "shell/config_block.h"
#include "shell/fatal_signals.h"
#include "shell/message_file.h"
#include "shell/printer_setup.h"
#include "shell/start_options.h"
#include "shell/start_options_host.h"
#include "store/cell_store.h"
#include "store/cleanup_registry.h"
#include "store/memory_manager.h"
#include "ui/colour_table.h"

namespace planix {

namespace {

constexpr std::string_view kReady = " READY!";

}  // namespace

struct Application::State {
  CleanupRegistry cleanup;
  std::unique_ptr<FatalSignalCleanup> signal_cleanup;
  std::unique_ptr<MemoryManager> memory;
  std::unique_ptr<CellStore> cells;
  uint32_t memory_at_start = 0;
  uint32_t memory_total = 1;
  StartResult start;
  MessageTable messages;
  PrinterSetupList printer_setups;
  std::string mode_indicator;
};

Application::Application(Machine& machine)
    : machine_(machine), screen_(machine), keys_(machine, screen_), state_(std::make_unique<State>()) {}

Application::~Application() = default;

const ConfigBlock& Application::config() const { return state_->start.config; }

int Application::Run() {
  if (StartUp()) RunReadyLoop();
  ShutDown();
  return exit_status_;
}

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
  if (start.config_loaded) {
    ColourWords words = config.Colours();
    for (int i = 0; i < kColourCount; ++i) colours.SetWord(i, words[static_cast<size_t>(i)]);
    colours.KeepColoursAsDefaults();
    if (display.mono_colours) colours.LoadMonoColours();
  }
  screen_.SetAdapter(display.graphics_adapter);
  screen_.SetQuickVideo(display.quick_video);
  screen_.SetCursorShape(display.cursor_shape);
  screen_.SetNoTimer(start.start.leave_keyboard_and_timer);
  screen_.SetUserVideo(config.UserVideoRows(), config.UserVideoCols());
  screen_.SetScreenSetHook([this](int choice, int font_code) {
    state_->start.config.SetTextVideoMode(choice);
    state_->start.config.SetTextVideoFont(font_code);
  });
  StartMemory();
  keys_.SetBlankMinutes(start.start.blank_minutes);
  keys_.SetMouseRatio(start.start.mouse_sensitivity);

  // The message and printer-setup files.
  UserFiles user_files = ReadUserFiles(machine_.files(), start.home_dir, state_->messages);
  if (user_files.quit()) {
    screen_.SetScreen(0);
    screen_.SetTextAttr(7);
    screen_.ClearScreen();
    screen_.WriteAt(user_files.messages.report, 0, 0);
    exit_status_ = user_files.messages.exit_status;
    return false;
  }
  state_->printer_setups = std::move(user_files.printer_setups);

  ShowBanner();
  WaitForBanner();
  screen_.SetFontCode(start.font_code);
  screen_.SetScreen(start.screen_choice);
  screen_.ShowCursor();
  screen_.GotoXY(1, 1);
  // Free heap after start-up, and free heap plus the pool: the memory gauge.
  state_->memory_at_start = state_->memory->HeapFree();
  state_->memory_total = std::max<uint32_t>(1, state_->memory->TotalFree());
  if (!state_->memory->swap_error().empty()) ShowError(state_->memory->swap_error());
  return true;
}

void Application::StartMemory() {
  const StartOptions& o = state_->start.start;
  PoolOptions pool;
  pool.refuse_ems = o.no_ems;
  pool.swap_file = o.swap_file;
  pool.swap_pages = o.swap_pages;
  if (o.pages_in_memory) {
    pool.buffer_pages = PagesInMemory(*o.pages_in_memory, MemoryManager::kMaxBuffers,
                                      static_cast<int64_t>(pool.heap_budget));
  }
  if (!o.swap_dir.empty()) {
    std::string host;
    if (machine_.files().HostPath(o.swap_dir, host) == DosError::kNone) pool.swap_dir = host;
  }
  pool.write_economy = o.flag_pages_per_command;
  pool.ems_pages = machine_.options().ems_pages;
  pool.cleanup = &state_->cleanup;
  state_->signal_cleanup = std::make_unique<FatalSignalCleanup>(state_->cleanup);
  state_->memory = std::make_unique<MemoryManager>(errors_, pool);
  state_->cells = std::make_unique<CellStore>(*state_->memory, errors_);
}

void Application::ShowBanner() {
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
    if (machine_.ReadRawKey() == 0) machine_.ReadRawKey();
  }
  screen_.ShowCursor();
  screen_.GotoXY(1, 1);
}

void Application::ShowModeIndicator(std::string_view text) {
  state_->mode_indicator = std::string(text);
  screen_.WriteAttr(Pad(text, 9), config().IndicatorCol(), config().IndicatorRow(),
                    screen_.colours().Attr(Colour::kMenuBk));
}

void Application::RedrawScreen() {
  screen_.SetTextAttr(screen_.colours().Attr(Colour::kBackGnd));
  screen_.ClearScreen();
  screen_.WriteAttr(Pad(state_->start.function_key_line, config().ScreenCols()), 0, config().FnLineRow(),
                    screen_.colours().Attr(Colour::kFnLine));
  ShowModeIndicator(state_->mode_indicator.empty() ? kReady : state_->mode_indicator);
}

void Application::RunReadyLoop() {
  // Insert mode on, with the BIOS insert bit.
  if (keys_.insert_mode()) keys_.ToggleInsert();
  keys_.ToggleInsert();
  state_->mode_indicator = std::string(kReady);
  RedrawScreen();
  bool refresh_indicator = true;
  while (!quit_requested_) {
    if (refresh_indicator) ShowModeIndicator(kReady);
    refresh_indicator = true;
    KeyCode key = keys_.ReadKeyCode();
    Dispatch(key, refresh_indicator);
  }
}

void Application::Dispatch(KeyCode key, bool& refresh_indicator) {
  switch (key) {
    case '/':
      OpenMainMenu();
      return;
    case key::kEsc:
      if (keys_.OtherButton()) OpenMainMenu();
      return;
    case key::kHelp:
      StartHelpViewer();
      return;
    case key::kNone:
    case key::kBackspace:
      return;
    default:
      refresh_indicator = false;
      return;
  }
}

void Application::OpenMainMenu() {
  keys_.WaitButtonsReleased();
  // Until the menu interpreter is in: "Q" then "Y" quits.
  screen_.WriteAttr(Pad(" Quit", config().ScreenCols()), 0, config().PanelRow() + 1,
                    screen_.colours().Attr(Colour::kMenuBk));
  KeyCode first = keys_.ReadKeyCode();
  if (first == 'q' || first == 'Q') {
    screen_.WriteAttr(Pad(" No Yes", config().ScreenCols()), 0, config().PanelRow() + 1,
                      screen_.colours().Attr(Colour::kMenuBk));
    KeyCode second = keys_.ReadKeyCode();
    if (second == 'y' || second == 'Y') {
      quit_requested_ = true;
      return;
    }
  }
  RedrawScreen();
}

int Application::RunExternal(std::string_view command_line) {
  std::string line(command_line);
  size_t blank = line.find(' ');
  std::string program = line.substr(0, blank);
  std::transform(program.begin(), program.end(), program.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  ProcessResult result = machine_.processes().Run(line);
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
  int choice = screen_.screen_choice();
  screen_.SetScreen(255);
  std::string line = state_->start.home_dir + "VORDA.exe " + (state_->start.display.quick_video ? "/Q " : "") +
                     "/D=" + state_->start.home_dir + " /F=PLANIX.hlp";
  machine_.Present();
  RunExternal(line);
  screen_.SetScreen(choice);
  RedrawScreen();
}

void Application::ShowError(std::string_view message) {
  int width = static_cast<int>(message.size()) + 4;
  int left = std::max(0, (config().ScreenCols() - width) / 2);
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

void Application::ShutDown() {
  machine_.BeforeShutdown();
  screen_.SetTextAttr(7);
  screen_.SetScreen(0);
  screen_.ClearScreen();
  screen_.ShowCursor();
}

}  // namespace planix
