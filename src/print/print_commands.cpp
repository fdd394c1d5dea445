#include "print/print_commands.h"

namespace planix {

std::span<const CommandBinding> PrintCommandBindings() { return {}; }

}  // namespace planix
