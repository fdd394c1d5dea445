// Chooses the front end for a run: headless when asked, the terminal one
// otherwise. Shared by planix and vorda so both take the same options.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/front_end.h"
#include "platform/machine_options.h"

namespace planix {

// nullptr with `error` set when the front end cannot start (bad key script,
// no terminal).
std::unique_ptr<FrontEnd> MakeFrontEnd(const MachineOptions& options, std::string& error);

// Parses the machine options, builds the machine's front end and runs `body`
// with the machine; SessionEnd ends the run with its status after every
// destructor ran. Bad options print a message and give status 2.
class Machine;
int RunMachine(int argc, const char* const* argv, const char* program_name,
               int (*body)(Machine& machine));
// The same; what `body` leaves in `exit_report` (code page 437 text, a line
// or more) is written to standard error once the machine is gone and the
// terminal is restored, where the user can still read it.
using MachineBody = std::function<int(Machine& machine, std::string& exit_report)>;
int RunMachine(int argc, const char* const* argv, const char* program_name,
               const MachineBody& body);

}  // namespace planix
