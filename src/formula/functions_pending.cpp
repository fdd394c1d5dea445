// Built-in functions whose bodies are not written yet. Their names, counts
// and argument kinds are final (the compiler, renderer and files rely on
// them); a call evaluates to ERR until a group file takes the descriptor over
// with its body and the line here is removed.
#include "formula/function_descriptor.h"

namespace planix {

// Every built-in function has its body in a group file now; a descriptor
// added here later stands for a function whose body is still to be written.
std::span<const FunctionDescriptor> PendingFunctions() {
  return {};
}

}  // namespace planix
