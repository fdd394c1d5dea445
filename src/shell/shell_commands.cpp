/*
 * Carries out the menu commands for the DOS shell, the add-ins, the stored command-line options
 * and saving the configuration. Each is a function on the CommandContext, found by number through
 * the table at the end, and its result tells the menu to stay or close. The commands edit the
 * configuration block in memory; writing it out is left to the save command's hook. Programs are
 * started through RunChild. An add-in run passes data both ways through an exchange file: it is
 * created before the program starts and read back only after a zero exit code.
 */
#include "shell/shell_commands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "commands/config_block.h"
#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "shell/addin_exchange.h"
#include "store/cell_store.h"
#include "store/error_state.h"

namespace planix {

namespace {

constexpr std::string_view kConfigDiskError = "Disk Error";

// Command 156: the settings block becomes the configuration file. The file
// is replaced whole or not at all.
MenuAfter SaveConfigurationCommand(CommandContext& context) {
  // Without a hook the command ends quietly; the error message is for a save that was tried and
  // failed.
  if (!context.hooks.save_configuration) return MenuAfter::kStay;
  if (!context.hooks.save_configuration()) {
    context.dialogue.ShowError(kConfigDiskError);
    // The error has just been shown, so it is cleared to keep it from being found again by a later
    // command.
    context.store.errors().Clear();
  }
  return MenuAfter::kStay;
}

// Returns the hook's result. Without a hook it gives 2, which RunAddIn treats like any other
// nonzero result: no answer is read.
int RunChild(CommandContext& context, std::string_view command_line, bool text_screen) {
  if (!context.hooks.run_external) return 2;
  return context.hooks.run_external(command_line, text_screen);
}

MenuAfter OpenDosShell(CommandContext& context) {
  if (context.config == nullptr) return MenuAfter::kClose;
  ConfigBlock& config = *context.config;
  std::string answer = config.ShellCommand();
  TextPromptOptions options;
  options.max_length = static_cast<int>(ConfigBlock::kShellCommandMax);
  options.first_key = dialogue_key::kEnd;
  context.dialogue.AskTextInBox("Confirm DOS Shell ? ", answer, options);
  // An abandoned prompt neither changes the stored command nor starts anything.
  if (!context.dialogue.CommandDone()) return MenuAfter::kClose;
  // The answer is kept in the block and so becomes the suggestion the next time.
  config.SetShellCommand(answer);
  RunChild(context, config.ShellCommand(), true);
  return MenuAfter::kClose;
}

// The name as the add-in menu shows it: without its extension.
std::string AddInMenuWord(std::string_view name) {
  // "CALC.EXE" gives "CALC". Without a dot, find returns npos and substr keeps the whole name.
  return std::string(name.substr(0, name.find('.')));
}

// The add-in's program: HomeDir + the name, ".EXE" added to a name without
// one. The name is a plain file name: one holding a drive or directory part
// runs nothing.
bool AddInProgram(std::string_view home_dir, std::string_view name, std::string& program) {
  // Filled in before the checks so that a refused name can still appear in the caller's error
  // message.
  program = std::string(name);
  std::transform(program.begin(), program.end(), program.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // A blank is refused too, because the caller appends its argument after a blank on the same
  // command line.
  if (name.empty() || name.find_first_of(":\\/ ") != std::string_view::npos) return false;
  if (name == "." || name == "..") return false;
  // The parts are joined without a separator, so home_dir must already end in one: "C:\PLANIX\"
  // and "tool" give "C:\PLANIX\TOOL.EXE", while "tool.com" keeps its own extension.
  program = std::string(home_dir) + std::string(name);
  if (name.find('.') == std::string_view::npos) program += ".EXE";
  std::transform(program.begin(), program.end(), program.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return true;
}

// Entries that could be read are stored even if the answer is marked malformed; the error message
// follows them.
void StoreAddInAnswer(CommandContext& context, const std::vector<uint8_t>& buffer) {
  AddInAnswer answer = ReadAddInAnswer(buffer, context.window.PageLength());
  for (const AddInCellEntry& entry : answer.entries) {
    context.entry.StoreEntry(entry.text, entry.cell);
  }
  if (answer.malformed) context.dialogue.ShowError(kBadAddInAnswer);
}

MenuAfter RunAddIn(CommandContext& context) {
  if (context.config == nullptr) return MenuAfter::kClose;
  ConfigBlock& config = *context.config;
  // The count comes from the configuration block, so it is limited before it is used to index the
  // slots.
  int count = std::clamp(config.AddInCount(), 0, ConfigBlock::kMaxAddIns);
  if (count == 0) {
    context.dialogue.ShowError("No Addins are installed");
    context.window.RedrawScreen();
    return MenuAfter::kClose;
  }
  std::string words;
  std::vector<std::string> descriptions;
  for (int slot = 0; slot < count; ++slot) {
    // The menu takes its words as one string separated by blanks, with one description for each in
    // the same order.
    words += AddInMenuWord(config.AddInName(slot)) + " ";
    descriptions.emplace_back("Executable AddIn");
  }
  int choice = context.dialogue.ChooseOption(words, descriptions, 1);
  // Choices count from 1 and slots from 0; a value outside the list means nothing was chosen.
  if (choice < 1 || choice > count) return MenuAfter::kStay;
  int slot = choice - 1;
  std::string program;
  if (!AddInProgram(context.hooks.home_dir, config.AddInName(slot), program)) {
    context.window.RedrawScreen();
    context.dialogue.ShowError("Can't Execute[2] " + program);
    return MenuAfter::kClose;
  }
  // A reference to the slot's block in the command state, which lasts between runs: what a program
  // returns is handed over at the next run from that slot. A block of the wrong size, as before
  // the first run, starts as zeros.
  std::vector<uint8_t>& block = context.state.addin_blocks[static_cast<size_t>(slot)];
  if (block.size() != kAddInBlockSize) block.assign(kAddInBlockSize, 0);
  AddInExchangeFile exchange;
  if (!exchange.Create(AddInExchangeDirectory(), FreshAddInBuffer(), block)) {
    context.jobs.Beep();
    context.window.RedrawScreen();
    return MenuAfter::kClose;
  }
  if (RunChild(context, program + " /D=" + exchange.path(), false) == 0) {
    // Read into separate buffers first, so a failed read leaves the slot's block as it was.
    std::vector<uint8_t> buffer;
    std::vector<uint8_t> returned;
    if (exchange.ReadBack(buffer, returned)) {
      block = std::move(returned);
      StoreAddInAnswer(context, buffer);
    } else {
      context.dialogue.ShowError(kBadAddInAnswer);
    }
    context.window.RedrawScreen();
  }
  return MenuAfter::kClose;
}

MenuAfter ManageAddIns(CommandContext& context) {
  if (context.config == nullptr) return MenuAfter::kClose;
  ConfigBlock& config = *context.config;
  const std::array<std::string, 3> descriptions{"Specify Addin Name", "Remove Addin", "No Addins"};
  int choice = context.dialogue.ChooseOption("Create Delete Reset ", descriptions,
                                             context.state.addin_list_choice);
  if (choice < 1 || choice > 3) return MenuAfter::kStay;
  context.state.addin_list_choice = choice;
  int count = std::clamp(config.AddInCount(), 0, ConfigBlock::kMaxAddIns);
  if (choice == 1) {
    if (count >= ConfigBlock::kMaxAddIns) {
      context.dialogue.ShowError("Max AddIns = 4");
      return MenuAfter::kClose;
    }
    std::string name;
    TextPromptOptions options;
    options.first_key = dialogue_key::kEnd;
    context.dialogue.AskTextInBox("Enter Name of Addin ? ", name, options);
    if (!context.dialogue.CommandDone()) return MenuAfter::kStay;
    // Slots count from 0, so the old count is the index of the first free one. The name is only
    // cut to length here; AddInProgram checks it when the add-in is run.
    config.SetAddInName(count, name.substr(0, ConfigBlock::kAddInNameMax));
    config.SetAddInCount(count + 1);
  } else if (choice == 2) {
    if (count == 0) return MenuAfter::kClose;
    std::vector<std::string> names;
    for (int slot = 0; slot < count; ++slot) names.push_back(config.AddInName(slot));
    int picked = context.dialogue.PickFromList(names, 13, " Select ADDIN ");
    if (picked >= 1 && picked <= count) {
      // Closes the gap and keeps the order: removing the second of A, B, C copies C into slot 1
      // and sets the count to 2. Slot 2 is then beyond the count and no longer offered.
      for (int slot = picked - 1; slot + 1 < count; ++slot) {
        config.SetAddInName(slot, config.AddInName(slot + 1));
      }
      config.SetAddInCount(count - 1);
    }
    context.window.RedrawScreen();
  } else {
    // Setting the count is enough, as the lists read only the slots below it.
    config.SetAddInCount(0);
  }
  return MenuAfter::kClose;
}

MenuAfter EnterStoredOptions(CommandContext& context) {
  if (context.config == nullptr) return MenuAfter::kStay;
  std::string answer = context.config->StoredOptions();
  TextPromptOptions options;
  options.max_length = static_cast<int>(ConfigBlock::kStoredOptionsMax);
  options.first_key = dialogue_key::kHome;
  context.dialogue.AskTextInBox("Enter Command Line Options", answer, options);
  // Stored only if the prompt was completed; otherwise the old options stay.
  if (context.dialogue.CommandDone()) context.config->SetStoredOptions(answer);
  return MenuAfter::kStay;
}

// The numbers must agree with the menu command table, which selects a command by them.
constexpr CommandBinding kShellBindings[] = {
    {148, OpenDosShell},
    {151, RunAddIn},
    {155, ManageAddIns},
    {156, SaveConfigurationCommand},
    {160, EnterStoredOptions},
};

}  // namespace

// The span refers to a static array and stays valid for the whole run.
std::span<const CommandBinding> ShellCommandBindings() { return kShellBindings; }

}  // namespace planix
