/*
 * Turns the command line, environment block and configuration file into one StartResult.
 * ReadCommandAndConfiguration works in a fixed order: the typed options settle the configuration
 * path, the block read from there may hold stored options, and only then does ParseStartOptions
 * read whichever set is in force. Moving a step changes which source wins. The parsing helpers
 * work on text alone and answer bad input with a fallback value, not an error.
 */
#include "shell/start_options.h"

#include <algorithm>

#include "shell/config_block_file.h"

namespace planix {

namespace {

constexpr std::string_view kConfigName = "PLANIX.cfg";
constexpr std::string_view kEnvironmentName = "PLANIX=";
constexpr uint8_t kPoundSign = 0x9C;

void EnsureBackslash(std::string& dir) {
  if (dir.empty() || dir.back() != '\\') dir += '\\';
}

// "/BK=": up to four characters, decimal or "$" hexadecimal; anything else
// reads as 0.
int ParseBlankMinutes(std::string_view text) {
  // The cut comes before the "$" is looked at, so the sign uses up one of the four characters:
  // "$1FFF" is read as "$1FF", which is 511.
  text = text.substr(0, 4);
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  int value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    // One bad character discards the whole value: "12x" gives 0, not 12, and so does "$1f", as
    // only upper-case hexadecimal digits count.
    if (digit < 0) return 0;
    value = value * base + digit;
  }
  return value;
}

// "/AUTO=": letters, digits and ! ( ) - . : @ \ only; the name ends at the
// first other character.
std::string AutoLoadName(std::string_view value) {
  auto allowed = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("!()-.:@\\").find(c) != std::string_view::npos;
  };
  size_t n = 0;
  while (n < value.size() && allowed(value[n])) ++n;
  return std::string(value.substr(0, n));
}

}  // namespace

StartOptions ParseStartOptions(const CommandOptions& options) {
  auto has = [&](std::string_view option) { return options.HasOption(option) != 0; };
  StartOptions s;
  s.leave_keyboard_and_timer = has("/NT");
  s.centre_column_letters = has("/CT");
  s.symmetric_round = has("/RA");
  if (has("/BK=")) {
    int minutes = ParseBlankMinutes(options.OptionValue("/BK="));
    // A typed 0 and unreadable text both arrive as 0 and turn blanking off; the default of 300
    // stays only when the option is absent.
    s.blank_minutes = minutes == 0 ? kNeverBlank : minutes;
  }
  if (has("/AUTO=")) s.auto_load_file = AutoLoadName(options.OptionValue("/AUTO="));
  if (has("/DIR=")) s.data_dir = options.OptionValue("/DIR=");
  s.windows_host = has("/WIN");
  if (has("/VM")) {
    s.swap_file = true;
    int pages = options.OptionNumber("/VM");
    s.swap_pages = pages == 0 ? kDefaultSwapPages : std::min(pages, kMaxSwapPages);
    if (has("/VI")) s.pages_in_memory = options.OptionNumber("/VI");
  }
  if (has("/MS")) {
    int n = options.OptionNumber("/MS");
    // A number outside the range is ignored, not clamped: 50 leaves the default of 8.
    if (n >= 2 && n <= 40) s.mouse_sensitivity = n;
  }
  s.alternate_menu = has("/P");
  s.no_ems = has("/NE");
  s.no_links = has("/NL");
  s.uk = has("/UK");
  s.distribution_upper_inclusive = has("/NW");
  s.manual_recalc_fixed = has("/NR");
  s.show_unprotected = has("/DW");
  if (has("/VP=")) s.swap_dir = options.OptionValue("/VP=");
  s.flag_pages_per_command = s.swap_file && has("/RO");
  return s;
}

int PagesInMemory(int requested, int manager_limit, int64_t free_heap) {
  // With 200000 bytes free this is 136000 / 4096 = 33 pages, so a request for 50 under a manager
  // limit of 40 gives 33.
  int64_t heap_pages = free_heap <= 64000 ? kMinPagesInMemory : (free_heap - 64000) / 4096;
  int64_t pages = std::min<int64_t>({requested, manager_limit, heap_pages});
  // The minimum is applied last and so overrides all three limits: a request for 3 still gives 7.
  return static_cast<int>(std::max<int64_t>(pages, kMinPagesInMemory));
}

std::optional<std::string> HomeDirFromEnvironment(std::string_view environment) {
  // Entries are "NAME=value" strings, each ended by a NUL. Only an entry that
  // begins with the name counts, wherever it lies in the block.
  size_t start = 0;
  while (start < environment.size()) {
    size_t end = environment.find('\0', start);
    if (end == std::string_view::npos) end = environment.size();
    std::string_view entry = environment.substr(start, end - start);
    if (entry.starts_with(kEnvironmentName)) {
      std::string_view value = entry.substr(kEnvironmentName.size());
      // Without a ";" find gives npos and substr keeps the whole value. "C:/PLANIX;D:/X" ends up
      // as "C:\PLANIX\".
      value = value.substr(0, value.find(';'));
      std::string dir(value);
      std::replace(dir.begin(), dir.end(), '/', '\\');
      EnsureBackslash(dir);
      return dir;
    }
    start = end + 1;
  }
  return std::nullopt;
}

StartResult ReadCommandAndConfiguration(const StartInputs& inputs, const DosFiles& files) {
  StartResult r;
  const std::string current_dir = files.CurrentDirectory();

  // 1-5: the options as typed, HomeDir, ConfigPath, the environment.
  r.typed_options = CommandOptions::FromArgs(inputs.args);
  r.home_dir = inputs.program_dir.empty() ? current_dir : inputs.program_dir;
  EnsureBackslash(r.home_dir);
  r.config_path = r.home_dir + std::string(kConfigName);
  if (r.typed_options.HasOption("/CFG=") != 0) {
    std::string path = r.typed_options.OptionValue("/CFG=");
    if (!path.empty()) r.config_path = path;
  }
  // The configuration path is already fixed here, so the environment variable moves HomeDir but
  // not the place where the configuration file is looked for.
  if (auto env_home = HomeDirFromEnvironment(inputs.environment)) r.home_dir = *env_home;

  // 6-8: the block cleared for this start, the display, the configuration.
  r.config.SetMenuCol(0);
  // Set before the file is read, so that this default cannot overwrite a directory loaded from it.
  r.config.SetDataDir(current_dir);
  r.display = DetectDisplay(inputs.hardware);
  r.config_loaded = ReadConfiguration(files, r.config_path, r.config);

  // 9-10: stored options replace the typed ones ("/CFG=" is not read again).
  const std::string stored = r.config.StoredOptions();
  // The stored options replace the typed ones as a whole; the two sets are not merged.
  r.options = stored.empty() ? r.typed_options : CommandOptions(stored);
  ApplyDisplayOptions(r.options, r.display);
  r.start = ParseStartOptions(r.options);
  // Done after the configuration is read, so "/UK" wins over a currency symbol loaded from the
  // file.
  if (r.start.uk) r.config.SetCurrencySymbol(std::string(1, static_cast<char>(kPoundSign)));

  // 11-12: the auto-load worksheet, the function-key line, DataDir.
  r.auto_load_file = r.start.auto_load_file;
  r.function_key_line = std::string(kInitialFunctionKeyLine);
  r.data_dir = r.config.DataDir();
  if (r.data_dir.empty()) r.data_dir = current_dir;
  // "/DIR=" comes first, then the block's directory, then the current one.
  if (!r.start.data_dir.empty()) r.data_dir = r.start.data_dir;
  EnsureBackslash(r.data_dir);
  r.config.SetDataDir(r.data_dir);

  r.screen_choice = r.config.TextVideoMode();
  r.font_code = r.config.TextVideoFont();
  return r;
}

}  // namespace planix
