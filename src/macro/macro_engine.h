// The macro engine: the run state of a keystroke macro and the key source
// that feeds its keys to ReadKeyCode(), which every consumer of keys reads.
//
// A macro is a column of cells read top to bottom. Each cell's text is
// expanded (macro_expander.h) into a key buffer; the keys are handed out one
// by one, KeyCode 20 runs the macro command that follows (macro_commands.cpp)
// and is never returned. Key 0 is the input pause: keys come from the user
// until the user's Enter or ESC, which is passed on and resumes the macro.
// Key 255 makes the next key come from the user once.
//
// The run state:
//   location     the cell to load next (the column stays, the row advances)
//   executing    the cell whose keys are being read
//   stack        up to 20 levels: a cell and the key position in it
//   loops        up to 5 open FOR loops: counter cell, end, step, the stack
//                level the loop pushed
// The cells of the run state are registered in the store's range registry,
// so an insert or delete above a running macro keeps it on its cells; a
// cell deleted from under it stops the macro when it is next loaded.
//
// Stop: running off, the stack and loops emptied, screen and panel
// updating and breaking by ESC on again. Every error box stops the macro.
//
// Breaking: between keys, while breaking is enabled, an ESC waiting on the
// keyboard shows "Break! " and the executing cell. While it is disabled
// (ESCOFF), two ESCs within half a second still break (a hard break), and
// so does SIGINT, which does not end the program while a macro runs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macro/macro_expander.h"
#include "macro/macro_text_files.h"
#include "platform/interrupt_signal.h"
#include "store/cell_ref.h"
#include "ui/key_codes.h"

namespace planix {

class ConfigBlock;
class KeyInput;
class Machine;
class MenuRunner;
class Prompts;
class TextScreen;
class WorksheetDisplay;
struct CommandContext;
struct MenuSettings;

inline constexpr std::string_view kMacroPrompt = "MACRO: Name/Cell to Execute: ";
inline constexpr std::string_view kSyntaxErrorMessage = "Syntax Error:";
inline constexpr std::string_view kStackOverflowMessage = "Stack Overflow, Nesting>20 ";
inline constexpr std::string_view kStackUnderflowMessage = "Stack Underflow, Level<1";
inline constexpr std::string_view kForLoopsMessage = "FOR LOOPS>5";
inline constexpr std::string_view kNextWithoutForMessage = "NEXT without FOR";
inline constexpr std::string_view kBreakMessage = "Break! ";
inline constexpr std::string_view kInputIndicator = " INPUT?";
inline constexpr std::string_view kMacroIndicator = " MACRO ";
inline constexpr std::string_view kStepIndicator = "--STEP--";
inline constexpr std::string_view kInkeyIndicator = " INKEY ? ";
inline constexpr std::string_view kPickTitle = " Pick a Choice";
inline constexpr std::string_view kTimeOutMessage = "TimeOut";

struct MacroServices {
  Machine& machine;
  KeyInput& keys;
  TextScreen& screen;
  WorksheetDisplay& display;
  Prompts& prompts;
  MenuRunner& menus;
  MenuSettings& menu_settings;
  CommandContext& commands;
};

// The serial settings of IOINIT.
struct SerialLineSettings {
  int port = 2;  // 1 or 2, as in COM1
  uint8_t params = 0xE3;
  int max_reply = 230;
  int timeout_count = 100;
};

// IOINIT's settings text (upper-cased, split at "," ":" or Enter into port,
// baud, parity, data bits, stop bits, maximum reply length and time-out
// count). The reply length and time-out are taken only when numeric.
SerialLineSettings ParseSerialSettings(std::string_view text, SerialLineSettings current);

// IOLABEL's text to send: "|\" at the start drops the "|" and turns each
// "\" and three decimal digits into the character of that code.
std::string SerialEscapes(std::string_view text);

class MacroEngine {
 public:
  static constexpr int kMaxLevels = 20;
  static constexpr int kMaxLoops = 5;
  static constexpr int kMaxOpenFiles = 15;

  explicit MacroEngine(const MacroServices& services);
  ~MacroEngine();
  MacroEngine(const MacroEngine&) = delete;
  MacroEngine& operator=(const MacroEngine&) = delete;

  // Installs the engine in the key reader, the error box, the menus and the
  // formula engine (the STATUS word is the file-status value).
  void Connect();

  // Starts the macro at the range's top-left cell; a running macro is
  // replaced. False for an invalid range.
  bool Start(RangeRef range);
  // Alt+letter or digit: the macro "\X"; false when there is no such name.
  bool StartAltMacro(char key);
  // The run-macro key (F3): asks for a name or cell and starts it.
  void RunMacroKey();
  void Stop();

  bool running() const { return running_; }
  // The keys come from the macro now (running, not paused, not suspended).
  bool keys_from_macro() const { return running_ && !paused_ && !suspended_ && !user_once_; }
  bool input_paused() const { return running_ && paused_; }
  bool suspended() const { return running_ && suspended_; }
  // The mode indicator READY mode shows while the macro runs.
  std::string_view Indicator() const;

  // Step mode (the macro composer sets it) and the macro delay.
  void SetStepMode(bool on) { step_mode_ = on; }
  bool step_mode() const { return step_mode_; }
  void SetDelay(int ms) { delay_ms_ = ms; }
  int delay_ms() const { return delay_ms_; }
  // The file-status value: the result of the last file command.
  int io_result() const { return files_.status(); }

  // While a macro command asks the user (GET, PICK, menus from cells, the
  // step prompt, the auto-start question), keys come from the keyboard
  // though the macro still runs.
  class KeyboardScope {
   public:
    explicit KeyboardScope(MacroEngine& engine) : engine_(engine), was_(engine.suspended_) {
      engine_.suspended_ = true;
    }
    ~KeyboardScope() { engine_.suspended_ = was_; }
    KeyboardScope(const KeyboardScope&) = delete;
    KeyboardScope& operator=(const KeyboardScope&) = delete;

   private:
    MacroEngine& engine_;
    bool was_;
  };

  // The key reader's side (KeyInputHooks).
  std::optional<KeyCode> NextKey();
  void RunCommand();
  void UserKey(KeyCode key);

  // The expansion of a cell text with this sheet's names and separator.
  void Expand(std::string_view text, MacroExpansion& out);
  const MacroExpansion& expansion() const { return expansion_; }
  size_t depth() const { return stack_.size(); }

 private:
  struct Level {
    RangeRef cell;
    uint32_t pos = 0;
  };
  struct Loop {
    RangeRef counter;
    int end = 0;
    int step = 1;
    size_t level = 0;  // the stack depth just after the loop's push
  };
  void Reset();
  bool LoadNextCell();
  bool LoadCell(CellRef cell, bool step);
  std::string CellMacroText(CellRef cell, bool& exists);
  bool StepPrompt(CellRef cell, std::string_view text);
  bool CheckBreak();
  void Error(std::string_view message);
  void SyntaxError();
  std::string ExecutingAddress() const;
  KeyCode ReadUserKey();

  // Stack.
  bool Push(uint32_t pos);
  bool Pop();
  void DropLevels(size_t depth);
  void JumpTo(RangeRef range);

  // Argument readers.
  std::vector<std::string> TakeArgs(const MacroExpansion::Command& command);
  double Number(std::string_view text);
  int Integer(std::string_view text);
  std::string EvaluatedText(std::string_view text);
  // nullopt: not a location (a syntax error); None(): "NUL".
  std::optional<RangeRef> Location(std::string_view text);
  CellRef Cursor() const;

  // Commands (macro_commands.cpp and macro_io.cpp).
  void Execute(uint8_t code, std::vector<std::string>& args, uint32_t at);
  void Let(std::string_view loc, std::string_view value);
  void For(const std::vector<std::string>& args);
  void Next();
  void Get(std::string_view loc);
  void GetLine(std::string_view prompt, std::string_view loc, bool as_label);
  void InRange(std::string_view prompt, std::string_view loc);
  void Pick(std::string_view list, std::string_view result);
  void MenuFromCells(std::string_view loc, bool call);
  void Default(std::string_view text);
  void Option(std::string_view text);
  void Write(const std::vector<std::string>& args, bool line);
  void WriteScreen(std::string_view text, bool line);
  void Open(int handle, int mode, std::string_view name);
  void Read(int handle, std::string_view loc);
  void IoInit(std::string_view text);
  void IoExchange(std::string_view text, std::string_view loc, bool as_label);
  void EnterLabel(CellRef cell, std::string_view text);
  void EnterAsTyped(CellRef cell, std::string_view text);
  void Status(std::string_view text);
  void LayoutChanged();
  ConfigBlock* config();

  MacroServices s_;
  int registration_ = 0;
  bool running_ = false;
  bool paused_ = false;
  bool suspended_ = false;
  bool user_once_ = false;
  bool first_key_ = false;
  bool step_mode_ = false;
  int delay_ms_ = 0;
  RangeRef location_;
  RangeRef executing_;
  MacroExpansion expansion_;
  uint32_t pos_ = 0;
  std::vector<Level> stack_;
  std::vector<Loop> loops_;
  uint32_t last_esc_tick_ = 0;
  bool esc_seen_ = false;
  // WRITE's screen position, 1-based.
  int write_col_ = 1;
  int write_row_ = 1;
  SerialLineSettings serial_;
  MacroTextFiles files_;
  InterruptSignal interrupt_;  // armed while a macro runs: SIGINT is a hard break
  std::string last_answer_;    // the run-macro key's last answer
};

}  // namespace planix
