#include "graph/graph_commands.h"

namespace planix {

std::span<const CommandBinding> GraphCommandBindings() { return {}; }

}  // namespace planix
