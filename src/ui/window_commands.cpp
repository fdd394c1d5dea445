#include "ui/window_commands.h"

namespace planix {

std::span<const CommandBinding> WindowCommandBindings() { return {}; }

}  // namespace planix
