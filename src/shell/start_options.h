// The start of a run up to the screen set-up: the command line and its
// options, the environment variable "PLANIX=", the configuration file and the
// display detection, gathered into one plain result for StartUp to apply.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "platform/hardware_profile.h"
#include "shell/command_options.h"
#include "commands/config_block.h"
#include "shell/display_detect.h"

namespace planix {

inline constexpr std::string_view kDefaultAutoLoadFile = "AUTOEXEC.WKS";
inline constexpr std::string_view kInitialFunctionKeyLine =
    " F1:? F2:Edit F3:Macro F4:Abs F5:Goto F6:Wind F7:View F9:Calc F10:Graph ";
inline constexpr int kDefaultBlankMinutes = 300;
inline constexpr int kNeverBlank = 32767;
inline constexpr int kDefaultSwapPages = 200;
inline constexpr int kMaxSwapPages = 500;
inline constexpr int kMinPagesInMemory = 7;
inline constexpr int kDefaultMouseSensitivity = 8;

// The effects of the option table other than the display options (those are
// in DisplaySetup) and "/CFG=" (StartResult::config_path).
struct StartOptions {
  bool leave_keyboard_and_timer = false;             // "/NT"
  bool centre_column_letters = false;                // "/CT"
  bool symmetric_round = false;                      // "/RA": @ROUND halves away from zero
  int blank_minutes = kDefaultBlankMinutes;          // "/BK=": kNeverBlank for 0
  std::string auto_load_file{kDefaultAutoLoadFile};  // "/AUTO="
  std::string data_dir;                              // "/DIR=" value, empty when not given
  bool windows_host = false;  // "/WIN": no splash picture, graphics or preview
  bool swap_file = false;     // "/VM": a swap file instead of EMS
  int swap_pages = 0;         // with "/VM": 1..500 (200 when no number)
  // "/VI" with "/VM": the pages to keep in memory as asked; PagesInMemory
  // gives the number to use.
  std::optional<int> pages_in_memory;
  int mouse_sensitivity = kDefaultMouseSensitivity;  // "/MS": 2..40
  bool alternate_menu = false;                       // "/P": PLANIX.mn2 instead of PLANIX.mnu
  bool no_ems = false;                               // "/NE"
  bool no_links = false;                             // "/NL": no link update on load
  bool uk = false;                                   // "/UK": pound sign and UK date order
  bool distribution_upper_inclusive = false;         // "/NW": lower < v <= upper
  bool manual_recalc_fixed = false;                  // "/NR"
  bool show_unprotected = false;                     // "/DW": "UnPro" colour with protection off
  std::string swap_dir;                              // "/VP=": directory of "p.tmp"
  bool flag_pages_per_command = false;               // "/RO" with "/VM"
};

StartOptions ParseStartOptions(const CommandOptions& options);

// The pages "/VI" keeps in memory: at most `requested`, the memory manager's
// `manager_limit` and (free heap - 64000) / 4096 (7 when the heap has 64000
// bytes or less), and never fewer than 7.
int PagesInMemory(int requested, int manager_limit, int64_t free_heap);

// What start-up takes from the machine.
struct StartInputs {
  std::vector<std::string> args;  // the DOS-style parameters, in code page 437
  // The directory that holds the running program, DOS form ending in "\"
  // (empty when unknown: the current directory is used).
  std::string program_dir;
  // The environment block: "NAME=value" entries, each followed by a NUL.
  std::string environment;
  HardwareProfile hardware;
};

struct StartResult {
  CommandOptions typed_options;  // the real command line
  CommandOptions options;        // OptionString: StoredOptions when set, else typed_options
  StartOptions start;
  DisplaySetup display;
  ConfigBlock config;
  bool config_loaded = false;
  std::string home_dir;     // HomeDir, ending in "\"
  std::string config_path;  // ConfigPath
  // DataDir, ending in "\". The block's field holds it too when it fits in
  // 90 characters (else the field is empty and means the start directory).
  std::string data_dir;
  std::string auto_load_file;     // AutoLoadFile; empty: none
  std::string function_key_line;  // FunctionKeyLine
  int screen_choice = 0;          // the text screen choice to set (TextVideoMode)
  int font_code = 2;              // its font (TextVideoFont)
};

// Steps 1 to 12 of reading the command line and the configuration. The
// caller then sets up the character tables, the colour table (from
// display.mono_colours / graphics_adapter, then the loaded block's colours
// when config_loaded, kept as the RESET defaults, then the monochrome table
// again under display.mono_colours), the screen and the memory manager.
StartResult ReadCommandAndConfiguration(const StartInputs& inputs, const DosFiles& files);

// HomeDir from the environment block: the value of "PLANIX=" up to a NUL or
// ";", with "/" taken as "\" and a trailing "\" ensured (an empty value gives
// "\", the current drive's root); nullopt when the variable is not set.
std::optional<std::string> HomeDirFromEnvironment(std::string_view environment);

}  // namespace planix
