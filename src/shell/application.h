// The application object: owns every subsystem of one planix run and runs
// start-up, the ready loop and shut-down in their fixed order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "store/error_state.h"
#include "ui/key_input.h"
#include "ui/text_screen.h"

namespace planix {

class ConfigBlock;

class Application {
 public:
  explicit Application(Machine& machine);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The whole run; returns the exit status.
  int Run();
  // Why start-up ended the program (the missing message or menu file, the
  // changed message file), in code page 437; empty after a normal run. The
  // screen shows it only until the terminal is given back, so the caller
  // writes it to standard error afterwards.
  const std::string& startup_report() const { return startup_report_; }

  Machine& machine() { return machine_; }
  TextScreen& screen() { return screen_; }
  KeyInput& keys() { return keys_; }
  ErrorState& errors() { return errors_; }
  const ConfigBlock& config() const;

  // Runs a child program. Returns 0 after a run, else the DOS error number
  // (already shown in the error box).
  int RunExternal(std::string_view command_line);
  void StartHelpViewer();
  // The error box: the message, then a key.
  void ShowError(std::string_view message);
  void RequestQuit() { quit_requested_ = true; }

 private:
  struct State;

  bool StartUp();
  void StartMemory();
  void StartFormulaEngine();
  void StartDisplay();
  // The configuration block applied to every subsystem (screen_layout.cpp);
  // LayoutChanged also lays the windows out again and redraws.
  void ApplyScreenLayout();
  void LayoutChanged();
  // WriteConfiguration with the live values copied into the block.
  bool SaveConfiguration();
  void StartCommands();
  void StartFiles();
  void StartPictures();
  void AutoLoad();
  void ShowBanner();
  bool ShowBannerPicture();
  void WaitForBanner();
  void RunReadyLoop();
  // Dispatches one key of READY mode; false when the key means nothing there.
  void Dispatch(KeyCode key, bool& refresh_indicator);
  void MouseClick(bool& refresh_indicator);
  void EnterCell(KeyCode first_key);
  void Recalculate();
  void ColumnWidthDrag(int column);
  void OpenMainMenu();
  void ShutDown();
  void RedrawScreen();
  void ShowModeIndicator(std::string_view text);
  bool MacroRunning();

  Machine& machine_;
  ErrorState errors_;
  TextScreen screen_;
  KeyInput keys_;
  std::unique_ptr<State> state_;
  bool quit_requested_ = false;
  int exit_status_ = 0;
  std::string startup_report_;
};

}  // namespace planix
