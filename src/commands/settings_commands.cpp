#include "commands/settings_commands.h"

namespace planix {

std::span<const CommandBinding> SettingsCommandBindings() { return {}; }

}  // namespace planix
