// vorda: the help viewer that planix starts for F1.
#include <cstdio>

#include "help/help_viewer.h"
#include "platform/front_end_factory.h"
#include "platform/machine.h"

namespace {

int RunVorda(planix::Machine& machine) {
  planix::HelpViewer viewer(machine, planix::ParseHelpCommandLine(machine.options().program_args));
  return viewer.Run();
}

}  // namespace

int main(int argc, char** argv) {
  // Started by hand on a terminal: say so as a DOS program would, on the
  // standard output, without taking over the screen.
  planix::MachineOptionsResult parsed = planix::ParseMachineOptions(argc, argv);
  if (parsed.error.empty() && !parsed.options.headless &&
      !planix::ParseHelpCommandLine(parsed.options.program_args).has_file) {
    std::printf("%s %s\n%s\n", planix::kHelpTitle1, planix::kHelpTitle2,
                planix::kChildProcessOnlyText);
    return planix::HelpViewer::ExitStatus(planix::HelpViewer::Outcome::kChildProcessOnly);
  }
  return planix::RunMachine(argc, argv, "vorda", RunVorda);
}
