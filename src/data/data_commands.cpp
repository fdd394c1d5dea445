#include "data/data_commands.h"

namespace planix {

std::span<const CommandBinding> DataCommandBindings() { return {}; }

}  // namespace planix
