// helpcode OUTPUT SOURCE...: codes the help source files, in the order given,
// into the help file OUTPUT. On any error nothing is written, every error is
// reported, and the status is 1.
#include <cstdio>
#include <string>
#include <vector>

#include "help/help_source.h"
#include "tool_files.h"

namespace {

using planix::tools::ReadAll;
using planix::tools::WriteAll;


}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: helpcode OUTPUT SOURCE...\n");
    return 2;
  }
  std::vector<planix::HelpSourceFile> sources;
  for (int i = 2; i < argc; ++i) {
    planix::HelpSourceFile file{argv[i], {}};
    if (!ReadAll(argv[i], file.text)) {
      std::fprintf(stderr, "helpcode: cannot read %s\n", argv[i]);
      return 1;
    }
    sources.push_back(std::move(file));
  }
  planix::HelpBuild build = planix::BuildHelpFile(sources);
  for (const std::string& error : build.errors) std::fprintf(stderr, "%s\n", error.c_str());
  if (!build.errors.empty()) return 1;
  if (!WriteAll(argv[1], build.coded)) {
    std::fprintf(stderr, "helpcode: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
