#include "shell/shell_commands.h"

#include <array>
#include <string_view>

#include "commands/dialogue.h"
#include "store/cell_store.h"
#include "store/error_state.h"

namespace planix {

namespace {

constexpr std::string_view kConfigDiskError = "Disk Error";

// Command 156: the settings block becomes the configuration file. The file
// is replaced whole or not at all.
MenuAfter SaveConfigurationCommand(CommandContext& context) {
  if (!context.hooks.save_configuration) return MenuAfter::kStay;
  if (!context.hooks.save_configuration()) {
    context.dialogue.ShowError(kConfigDiskError);
    context.store.errors().Clear();
  }
  return MenuAfter::kStay;
}

constexpr std::array<CommandBinding, 1> kShellBindings{{
    {156, SaveConfigurationCommand},
}};

}  // namespace

std::span<const CommandBinding> ShellCommandBindings() { return kShellBindings; }

}  // namespace planix
