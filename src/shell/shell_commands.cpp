#include "shell/shell_commands.h"

namespace planix {

std::span<const CommandBinding> ShellCommandBindings() { return {}; }

}  // namespace planix
