/*
 * Copies the machine's arguments, program directory, environment block and hardware profile into a
 * StartInputs, converting each argument to the code page the option parsing expects.
 */
#include "shell/start_options_host.h"

#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_environment.h"

namespace planix {

StartInputs StartInputsFromMachine(Machine& machine) {
  StartInputs inputs;
  for (const std::string& arg : machine.options().program_args) {
    inputs.args.push_back(Utf8ToCp437(arg));
  }
  inputs.program_dir = ProgramDirectory(machine.files());
  inputs.environment = HostEnvironmentBlock();
  inputs.hardware = machine.hardware();
  return inputs;
}

}  // namespace planix
