// Where the start-up inputs come from: the machine's program arguments, the
// program's directory and its environment block (platform/dos_environment.h).
#pragma once

#include <string>

#include "platform/dos_environment.h"
#include "platform/dos_files.h"
#include "platform/machine.h"
#include "shell/start_options.h"

namespace planix {

// The program arguments (code page 437), ProgramDirectory, the environment
// and the hardware profile of `machine`.
StartInputs StartInputsFromMachine(Machine& machine);

}  // namespace planix
