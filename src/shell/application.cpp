#include "shell/application.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/dos_files.h"
#include "platform/process_runner.h"
#include "ui/colour_table.h"

namespace planix {

namespace {

constexpr std::string_view kFunctionKeyLine =
    " F1:? F2:Edit F3:Macro F4:Abs F5:Goto F6:Wind F7:View F9:Calc F10:Graph ";
constexpr std::string_view kReady = " READY!";

}  // namespace

std::string Application::ProgramHomeDir() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string host = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string(".");
  host = host.substr(0, host.rfind('/') + 1);
  auto dos = machine_.files().DosPathOfHost(host, true);
  std::string home = dos ? *dos : std::string("\\");
  if (home.empty() || home.back() != '\\') home.push_back('\\');
  return home;
}

struct Application::State {
  std::string home_dir;  // DOS form, ends in "\"
  bool quick_video = true;
  int panel_row = 0;
  int indicator_row = 24;
  int indicator_col = 35;
  int fn_line_row = 23;
  int screen_cols = 80;
  uint8_t error_attr = 0x47;
  std::string mode_indicator;
};

Application::Application(Machine& machine)
    : machine_(machine), screen_(machine), keys_(machine, screen_), state_(std::make_unique<State>()) {}

Application::~Application() = default;

int Application::Run() {
  if (StartUp()) RunReadyLoop();
  ShutDown();
  return exit_status_;
}

bool Application::StartUp() {
  state_->home_dir = ProgramHomeDir();
  screen_.SetAdapter(6);
  screen_.colours().LoadColourDefaults(6);
  screen_.SetFontCode(2);
  ShowBanner();
  WaitForBanner();
  screen_.SetScreen(0);
  return true;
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
  screen_.WriteAttr(Pad(text, 9), state_->indicator_col, state_->indicator_row,
                    screen_.colours().Attr(Colour::kMenuBk));
}

void Application::RedrawScreen() {
  screen_.SetTextAttr(screen_.colours().Attr(Colour::kBackGnd));
  screen_.ClearScreen();
  screen_.WriteAttr(Pad(kFunctionKeyLine, state_->screen_cols), 0, state_->fn_line_row,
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
  screen_.WriteAttr(Pad(" Quit", state_->screen_cols), 0, state_->panel_row + 1,
                    screen_.colours().Attr(Colour::kMenuBk));
  KeyCode first = keys_.ReadKeyCode();
  if (first == 'q' || first == 'Q') {
    screen_.WriteAttr(Pad(" No Yes", state_->screen_cols), 0, state_->panel_row + 1,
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
  std::string line = state_->home_dir + "VORDA.exe " + (state_->quick_video ? "/Q " : "") +
                     "/D=" + state_->home_dir + " /F=PLANIX.hlp";
  machine_.Present();
  RunExternal(line);
  screen_.SetScreen(choice);
  RedrawScreen();
}

void Application::ShowError(std::string_view message) {
  int width = static_cast<int>(message.size()) + 4;
  int left = std::max(0, (state_->screen_cols - width) / 2);
  screen_.SaveRect(left, 10, width, 3);
  uint8_t saved = screen_.text_attr();
  screen_.SetTextAttr(state_->error_attr);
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
