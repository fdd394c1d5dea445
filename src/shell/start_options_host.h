// Where the start-up inputs come from on the host: the machine's program
// arguments, the directory of the running executable (/proc/self/exe, never
// argv[0]) and the process environment. This is the one place the shell
// asks the host directly; everything else goes through the machine.
#pragma once

#include <string>

#include "platform/dos_files.h"
#include "platform/machine.h"
#include "shell/start_options.h"

namespace planix {

// The directory holding the running program in DOS form, ending in "\";
// empty when it cannot be read or lies on no mapped drive.
std::string ProgramDirectory(const DosFiles& files);

// The process environment as a DOS environment block (code page 437).
std::string HostEnvironmentBlock();

// The program arguments (code page 437), ProgramDirectory, the environment
// and the hardware profile of `machine`.
StartInputs StartInputsFromMachine(Machine& machine);

}  // namespace planix
