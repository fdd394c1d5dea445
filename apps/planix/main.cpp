// planix: the spreadsheet.
#include "platform/front_end_factory.h"
#include "shell/application.h"

namespace {

int RunPlanix(planix::Machine& machine) {
  planix::Application app(machine);
  return app.Run();
}

}  // namespace

int main(int argc, char** argv) { return planix::RunMachine(argc, argv, "planix", RunPlanix); }
