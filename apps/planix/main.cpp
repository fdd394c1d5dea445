// planix: the spreadsheet.
#include <string>

#include "platform/front_end_factory.h"
#include "shell/application.h"

namespace {

int RunPlanix(planix::Machine& machine, std::string& exit_report) {
  planix::Application app(machine);
  int status = app.Run();
  // Copied out before the return, because app is destroyed there while exit_report belongs to the
  // caller and outlives it.
  exit_report = app.startup_report();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  return planix::RunMachine(argc, argv, "planix", RunPlanix);
}
